/*
 * Checks the help guide in the built app folder and the window that shows it. One test crawls from
 * ajuda.html through the local links, checks that every referenced file exists and that every
 * picture looks like a real window, and looks for pages nothing links to. Data-driven rows require
 * certain phrases to appear in certain pages and others to be absent. Other tests load each page
 * into the help window's browser, to check headings and that alt texts are readable, and drive
 * navigation, external links and Esc. Each test points AppFolder at VELORA_APP_DIR and resets it
 * afterwards.
 */
#include "AppFolder.h"
#include "Controle.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "TformModuloAjuda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString pastaConstruida()
{
    return qEnvironmentVariable("VELORA_APP_DIR");
}

QString ler(const QString& arquivo)
{
    QFile f(arquivo);
    // An unreadable file reads as empty text, which the callers report as missing content.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The local files a page points to (links, pictures, style sheets), absolute.
QStringList referencias(const QString& pagina, const char* atributo)
{
    // Captures the value up to a quote or '#': "a.html#top" gives "a.html", while a bare "#top"
    // does not match at all.
    static const QString padrao = QStringLiteral("\\b%1\\s*=\\s*\"([^\"#]+)");
    const QRegularExpression re(padrao.arg(QLatin1String(atributo)));
    QStringList arquivos;
    for (const QRegularExpressionMatch& m : re.globalMatch(ler(pagina))) {
        const QUrl url(m.captured(1));
        // Only values without a scheme are local; they are resolved against the folder of the page
        // that names them.
        if (url.scheme().isEmpty())
            arquivos << QFileInfo(QFileInfo(pagina).dir(), url.path()).absoluteFilePath();
    }
    return arquivos;
}

// A picture of a window, not an empty frame: big enough and of many colours.
QString problemaDaFoto(const QString& arquivo)
{
    const QImage foto(arquivo);
    if (foto.isNull())
        return QStringLiteral("not a picture");
    // Rejects pictures under 300 x 150 pixels or under 5000 bytes.
    if (foto.width() < 300 || foto.height() < 150 || QFileInfo(arquivo).size() < 5000)
        return QStringLiteral("too small: %1 x %2, %3 bytes").arg(foto.width()).arg(foto.height()).arg(QFileInfo(arquivo).size());
    QSet<QRgb> cores;
    // Samples every seventh pixel in both directions; fewer than 16 distinct colours counts as an
    // empty frame.
    for (int y = 0; y < foto.height(); y += 7)
        for (int x = 0; x < foto.width(); x += 7)
            cores.insert(foto.pixel(x, y));
    return cores.size() < 16 ? QStringLiteral("only %1 colours").arg(cores.size()) : QString();
}

}  // namespace

// The guide shipped in the app folder and the window that shows it.
class TestAjuda : public QObject {
    Q_OBJECT

private slots:
    void init() { AppFolder::redirect(pastaConstruida()); }
    void cleanup() { AppFolder::redirect({}); }

