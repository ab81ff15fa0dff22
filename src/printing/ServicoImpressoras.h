#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// The system's printers as the thermal printing window sees them (indexes into the system's
// printer list, which is what config.ini stores), and the printer and font dialogs. Tests
// replace them: a PDF file stands for the printer and the dialogs get answers.
class ServicoImpressoras {
public:
    struct Handlers {
        // The printer names, in the order their indexes are stored.
        std::function<QStringList()> impressoras;
        // Points `printer` at printer `indice` of that list (called only with a valid index).
        std::function<void(QPrinter& printer, int indice)> selecionar;
        // The printer dialog: the chosen index, or nothing when cancelled.
        std::function<std::optional<int>(QWidget* pai, const QStringList& impressoras, int atual)> escolherImpressora;
        // The font dialog: the chosen font, or nothing when cancelled.
        std::function<std::optional<QFont>(QWidget* pai, const QFont& inicial)> escolherFonte;
    };

    static QStringList impressoras();
    // False, leaving `printer` as it was, when `indice` names no printer of the list.
    static bool selecionar(QPrinter& printer, int indice);
    static std::optional<int> escolherImpressora(QWidget* pai, int atual);
    // Sizes are kept within 3 to 16 points.
    static std::optional<QFont> escolherFonte(QWidget* pai, const QFont& inicial);

    // Replaces the system's; members left empty keep the system's. Handlers{} restores them all.
    static void setHandlers(Handlers handlers);

private:
    static Handlers& atuais();
};

// Before the print dialog of a document called `nome`: printing to a file offers nome.pdf in the
// documents folder (PastaDocumentos), while the printer chosen stays a real one when there is one.
void sugerirArquivoDeImpressao(QPrinter& printer, const QString& nome);

// Prints `linhas` from the top of the page, one text line each, in `fonte` and `cor`, starting
// a new page when one is full: the printer used as a plain text device. Throws when the printer
// cannot be opened.
void imprimirLinhasTexto(QPrinter& printer, const QStringList& linhas, const QFont& fonte, const QColor& cor);
