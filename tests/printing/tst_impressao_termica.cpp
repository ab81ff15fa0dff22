/*
 * Tests the thermal printing window, TformImpressaoTermica, with the printer services replaced by
 * handlers owned by an Ambiente. The handlers supply a fixed printer list, a print setup that
 * writes a PDF, scripted answers to the printer dialog and a fixed font choice, all under a
 * temporary app folder. Each window gets an OrigemID, which picks its config.ini sections, and
 * either a text generator called with the column count or a ready text. The checks compare the
 * preview memo's lines with ReciboExemplo::linhas, read config.ini back, and inspect the PDF
 * through PdfTexto, pdftotext and pdffonts.
 */
#include "AppFolder.h"
#include "IniFile.h"
#include "MessageCatcher.h"
#include "PdfTexto.h"
#include "ReciboExemplo.h"
#include "ServicoImpressoras.h"
#include "TformImpressaoTermica.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include "Controle.h"

#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Sections for OrigemID "receber": each is a fixed prefix followed by the origin, as the
// caixafechamento sections further down also show.
const QString secaoReceber = QStringLiteral("ImpressoraTermicaPadraoreceber");
const QString fonteReceber = QStringLiteral("ImpressoraTermicaFontereceber");

// An app folder of its own, two printers of which the second writes a PDF file, and answers
// for the printer and font dialogs.
struct Ambiente {
    // Handlers in this order: printer list, setup of the chosen printer, choice dialog, font
    // dialog. Every one captures this, so the Ambiente must outlive each window that uses them.
    Ambiente()
    {
        AppFolder::redirect(dir.path());
        pdf = dir.filePath(QStringLiteral("saida.pdf"));
        ServicoImpressoras::setHandlers({
            [this] { return impressoras; },
            [this](QPrinter& printer, int indice) {
                // Records each chosen index and sends the output to the PDF file, whatever the
                // index.
                selecionadas << indice;
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
            },
            [this](QWidget*, const QStringList&, int) -> std::optional<int> {
                // Counts every question. An empty optional leaves it unanswered and the window
                // asks again, as escolhaDeImpressoraVoltaAteGuardar shows; after 20 questions,
                // index 0 is answered.
                ++perguntas;
                // A dialog nobody answers any more: stop the loop instead of hanging the test.
                if (respostas.isEmpty())
                    return perguntas > 20 ? std::optional<int>(0) : std::nullopt;
                return respostas.takeFirst();
            },
            [this](QWidget*, const QFont&) { return fonteEscolhida; },
        });
    }
    // Clears the handlers, whose lambdas point at this object, and the folder redirection, so
    // later tests never reach a destroyed Ambiente.
    ~Ambiente()
    {
        ServicoImpressoras::setHandlers({});
        AppFolder::redirect({});
    }

    // A failed write fails the test, though QVERIFY returns only from gravar.
    void gravar(const QString& secao, const QString& chave, const QString& valor)
    {
        QVERIFY(IniFile(AppFolder::filePath(QStringLiteral("config.ini"))).writeString(secao, chave, valor));
    }
    QString ler(const QString& secao, const QString& chave) const
    {
        return IniFile(AppFolder::filePath(QStringLiteral("config.ini"))).readString(secao, chave);
    }

    // Removed with the Ambiente, together with its config.ini and the PDF.
    QTemporaryDir dir;
    MessageCatcher mensagens;
    QString pdf;
    // Tests empty this list while a window is open to make the printers vanish.
    QStringList impressoras{QStringLiteral("Térmica Balcão"), QStringLiteral("PDF Térmica")};
    QList<int> selecionadas;
    // Taken from the front, one per question.
    QList<std::optional<int>> respostas;
    int perguntas = 0;
    // Returned by the font handler; empty unless a test sets it.
    std::optional<QFont> fonteEscolhida;
};