    // From ajuda.html every page is reached; every link, picture and style sheet of every page
    // exists; each page shows a real picture of a window.
    void todasAsPaginasEFigurasExistem()
    {
        const QString indice = QDir(pastaConstruida()).filePath(QStringLiteral("ajuda.html"));
        QVERIFY2(QFile::exists(indice), qPrintable(indice));
        QStringList faltas;
        // Breadth-first crawl from the index; `visitadas` stops pages that link to each other from
        // being read twice.
        QStringList aVisitar{indice};
        QSet<QString> visitadas;
        while (!aVisitar.isEmpty()) {
            const QString pagina = aVisitar.takeFirst();
            if (visitadas.contains(pagina))
                continue;
            visitadas.insert(pagina);
            for (const QString& link : referencias(pagina, "href")) {
                if (!QFile::exists(link))
                    faltas << pagina + QStringLiteral(" -> ") + link;
                else if (link.endsWith(QLatin1String(".html")))
                    aVisitar << link;
            }
            const QStringList figuras = referencias(pagina, "src");
            // The index is the only page allowed to show no picture.
            if (figuras.isEmpty() && pagina != indice)
                faltas << pagina + QStringLiteral(" shows no picture");
            for (const QString& figura : figuras)
                if (const QString problema = problemaDaFoto(figura); !problema.isEmpty())
                    faltas << figura + QStringLiteral(": ") + problema;
        }
        // No page left out of the guide.
        const QDir paginas(QDir(pastaConstruida()).filePath(QStringLiteral("ajuda")));
        // Only the pages in the ajuda folder are checked for a link to them; the index sits beside
        // that folder.
        for (const QString& nome : paginas.entryList({QStringLiteral("*.html")}))
            if (!visitadas.contains(paginas.absoluteFilePath(nome)))
                faltas << nome + QStringLiteral(" is linked from no page");
        // At least 9 pages must have been reached, so a guide that is mostly missing does not
        // pass.
        QVERIFY2(visitadas.size() >= 9, qPrintable(QString::number(visitadas.size())));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // What the guide says is what the program does.
    void guiaDizOQueOProgramaFaz_data()
    {
        // Each row names a page, phrases it must contain and phrases it must not contain.
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QStringList>("diz");
        QTest::addColumn<QStringList>("naoDiz");
        // The commission belongs to the service, never to the employee's record.
        QTest::newRow("comissao") << "primeiros-passos.html"
                                  << QStringList{QStringLiteral("A comissão não fica no cadastro do profissional"),
                                                 QStringLiteral("definida em cada serviço")}
                                  << QStringList{QStringLiteral("senha de\nacesso e comissão")};
        // Exports go to the documents folder the desktop names, whatever it is called.
        QTest::newRow("exportacao") << "relatorios.html" << QStringList{QStringLiteral("sua pasta de documentos")}
                                    << QStringList{QStringLiteral("vai para a pasta Documentos")};
        // The closing question asks for the backup's folder.
        QTest::newRow("backup ao fechar")
            << "backup.html"
            << QStringList{QStringLiteral("Deseja escolher a pasta para salvar o\nseu backup?"),
                           QStringLiteral("para a pasta automática")}
            << QStringList{QStringLiteral("Responda\n<b>Sim</b>")};
        // Rows with an empty second list only demand phrases.
        QTest::newRow("escolher na pesquisa")
            << "escolher-cliente.html"
            << QStringList{QStringLiteral("<b>Selecionar</b>"), QStringLiteral("tecle <b>Enter</b>"),
                           QStringLiteral("clique duplo")}
            << QStringList{};
        QTest::newRow("recibos") << "recibos.html"
                                 << QStringList{QStringLiteral("<b>Finalizar Atendimento</b>"),
                                                QStringLiteral("<b>Imprimir Recibo?</b>"),
                                                QStringLiteral("<b>CONFIRMAR E IMPRIMIR RECIBO</b>")}
                                 << QStringList{};
    }

    void guiaDizOQueOProgramaFaz()
    {
        QFETCH(QString, pagina);
        QFETCH(QStringList, diz);
        QFETCH(QStringList, naoDiz);
        // Pages are read from the ajuda subfolder; phrases with "\n" must match the file's line
        // breaks exactly.
        const QString texto = ler(QDir(pastaConstruida()).filePath(QStringLiteral("ajuda/") + pagina));
        QVERIFY2(!texto.isEmpty(), qPrintable(pagina));
        for (const QString& frase : diz)
            QVERIFY2(texto.contains(frase), qPrintable(frase));
        for (const QString& frase : naoDiz)
            QVERIFY2(!texto.contains(frase), qPrintable(frase));
    }

    // A screen reader finds its way: every page has one title and headings for its parts, steps
    // are lists, and every picture is described (its alt text) where the reader reads, in the
    // text of the help window.
    void paginasSeLeemSemVer()
    {
        TformModuloAjuda janela;
        janela.resize(1280, 720);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto* navegador = controle<QTextBrowser>(janela, "navegador");
        const QDir paginas(QDir(pastaConstruida()).filePath(QStringLiteral("ajuda")));
        static const QRegularExpression figura(QStringLiteral("<img\\b[^>]*>"));
        static const QRegularExpression alt(QStringLiteral("\\balt\\s*=\\s*\"([^\"]*)\""));
        QStringList faltas;
        for (const QString& nome : paginas.entryList({QStringLiteral("*.html")})) {
            const QString html = ler(paginas.filePath(nome));
            // Exactly one <h1> per page; zero or two both fail.
            if (html.count(QStringLiteral("<h1>")) != 1)
                faltas << nome + QStringLiteral(": not one <h1>");
            // A page needs section headings or a numbered list of steps.
            if (!html.contains(QStringLiteral("<h2>")) && !html.contains(QStringLiteral("<ol>")))
                faltas << nome + QStringLiteral(": one block, no headings nor steps");
            navegador->setSource(QUrl::fromLocalFile(paginas.filePath(nome)));
            // Simplified, so alt text broken across lines compares equal to its single-spaced
            // form.
            const QString lido = navegador->toPlainText().simplified();
            ParaVer::guardar(&janela, QStringLiteral("ajuda_") + QFileInfo(nome).baseName());
            for (const QRegularExpressionMatch& m : figura.globalMatch(html)) {
                // An <img> without alt yields an empty description, which splits into one word and
                // is reported as undescribed.
                const QString descricao = alt.match(m.captured()).captured(1).simplified();
                if (descricao.split(QLatin1Char(' ')).size() < 6)
                    faltas << nome + QStringLiteral(": picture not described: ") + m.captured();
                else if (!lido.contains(descricao))
                    faltas << nome + QStringLiteral(": the reader does not read \"") + descricao + QLatin1Char('"');
            }
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // "Índice de Ajuda..." reads the guide inside the program: pages with their pictures, back to
    // the index, internet addresses to the browser (or a message without one), Esc closes.
    void janelaMostraOGuia()
    {
        TformModuloAjuda janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto* navegador = controle<QTextBrowser>(janela, "navegador");
        QVERIFY(navegador->toPlainText().contains(QStringLiteral("Primeiros passos")));
        // The window must fit a 1280 x 720 screen.
        QVERIFY(janela.width() <= 1280 && janela.height() <= 720);

        // Emitted directly, as a click on that link would; the relative URL is resolved from the
        // index.
        emit navegador->anchorClicked(QUrl(QStringLiteral("ajuda/agenda-atendimento.html")));
        QVERIFY(navegador->source().toLocalFile().endsWith(QLatin1String("ajuda/agenda-atendimento.html")));
        QVERIFY(navegador->toPlainText().contains(QStringLiteral("Iniciar Atendimento")));
        // Loaded relative to the page now shown, so this also checks that the picture's path
        // resolves from there.
        const QVariant figura = navegador->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("imagens/agenda.png")));
        // Accepts the image in any of the three forms the browser may return.
        QVERIFY(!figura.value<QImage>().isNull() || !figura.value<QPixmap>().isNull() || !figura.toByteArray().isEmpty());

        auto* voltar = controle<QPushButton>(janela, "bntVoltar");
        QVERIFY(voltar->isEnabled());
        voltar->click();
        QVERIFY(navegador->source().toLocalFile().endsWith(QLatin1String("ajuda.html")));

        {
            MessageCatcher mensagens;
            const QByteArray path = qgetenv("PATH");
            // With PATH pointing nowhere no browser can be found, so the window must show its
            // message; PATH is restored right after the emit.
            qputenv("PATH", "/nenhuma-pasta");
            emit navegador->anchorClicked(QUrl(QStringLiteral("https://www.velorasistemas.com.br/")));
            qputenv("PATH", path);
            QCOMPARE(mensagens.messages.size(), 1);
            QVERIFY(mensagens.messages.first().text.startsWith(QStringLiteral("Nenhum navegador de internet")));
            // An internet address must not replace the page being shown.
            QVERIFY(navegador->source().toLocalFile().endsWith(QLatin1String("ajuda.html")));
        }

        // Esc sent to the browser must hide the whole window.
        QTest::keyClick(navegador, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
    }
};

QTEST_MAIN(TestAjuda)
#include "tst_ajuda.moc"
