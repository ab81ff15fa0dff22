#include "TformModuloAjuda.h"

#include "AbrirExterno.h"
#include "AppFolder.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "TamanhoNaTela.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QColor>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

// A screen reader reads the page's text, not its pictures: each picture's description (its alt
// text) follows it as a caption, for whoever cannot see it.
void legendarFiguras(QTextDocument* pagina)
{
    QList<std::pair<int, QString>> legendas;  // end of the picture's paragraph, description
    for (QTextBlock bloco = pagina->begin(); bloco.isValid(); bloco = bloco.next())
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat formato = it.fragment().charFormat();
            const QString descricao = formato.stringProperty(QTextFormat::ImageAltText).simplified();
            if (formato.isImageFormat() && !descricao.isEmpty())
                legendas.append({bloco.position() + bloco.length() - 1, descricao});
        }
    QTextCharFormat legenda;
    legenda.setFontItalic(true);
    legenda.setForeground(QColor(0x55, 0x55, 0x55));
    for (auto it = legendas.crbegin(); it != legendas.crend(); ++it) {
        QTextCursor cursor(pagina);
        cursor.setPosition(it->first);
        cursor.insertBlock();
        cursor.insertText(it->second, legenda);
    }
}

}  // namespace

// The guide is read inside the program, so it needs no browser; only addresses on the
// internet go to one.
TformModuloAjuda::TformModuloAjuda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloAjuda"));
    setWindowTitle(QStringLiteral(".:: Ajuda ::."));
    auto* corpo = new QVBoxLayout(this);
    const QString arquivo = AppFolder::filePath(QStringLiteral("ajuda.html"));
    if (!QFileInfo::exists(arquivo)) {
        auto* aviso = new QLabel(QStringLiteral("O arquivo de ajuda não foi encontrado."), this);
        aviso->setObjectName(QStringLiteral("lb_mensagem"));
        aviso->setAlignment(Qt::AlignCenter);
        corpo->addWidget(aviso);
        resize(360, 120);
        InputStyle::aplicar(this, InputStyle::EscapeFecha);
        return;
    }

    auto* navegador = new QTextBrowser(this);
    navegador->setObjectName(QStringLiteral("navegador"));
    navegador->setAccessibleName(QStringLiteral("Página da ajuda"));
    navegador->setOpenLinks(false);
    // White like a page, not the yellow of an input box; the pages' own style sheet, which the
    // text browser does not fetch from their links.
    navegador->setStyleSheet(QStringLiteral("QTextBrowser { background: white; }"));
    QFile estilo(AppFolder::filePath(QStringLiteral("ajuda/estilo.css")));
    if (estilo.open(QIODevice::ReadOnly))
        navegador->document()->setDefaultStyleSheet(QString::fromUtf8(estilo.readAll()));
    const QUrl indice = QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath());
    connect(navegador, &QTextBrowser::anchorClicked, this, [navegador](const QUrl& link) {
        const QUrl destino = navegador->source().resolved(link);
        if (destino.isLocalFile())
            navegador->setSource(destino);
        else
            AbrirExterno::pagina(destino.toString());
    });
    connect(navegador, &QTextBrowser::sourceChanged, navegador, [navegador] { legendarFiguras(navegador->document()); });
    navegador->setSource(indice);

    LinhaBotoes botoes(this);
    QPushButton* voltar = botoes.botao(QStringLiteral("bntVoltar"), QStringLiteral("< Voltar"));
    voltar->setEnabled(false);
    connect(navegador, &QTextBrowser::backwardAvailable, voltar, &QPushButton::setEnabled);
    connect(voltar, &QPushButton::clicked, navegador, &QTextBrowser::backward);
    connect(botoes.botao(QStringLiteral("bntIndice"), QStringLiteral("Índice")), &QPushButton::clicked, navegador,
            [navegador, indice] { navegador->setSource(indice); });
    connect(botoes.separar().botao(QStringLiteral("bntFechar"), QStringLiteral("Fechar Janela")), &QPushButton::clicked, this,
            &QDialog::reject);

    corpo->addLayout(botoes.layout());
    corpo->addWidget(navegador);
    TamanhoNaTela::ocuparFracao(this, 0.8);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}
