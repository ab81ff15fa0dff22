/*
 * Builds the per-employee config paths and loads and saves a window's size, position and state in
 * an ini section per window. carregar applies Width, Height, Left and Top in that order, stops at
 * the first value that is not a number, then applies the state. salvar records the restored
 * geometry of a maximised or minimised window, measured from its frame, to match how move() and
 * pos() work.
 */
#include "funcaoPosicoesFormulario.h"

#include "AppFolder.h"
#include "Globais.h"
#include "IniFile.h"

#include <QDir>
#include <QWidget>

#include <optional>

namespace PastaConfigs {

QString caminho()
{
    return AppFolder::path() + QStringLiteral("configs") + QDir::separator();
}

QString arquivoDoFuncionario(const QString& nome)
{
    return caminho() + QString::number(Globais::CodigoFuncionarioLogado) + nome;
}

bool criar()
{
    // QDir::mkpath also returns true when the folder already exists.
    return QDir().mkpath(caminho());
}

}  // namespace PastaConfigs

namespace {

const QString arquivoPosicoes = QStringLiteral("config-forms.ini");

QString secaoDa(const QWidget* janela)
{
    // Falls back to the class name, so unnamed windows of the same class share one section.
    return janela->objectName().isEmpty() ? QString::fromLatin1(janela->metaObject()->className())
                                          : janela->objectName();
}

// Empty text: absent. Anything else must be a whole number.
std::optional<int> numero(const QString& texto, bool* valido)
{
    // Returns without touching `valido`, so an absent key leaves the caller's flag as it was.
    if (texto.isEmpty())
        return std::nullopt;
    // Whitespace is trimmed first: " 900 " gives 900; "9x" sets `valido` false and the caller
    // stops.
    const int valor = texto.trimmed().toInt(valido);
    return valor;
}

}  // namespace

namespace funcaoPosicoesFormulario {

void carregar(QWidget* janela)
{
    if (!janela)
        return;
    const IniFile ini(PastaConfigs::arquivoDoFuncionario(arquivoPosicoes));
    const QString secao = secaoDa(janela);
    const auto ler = [&](const char* chave) { return ini.readString(secao, QLatin1String(chave)); };

    bool valido = true;
    const auto largura = numero(ler("Width"), &valido);
    if (!valido)
        return;
    // Widths of 800 or less and heights of 600 or less are ignored, keeping the designed size.
    if (largura && *largura > 800)
        janela->resize(*largura, janela->height());
    const auto altura = numero(ler("Height"), &valido);
    if (!valido)
        return;
    if (altura && *altura > 600)
        janela->resize(janela->width(), *altura);
    const auto esquerda = numero(ler("Left"), &valido);
    if (!valido)
        return;
    if (esquerda)
        janela->move(*esquerda, janela->y());
    const auto topo = numero(ler("Top"), &valido);
    if (!valido)
        return;
    if (topo)
        janela->move(janela->x(), *topo);
    // Clamps only the negative coordinates to 0, e.g. (-8, 40) becomes (0, 40).
    if (janela->x() < 0 || janela->y() < 0)
        janela->move(qMax(0, janela->x()), qMax(0, janela->y()));

    const QString estado = ler("WindowState");
    if (estado == QLatin1String("wsNormal"))
        janela->setWindowState(janela->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    else if (estado == QLatin1String("wsMaximized"))
        janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void salvar(QWidget* janela)
{
    if (!janela || !PastaConfigs::criar())
        return;
    IniFile ini(PastaConfigs::arquivoDoFuncionario(arquivoPosicoes));
    const QString secao = secaoDa(janela);

    // A maximised or minimised window keeps the size it returns to, so that restoring it
    // later does not leave it as large as the screen.
    QRect area(janela->pos(), janela->size());
    // An empty normalGeometry means the restored size is unknown, so the current pos and size are
    // saved.
    if ((janela->isMaximized() || janela->isMinimized()) && !janela->normalGeometry().isEmpty()) {
        // geometry() is the client area and pos() includes the frame. Example: pos (100,80),
        // client top-left (108,110) gives a frame offset of (8,30); a restored client at (200,150)
        // is saved as Left 192, Top 120.
        const QPoint moldura = janela->geometry().topLeft() - janela->pos();
        area = QRect(janela->normalGeometry().topLeft() - moldura, janela->normalGeometry().size());
    }
    const auto gravar = [&](const char* chave, const QString& valor) {
        ini.writeString(secao, QLatin1String(chave), valor);
    };
    gravar("Width", QString::number(area.width()));
    gravar("Height", QString::number(area.height()));
    gravar("Left", QString::number(area.x()));
    gravar("Top", QString::number(area.y()));
    // A minimised window writes no state, so the state from an earlier save is kept.
    if (janela->isMaximized())
        gravar("WindowState", QStringLiteral("wsMaximized"));
    else if (!janela->isMinimized())
        gravar("WindowState", QStringLiteral("wsNormal"));
}

}  // namespace funcaoPosicoesFormulario
