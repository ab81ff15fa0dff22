#include "TamanhoNaTela.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {

QRect areaLivre(const QWidget* janela)
{
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect(0, 0, 1280, 720);
}

// Room the window manager takes beside the title: icon, close, maximise and minimise buttons.
constexpr int EspacoDosBotoes = 160;

}  // namespace

namespace TamanhoNaTela {

void ocuparFracao(QWidget* janela, double fracao)
{
    const QRect area = areaLivre(janela);
    const QSize tamanho(int(area.width() * fracao), int(area.height() * fracao));
    janela->resize(tamanho);
    janela->move(area.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2));
}

void caberTitulo(QWidget* janela)
{
    const QRect area = areaLivre(janela);
    const QFont fonteTitulo = QApplication::font("QMdiSubWindowTitleBar");
    const int largura = QFontMetrics(fonteTitulo).horizontalAdvance(janela->windowTitle()) + EspacoDosBotoes;
    const int atual = std::max(janela->width(), janela->sizeHint().width());
    const QSize tamanho(std::min(std::max(atual, largura), area.width()), std::max(janela->height(), janela->sizeHint().height()));
    if (QLayout* layout = janela->layout(); layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
        // A fixed layout would shrink the window back to its contents: the size stays fixed, wider.
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        janela->setFixedSize(tamanho);
        return;
    }
    janela->resize(tamanho);
}

}  // namespace TamanhoNaTela
