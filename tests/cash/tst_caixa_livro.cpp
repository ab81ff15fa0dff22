/*
 * Qt Test suite that drives the cash book window and the other cash windows against the program's
 * database, checking their lists, totals, balances and messages. initTestCase prepares the
 * installed program and a reports window for the whole run. init runs before every test function
 * and data row: it clears the data, opens a period with a 250,00 opening and seeds six entries
 * whose accounts, forms, remarks and dates are chosen for the filter tests. The helpers write
 * entries through LancamentosCaixa in their own committed transaction, and Livro opens a book
 * window, waits for it and finds its controls by object name.
 */
#include "Acao.h"
#include "CaixaTeste.h"
#include "Controle.h"
#include "Digitar.h"
#include "Dataset.h"
#include "FiltroLivroCaixa.h"
#include "Globais.h"
#include "LancamentosCaixa.h"
#include "ListaTardia.h"
#include "LogInicial.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PeriodosCaixa.h"
#include "PosicaoDataset.h"
#include "PrimeiroParagrafo.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloCaixaControle.h"
#include "TformModuloCaixaControleHistorico.h"
#include "TformModuloCaixaControleSaldosIniciais.h"
#include "TformModuloCaixaLivro.h"
#include "TformModuloCaixaSaldo.h"
#include "TformModuloCalcularTroco.h"
#include "TformModuloPedirSenha.h"
#include "TformModuloRelatorios.h"
#include "TransactionGuard.h"
#include "VerificarCaixaControle.h"
#include "funcaoConfigINI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

using namespace CaixaTeste;

namespace {

// Runs a statement with named parameters straight on the Banco connection, with no
// TransactionGuard; the tests use it for UPDATE and DELETE that the cash entry API does not offer.
void executar(const QString& sql, const QVariantMap& params = {})
{
    SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco), sql, params);
}

// An entry with every column a filter looks at.
int lancamento(int periodo, const QString& conta, const QString& forma, const QString& obs, int funcionario = 1,
               const QString& documento = QStringLiteral("*"))
{
    // Each entry gets its own transaction, committed before the code is returned, so a later
    // UPDATE or an opened window can find the stored row by that code.
    TransactionGuard guard(ConnectionNames::Banco);
    LancamentoCaixa l;
    l.conta = conta;
    l.formaPagamento = forma;
    l.obs = obs;
    l.documento = documento;
    l.funcionario = funcionario;
    // Every entry made here is 1000 centavos, 10,00 in; the six seeded entries on a 250,00 opening
    // give the 310.00 balance that apagarLancamentoRecalculaSaldo starts from.
    l.valores.entrada = Dinheiro::deCentavos(1000);
    const int codigo = LancamentosCaixa::lancar(guard, periodo, l);
    guard.commit();
    return codigo;
}

// The accounts of the entries the book lists, in its order.
QStringList contasListadas(const Dataset& caixa)
{
    // Reads the account column row by row from the window's own dataset; an empty dataset gives an
    // empty list, which is how the "nada" row is checked.
    QStringList contas;
    for (int i = 0; i < caixa.recordCount(); ++i)
        contas << caixa.valueAt(i, caixa.fieldIndex(QStringLiteral("CAIXA_CONTA"))).toString();
    return contas;
}

// Owns one book window for the scope of a test; the unique_ptr destroys it when the Livro goes out
// of scope. A failed QVERIFY in the constructor only returns from the constructor, so the test
// goes on with a window that may not be active.
struct Livro {
    // `pacote`: the rows the book's list reads at a time.
    explicit Livro(int pacote = 500)
    {
        // The packet size is set before the window is shown, so a small value such as 2 is already
        // in place when the list is first read and the total must be counted separately.
        janela = std::make_unique<TformModuloCaixaLivro>();
        janela->dados()->setPacketRecords(pacote);
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }
    // Looks a child control up by object name; the type defaults to QLineEdit because most filter
    // boxes are line edits.
    template <typename T = QLineEdit>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }
    // Reads the book's own dataset, never one of the shared datasets that
    // janelasDoCaixaNaoMovemOsCompartilhados watches.
    QStringList contas() const { return contasListadas(*janela->dados()); }
    std::unique_ptr<TformModuloCaixaLivro> janela;
};

// A failed QVERIFY here returns only from this helper; the factory that called it still goes on
// and returns its window.
void mostrar(QDialog* janela)
{
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
}

// The item `texto` of the window's reports menu.
void acionar(QDialog& janela, const char* texto)
{
    // Compares the exact text, "..." included, and triggers every action that matches; a text with
    // no match triggers nothing and reports nothing.
    for (QAction* item : controle<QMenu>(janela, "PopRelatorios")->actions())
        if (item->text() == QLatin1String(texto))
            item->trigger();
}

}  // namespace

using Abrir = std::function<QDialog*()>;
// Registers the factory type so that a data column can hold one window-opening function per row.
Q_DECLARE_METATYPE(Abrir)

class TestCaixaLivro : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Kept for the whole run and also published through the global formModuloRelatorios, which the
    // windows under test use.
    std::unique_ptr<TformModuloRelatorios> relatorios;
    // Code of the period that init opens before each test and that the tests post entries into or
    // close.
    int periodo = 0;

