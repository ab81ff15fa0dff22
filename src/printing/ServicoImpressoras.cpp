/*
 * Routes each printer and font operation through one process-wide set of handlers, falling back to
 * QPrinterInfo, QPrintDialog and QFontDialog for any handler left empty. Printers are addressed by
 * their index in impressoras(), so selecionar and the printer dialog translate between names and
 * indexes against that same list. The free functions suggest a PDF output file for a printer and
 * print plain text lines page by page.
 */
#include "ServicoImpressoras.h"

#include "PastaDocumentos.h"

#include <QFontDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace {

// escolherFonte clamps the chosen point size to these bounds.
constexpr int tamanhoMinimoFonte = 3;
constexpr int tamanhoMaximoFonte = 16;

QStringList impressorasDoSistema()
{
    return QPrinterInfo::availablePrinterNames();
}

void selecionarNoSistema(QPrinter& printer, int indice)
{
    // The index is looked up again in impressoras(), which selecionar has already checked it
    // against.
    printer.setPrinterName(ServicoImpressoras::impressoras().at(indice));
}

std::optional<int> dialogoImpressora(QWidget* pai, const QStringList& impressoras, int atual)
{
    QPrinter printer;
    // A current index outside the list leaves the dialog on the printer's default.
    if (atual >= 0 && atual < impressoras.size())
        printer.setPrinterName(impressoras.at(atual));
    QPrintDialog dialogo(&printer, pai);
    // With printing to a file hidden, the result is a printer name that can be matched against the
    // list.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    // A chosen name that is not found in the list yields nothing, the same as a cancel.
    const int indice = int(impressoras.indexOf(printer.printerName()));
    return indice >= 0 ? std::optional<int>(indice) : std::nullopt;
}

std::optional<QFont> dialogoFonte(QWidget* pai, const QFont& inicial)
{
    bool ok = false;
    // Only monospaced fonts are offered.
    const QFont fonte = QFontDialog::getFont(&ok, inicial, pai, QStringLiteral("Fonte"), QFontDialog::MonospacedFonts);
    return ok ? std::optional<QFont>(fonte) : std::nullopt;
}

}  // namespace

ServicoImpressoras::Handlers& ServicoImpressoras::atuais()
{
    // This function-local static is the one set of handlers for the whole process, built on first
    // use.
    static Handlers handlers;
    return handlers;
}

void ServicoImpressoras::setHandlers(Handlers handlers)
{
    atuais() = std::move(handlers);
}

QStringList ServicoImpressoras::impressoras()
{
    return atuais().impressoras ? atuais().impressoras() : impressorasDoSistema();
}

bool ServicoImpressoras::selecionar(QPrinter& printer, int indice)
{
    // The index is checked against the current list, whichever handler supplies it.
    if (indice < 0 || indice >= impressoras().size())
        return false;
    (atuais().selecionar ? atuais().selecionar : selecionarNoSistema)(printer, indice);
    return true;
}

std::optional<int> ServicoImpressoras::escolherImpressora(QWidget* pai, int atual)
{
    const QStringList lista = impressoras();
    return (atuais().escolherImpressora ? atuais().escolherImpressora : dialogoImpressora)(pai, lista, atual);
}

std::optional<QFont> ServicoImpressoras::escolherFonte(QWidget* pai, const QFont& inicial)
{
    std::optional<QFont> fonte = (atuais().escolherFonte ? atuais().escolherFonte : dialogoFonte)(pai, inicial);
    // A font sized in pixels reports a pointSize() of -1 and is passed through unclamped. Example:
    // 20 points becomes 16, and 2 points becomes 3.
    if (fonte && fonte->pointSize() > 0)
        fonte->setPointSize(qBound(tamanhoMinimoFonte, fonte->pointSize(), tamanhoMaximoFonte));
    return fonte;
}

void sugerirArquivoDeImpressao(QPrinter& printer, const QString& nome)
{
    QString arquivo = nome.trimmed();
    // Slashes would turn the name into a path, so each one becomes a dash: "A/B" gives "A-B.pdf".
    // A blank name falls back to "Documento.pdf".
    arquivo.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (arquivo.isEmpty())
        arquivo = QStringLiteral("Documento");
    // The output format is kept here so it can be restored after setOutputFileName.
    const QPrinter::OutputFormat formato = printer.outputFormat();
    printer.setOutputFileName(PastaDocumentos::dentro(arquivo + QStringLiteral(".pdf")));
    // A ".pdf" name turns the printer into a PDF writer: the dialog would offer the file first.
    printer.setOutputFormat(formato);
}

void imprimirLinhasTexto(QPrinter& printer, const QStringList& linhas, const QFont& fonte, const QColor& cor)
{
    QPainter pintor;
    if (!pintor.begin(&printer))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir a impressora \"%1\".")
                                     .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName())
                                     .toStdString());
    // The font is bound to the printer as its paint device, so metrics and drawing both use the
    // printer's resolution.
    QFont fonteImpressora(fonte, &printer);
    pintor.setFont(fonteImpressora);
    pintor.setPen(cor);
    const QFontMetrics metricas(fonteImpressora, &printer);
    const int alturaLinha = metricas.lineSpacing();
    const int alturaPagina = printer.height();
    int topo = 0;
    for (const QString& linha : linhas) {
        // The topo > 0 test keeps at least one line on each page, even a line taller than the
        // page.
        if (topo > 0 && topo + alturaLinha > alturaPagina) {
            printer.newPage();
            topo = 0;
        }
        // drawText takes the baseline, so the ascent is added to the line's top.
        pintor.drawText(QPoint(0, topo + metricas.ascent()), linha);
        topo += alturaLinha;
    }
    pintor.end();
}