// The receivables' use: the receipt builder with the example payment.
void comoRecibo(TformImpressaoTermica& janela)
{
    janela.OrigemID = QStringLiteral("receber");
    // The second argument is ignored; the text is rebuilt from the example at each column count.
    janela.funcaoGerarTexto = [](int colunas, const QString&) { return textoReciboReceber(ReciboExemplo::dados(), colunas); };
}

void abrir(TformImpressaoTermica& janela)
{
    janela.show();
    QCoreApplication::processEvents();  // the show procedure is queued behind the show
}

// Splitting on '\n' keeps empty lines as empty entries, so blank receipt lines count in the
// comparison.
QStringList visualizacao(const TformImpressaoTermica& janela)
{
    return controle<QTextEdit>(janela, "memo1")->toPlainText().split(QLatin1Char('\n'));
}

// Pads both sides of every line, blank ones included: a margin of 2 turns an empty line into four
// spaces.
QStringList comMargem(const QStringList& linhas, int margem)
{
    QStringList resultado;
    for (const QString& linha : linhas)
        resultado << QString(margem, QLatin1Char(' ')) + linha + QString(margem, QLatin1Char(' '));
    return resultado;
}

struct PalavraPdf {
    QString texto;
    double xMin = 0;
    double xMax = 0;
};

// The words of a PDF with their horizontal places, in reading order (pdftotext -bbox).
QList<PalavraPdf> palavrasDoPdf(const QString& arquivo)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    // The exit status is not checked; without pdftotext the list comes back empty and the caller's
    // size check fails.
    pdftotext.waitForFinished(30000);
    // Captures xMin, xMax and the word, skipping yMin, and expects the attributes in this order.
    // The static is compiled once for all calls.
    static const QRegularExpression palavra(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<PalavraPdf> palavras;
    const QString saida = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (auto achado = palavra.globalMatch(saida); achado.hasNext();) {
        const auto m = achado.next();
        palavras.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return palavras;
}

}  // namespace

class TestImpressaoTermica : public QObject {
    Q_OBJECT

private slots:
    // Checks the defaults from the window's design before any origin is set, then that the
    // settings group stays hidden until the menu action shows it.
    void janelaComoDesenhada()
    {
        Ambiente ambiente;
        TformImpressaoTermica janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral(".:: Impressão Térmica ::."));
        QVERIFY(janela.isModal());
        QCOMPARE(controle<QLabel>(janela, "lbimpressora")->text(), QStringLiteral("  Arquivo será impresso na impressora padrão."));
        auto* largura = controle<QSlider>(janela, "tbLarguraImpressao");
        QCOMPARE(largura->minimum(), 20);
        QCOMPARE(largura->maximum(), 80);
        QCOMPARE(largura->value(), 58);
        auto* margens = controle<QComboBox>(janela, "cbMargens");
        QCOMPARE(margens->count(), 6);
        QCOMPARE(margens->itemText(5), QStringLiteral("5 Espaços"));
        QCOMPARE(controle<QTextEdit>(janela, "memo1")->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(controle<QTextEdit>(janela, "memo1")->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE1));
        QCOMPARE(controle<QPushButton>(janela, "bntImprimir")->text(), QStringLiteral("Imprimir [F6]"));
        QCOMPARE(controle<QPushButton>(janela, "bntFechar")->text(), QStringLiteral("Fechar [ESC]"));