private slots:
    // Runs once before all tests; if the program is not ready, QVERIFY2 stops here and prints the
    // program's own error.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        // The cash report templates must be in the program folder before any test prints a list.
        copiarModelosCaixa(programa->pasta.caminho());
        relatorios = std::make_unique<TformModuloRelatorios>();
        formModuloRelatorios = relatorios.get();
    }
    void cleanupTestCase()
    {
        // Torn down in the reverse order of creation, so the reports window goes before the
        // program it relies on.
        relatorios.reset();
        programa.reset();
    }
    // Runs before each test function and before each of its data rows, so every row starts from
    // the same six entries.
    void init()
    {
        limpar();
        periodo = abrirPeriodo(QStringLiteral("250,00"));
        // The seeded accounts serve the filter rows: VENDA, VENDAS BALCAO and VEND share a prefix,
        // D'AVILA holds an apostrophe, and "descoloração total" is the only remark containing
        // "desc".
        lancamento(periodo, QStringLiteral("VENDA"), QStringLiteral("PIX"), QStringLiteral("Corte feminino"), 1,
                   QStringLiteral("NF1"));
        lancamento(periodo, QStringLiteral("VENDAS BALCAO"), QStringLiteral("DINHEIRO"), QStringLiteral("corte masculino"));
        lancamento(periodo, QStringLiteral("VEND"), QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("CORTE infantil"), 2);
        lancamento(periodo, QStringLiteral("D'AVILA"), QStringLiteral("PIX"), QStringLiteral("cOrTe estranho"));
        lancamento(periodo, QStringLiteral("COLORACAO"), QStringLiteral("PIX"), QStringLiteral("descoloração total"));
        const int antigo = lancamento(periodo, QStringLiteral("VEND"), QStringLiteral("PIX"), QStringLiteral("Corte antigo"));
        executar(QStringLiteral("UPDATE CAIXA SET CAIXA_DATA = :d WHERE CAIXA_CODIGO = :c"),
                 {{"d", QDate::currentDate().addYears(-2)}, {"c", antigo}});
        // Clears the filter-panel setting that painelDeFiltros stores as "false", so the panel is
        // visible again in later tests.
        GravarConfigINI(QStringLiteral("formModuloCaixa"), QStringLiteral("ExibirFiltros"), QString(),
                        QStringLiteral("config-local.ini"));
    }

    // The book's filters, each value bound: exact and partial, remark cases, an apostrophe.
    void filtrosListamSoLancamentosQueCombinam_data()
    {
        // Each row gives the filter values and the accounts expected, in list order: the lists run
        // opposite to the seeding order, so COLORACAO, seeded last among the current entries,
        // comes first.
        QTest::addColumn<QString>("conta");
        QTest::addColumn<bool>("contaExata");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("obs");
        QTest::addColumn<QStringList>("contas");
        QTest::newRow("sem filtro: doze meses") << "" << false << "" << "" << ""
                                                << QStringList{"COLORACAO", "D'AVILA", "VEND", "VENDAS BALCAO", "VENDA"};
        // The partial match takes VEND, VENDAS BALCAO and VENDA; the old VEND is left out by its
        // date, not by its account.
        QTest::newRow("conta contém") << "VEND" << false << "" << "" << "" << QStringList{"VEND", "VENDAS BALCAO", "VENDA"};
        // Ticking the exact box narrows the same text to the one current entry whose account is
        // VEND.
        QTest::newRow("conta exata") << "VEND" << true << "" << "" << "" << QStringList{"VEND"};
        // The apostrophe in the value must reach the query without breaking it, and must find the
        // one matching row.
        QTest::newRow("apóstrofo") << "D'AVILA" << true << "" << "" << "" << QStringList{"D'AVILA"};
        // PIX is filtered with its exact box ticked; the two-year-old PIX entry is again left out
        // by its date.
        QTest::newRow("forma") << "" << false << "PIX" << "" << "" << QStringList{"COLORACAO", "D'AVILA", "VENDA"};
        QTest::newRow("documento") << "" << false << "" << "NF1" << "" << QStringList{"VENDA"};
        // "Corte feminino", "corte masculino" and "CORTE infantil" are listed; "cOrTe estranho"
        // and the dated "Corte antigo" are not among the expected accounts.
        QTest::newRow("observação em três grafias") << "" << false << "" << "" << "Corte"
                                                    << QStringList{"VEND", "VENDAS BALCAO", "VENDA"};
        // No account contains XYZ, so the empty list must show the no-result label instead of the
        // total.
        QTest::newRow("nada") << "XYZ" << false << "" << "" << "" << QStringList();
    }
    void filtrosListamSoLancamentosQueCombinam()
    {
        QFETCH(QString, conta);
        QFETCH(bool, contaExata);
        QFETCH(QString, forma);
        QFETCH(QString, documento);
        QFETCH(QString, obs);
        QFETCH(QStringList, contas);
        // Rows arrive two at a time, so the total is counted by the database as with a long list.
        Livro l(2);
        l.c<QComboBox>("edConta")->setEditText(conta);
        l.c<QCheckBox>("checkContaExata")->setChecked(contaExata);
        l.c<QComboBox>("edFormaPagamento")->setEditText(forma);
        // The exact box for the payment form is ticked only when a form is given, so an empty form
        // never filters by an exact empty value.
        l.c<QCheckBox>("checFPagamentoExpressaoExata")->setChecked(!forma.isEmpty());
        l.c("edDocumento")->setText(documento);
        l.c("edOBS")->setText(obs);
        // Return in the remark box runs the filter, instead of clicking btnFiltrar as the other
        // tests do.
        l.c("edOBS")->setFocus();
        QTest::keyClick(l.c("edOBS"), Qt::Key_Return);
        QCOMPARE(l.contas(), contas);
        // The no-result label and the total label are shown in turn, never both, as the two checks
        // together require.
        QCOMPARE(l.c<QLabel>("lbNenhumResultado")->isVisible(), contas.isEmpty());
        QCOMPARE(l.c<QLabel>("lbtotal")->isVisible(), !contas.isEmpty());
        if (!contas.isEmpty())
            QTRY_COMPARE(l.c<QLabel>("lbtotal")->text(), QStringLiteral("Total de Resultados: #%1").arg(contas.size()));
        l.c<QPushButton>("btnExibirTodos")->click();
        QCOMPARE(l.contas().size(), 6);
        QCOMPARE(l.c<QComboBox>("edConta")->currentText(), conta);
        // Only the unfiltered row lists five accounts, so the screenshot is taken once per run.
        if (contas.size() == 5)
            ParaVer::guardar(l.janela.get(), QStringLiteral("caixa_livro"));
    }

    // A list longer than one packet shows its rows before its count: the count waits for the
    // grid's paint, and only the count of the list on screen ever reaches the label, whatever
    // comes between the paint and the count.
    void totalChegaDepoisDasLinhasESoDaListaAtual_data()
    {
        // "depois" is what happens after the paint and before the count is delivered; "texto" and
        // "visivel" are what the total label must show once all posted events have run.
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("visivel");
        // COLORACAO gives a single row, less than the two-row packet, so its list is read whole;
        // the empty text returns to the five-row list, longer than a packet.
        QTest::newRow("outro filtro, lido inteiro") << "COLORACAO" << "Total de Resultados: #1" << true;
        QTest::newRow("outro filtro, longo") << "" << "Total de Resultados: #5" << true;
        QTest::newRow("Exibir Todos") << "Exibir Todos" << "Total de Resultados: #6" << true;
        // Closing the window or the database leaves the pending "..." and hides the label; no
        // stale count may replace it.
        QTest::newRow("janela fechada") << "fechar" << "Total de Resultados: ..." << false;
        QTest::newRow("banco fora do ar") << "desconectar" << "Total de Resultados: ..." << false;
    }
    void totalChegaDepoisDasLinhasESoDaListaAtual()
    {
        QFETCH(QString, depois);
        QFETCH(QString, texto);
        QFETCH(bool, visivel);
        // Collects every message box the window raises, so the test can require none, or exactly
        // one on the disconnected row.
        MessageCatcher mensagens;
        Livro l(2);
        auto* total = l.c<QLabel>("lbtotal");
        // The opening list has five rows with a packet of two, so its count only reaches the label
        // later.
        QTRY_COMPARE(total->text(), QStringLiteral("Total de Resultados: #5"));
        auto* conta = l.c<QComboBox>("edConta");
        conta->setEditText(QStringLiteral("VEND"));
        l.c<QPushButton>("btnFiltrar")->click();
        // Right after the filter the label shows the pending text and stays visible, since the
        // count for VEND has not been asked for yet.
        QCOMPARE(total->text(), QStringLiteral("Total de Resultados: ..."));
        QVERIFY(total->isVisible());
        // The paint posts the count; it has not run yet.
        l.c<QTableView>("ExibeDados")->viewport()->repaint();
        QCOMPARE(total->text(), QStringLiteral("Total de Resultados: ..."));
        // The false argument fetches the named connection without opening it, so the close below
        // acts on the same connection the window uses.
        QSqlDatabase banco = QSqlDatabase::database(ConnectionNames::Banco, false);
        // The scope guard reopens the connection on every way out of the test, failed checks
        // included, so later tests never start disconnected.
        const auto reconectar = qScopeGuard([&banco] { banco.open(); });
        if (depois == QLatin1String("fechar")) {
            l.janela->reject();
        } else if (depois == QLatin1String("desconectar")) {
            banco.close();
        } else if (depois == QLatin1String("Exibir Todos")) {
            l.c<QPushButton>("btnExibirTodos")->click();
        } else {
            conta->setEditText(depois);
            l.c<QPushButton>("btnFiltrar")->click();
        }
        // Delivers the count posted by the earlier paint after the change, so any count for the
        // older list would arrive now and would have to be discarded.
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE(total->text(), texto);
        QCOMPARE(total->isVisible(), visivel);
        if (depois == QLatin1String("desconectar")) {
            // Only the disconnected row may raise a message, exactly one, starting with the
            // standard error phrase.
            QCOMPARE(mensagens.texts().size(), 1);
            QVERIFY(mensagens.texts().constFirst().startsWith(Acao::fraseErroPadrao()));
        } else {
            QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        }
    }

    // The account and payment-form lists are read when first opened, not when the book opens
    // (each groups the whole cash table); they hold every value once, an empty line first.
    void listasDeEscolhaLidasQuandoPedidas()
    {
        // The default packet of 500 rows is used, so the book's own list is read whole.
        Livro l;
        for (const char* nome : {"edConta", "edFormaPagamento"}) {
            auto* combo = l.c<QComboBox>(nome);
            // Each combo box's model must be a ListaTardia, and it must not have been read when
            // the window opened.
            auto* lista = qobject_cast<ListaTardia*>(combo->model());
            QVERIFY(lista);
            QVERIFY2(!lista->lida(), nome);
            QCOMPARE(combo->currentText(), QString());
            // A mouse click opens the popup, which reads the list; the current text stays empty
            // because the first item is the empty line.
            QTest::mouseClick(combo, Qt::LeftButton);
            QVERIFY(lista->lida());
            QCOMPARE(combo->currentText(), QString());
            const QString coluna = QLatin1String(nome) == QLatin1String("edConta") ? QStringLiteral("CAIXA_CONTA")
                                                                                     : QStringLiteral("CAIXA_FPAGAMENTO");
            QStringList esperado{QString()};
            QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
            // The expected items come from a GROUP BY over the whole table without empty values
            // and in sorted order, after the empty first line, so each value appears once and
            // dates do not matter.
            QVERIFY(q.exec(QStringLiteral("SELECT %1 FROM CAIXA WHERE %1 <> '' GROUP BY %1 ORDER BY %1").arg(coluna)));
            while (q.next())
                esperado << q.value(0).toString();
            QStringList itens;
            for (int i = 0; i < combo->count(); ++i)
                itens << combo->itemText(i);
            QCOMPARE(itens, esperado);
            // The popup's view must show the same rows as the combo box, not a separate or partly
            // read model.
            QCOMPARE(combo->view()->model()->rowCount(), esperado.size());
            // Closed before the next combo box is clicked, so each popup is opened on its own.
            combo->hidePopup();
        }
    }

    // The grouped lists report what the book shows, "desc" in the remark included.
    void relatorioAgrupadoComoOLivro()
    {
        QStringList vistos;
        // The viewer is replaced by a lambda that records the accounts of the report's "Caixa"
        // dataset instead of showing the report.
        Relatorio::setVisualizador([&vistos](Relatorio& r) {
            Dataset* caixa = r.dataset(QStringLiteral("Caixa"));
            for (int i = 0; i < caixa->recordCount(); ++i)
                vistos << caixa->valueAt(i, caixa->fieldIndex(QStringLiteral("CAIXA_CONTA"))).toString();
        });
        MessageCatcher mensagens;
        Livro l;
        // Only COLORACAO's remark "descoloração total" contains "desc", so one row is listed and
        // each report must print just that row.
        l.c("edOBS")->setText(QStringLiteral("desc"));
        l.c<QPushButton>("btnFiltrar")->click();
        QCOMPARE(l.contas(), QStringList{"COLORACAO"});
        // Both forms of the grouped report are run; each one adds COLORACAO once, hence the two
        // entries expected in vistos.
        l.janela->relatorioAgrupado(true);
        l.janela->relatorioAgrupado(false);
        // The default viewer is put back before the checks, so later tests show reports normally.
        Relatorio::setVisualizador({});
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(vistos, (QStringList{"COLORACAO", "COLORACAO"}));
        // One row per payment form and account, in the order the report groups them.
        QVERIFY(LogInicial::linhas().last().endsWith(
            QStringLiteral(" GROUP BY CAIXA_FPAGAMENTO,CAIXA_CONTA ORDER BY CAIXA_FPAGAMENTO,CAIXA_CONTA")));
        // Building the reports must leave the book's own list where it was.
        QCOMPARE(l.contas(), QStringList{"COLORACAO"});
    }

    // Each cash window reads and filters datasets of its own, and its list prints those rows: the
    // shared entries, sums, periods and the names they look up stay where another window left
    // them while it is open and after it closed.
    void janelasDoCaixaNaoMovemOsCompartilhados_data()
    {
        // "abrir" makes and shows one window and does its action; "impressas" is the row count of
        // the printed "Caixa" dataset, or -1 when the window prints nothing.
        QTest::addColumn<Abrir>("abrir");
        QTest::addColumn<int>("impressas");
        // The book filtered by VEND prints 3 rows: VEND, VENDAS BALCAO and VENDA, without the
        // two-year-old entry.
        QTest::newRow("livro") << Abrir([] {
            auto* livro = new TformModuloCaixaLivro;
            mostrar(livro);
            controle<QComboBox>(*livro, "edConta")->setEditText(QStringLiteral("VEND"));
            controle<QPushButton>(*livro, "btnFiltrar")->click();
            acionar(*livro, "Lista Simplificada...");
            return livro;
        }) << 3;
        // The balance window only filters and prints nothing, so impressas keeps its starting -1.
        QTest::newRow("saldo") << Abrir([] {
            auto* saldo = new TformModuloCaixaSaldo;
            mostrar(saldo);
            controle<QPushButton>(*saldo, "btnFiltrar")->click();
            return saldo;
        }) << -1;
        // The cash control's simple list prints all 6 seeded entries, the two-year-old one
        // included.
        QTest::newRow("controle") << Abrir([] {
            auto* janela = new TformModuloCaixaControle;
            mostrar(janela);
            acionar(*janela, "Lista Simplificada...");
            return janela;
        }) << 6;
        QTest::newRow("histórico") << Abrir([] {
            auto* historico = new TformModuloCaixaControleHistorico;
            mostrar(historico);
            controle<QPushButton>(*historico, "btnExibirTudo")->click();
            return historico;
        }) << -1;
    }
    void janelasDoCaixaNaoMovemOsCompartilhados()
    {
        QFETCH(Abrir, abrir);
        // Records where each of formBanco's shared datasets stands, reading it with the given
        // query; agora() is compared with that record while the window is open and again after it
        // is destroyed.
        const PosicoesCompartilhadas compartilhados({
            {formBanco->qCaixa, QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO")},
            {formBanco->qCaixaStatus, QStringLiteral("SELECT SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA FROM CAIXA")},
            {formBanco->qCaixaControle, QStringLiteral("SELECT * FROM CAIXA_CONTROLE")},
            {formBanco->qClientes, QStringLiteral("SELECT * FROM CLIENTES")},
            {formBanco->qFuncionarios, QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO DESC")},
        });
        int impressas = -1;
        // The viewer stores the printed row count; the scope guard restores the default viewer on
        // every way out, failed checks included.
        Relatorio::setVisualizador([&impressas](Relatorio& r) { impressas = r.dataset(QStringLiteral("Caixa"))->recordCount(); });
        const auto semVisualizador = qScopeGuard([] { Relatorio::setVisualizador({}); });
        MessageCatcher mensagens;
        {
            // The unique_ptr owns the window the factory made with new, so it is destroyed at the
            // end of this block, after reject.
            const std::unique_ptr<QDialog> janela(abrir());
            QCOMPARE(compartilhados.agora(), compartilhados.antes);
            janela->reject();
        }
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        // Compares the count the viewer saw with the row's "impressas" column.
        QTEST(impressas, "impressas");
        QCOMPARE(compartilhados.agora(), compartilhados.antes);
    }

    // Deleting an entry takes its money out of an open period's balance; carry-overs and closed
    // periods keep theirs.
    void apagarLancamentoRecalculaSaldo_data()
    {
        // The balance starts at 250 + 6 × 10,00 = 310.00; deleting one 10,00 entry from an open
        // period leaves 300.00, while the carry-over and closed-period rows keep 310.00.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("saldo");
        QTest::newRow("período aberto") << "aberto" << "300.00";
        QTest::newRow("transporte") << "transporte" << "310.00";
        QTest::newRow("período fechado") << "fechado" << "310.00";
    }
    void apagarLancamentoRecalculaSaldo()
    {
        QFETCH(QString, caso);
        QFETCH(QString, saldo);
        // The carry-over is posted with a negative saida of 5000 centavos; the balance check below
        // still reads 310.00, so it is not counted.
        if (caso == QLatin1String("transporte")) {
            TransactionGuard guard(ConnectionNames::Banco);
            LancamentoCaixa l;
            l.conta = QStringLiteral("ZZ TRANSPORTE");
            l.funcionario = 1;
            l.valores.saida = Dinheiro::deCentavos(-5000);
            LancamentosCaixa::lancarTransporte(guard, periodo, l);
            guard.commit();
        }
        if (caso == QLatin1String("fechado"))
            QVERIFY(PeriodosCaixa::fechar(periodo, 1));
        // All three cases start from the same 310.00, so the later difference comes only from the
        // deletion.
        QCOMPARE(CaixaTeste::saldo(periodo), QStringLiteral("310.00"));
        const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA"));
        // This catcher answers Yes, so the deletion's confirmation question goes ahead.
        MessageCatcher mensagens(QMessageBox::Yes);
        Livro l;
        // The first listed row is selected; the password is arranged before the delete button is
        // pressed.
        l.c<QTableView>("ExibeDados")->selectRow(0);
        confirmarSenha();
        l.c<QPushButton>("bntApagar")->click();
        QCOMPARE(mensagens.texts(),
                 (QStringList{QStringLiteral("Tem certeza que deseja apagar definitivamente esta movimentação? Isso poderá causar "
                                             "erros na sua previsão de lucro!"),
                              QStringLiteral("Movimentação excluída com sucesso!")}));
        // A row leaves the table in every case, the closed period included; only the balance
        // differs.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), antes - 1);
        QCOMPARE(CaixaTeste::saldo(periodo), saldo);
        // The book lists five current entries, plus the carry-over in its case; after one deletion
        // that is 5 with the carry-over and 4 without it.
        QCOMPARE(l.janela->dados()->recordCount(), caso == QLatin1String("transporte") ? 5 : 4);
    }

    // After every change the windows make (entries, a correction, deletions, carry-overs and a
    // second adjustment) the running balance is the opening plus the period's entries that are
    // not carry-overs. A carry-over changes only in "Ajustar Saldos Iniciais", which shows what
    // the period stores and stores exactly what it shows.
    void saldoSempreAberturaMaisLancamentos()
    {
        // The period before proposes CARTÃO 10,00, CHEQUE -505,00 and PIX 40,00.
        CaixaTeste::lancar(periodo, 0, 50500, QStringLiteral("CHEQUE"));
        // The seeded period is closed after a 505,00 cheque goes out, so the next period is
        // offered a negative CHEQUE amount.
        QVERIFY(PeriodosCaixa::fechar(periodo, 1));
        // The new period opens with 200,00; every balance below is checked against it.
        const int aberto = abrirPeriodo(QStringLiteral("200,00"));
        // These three forms are ticked in config.ini so the adjustment window offers a row for
        // each.
        for (const QString& forma : {QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("CHEQUE"), QStringLiteral("PIX")})
            GravarConfigINI(QStringLiteral("CaixaControleSaldosIniciais"), forma, QStringLiteral("true"), QStringLiteral("config.ini"));
        // Returns the stored balance and a fresh sum joined by "|": the opening plus entrada +
        // rjuros - saida - pjuros over rows whose saida is not negative, leaving carry-overs out.
        // For example 200 + 100 - 30 gives "270.00|270.00".
        const auto saldoESoma = [aberto] {
            return CaixaTeste::saldo(aberto) + QLatin1Char('|')
                + exato(QStringLiteral("SELECT C.CAI_SALDOINICIAL + COALESCE((SELECT SUM(CAIXA_ENTRADA + CAIXA_RJUROS - CAIXA_SAIDA "
                                       "- CAIXA_PJUROS) FROM CAIXA WHERE CAIXA_IDCONTROLE = C.CAI_CODIGO AND CAIXA_SAIDA >= 0), 0) "
                                       "FROM CAIXA_CONTROLE C WHERE C.CAI_CODIGO = :p"),
                        {{"p", aberto}});
        };
        // Lists the carry-overs, rows with a negative saida, as "FORM=value" ordered by form, with
        // the value cast to text as the database stores it.
        const auto transportes = [aberto] {
            QStringList r;
            QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
            q.prepare(QStringLiteral("SELECT CAIXA_FPAGAMENTO, CAST(CAIXA_SAIDA AS VARCHAR(20)) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p "
                                     "AND CAIXA_SAIDA < 0 ORDER BY CAIXA_FPAGAMENTO"));
            q.bindValue(QStringLiteral(":p"), aberto);
            q.exec();
            while (q.next())
                r << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
            return r;
        };
        // Opens an entry editor on the open cash, types one money field, fills the text fields and
        // confirms; the result is whether the editor saved.
        const auto novo = [](const char* caixa, const QString& valor) {
            EditorLancamento e(Globais::CodigoCaixaAberto);
            e.digitar(caixa, valor);
            e.preencherTextos();
            e.confirmar();
            return e.janela->foi_salvo;
        };
        MessageCatcher mensagens(QMessageBox::Yes);

        QVERIFY(novo("ed_entrada", QStringLiteral("100,00")));
        QVERIFY(novo("ed_saida", QStringLiteral("30,00")));
        // 200 + 100 - 30 = 270 on both sides of the bar.
        QCOMPARE(saldoESoma(), QStringLiteral("270.00|270.00"));
        // The codes of the two new entries are kept for the later edit and deletion.
        const int entrada = contar(QStringLiteral("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_IDCONTROLE = :p AND CAIXA_ENTRADA = 100"),
                                   {{"p", aberto}});
        const int saida = contar(QStringLiteral("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_IDCONTROLE = :p AND CAIXA_SAIDA = 30"),
                                 {{"p", aberto}});
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));

        // First adjustment: the negative proposal is shown and refused by name, never skipped.
        {
            TformModuloCaixaControleSaldosIniciais janela;
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            QStringList vistos;
            // The window makes qtdcriados rows, numbered from 1, each with an account box and a
            // value box.
            for (int i = 1; i <= janela.qtdcriados; ++i)
                vistos << controle<QLineEdit>(janela, qPrintable(QStringLiteral("contaedit%1").arg(i)))->text() + QLatin1Char('=')
                              + controle<QLineEdit>(janela, qPrintable(QStringLiteral("valorconta%1").arg(i)))->text();
            QCOMPARE(vistos, (QStringList{"CARTÃO DE CRÉDITO=10,00", "CHEQUE=-505,00", "PIX=40,00"}));
            controle<QPushButton>(janela, "btnConfirmar")->click();
            // The negative CHEQUE proposal is refused with a message naming it; the window stays
            // open, focus moves to its value box and no carry-over is stored.
            QCOMPARE(mensagens.texts(),
                     QStringList{"O saldo inicial de \"CHEQUE\" não pode ser negativo. Corrija o valor ou deixe a caixa vazia."});
            QVERIFY(janela.isVisible());
            QCOMPARE(QApplication::focusWidget(), controle<QLineEdit>(janela, "valorconta2"));
            QVERIFY(transportes().isEmpty());
            // Emptying CHEQUE's box skips that form; PIX is changed to 12,34 before confirming
            // again.
            controle<QLineEdit>(janela, "valorconta2")->clear();
            controle<QLineEdit>(janela, "valorconta3")->setText(QStringLiteral("12,34"));
            controle<QPushButton>(janela, "btnConfirmar")->click();
            QVERIFY(!janela.isVisible());
        }
        // Each stored carry-over is a negative saida: CARTÃO -10.00 and PIX -12.34, none for
        // CHEQUE, and the balance stays 270.
        QCOMPARE(transportes(), (QStringList{"CARTÃO DE CRÉDITO=-10.00", "PIX=-12.34"}));
        QCOMPARE(saldoESoma(), QStringLiteral("270.00|270.00"));

        // Reopened, it shows what is stored; a form left untouched stays as it is.
        {
            TformModuloCaixaControleSaldosIniciais janela;
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            // Reopened, each row shows the stored value, CHEQUE stays empty, and only CARTÃO is
            // changed, to 50,00.
            QCOMPARE(controle<QLineEdit>(janela, "valorconta1")->text(), QStringLiteral("10,00"));
            QCOMPARE(controle<QLineEdit>(janela, "valorconta2")->text(), QString());
            QCOMPARE(controle<QLineEdit>(janela, "valorconta3")->text(), QStringLiteral("12,34"));
            controle<QLineEdit>(janela, "valorconta1")->setText(QStringLiteral("50,00"));
            controle<QPushButton>(janela, "btnConfirmar")->click();
            QVERIFY(!janela.isVisible());
        }
        QCOMPARE(transportes(), (QStringList{"CARTÃO DE CRÉDITO=-50.00", "PIX=-12.34"}));
        QCOMPARE(saldoESoma(), QStringLiteral("270.00|270.00"));
        // Still only the one refusal message from the first adjustment.
        QCOMPARE(mensagens.texts().size(), 1);

        // The editor refuses a carry-over before any password; the book then deletes it, and
        // an ordinary entry, each moving the balance by exactly its own effect.
        const int pix = contar(QStringLiteral("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_IDCONTROLE = :p AND CAIXA_SAIDA = -12.34"),
                               {{"p", aberto}});
        {
            // Every password window that opens is counted and rejected; a count of zero shows the
            // carry-over was refused before any password was asked.
            AoAbrir<TformModuloPedirSenha> senha([](TformModuloPedirSenha* j) { rejeitar(j); });
            Livro l;
            QVERIFY(l.janela->dados()->locate(QStringLiteral("CAIXA_CODIGO"), pix));
            l.c<QPushButton>("bntEditar")->click();
            QCOMPARE(senha.vezes, 0);
        }
        // The refusal is the carry-over message, and both carry-overs are left as they were.
        QCOMPARE(mensagens.texts().last(), LancamentosCaixa::mensagemTransporte());
        QCOMPARE(transportes(), (QStringList{"CARTÃO DE CRÉDITO=-50.00", "PIX=-12.34"}));
        {
            // Editing the 100,00 entry down to 80,00 moves the balance by -20, from 270 to 250.
            EditorLancamento e(aberto, entrada);
            e.digitar("ed_entrada", QStringLiteral("80,00"));
            e.confirmar();
            QVERIFY(e.janela->foi_salvo);
        }
        QCOMPARE(saldoESoma(), QStringLiteral("250.00|250.00"));
        // Deleting the 30,00 outgoing entry raises 250 to 280; deleting the PIX carry-over leaves
        // 280, since carry-overs are outside the balance.
        for (const auto& [codigo, depois] : {std::pair{saida, "280.00|280.00"}, std::pair{pix, "280.00|280.00"}}) {
            Livro l;
            QVERIFY(l.janela->dados()->locate(QStringLiteral("CAIXA_CODIGO"), codigo));
            confirmarSenha();
            l.c<QPushButton>("bntApagar")->click();
            QCOMPARE(mensagens.texts().last(), QStringLiteral("Movimentação excluída com sucesso!"));
            QCOMPARE(saldoESoma(), QString::fromLatin1(depois));
        }
        QCOMPARE(transportes(), (QStringList{"CARTÃO DE CRÉDITO=-50.00"}));
        // Two rows remain in the period: the 80,00 entry and the CARTÃO carry-over.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", aberto}}), 2);
    }

    // The total always counts the rows listed: after an entry is added to a filtered list,
    // after "Exibir Todos" and a deletion, and when a deletion empties the list.
    void totalContaAsLinhasListadas()
    {
        MessageCatcher mensagens(QMessageBox::Yes);
        Livro l;
        auto* total = l.c<QLabel>("lbtotal");
        auto* nenhum = l.c<QLabel>("lbNenhumResultado");
        // Filters by an exact account, so each call lists only the rows of that one account.
        const auto filtrar = [&l](const QString& conta) {
            l.c<QComboBox>("edConta")->setEditText(conta);
            l.c<QCheckBox>("checkContaExata")->setChecked(true);
            l.c<QPushButton>("btnFiltrar")->click();
        };
        const auto apagar = [&l] {
            confirmarSenha();
            l.c<QPushButton>("bntApagar")->click();
        };
        filtrar(QStringLiteral("COLORACAO"));
        QCOMPARE(total->text(), QStringLiteral("Total de Resultados: #1"));

        // Registers a handler for the editor window by class name; it fills account, document,
        // form, a 30,00 entry and the remark, then presses F4 in the remark box, and the checks
        // that follow require a new row in the list.
        quandoAbrir("TformModuloCaixaEditar", [](QDialog* editor) {
            auto* obs = controle<QPlainTextEdit>(*editor, "ed_obs");
            preencher(controle<QWidget>(*editor, "ed_conta"), QStringLiteral("COLORACAO"), obs);
            preencher(controle<QWidget>(*editor, "ed_documento"), QStringLiteral("NF 2"), obs);
            preencher(controle<QWidget>(*editor, "ed_pagamento"), QStringLiteral("PIX"), obs);
            preencher(controle<QWidget>(*editor, "ed_entrada"), QStringLiteral("30,00"), obs);
            preencher(obs, QStringLiteral("MECHAS"), obs);
            QTest::keyClick(obs, Qt::Key_F4);
        });
        l.c<QPushButton>("bntAdicionar")->click();
        // The added entry joins the filtered list, and the total counts it: 2.
        QCOMPARE(l.contas(), (QStringList{"COLORACAO", "COLORACAO"}));
        QCOMPARE(total->text(), QStringLiteral("Total de Resultados: #2"));

        l.c<QPushButton>("btnExibirTodos")->click();
        QCOMPARE(total->text(), QStringLiteral("Total de Resultados: #7"));
        apagar();
        QCOMPARE(l.contas().size(), 6);
        QCOMPARE(total->text(), QStringLiteral("Total de Resultados: #6"));

        filtrar(QStringLiteral("D'AVILA"));
        QCOMPARE(total->text(), QStringLiteral("Total de Resultados: #1"));
        // Deleting the only D'AVILA row empties the list, so the no-result label replaces the
        // total.
        apagar();
        QVERIFY(l.contas().isEmpty());
        QVERIFY(nenhum->isVisible());
        QVERIFY(!total->isVisible());
        QVERIFY2(!mensagens.texts().isEmpty() && mensagens.texts().constLast() == QStringLiteral("Movimentação excluída com sucesso!"),
                 qPrintable(mensagens.texts().join(QLatin1Char('|'))));
    }

    // The "contains" filters take what was typed, key by key, not the first item of the list
    // that begins with it.
    void filtroContemOQueFoiDigitado_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("contas");
        QTest::newRow("conta") << "edConta" << "vend" << QStringList{"REVENDA", "VENDA PRODUTO", "VENDA ESCOVA", "VENDA CORTE"};
        QTest::newRow("forma de pagamento") << "edFormaPagamento" << "cart" << QStringList{"VENDA ESCOVA", "VENDA CORTE"};
    }
    void filtroContemOQueFoiDigitado()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QStringList, contas);
        // The table is emptied and four entries are posted, so the prefix "VEND" also appears
        // inside REVENDA and in two payment forms starting with "CARTÃO".
        executar(QStringLiteral("DELETE FROM CAIXA"));
        lancamento(periodo, QStringLiteral("VENDA CORTE"), QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("a"));
        lancamento(periodo, QStringLiteral("VENDA ESCOVA"), QStringLiteral("CARTÃO DE DÉBITO"), QStringLiteral("b"));
        lancamento(periodo, QStringLiteral("VENDA PRODUTO"), QStringLiteral("PIX"), QStringLiteral("c"));
        lancamento(periodo, QStringLiteral("REVENDA"), QStringLiteral("DINHEIRO"), QStringLiteral("d"));
        Livro l;
        auto* lista = l.c<QComboBox>(qPrintable(caixa));
        // Typed key by key, so the combo box's completion gets a chance to replace the text with a
        // full item.
        digitar(lista, digitado);
        QTest::keyClick(lista->lineEdit(), Qt::Key_Return);
        // The box holds the typed text in upper case, such as "VEND", not the first item starting
        // with it.
        QCOMPARE(lista->currentText(), digitado.toUpper());
        QCOMPARE(l.contas(), contas);
    }

    // Employee 2 has no permission for these buttons and employee 1 has; the empty rows filter by
    // XYZ first, so no row is selected.
    void acoesRecusadasSemPermissaoOuSemLinha_data()
    {
        QTest::addColumn<int>("logado");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("vazio");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("apagar sem permissão") << 2 << "bntApagar" << false << "Você não tem permissão para executar esta ação.";
        QTest::newRow("editar sem permissão") << 2 << "bntEditar" << false << "Você não tem permissão para executar esta ação.";
        QTest::newRow("editar lista vazia") << 1 << "bntEditar" << true
                                            << "Nenhum resultado foi encontrado. Reveja os critérios da sua busca!";
        QTest::newRow("apagar lista vazia") << 1 << "bntApagar" << true
                                            << "Nenhum resultado foi encontrado. Reveja os critérios da sua busca!";
    }
    void acoesRecusadasSemPermissaoOuSemLinha()
    {
        QFETCH(int, logado);
        QFETCH(QString, botao);
        QFETCH(bool, vazio);
        QFETCH(QString, mensagem);
        // Sets the global logged employee before the window opens, so the button checks run as
        // that employee.
        Globais::CodigoFuncionarioLogado = logado;
        MessageCatcher mensagens;
        Livro l;
        if (vazio) {
            l.c<QComboBox>("edConta")->setEditText(QStringLiteral("XYZ"));
            l.c<QPushButton>("btnFiltrar")->click();
        }
        l.c<QPushButton>(qPrintable(botao))->click();
        // Only the first paragraph of each message is compared.
        QCOMPARE(primeirosParagrafos(mensagens.texts()), QStringList{mensagem});
        // No row was deleted: all six seeded entries remain in every case.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 6);
    }

    // With the cash closed, "Adicionar" says so and opens the cash control.
    void adicionarComCaixaFechado()
    {
        // The period is closed and VerificarCaixaControle is called before the book opens.
        QVERIFY(PeriodosCaixa::fechar(periodo, 1));
        VerificarCaixaControle();
        bool controleAberto = false;
        // The cash control window is noted and rejected as soon as it opens, so the test goes on.
        quandoAbrir("TformModuloCaixaControle", [&controleAberto](QDialog* janela) {
            controleAberto = true;
            janela->reject();
        });
        MessageCatcher mensagens;
        Livro l;
        l.c<QPushButton>("bntAdicionar")->click();
        QCOMPARE(mensagens.texts(), QStringList{LancamentosCaixa::mensagemCaixaFechado()});
        QVERIFY(controleAberto);
    }

    // Unticking the menu item hides the filter panel and is stored as "false" in config-local.ini;
    // a second book opens with the panel hidden, and init clears the setting for later tests.
    void painelDeFiltros()
    {
        {
            Livro l;
            QAction* item = l.c<QMenuBar>("MainMenu")->findChild<QAction*>(QStringLiteral("mnExibirFiltros"));
            item->trigger();
            QVERIFY(!l.c<QWidget>("GrupoFiltros")->isVisible());
            QVERIFY(!item->isChecked());
        }
        QCOMPARE(LerConfigINI(QStringLiteral("formModuloCaixa"), QStringLiteral("ExibirFiltros"), QStringLiteral("config-local.ini")),
                 QStringLiteral("false"));
        Livro outra;
        QVERIFY(!outra.c<QWidget>("GrupoFiltros")->isVisible());
    }

    // --- balance window -------------------------------------------------------------------

    void balancoMostraTotaisDoPeriodo()
    {
        // The seeded entries are cleared so the totals come only from the two entries below.
        limpar();
        const int aberto = abrirPeriodo(QStringLiteral("250,00"));
        TransactionGuard guard(ConnectionNames::Banco);
        LancamentoCaixa l;
        l.conta = QStringLiteral("VENDA");
        l.funcionario = 1;
        l.valores.entrada = Dinheiro::deCentavos(10000);
        // Each entry has 100 in, 5 rjuros, 30 cost, 2 pjuros and 40 out; the expected profit is
        // 100 + 5 - 30 - 2 = 73 per entry.
        l.valores.rjuros = Dinheiro::deCentavos(500);
        l.valores.vcusto = Dinheiro::deCentavos(3000);
        l.valores.pjuros = Dinheiro::deCentavos(200);
        l.valores.saida = Dinheiro::deCentavos(4000);
        LancamentosCaixa::lancar(guard, aberto, l);
        // Posted twice in one transaction; the second is moved back one year, outside the default
        // range that starts on the first of the current month.
        const int antigo = LancamentosCaixa::lancar(guard, aberto, l);
        guard.commit();
        executar(QStringLiteral("UPDATE CAIXA SET CAIXA_DATA = :d WHERE CAIXA_CODIGO = :c"),
                 {{"d", QDate::currentDate().addYears(-1)}, {"c", antigo}});
        TformModuloCaixaSaldo janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        ParaVer::guardar(&janela, QStringLiteral("caixa_saldo"));
        QCOMPARE(controle<QLineEdit>(janela, "ed_lucro")->text(), QStringLiteral("73,00"));
        QCOMPARE(controle<QLineEdit>(janela, "ed_entrada")->text(), QStringLiteral("100,00"));
        QCOMPARE(controle<QLineEdit>(janela, "ed_saida")->text(), QStringLiteral("40,00"));
        // The balance counts both entries: 250 + 2 × (100 + 5 - 40 - 2) = 376.
        QCOMPARE(controle<QLineEdit>(janela, "saldo_atual")->text(), QStringLiteral("R$ 376,00"));
        const QDate hoje = QDate::currentDate();
        QCOMPARE(controle<QLabel>(janela, "status")->text(),
                 QStringLiteral("Exibindo valores com base nos lançamentos entre as datas: %1 e %2.")
                     .arg(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")),
                          hoje.toString(QStringLiteral("dd/MM/yyyy"))));
        QVERIFY(controle<QPushButton>(janela, "btnGraficos")->isVisible());
        // A range starting two years back takes both entries, so profit doubles to 146,00.
        controle<QDateEdit>(janela, "datainicial")->setDate(hoje.addYears(-2));
        controle<QPushButton>(janela, "btnFiltrar")->click();
        QCOMPARE(controle<QLineEdit>(janela, "ed_lucro")->text(), QStringLiteral("146,00"));
    }

    // --- change calculator ----------------------------------------------------------------

    void trocoCalculadoSoComVendaERecebidoValidos_data()
    {
        QTest::addColumn<QString>("venda");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("troco");
        QTest::addColumn<QString>("linha");
        // The change is received minus sale, 50 - 35,50 = 14,50; the line shows received first,
        // then sale, with a thousands separator above 999.
        QTest::newRow("35,50 e 50") << "35,50" << "50" << "R$14,50" << "R$50,00 - R$35,50";
        QTest::newRow("texto de moeda") << "R$ 1234,50" << "R$ 2000,00" << "R$765,50" << "R$2.000,00 - R$1.234,50";
        // Receiving less gives a negative change, 45 - 50 shown as R$-5,00.
        QTest::newRow("recebido a menos") << "50" << "45" << "R$-5,00" << "R$45,00 - R$50,00";
        // A zero sale, an empty received value or a lone comma give no result, which the test
        // reads as empty texts.
        QTest::newRow("venda zero") << "0" << "50" << "" << "";
        QTest::newRow("vazio") << "10" << "" << "" << "";
        QTest::newRow("inválido") << "," << "50" << "" << "";
    }
    void trocoCalculadoSoComVendaERecebidoValidos()
    {
        QFETCH(QString, venda);
        QFETCH(QString, recebido);
        QFETCH(QString, troco);
        QFETCH(QString, linha);
        // calcular is called without a window; its result is tested for presence before the two
        // texts are read.
        const auto linhas = TformModuloCalcularTroco::calcular(venda, recebido);
        QCOMPARE(linhas ? linhas->troco : QString(), troco);
        QCOMPARE(linhas ? linhas->vendaRecebido : QString(), linha);
    }

    void trocoNaJanela()
    {
        MessageCatcher mensagens;
        TformModuloCalcularTroco janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        auto* venda = controle<QLineEdit>(janela, "edVenda");
        auto* recebido = controle<QLineEdit>(janela, "edRecebido");
        QCOMPARE(QApplication::focusWidget(), venda);
        // The keypad's point is the decimal point: 35.50 is 35,50, never 3550.
        QTest::keyClicks(venda, QStringLiteral("3a5.50"));
        // The letter is refused while the point is kept.
        QCOMPARE(venda->text(), QStringLiteral("35.50"));
        QTest::keyClick(venda, Qt::Key_Return);
        // Return formats the sale as currency and moves focus to the received box.
        QCOMPARE(venda->text(), QStringLiteral("R$ 35,50"));
        QCOMPARE(QApplication::focusWidget(), recebido);
        QTest::keyClicks(recebido, QStringLiteral("50"));
        // Typing in the received box updates both labels without Return.
        QCOMPARE(controle<QLabel>(janela, "lb_troco")->text(), QStringLiteral("R$14,50"));
        QCOMPARE(controle<QLabel>(janela, "lbVendaRecebido")->text(), QStringLiteral("R$50,00 - R$35,50"));
        ParaVer::guardar(&janela, QStringLiteral("caixa_troco"));
        // Return in the received box closes the window, with no message.
        QTest::keyClick(recebido, Qt::Key_Return);
        QVERIFY(!janela.isVisible());
        QVERIFY(mensagens.texts().isEmpty());

        TformModuloCalcularTroco outra;
        outra.show();
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        // No amount: leaving the box opens no message box to take the keys typed next; the box
        // is marked, naming itself, and shows no change.
        auto* outraVenda = controle<QLineEdit>(outra, "edVenda");
        // A lone minus sign is not an amount; Tab leaves the box with it.
        QTest::keyClicks(outraVenda, QStringLiteral("-"));
        QTest::keyClick(outraVenda, Qt::Key_Tab);
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(outraVenda->text(), QStringLiteral("-"));
        QVERIFY2(outraVenda->accessibleDescription().contains(
                     QStringLiteral("não é um valor válido para o campo \"%1\"").arg(outraVenda->accessibleName())),
                 qPrintable(outraVenda->accessibleDescription()));
        QTest::keyClicks(controle<QLineEdit>(outra, "edRecebido"), QStringLiteral("50"));
        // With an invalid sale no change is shown, even after a valid received value.
        QCOMPARE(controle<QLabel>(outra, "lb_troco")->text(), QString());
    }
};

// Creates the application and runs every private slot in order; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCaixaLivro)
#include "tst_caixa_livro.moc"
