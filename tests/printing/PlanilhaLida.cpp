/*
 * Reads back spreadsheet and CSV files so tests can check them cell by cell. lerPlanilha extracts
 * parts of the xlsx zip with unzip and walks them with QXmlStreamReader in a fixed order. It reads
 * the shared strings, then the workbook for the tab name, then the styles for number formats and
 * bold, and finally the sheet, whose cells are resolved through the lists the earlier passes
 * built. lerCsv is a separate character-by-character parser for semicolon-separated text. An unzip
 * failure fails the current test, but reading goes on with whatever was returned.
 */
#include "PlanilhaLida.h"

#include "ParaVer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

namespace {

QByteArray lerDoZip(const QString& zip, const QString& parte)
{
    QProcess unzip;
    // -p writes the member to standard output instead of extracting it to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, parte});
    // A failure marks the test as failed without stopping; the output read so far, possibly empty,
    // is still returned and parsed.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("unzip falhou: ") + QString::fromUtf8(unzip.readAllStandardError())), __FILE__, __LINE__);
    return unzip.readAllStandardOutput();
}

}  // namespace

PlanilhaLida lerPlanilha(const QString& arquivo, int aba)
{
    // A copy to open by hand in a spreadsheet program, beside the PDFs kept the same way.
    ParaVer::guardar(arquivo, QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('_') + QFileInfo(arquivo).fileName());
    PlanilhaLida p;
    QStringList textos;
    QXmlStreamReader compartilhados(lerDoZip(arquivo, QStringLiteral("xl/sharedStrings.xml")));
    while (!compartilhados.atEnd()) {
        // Every t element, in document order, becomes the next entry, so a cell's shared-string
        // index selects its text from textos.
        if (compartilhados.readNext() == QXmlStreamReader::StartElement && compartilhados.name() == QLatin1String("t"))
            textos.append(compartilhados.readElementText());
    }
    QXmlStreamReader livro(lerDoZip(arquivo, QStringLiteral("xl/workbook.xml")));
    for (int n = 0; !livro.atEnd();) {
        // Short-circuit evaluation means ++n runs only on sheet start elements, so n counts tabs
        // from 1. The tab where n equals aba supplies the name.
        if (livro.readNext() == QXmlStreamReader::StartElement && livro.name() == QLatin1String("sheet") && ++n == aba)
            p.aba = livro.attributes().value(QLatin1String("name")).toString();
    }
    // Styles: custom number formats by id, then the cell styles in order.
    // The built-in formats a writer may refer to by number alone.
    QHash<QString, QString> codigos{{"1", "0"}, {"2", "0.00"}, {"3", "#,##0"}, {"4", "#,##0.00"}, {"14", "mm-dd-yy"},
                                    {"20", "h:mm"}, {"21", "h:mm:ss"}, {"22", "m/d/yy h:mm"}, {"49", "@"}};
    QStringList formatoDoEstilo;
    QList<bool> negritoDaFonte;
    QList<bool> negritoDoEstilo;
    QXmlStreamReader estilos(lerDoZip(arquivo, QStringLiteral("xl/styles.xml")));
    bool emCelulas = false;
    bool emFontes = false;
    while (!estilos.atEnd()) {
        const auto t = estilos.readNext();
        const QStringView nome = estilos.name();
        // Each font starts as not bold, and a b inside it marks the last font bold, so
        // negritoDaFonte is indexed by fontId.
        if (t == QXmlStreamReader::StartElement) {
            // A numFmt entry adds a custom code or replaces the built-in code with the same id.
            if (nome == QLatin1String("numFmt"))
                codigos.insert(estilos.attributes().value(QLatin1String("numFmtId")).toString(),
                               estilos.attributes().value(QLatin1String("formatCode")).toString());
            else if (nome == QLatin1String("fonts"))
                emFontes = true;
            else if (emFontes && nome == QLatin1String("font"))
                negritoDaFonte.append(false);
            else if (emFontes && nome == QLatin1String("b"))
                negritoDaFonte.last() = true;
            else if (nome == QLatin1String("cellXfs"))
                emCelulas = true;
            else if (emCelulas && nome == QLatin1String("xf")) {
                // xf counts only inside cellXfs, and its position is the style index that a cell's
                // s attribute refers to. An unknown numFmtId gives an empty format, and an unknown
                // fontId gives not bold.
                formatoDoEstilo.append(codigos.value(estilos.attributes().value(QLatin1String("numFmtId")).toString()));
                negritoDoEstilo.append(negritoDaFonte.value(estilos.attributes().value(QLatin1String("fontId")).toInt()));
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (nome == QLatin1String("cellXfs"))
                emCelulas = false;
            else if (nome == QLatin1String("fonts"))
                emFontes = false;
        }
    }
    // The sheet part is chosen by the number aba, so the first tab reads sheet1.xml.
    QXmlStreamReader folha(lerDoZip(arquivo, QStringLiteral("xl/worksheets/sheet%1.xml").arg(aba)));
    while (!folha.atEnd()) {
        if (folha.readNext() != QXmlStreamReader::StartElement || folha.name() != QLatin1String("c"))
            continue;
        const QString ref = folha.attributes().value(QLatin1String("r")).toString();
        const QString tipo = folha.attributes().value(QLatin1String("t")).toString();
        const bool texto = tipo == QLatin1String("s");
        // A cell without t is a number and is stored as "n".
        p.tipos.insert(ref, tipo.isEmpty() ? QStringLiteral("n") : tipo);
        // A cell without s gets style 0.
        const int estilo = folha.attributes().value(QLatin1String("s")).toInt();
        p.formatos.insert(ref, formatoDoEstilo.value(estilo));
        if (negritoDoEstilo.value(estilo))
            p.negritos.insert(ref);
        // readNextStartElement walks only the cell's children and returns false at its end tag.
        // Only f and v are read and any other child is skipped, so such a cell has a type and
        // format but no value.
        while (folha.readNextStartElement()) {
            if (folha.name() == QLatin1String("f")) {
                p.formulas.insert(ref, folha.readElementText());
            } else if (folha.name() == QLatin1String("v")) {
                const QString v = folha.readElementText();
                // For type s the value is an index into textos; for example, v 2 gives the third
                // shared string. An index out of range gives an empty string.
                p.valores.insert(ref, texto ? textos.value(v.toInt()) : v);
            } else {
                folha.skipCurrentElement();
            }
        }
    }
    return p;
}


QList<QStringList> lerCsv(const QByteArray& conteudo)
{
    QString texto = QString::fromUtf8(conteudo);
    // Drops a leading byte order mark, so the first field does not start with it.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QList<QStringList> linhas;
    QStringList campos;
    QString campo;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            // Inside quotes, a doubled quote is one literal quote and consumes both characters;
            // semicolons and newlines are kept as text.
            if (c == QLatin1Char('"') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('"')) {
                campo += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                aspas = false;
            } else {
                campo += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote outside quoting only opens quoting and is not kept. For example, a;"b""c";
            // followed by a newline gives a, b"c and an empty last field.
            aspas = true;
        } else if (c == QLatin1Char(';')) {
            campos.append(campo);
            campo.clear();
        } else if (c == QLatin1Char('\n')) {
            // A CRLF line end leaves \r on the last field, and it is removed here.
            if (campo.endsWith(QLatin1Char('\r')))
                campo.chop(1);
            campos.append(campo);
            linhas.append(campos);
            campos.clear();
            campo.clear();
        } else {
            campo += c;
        }
    }
    // A last line without a newline is still added, but input that ends in a newline adds no empty
    // row. For example, "a;b\n" gives one row [a, b], while "a;b\nc" gives two rows.
    if (!campo.isEmpty() || !campos.isEmpty())
        linhas.append(campos << campo);
    return linhas;
}
