/*
 * Wraps poppler's command-line tools and zbarimg so tests can check a PDF's text, metadata, pages,
 * fonts and QR codes. Each function runs a tool, through executar or directly for zbarimg, and
 * parses its standard output. A tool that fails or runs past 60 seconds marks the current test as
 * failed and gives an empty result. Page images are written to a QTemporaryDir that is removed
 * when the function returns.
 */
#include "PdfTexto.h"

#include <QProcess>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // A timeout or a nonzero exit fails the current test with the tool's stderr, reported at this
    // file and line, and returns an empty string.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        QTest::qFail(qPrintable(programa + QStringLiteral(" falhou: ") + QString::fromUtf8(p.readAllStandardError())), __FILE__,
                     __LINE__);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

namespace PdfTexto {

QString texto(const QString& pdf)
{
    // The "-" argument sends the text to standard output instead of a file.
    QString t = executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                       QStringLiteral("-")});
    // The fonts' ligatures come back as single characters.
    return t.replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
}

QString info(const QString& pdf, const QString& chave)
{
    const QString saida = executar(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    // MultilineOption anchors the pattern to each line, and the key is escaped; for example,
    // "Pages:          3" gives "3".
    const QRegularExpression linha(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(chave)),
                                   QRegularExpression::MultilineOption);
    return linha.match(saida).captured(1).trimmed();
}

int paginas(const QString& pdf)
{
    // Gives 0 when the line is missing or is not a number.
    return info(pdf, QStringLiteral("Pages")).toInt();
}

QStringList codigosQr(const QString& pdf, int dpi)
{
    QTemporaryDir pasta;
    // pdftoppm writes one PNG per page, named from the prefix p and the page number.
    executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, pasta.filePath(QStringLiteral("p"))});
    // -q and --raw print only each code's data, one per line. All symbologies are disabled first
    // and then QR codes alone are enabled.
    QStringList argumentos{QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable")};
    for (const QString& pagina : QDir(pasta.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        argumentos << pasta.filePath(pagina);
    QProcess p;
    p.start(QStringLiteral("zbarimg"), argumentos);
    // Exit code 4: no code on any page.
    if (!p.waitForFinished(60000) || (p.exitCode() != 0 && p.exitCode() != 4)) {
        QTest::qFail(qPrintable(QStringLiteral("zbarimg falhou: ") + QString::fromUtf8(p.readAllStandardError())), __FILE__, __LINE__);
        return {};
    }
    // Sorted so the result does not depend on page order or on the order in which zbarimg reports
    // codes.
    QStringList codigos = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    codigos.sort();
    return codigos;
}

QImage pagina(const QString& pdf, int numero, int dpi)
{
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("p"));
    // -f and -l both select the same page, and -singlefile drops the page number from the name, so
    // the image is always base.png. A null QImage results when nothing was written.
    executar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(numero),
                                          QStringLiteral("-l"), QString::number(numero), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                          pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

QStringList fontes(const QString& pdf)
{
    // name, type words..., encoding, emb, sub, uni, object, generation: "emb" is 5th from the end,
    // "uni" (a ToUnicode map) 3rd.
    QStringList lista;
    const QStringList linhas = executar(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 2 to skip the heading line and the dash line.
    for (qsizetype i = 2; i < linhas.size(); ++i) {
        const QStringList campos = linhas[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Fields are counted from the end because a type can contain spaces, such as "Type 1C".
        // For example, "Sans TrueType WinAnsi yes no yes 12 0" has 8 fields: index 3 gives yes for
        // embedded and index 5 gives yes for unicode. Lines with fewer than 7 fields are dropped.
        if (campos.size() >= 7)
            lista << campos.front() + QStringLiteral(": embedded ") + campos[campos.size() - 5] + QStringLiteral(", unicode ")
                         + campos[campos.size() - 3];
    }
    return lista;
}

}  // namespace PdfTexto