        // The settings group shows only when asked for.
        ambiente.gravar(secaoReceber, QStringLiteral("PrinterIndex"), QStringLiteral("0"));
        // PrinterIndex is stored beforehand, so opening asks no question.
        comoRecibo(janela);
        abrir(janela);
        auto* grupo = controle<QGroupBox>(janela, "gbConfiguracoes");
        QVERIFY(!grupo->isVisible());
        controle<QAction>(janela, "mnAjustarNumeroColunas")->trigger();
        QVERIFY(grupo->isVisible());
    }

    // How a stored TamanhoColuna is read: missing, 15 and 120 fall back to 42; 20 and 32 are kept;
    // non-digits are dropped, so 4x8 gives 48; and 90 is lowered to the slider's 80.
    void colunasGuardadas_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("colunas");
        QTest::newRow("none") << QString() << 42;
        QTest::newRow("15 ignored") << "15" << 42;
        QTest::newRow("120 ignored") << "120" << 42;
        QTest::newRow("lowest") << "20" << 20;
        QTest::newRow("32") << "32" << 32;
        QTest::newRow("digits only") << "4x8" << 48;
        QTest::newRow("beyond the track bar") << "90" << 80;
    }
    // The generator returns exactly n 'x' characters, so the preview shows a single line whose
    // length is the column count in use. Only the generator's last call is checked.
    void colunasGuardadas()
    {
        QFETCH(QString, guardado);
        QFETCH(int, colunas);
        Ambiente ambiente;
        ambiente.gravar(secaoReceber, QStringLiteral("PrinterIndex"), QStringLiteral("0"));
        if (!guardado.isNull())
            ambiente.gravar(secaoReceber, QStringLiteral("TamanhoColuna"), guardado);
        TformImpressaoTermica janela;
        janela.OrigemID = QStringLiteral("receber");
        QList<int> pedidas;
        janela.funcaoGerarTexto = [&pedidas](int n, const QString&) {
            pedidas << n;
            return QString(n, QLatin1Char('x'));
        };
        abrir(janela);
        QCOMPARE(janela.tamanhoColunaImpressao, colunas);
        QCOMPARE(pedidas.last(), colunas);
        QCOMPARE(visualizacao(janela), QStringList{QString(colunas, QLatin1Char('x'))});
        QCOMPARE(controle<QSlider>(janela, "tbLarguraImpressao")->value(), colunas);
        QCOMPARE(controle<QGroupBox>(janela, "gbVisualizacao")->title(),
                 QStringLiteral("Pré-visualização da impressão com %1 colunas.").arg(colunas));
    }

    // Six rows: each expected width with no margin and with two blanks.
    void reciboNaVisualizacao_data()
    {
        QTest::addColumn<int>("colunas");
        QTest::addColumn<int>("margem");
        for (int colunas : {32, 42, 48})
            for (int margem : {0, 2})
                QTest::addRow("%d columns, margin %d", colunas, margem) << colunas << margem;
    }
    // With PrinterIndex 1 stored, no question or message appears and the label names the second
    // printer. The margin index equals the number of blanks.
    void reciboNaVisualizacao()
    {
        QFETCH(int, colunas);
        QFETCH(int, margem);
        Ambiente ambiente;
        ambiente.gravar(secaoReceber, QStringLiteral("PrinterIndex"), QStringLiteral("1"));
        ambiente.gravar(secaoReceber, QStringLiteral("TamanhoColuna"), QString::number(colunas));
        ambiente.gravar(secaoReceber, QStringLiteral("Margens"), QString::number(margem));
        TformImpressaoTermica janela;
        comoRecibo(janela);
        abrir(janela);
        QCOMPARE(controle<QComboBox>(janela, "cbMargens")->currentIndex(), margem);
        // Every line, the empty ones too, gains the margin on both sides.
        QCOMPARE(visualizacao(janela), comMargem(ReciboExemplo::linhas(colunas), margem));
        QVERIFY(ambiente.mensagens.messages.isEmpty());
        QCOMPARE(ambiente.perguntas, 0);
        QCOMPARE(controle<QLabel>(janela, "lbimpressora")->text(), QStringLiteral("Impressão sairá em: PDF Térmica"));
    }

    // A margin change is saved at once, a width change only when the window closes. Escape rejects
    // the window without printing.
    void ajustesDoUsuarioGuardadosPorOrigem()
    {
        Ambiente ambiente;
        ambiente.gravar(secaoReceber, QStringLiteral("PrinterIndex"), QStringLiteral("0"));
        {
            TformImpressaoTermica janela;
            comoRecibo(janela);
            abrir(janela);
            controle<QComboBox>(janela, "cbMargens")->setCurrentIndex(2);
            QCOMPARE(ambiente.ler(secaoReceber, QStringLiteral("Margens")), QStringLiteral("2"));
            QCOMPARE(visualizacao(janela), comMargem(ReciboExemplo::linhas(42), 2));
            controle<QSlider>(janela, "tbLarguraImpressao")->setValue(32);
            QCOMPARE(visualizacao(janela), comMargem(ReciboExemplo::linhas(32), 2));
            QVERIFY(ambiente.ler(secaoReceber, QStringLiteral("TamanhoColuna")).isEmpty());  // stored on close
            QTest::keyClick(&janela, Qt::Key_Escape);
            QVERIFY(!janela.isVisible());
            QCOMPARE(janela.result(), int(QDialog::Rejected));
        }
        QCOMPARE(ambiente.ler(secaoReceber, QStringLiteral("TamanhoColuna")), QStringLiteral("32"));
        QVERIFY(!QFile::exists(ambiente.pdf));  // Escape does not print
        QVERIFY(ambiente.selecionadas.isEmpty());

        // Another kind of document keeps its own settings.
        ambiente.gravar(QStringLiteral("ImpressoraTermicaPadraocaixafechamento"), QStringLiteral("PrinterIndex"), QStringLiteral("1"));
        // caixafechamento has only a printer stored, so it opens at 42 columns with no margin,
        // untouched by receber's settings.
        TformImpressaoTermica caixa;
        caixa.OrigemID = QStringLiteral("caixafechamento");
        caixa.funcaoGerarTexto = [](int colunas, const QString&) { return textoReciboReceber(ReciboExemplo::dados(), colunas); };
        abrir(caixa);
        QCOMPARE(caixa.tamanhoColunaImpressao, 42);
        QCOMPARE(controle<QComboBox>(caixa, "cbMargens")->currentIndex(), 0);
        QCOMPARE(caixa.impressorapadrao, 1);
        QCOMPARE(visualizacao(caixa), ReciboExemplo::linhas(42));

        // ... and the receipts theirs.
        TformImpressaoTermica recibo;
        // receber reads back the 32 columns and margin 2 saved by the first window.
        comoRecibo(recibo);
        abrir(recibo);
        QCOMPARE(recibo.tamanhoColunaImpressao, 32);
        QCOMPARE(recibo.impressorapadrao, 0);
        QCOMPARE(visualizacao(recibo), comMargem(ReciboExemplo::linhas(32), 2));
    }

    // Nothing is stored: two unanswered questions, then index 1 on the third, which is stored and
    // used.
    void escolhaDeImpressoraVoltaAteGuardar()
    {
        Ambiente ambiente;
        ambiente.respostas = {std::nullopt, std::nullopt, 1};
        TformImpressaoTermica janela;
        comoRecibo(janela);
        abrir(janela);
        QCOMPARE(ambiente.perguntas, 3);
        QCOMPARE(ambiente.ler(secaoReceber, QStringLiteral("PrinterIndex")), QStringLiteral("1"));
        QCOMPARE(janela.impressorapadrao, 1);
        QCOMPARE(controle<QLabel>(janela, "lbimpressora")->text(), QStringLiteral("Impressão sairá em: PDF Térmica"));
        QCOMPARE(visualizacao(janela), ReciboExemplo::linhas(42));

        // "Escolher Impressora": another printer, then the show procedure again.
        controle<QAction>(janela, "mnAjustarNumeroColunas")->trigger();
        // The action showed the settings group that holds this button; the answer picks the first
        // printer.
        ambiente.respostas = {0};
        QTest::mouseClick(controle<QPushButton>(janela, "bntEscolherImpressora"), Qt::LeftButton);
        QCOMPARE(ambiente.perguntas, 4);
        QCOMPARE(ambiente.ler(secaoReceber, QStringLiteral("PrinterIndex")), QStringLiteral("0"));
        QCOMPARE(controle<QLabel>(janela, "lbimpressora")->text(), QStringLiteral("Impressão sairá em: Térmica Balcão"));

        // "Trocar Impressora" cancelled: a printer is stored, so the dialog does not come back.
        controle<QAction>(janela, "mnTrocarImpressora")->trigger();
        // The fifth question finds no answer left and the count is under 20, so an empty answer
        // comes back and printer 0 stays.
        QCOMPARE(ambiente.perguntas, 5);
        QCOMPARE(janela.impressorapadrao, 0);
        QVERIFY(ambiente.mensagens.messages.isEmpty());
    }

    // Index 7 is beyond the two printers: one warning, then one question, answered with 0.
    void impressoraQueNaoExisteMais()
    {
        Ambiente ambiente;
        ambiente.gravar(secaoReceber, QStringLiteral("PrinterIndex"), QStringLiteral("7"));
        ambiente.respostas = {0};
        TformImpressaoTermica janela;
        comoRecibo(janela);
        abrir(janela);
        QCOMPARE(ambiente.mensagens.messages.size(), 1);
        QCOMPARE(ambiente.mensagens.messages.first().icon, QMessageBox::Warning);
        QVERIFY(ambiente.mensagens.messages.first().text.contains(QStringLiteral("(número 7) não está mais instalada")));
        QCOMPARE(ambiente.perguntas, 1);
        QCOMPARE(controle<QLabel>(janela, "lbimpressora")->text(), QStringLiteral("Impressão sairá em: Térmica Balcão"));

        // The printer disappears while the window is open: printing explains and keeps the window.
        ambiente.impressoras = {};
        // With the list emptied, printing shows a second message, keeps the window open and writes
        // no PDF.
        QTest::mouseClick(controle<QPushButton>(janela, "bntImprimir"), Qt::LeftButton);
        QCOMPARE(ambiente.mensagens.messages.size(), 2);
        QVERIFY(ambiente.mensagens.messages.last().text.contains(QStringLiteral("não está instalada")));
        QVERIFY(janela.isVisible());
        QVERIFY(!QFile::exists(ambiente.pdf));
    }

    void semNenhumaImpressora()
    {
        Ambiente ambiente;
        ambiente.impressoras = {};
        TformImpressaoTermica janela;
        comoRecibo(janela);
        abrir(janela);
        // Nothing to choose from: one message instead of a dialog that could never be answered.
        QCOMPARE(ambiente.perguntas, 0);
        QCOMPARE(ambiente.mensagens.messages.size(), 1);
        QVERIFY(ambiente.mensagens.messages.first().text.startsWith(QStringLiteral("Nenhuma impressora está instalada")));
        QVERIFY(janela.isVisible());
        // The preview is still built, at the default 42 columns.
        QCOMPARE(visualizacao(janela), ReciboExemplo::linhas(42));
    }

    void imprimeTextoProntoEmPdf_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("F6") << int(Qt::Key_F6);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    // A ready text uses '\r' as its line break, so "\r\r" gives an empty line. The margins come
    // from the caixafechamento section and the font from its font section.
    void imprimeTextoProntoEmPdf()
    {
        QFETCH(int, tecla);
        Ambiente ambiente;
        const QString secaoCaixa = QStringLiteral("ImpressoraTermicaPadraocaixafechamento");
        ambiente.gravar(secaoCaixa, QStringLiteral("PrinterIndex"), QStringLiteral("1"));
        ambiente.gravar(secaoCaixa, QStringLiteral("Margens"), QStringLiteral("2"));
        ambiente.gravar(QStringLiteral("ImpressoraTermicaFontecaixafechamento"), QStringLiteral("Name"), QStringLiteral("DejaVu Sans Mono"));
        ambiente.gravar(QStringLiteral("ImpressoraTermicaFontecaixafechamento"), QStringLiteral("Size"), QStringLiteral("10"));
        TformImpressaoTermica janela;
        janela.OrigemID = QStringLiteral("caixafechamento");
        janela.textoSimplesDireto = QStringLiteral("*** FECHAMENTO DE CAIXA ***\r\rSaldo Inicial: R$ 100,00\rRecebido: R$ 4567,50\r\rFim");
        bool gerou = false;
        janela.funcaoGerarTexto = [&gerou](int, const QString&) {
            gerou = true;
            return QString();
        };
        abrir(janela);
        // The column count does not touch a ready text; only the margins apply.
        controle<QSlider>(janela, "tbLarguraImpressao")->setValue(20);
        QVERIFY(!gerou);
        // Two blanks on each side, so the empty lines become four blanks.
        QCOMPARE(visualizacao(janela), (QStringList{"  *** FECHAMENTO DE CAIXA ***  ", "    ", "  Saldo Inicial: R$ 100,00  ",
                                                    "  Recebido: R$ 4567,50  ", "    ", "  Fim  "}));
        QCOMPARE(janela.fonteImpressao().family(), QStringLiteral("DejaVu Sans Mono"));

        // The window must be active for the key to reach the memo; F6 and Return each print,
        // accept and close it.
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTest::keyClick(controle<QTextEdit>(janela, "memo1"), Qt::Key(tecla));
        QVERIFY(!janela.isVisible());
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        // Printed once, to the stored printer 1.
        QCOMPARE(ambiente.selecionadas, QList<int>{1});

        // The PDF text is checked line by line: the title first, then the balance line with the
        // received line right after it.
        const QStringList linhas = PdfTexto::texto(ambiente.pdf).split(QLatin1Char('\n'));
        const QString titulo = linhas.value(0);
        QVERIFY2(titulo.contains(QStringLiteral("*** FECHAMENTO DE CAIXA ***")), qPrintable(linhas.join('\n')));
        const int linhaSaldo = int(linhas.indexOf(QRegularExpression(QStringLiteral(".*Saldo Inicial: R\\$ 100,00"))));
        QVERIFY2(linhaSaldo > 0, qPrintable(linhas.join('\n')));
        QVERIFY(linhas.value(linhaSaldo + 1).contains(QStringLiteral("Recebido: R$ 4567,50")));
        QVERIFY(linhas.mid(linhaSaldo + 2).join('\n').contains(QStringLiteral("Fim")));
        // The first printed line starts with one blank more than the others: its first word
        // stands one character (of a monospaced font) to the right of theirs.
        const QList<PalavraPdf> palavras = palavrasDoPdf(ambiente.pdf);
        QVERIFY(palavras.size() > 6);
        QCOMPARE(palavras.at(0).texto, QStringLiteral("***"));
        QCOMPARE(palavras.at(5).texto, QStringLiteral("Saldo"));
        // One character's width: "Saldo" spans five characters of the monospaced font.
        const double largura = (palavras.at(5).xMax - palavras.at(5).xMin) / 5;
        QCOMPARE(qRound((palavras.at(0).xMin - palavras.at(5).xMin) / largura), 1);
        QCOMPARE(qRound((palavras.at(1).xMin - palavras.at(0).xMin) / largura), 4);  // "*** " before FECHAMENTO

        // pdffonts lists the embedded font with no spaces in its name.
        QProcess fontes;
        fontes.start(QStringLiteral("pdffonts"), {ambiente.pdf});
        QVERIFY(fontes.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(fontes.readAllStandardOutput()).contains(QStringLiteral("DejaVuSansMono")));
    }

    void impressaoAutomatica_data()
    {
        QTest::addColumn<bool>("impressoraGuardada");
        QTest::newRow("printer stored") << true;
        QTest::newRow("printer chosen first") << false;
    }
    // With "auto" true in the shared ImpressoraTermicaPadrao section, exec() prints and accepts
    // without a key press. With no printer stored, the one question is answered with 1 first.
    void impressaoAutomatica()
    {
        QFETCH(bool, impressoraGuardada);
        Ambiente ambiente;
        ambiente.gravar(QStringLiteral("ImpressoraTermicaPadrao"), QStringLiteral("auto"), QStringLiteral("true"));
        if (impressoraGuardada)
            ambiente.gravar(secaoReceber, QStringLiteral("PrinterIndex"), QStringLiteral("1"));
        else
            ambiente.respostas = {1};
        ambiente.gravar(secaoReceber, QStringLiteral("TamanhoColuna"), QStringLiteral("48"));
        TformImpressaoTermica janela;
        comoRecibo(janela);
        // Only a safety net against a hang; the window closes itself long before.
        QTimer::singleShot(60000, &janela, &QDialog::reject);
        QCOMPARE(janela.exec(), int(QDialog::Accepted));
        QCOMPARE(ambiente.selecionadas, QList<int>{1});  // printed once
        const QString texto = PdfTexto::texto(ambiente.pdf);
        QVERIFY2(texto.contains(QStringLiteral("RECIBO DE PAGAMENTO")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Cliente: Maria Aparecida dos Santos Figueiredo")));  // 48 columns: one line
        QVERIFY(texto.contains(QStringLiteral("------------------------------------------------")));
        // Printing leaves the stored width as it was.
        QCOMPARE(ambiente.ler(secaoReceber, QStringLiteral("TamanhoColuna")), QStringLiteral("48"));
    }

    // A chosen font reaches the preview's memo. Once the window is gone it is found in the
    // origin's font section: Style 1 for bold, Color 0, CharSet 1.
    void fonteEscolhidaGuardada()
    {
        Ambiente ambiente;
        ambiente.gravar(secaoReceber, QStringLiteral("PrinterIndex"), QStringLiteral("0"));
        QFont grande(QStringLiteral("DejaVu Sans Mono"), 20);
        grande.setBold(true);
        ambiente.fonteEscolhida = grande;
        {
            TformImpressaoTermica janela;
            comoRecibo(janela);
            abrir(janela);
            controle<QAction>(janela, "mnAjustarNumeroColunas")->trigger();
            QTest::mouseClick(controle<QPushButton>(janela, "bntAjustarFonte"), Qt::LeftButton);
            QCOMPARE(controle<QTextEdit>(janela, "memo1")->font().pointSize(), 16);  // the dialog's limit
            QVERIFY(controle<QTextEdit>(janela, "memo1")->font().bold());
        }
        QCOMPARE(ambiente.ler(fonteReceber, QStringLiteral("Name")), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(ambiente.ler(fonteReceber, QStringLiteral("Size")), QStringLiteral("16"));
        QCOMPARE(ambiente.ler(fonteReceber, QStringLiteral("Style")), QStringLiteral("1"));
        QCOMPARE(ambiente.ler(fonteReceber, QStringLiteral("Color")), QStringLiteral("0"));
        QCOMPARE(ambiente.ler(fonteReceber, QStringLiteral("CharSet")), QStringLiteral("1"));

        // Read back on the next show; a red written on Windows (0x0000FF) and a size with noise.
        ambiente.gravar(fonteReceber, QStringLiteral("Color"), QStringLiteral("255"));
        // Like the column count, the size keeps only its digits, so "1x1" reads as 11; 255 reads
        // back as red.
        ambiente.gravar(fonteReceber, QStringLiteral("Size"), QStringLiteral("1x1"));
        TformImpressaoTermica janela;
        comoRecibo(janela);
        abrir(janela);
        QCOMPARE(janela.fonteImpressao().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(janela.fonteImpressao().pointSize(), 11);
        QVERIFY(janela.fonteImpressao().bold());
        QCOMPARE(janela.corFonteImpressao(), QColor(Qt::red));
        // The stored colour also reaches the text of the preview.
        QCOMPARE(controle<QTextEdit>(janela, "memo1")->palette().color(QPalette::Text), QColor(Qt::red));
    }
};

// QTEST_MAIN builds the application object and runs each private slot. The moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestImpressaoTermica)
#include "tst_impressao_termica.moc"
