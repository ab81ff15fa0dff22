/*
 * Runs a Qt Test suite against the cash entry editor, driven through the EditorLancamento helper
 * on an installed program's database. initTestCase builds one ProgramaInstalado for the whole run.
 * init runs before each test row: it empties the cash, clears the remembered checkbox choices,
 * resets the shared employees dataset and opens a period with 250,00, keeping its code in
 * `periodo`. Each test opens an editor on that period, either new or on an entry code returned by
 * lancar. It types into controls by object name, then confirms or presses Escape. It then checks
 * the captured messages, the state of formBanco->qCaixa and the rows read back with exato, contar
 * and saldo.
 */
#include "AjudaJanelas.h"
#include "CaixaTeste.h"
#include "Controle.h"
#include "Dataset.h"
#include "Globais.h"
#include "LancamentosCaixa.h"
#include "ListaTardia.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PosicaoDataset.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloCaixaEditar.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace CaixaTeste;

namespace {

// Object names of the editor's checkboxes, whose states are stored under "formModuloCaixaEditar"
// plus the name; init overwrites each key so that a choice one test stores, such as the "false"
// documentoDesmarcado leaves for checkDocumento, does not carry into the next test.
const char* const checks[] = {"checkDocumento", "checkSaida", "checkJurosRecebidos", "checkJurosPagos", "checkComissao",
                              "checkSaldoCaixa"};

}  // namespace

// Shares only the fixture and the current period between tests, so every slot must rebuild
// whatever else it depends on.
class TestCaixaEditar : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Code of the period init opened for the current row; every balance expectation in the tests
    // starts from its 250.00.
    int periodo = 0;

private slots:
    // Fails the whole run with the fixture's own error text when the program could not be
    // prepared, since every later slot needs it.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
    }
    void cleanupTestCase() { programa.reset(); }

    // Runs before every data row, so each row starts with empty cash, default checkboxes and a
    // fresh period.
    void init()
    {
        limpar();
        for (const char* chave : checks)
            funcaoAtualizaConfig(QString(), QStringLiteral("formModuloCaixaEditar") + QLatin1String(chave));
        // funcionarioNaoVemDeOutraPesquisa narrows this shared dataset with its own SQL; restoring
        // the design SQL keeps that narrowing out of later tests.
        formBanco->qFuncionarios->close();
        formBanco->qFuncionarios->restoreDesignSql();
        periodo = abrirPeriodo(QStringLiteral("250,00"));
    }

    // A new entry shows the balance it will leave and books it through the routine.
    void novoLancamento_data()
    {
        // Cost and entry are typed with comma decimals; previa is the on-screen balance, also with
        // a comma, while saida and saldo are the exact texts the database returns, with a dot.
        QTest::addColumn<QString>("custo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("semSaida");
        QTest::addColumn<QString>("previa");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("saldo");
        // Trace: 250 + 100 = 350 with no saída, shown as 350,00 and stored as 350.00.
        QTest::newRow("entrada sobre 250") << "0" << "100,00" << false << "350,00" << "0.00" << "350.00";
        // Clicking checkSaida unticks it, and the cost is then booked as saída: 250 + 50 − 30 =
        // 270, with saída 30.00.
        QTest::newRow("custo vira saída") << "30,00" << "50,00" << true << "270,00" << "30.00" << "270.00";
        QTest::newRow("centavos") << "0" << "0,01" << false << "250,01" << "0.00" << "250.01";
    }
    void novoLancamento()
    {
        QFETCH(QString, custo);
        QFETCH(QString, entrada);
        QFETCH(bool, semSaida);
        QFETCH(QString, previa);
        QFETCH(QString, saida);
        QFETCH(QString, saldo);
        MessageCatcher mensagens;
        EditorLancamento e(periodo);
        // checkSaida starts ticked after init, so a single click unticks it.
        if (semSaida)
            e.c<QCheckBox>("checkSaida")->click();
        e.digitar("ed_Vr_Custo", custo);
        e.digitar("ed_entrada", entrada);
        // The balance preview is already computed from the typed amounts before confirmation, and
        // the box cannot be typed into.
        QCOMPARE(e.c("ed_saldo_caixa")->text(), previa);
        QVERIFY(e.c("ed_saldo_caixa")->isReadOnly());
        // Fills the text fields whose emptiness confirmation refuses, so only the amounts decide
        // the outcome.
        e.preencherTextos();
        e.confirmar();
        // Any captured message fails the row, and the failure text lists all captured texts
        // separated by "|".
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QVERIFY(e.janela->foi_salvo);
        QVERIFY(!e.janela->isVisible());
        // Browse means the insert was posted and nothing is left pending on the shared dataset.
        QCOMPARE(formBanco->qCaixa->state(), Dataset::State::Browse);
        // Reading one value with no WHERE clause works because limpar emptied CAIXA and this row
        // books just one entry.
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA")), saldo);
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_SAIDA FROM CAIXA")), saida);
        QCOMPARE(CaixaTeste::saldo(periodo), saldo);
        // The booked row must belong to this period, carry employee 1 and the account VENDA
        // BALCAO, and have a document.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p AND CAIXA_FUNCIONARIO = 1 "
                                       "AND CAIXA_CONTA = 'VENDA BALCAO' AND CAIXA_DOCUMENTO IS NOT NULL"),
                        {{"p", periodo}}),
                 1);
        // Only the first two parts of the notification are compared: its title and its text.
        QCOMPARE(ultimaNotificacao().mid(0, 2),
                 (QStringList{QStringLiteral("LANÇAMENTO ATUALIZADO"), QStringLiteral("Dados do lançamento salvos com sucesso!")}));
    }

    // Upper-case boxes hand all of what was typed to the entry's row in upper case, the last key
    // included, and the booking stores it so; in a new entry and in a correction alike.
    void caixaAltaGravaOQueSeDigitou_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<bool>("correcao");
        // Each box is run once as a new entry and once as a correction, giving six rows.
        for (const bool correcao : {false, true}) {
            const char* quando = correcao ? ", correção" : ", novo";
            QTest::addRow("conta%s", quando) << "ed_conta" << "CAIXA_CONTA" << correcao;
            QTest::addRow("documento%s", quando) << "ed_documento" << "CAIXA_DOCUMENTO" << correcao;
            QTest::addRow("forma de pagamento%s", quando) << "ed_pagamento" << "CAIXA_FPAGAMENTO" << correcao;
        }
    }
    void caixaAltaGravaOQueSeDigitou()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, coluna);
        QFETCH(bool, correcao);
        MessageCatcher mensagens;
        // A correction opens the entry lancar just booked; 0 opens a new entry.
        EditorLancamento e(periodo, correcao ? lancar(periodo, 1000) : 0);
        // A new entry also needs an amount and filled texts, so that confirmation does not refuse
        // it before the tested column is stored.
        if (!correcao) {
            e.digitar("ed_entrada", QStringLiteral("10,00"));
            e.preencherTextos();
        }
        // Typed after preencherTextos, this text replaces whatever that helper put in the box.
        e.digitar(qPrintable(caixa), QStringLiteral("joana d'ávila"));
        // ed_documento is a line edit, so it is read through "text"; the other boxes are combos,
        // read through "currentText".
        QCOMPARE(e.c<QWidget>(qPrintable(caixa))->property(caixa == QLatin1String("ed_documento") ? "text" : "currentText"),
                 QVariant(QStringLiteral("JOANA D'ÁVILA")));
        // The dataset row already holds the upper-case text before confirmation, which shows that
        // the last typed key reached it too.
        QCOMPARE(formBanco->qCaixa->text(coluna), QStringLiteral("JOANA D'ÁVILA"));
        e.confirmar();
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QVERIFY(e.janela->foi_salvo);
        QCOMPARE(exato(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM CAIXA")), QStringLiteral("JOANA D'ÁVILA"));
    }

    // Each refusal names what is missing, keeps the window open and books nothing.
    void lancamentoInvalidoRecusadoComMensagem_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // foco names the widget expected to hold keyboard focus after the refusal.
        QTest::addColumn<QString>("foco");
        QTest::newRow("conta") << "ed_conta" << "" << "Preencha a conta de lançamento." << "ed_conta";
        QTest::newRow("documento") << "ed_documento" << "" << "Preencha o campo \"Documento\"." << "ed_documento";
        QTest::newRow("custo") << "ed_Vr_Custo" << "" << "Informe o valor de custo, ou deixe zerado!" << "ed_Vr_Custo";
        QTest::newRow("forma") << "ed_pagamento" << "" << "Informe a forma de pagamento" << "ed_pagamento";
        QTest::newRow("motivo") << "ed_obs" << "" << "Informe o motivo do lançamento." << "ed_obs";
        // Juros without any entrada or saída must be refused, and focus goes to the cost box, not
        // to the juros box.
        QTest::newRow("nem entrada nem saída, com juros")
            << "ed_juros_recebidos" << "5,00" << "ATENÇÃO: O valor de Entrada ou Saída tem que ser maior que zero!"
            << "ed_Vr_Custo";
    }
    void lancamentoInvalidoRecusadoComMensagem()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        MessageCatcher mensagens;
        EditorLancamento e(periodo);
        e.preencherTextos();
        // The juros row leaves entrada empty so that neither amount is above zero; every other row
        // types one so that only its blanked field fails.
        if (caixa != QLatin1String("ed_juros_recebidos"))
            e.digitar("ed_entrada", QStringLiteral("10,00"));
        // ed_obs is a plain text edit, so it is cleared directly instead of typed into.
        if (caixa == QLatin1String("ed_obs"))
            e.c<QPlainTextEdit>("ed_obs")->clear();
        else
            e.digitar(qPrintable(caixa), texto);
        e.confirmar();
        // Exactly one message, with that text and a warning icon, is expected.
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Warning);
        QVERIFY(e.janela->isVisible());
        QCOMPARE(QApplication::focusWidget(), e.c<QWidget>(qPrintable(foco)));
        // Nothing was booked and the period keeps its opening 250.00.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
        QCOMPARE(saldo(periodo), QStringLiteral("250.00"));
    }

    // Corrections move an open period's balance by the difference, a closed one's not at all.
    void correcaoMudaSaldoSoDePeriodoAberto_data()
    {
        QTest::addColumn<bool>("fechado");
        QTest::addColumn<QString>("saldo");
        // lancar(periodo, 10000) leaves the balance at 350.00, so it books 100.00. Correcting it
        // to 80 gives 250 + 80 = 330.00 in an open period, while a closed period stays at 350.00.
        QTest::newRow("período aberto") << false << "330.00";
        QTest::newRow("período fechado") << true << "350.00";
    }
    void correcaoMudaSaldoSoDePeriodoAberto()
    {
        QFETCH(bool, fechado);
        QFETCH(QString, saldo);
        const int codigo = lancar(periodo, 10000);
        if (fechado)
            SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco),
                               QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1"));
        MessageCatcher mensagens;
        EditorLancamento e(periodo, codigo);
        // The running balance is derived: a correction shows it, never takes it.
        QVERIFY(e.c("ed_saldo_caixa")->isReadOnly());
        e.digitar("ed_entrada", QStringLiteral("80,00"));
        e.confirmar();
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QVERIFY(e.janela->foi_salvo);
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")), QStringLiteral("80.00"));
        // The balance stored on the row stays 350.00 in both rows; only the period balance follows
        // the correction.
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA")), QStringLiteral("350.00"));
        QCOMPARE(CaixaTeste::saldo(periodo), saldo);
    }

    // A correction never overwrites amounts another workstation stored after the window read
    // the entry; a saída the window itself copied from the cost on show is no such change.
    void correcaoConcorrente_data()
    {
        QTest::addColumn<bool>("outraEstacao");
        QTest::addColumn<bool>("saidaDesmarcada");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("saldo");
        // The other workstation raises entrada from 100 to 120 and the period balance from 350 to
        // 370. The correction is refused with the changed-entry message and leaves those values in
        // place.
        QTest::newRow("alterado em outra estação")
            << true << false << QStringList{LancamentosCaixa::mensagemLancamentoAlterado()} << "120.00" << "370.00";
        // The cost of 30 is copied into saída when the window shows it, and the correction to 80
        // is saved: 250 + 80 − 30 = 300.00.
        QTest::newRow("saída copiada do custo") << false << true << QStringList{} << "80.00" << "300.00";
    }
    void correcaoConcorrente()
    {
        QFETCH(bool, outraEstacao);
        QFETCH(bool, saidaDesmarcada);
        QFETCH(QStringList, avisos);
        QFETCH(QString, entrada);
        QFETCH(QString, saldo);
        const QSqlDatabase banco = QSqlDatabase::database(ConnectionNames::Banco);
        const int codigo = lancar(periodo, 10000);
        // The cost is set in the database before the editor reads the row, so the window sees it
        // on show.
        SqlRunner::execute(banco, QStringLiteral("UPDATE CAIXA SET CAIXA_VCUSTO = 30"));
        if (saidaDesmarcada)
            funcaoAtualizaConfig(QStringLiteral("false"), QStringLiteral("formModuloCaixaEditarcheckSaida"));
        MessageCatcher mensagens;
        EditorLancamento e(periodo, codigo);
        // These updates come after the editor has read the row, which is the concurrent change the
        // window must detect.
        if (outraEstacao) {
            SqlRunner::execute(banco, QStringLiteral("UPDATE CAIXA SET CAIXA_ENTRADA = 120"));
            SqlRunner::execute(banco, QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_SALDOFINAL = CAI_SALDOFINAL + 20"));
        }
        e.digitar("ed_entrada", QStringLiteral("80,00"));
        e.confirmar();
        QCOMPARE(mensagens.texts(), avisos);
        // The entry is saved exactly when no warning was expected.
        QCOMPARE(e.janela->foi_salvo, avisos.isEmpty());
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")), entrada);
        QCOMPARE(CaixaTeste::saldo(periodo), saldo);
    }

    // Another workstation closed the period while the window was open: refused, nothing booked.
    void periodoFechadoEmOutraEstacao()
    {
        MessageCatcher mensagens;
        EditorLancamento e(periodo);
        e.digitar("ed_entrada", QStringLiteral("100,00"));
        e.preencherTextos();
        // The period is closed after typing and before confirmation, as another workstation would
        // do.
        SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco),
                           QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1"));
        e.confirmar();
        QCOMPARE(mensagens.texts(), QStringList{LancamentosCaixa::mensagemCaixaFechado()});
        QVERIFY(!e.janela->foi_salvo);
        // A refused booking also clears the global flag that says a period is open.
        QVERIFY(!Globais::CaixaAberto);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
        QCOMPARE(saldo(periodo), QStringLiteral("250.00"));
    }

    void escNaoDeixaNada()
    {
        EditorLancamento e(periodo);
        // Counted after the editor opened, when the new entry's row already sits in qCaixa.
        const int linhas = formBanco->qCaixa->recordCount();
        e.digitar("ed_entrada", QStringLiteral("100,00"));
        e.preencherTextos();
        e.tecla(Qt::Key_Escape);
        QVERIFY(!e.janela->isVisible());
        QVERIFY(!e.janela->foi_salvo);
        QCOMPARE(formBanco->qCaixa->state(), Dataset::State::Browse);
        // Escape removes that pending row, so the count drops by one and nothing reaches the
        // table.
        QCOMPARE(formBanco->qCaixa->recordCount(), linhas - 1);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
        QCOMPARE(saldo(periodo), QStringLiteral("250.00"));
    }

    // "Documento" unticked: an empty document becomes "*", and the choice is remembered.
    void documentoDesmarcado()
    {
        {
            // The inner block ends this editor and its message catcher before the stored values
            // are read back.
            MessageCatcher mensagens;
            EditorLancamento e(periodo);
            // checkDocumento starts ticked after init, so this click unticks it.
            e.c<QCheckBox>("checkDocumento")->click();
            // Unticking at once puts "*" in the box and leaves it reachable only by mouse click.
            QCOMPARE(e.c("ed_documento")->text(), QStringLiteral("*"));
            QCOMPARE(e.c("ed_documento")->focusPolicy(), Qt::ClickFocus);
            e.digitar("ed_entrada", QStringLiteral("5,00"));
            e.preencherTextos();
            e.confirmar();
            QVERIFY(mensagens.texts().isEmpty());
        }
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_DOCUMENTO FROM CAIXA")), QStringLiteral("*"));
        // The unticked state is remembered as the text "false".
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formModuloCaixaEditarcheckDocumento")), QStringLiteral("false"));
        // A second editor must read the remembered state: document unticked and "*" shown, while
        // checkSaida, which was never touched, stays ticked.
        EditorLancamento outra(periodo);
        QVERIFY(!outra.c<QCheckBox>("checkDocumento")->isChecked());
        QVERIFY(outra.c<QCheckBox>("checkSaida")->isChecked());
        QCOMPARE(outra.c("ed_documento")->text(), QStringLiteral("*"));
        ParaVer::guardar(outra.janela.get(), QStringLiteral("caixa_editar"));
    }

    // F9, F10 and F11 take the client, supplier and employee a search picked; a cancelled
    // search changes nothing.
    void teclaDeEscolhaGravaOCodigoEscolhido_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("escolhido");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("gravado");
        // A cancelled client search leaves the column null, while a cancelled employee search
        // keeps employee 1. The employee rows have no name box to check, so their nome is empty.
        QTest::newRow("cliente") << int(Qt::Key_F9) << 7 << "CAIXA_CLIENTE" << "edClienteNome" << QVariant(7);
        QTest::newRow("cliente, desistência") << int(Qt::Key_F9) << 0 << "CAIXA_CLIENTE" << "edClienteNome" << QVariant();
        QTest::newRow("fornecedor") << int(Qt::Key_F10) << 8 << "CAIXA_FORNECEDOR" << "edFornecedorNome" << QVariant(8);
        QTest::newRow("funcionário") << int(Qt::Key_F11) << 2 << "CAIXA_FUNCIONARIO" << "" << QVariant(2);
        QTest::newRow("funcionário, desistência") << int(Qt::Key_F11) << 0 << "CAIXA_FUNCIONARIO" << "" << QVariant(1);
    }
    void teclaDeEscolhaGravaOCodigoEscolhido()
    {
        QFETCH(int, tecla);
        QFETCH(int, escolhido);
        QFETCH(QString, campo);
        QFETCH(QString, nome);
        QFETCH(QVariant, gravado);
        const auto executar = [](const QString& sql) { SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco), sql); };
        // Leaves only client 7 and supplier 8 in the tables, so a search can pick just those
        // codes.
        executar(QStringLiteral("DELETE FROM CLIENTES"));
        executar(QStringLiteral("DELETE FROM FORNECEDORES"));
        executar(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (7, 'CLIENTE SETE')"));
        executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME) VALUES (8, 'FORNECEDOR OITO')"));
        // The shared datasets are reopened on their design SQL so that they see the rows just
        // inserted.
        for (Dataset* d : {formBanco->qClientes, formBanco->qFornecedores}) {
            d->close();
            d->restoreDesignSql();
            d->open();
        }
        // Picks the dataset and key column that match the pressed key: F9 clients, F10 suppliers,
        // otherwise employees.
        Dataset* dados = tecla == Qt::Key_F9 ? formBanco->qClientes
                         : tecla == Qt::Key_F10 ? formBanco->qFornecedores
                                                : formBanco->qFuncionarios;
        const QString chave = tecla == Qt::Key_F9 ? QStringLiteral("CLI_CODIGO")
                              : tecla == Qt::Key_F10 ? QStringLiteral("FOR_CODIGO")
                                                     : QStringLiteral("FUN_CODIGO");
        MessageCatcher mensagens;
        EditorLancamento e(periodo);
        // Given the dataset, its key column and the code to answer with; 0 in the data rows is the
        // cancelled search.
        PesquisaFalsa pesquisa(dados, chave, escolhido);
        e.tecla(Qt::Key(tecla));
        // Focus goes back to the editor after the search, and the test waits until the editor is
        // active before reading it.
        e.janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.janela.get()));
        // A null column is mapped to an invalid QVariant so that the cancelled-client row can
        // compare equal to QVariant().
        QCOMPARE(formBanco->qCaixa->value(campo).isNull() ? QVariant() : QVariant(formBanco->qCaixa->value(campo).toInt()),
                 gravado);
        if (!nome.isEmpty())
            QCOMPARE(e.c(qPrintable(nome))->text().isEmpty(), escolhido == 0);
        e.digitar("ed_entrada", QStringLiteral("1"));
        e.preencherTextos();
        e.confirmar();
        QVERIFY(mensagens.texts().isEmpty());
        // COALESCE turns null into 0, and toInt() of an invalid QVariant is also 0, so the
        // cancelled-client row compares "0" with "0".
        QCOMPARE(exato(QStringLiteral("SELECT COALESCE(") + campo + QStringLiteral(", 0) FROM CAIXA")),
                 QString::number(gravado.toInt()));
    }

    // Typed amounts are positive: a negative one is refused by name and nothing is booked (a
    // negative saída would have passed for a carry-over, moving no balance).
    void valorNegativoRecusado_data()
    {
        QTest::addColumn<bool>("correcao");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("rotulo");
        // Each of the three amount boxes is run as a new entry and as a correction, giving six
        // rows.
        for (bool correcao : {false, true}) {
            const char* quando = correcao ? ", correção" : ", novo";
            // rotulo is the label the refusal names between quotes.
            QTest::addRow("saída%s", quando) << correcao << "ed_saida" << "Saída (Neutro)";
            QTest::addRow("entrada%s", quando) << correcao << "ed_entrada" << "Crédito (Entrada)";
            QTest::addRow("juros pagos%s", quando) << correcao << "ed_juros_pagos" << "Juros Pagos";
        }
    }
    void valorNegativoRecusado()
    {
        QFETCH(bool, correcao);
        QFETCH(QString, caixa);
        QFETCH(QString, rotulo);
        const int codigo = correcao ? lancar(periodo, 10000) : 0;
        MessageCatcher mensagens;
        EditorLancamento e(periodo, codigo);
        e.preencherTextos();
        // A valid entrada is typed first; the tested box then gets −100,00, which for the entrada
        // row replaces the 100,00.
        e.digitar("ed_entrada", QStringLiteral("100,00"));
        e.digitar(qPrintable(caixa), QStringLiteral("-100,00"));
        e.confirmar();
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("O valor de \"%1\" não pode ser negativo.").arg(rotulo)});
        QVERIFY(e.janela->isVisible());
        QVERIFY(!e.janela->foi_salvo);
        QCOMPARE(QApplication::focusWidget(), e.c<QWidget>(qPrintable(caixa)));
        // Escape abandons the refused edit, so the checks below see only what was stored before
        // it.
        e.tecla(Qt::Key_Escape);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_SAIDA < 0 OR CAIXA_ENTRADA < 0 OR CAIXA_PJUROS < 0")), 0);
        // A correction keeps its original row and its 350.00 balance, and a new entry leaves the
        // table empty at 250.00.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), correcao ? 1 : 0);
        QCOMPARE(saldo(periodo), correcao ? QStringLiteral("350.00") : QStringLiteral("250.00"));
    }

    // The employee is fixed only when the table holds one: a search another window narrowed
    // on the shared employees never decides whose entry it is. The box offers the whole list of
    // the editor's own and the shared employees stay narrowed for that window.
    void funcionarioNaoVemDeOutraPesquisa()
    {
        // Narrows the shared employees to names starting with ANA, which leaves one row, as
        // another window's search would.
        reabrirConsulta(*formBanco->qFuncionarios, QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE FUN_NOME LIKE :n"),
                        {{QStringLiteral("n"), QStringLiteral("ANA%")}});
        QCOMPARE(formBanco->qFuncionarios->recordCount(), 1);
        // Snapshot of the shared dataset's position, used to prove that the editor leaves it
        // untouched.
        const PosicaoDataset antes(*formBanco->qFuncionarios);
        MessageCatcher mensagens;
        EditorLancamento e(periodo);
        // The entry keeps employee 1 even though the narrowed dataset holds a single other
        // employee.
        QCOMPARE(formBanco->qCaixa->value(QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), 1);
        QVERIFY(e.c<QComboBox>("ed_funcionario")->isEnabled());
        // The box lists both employees from the editor's own reading, not the one narrowed row.
        QCOMPARE(e.c<QComboBox>("ed_funcionario")->count(), 2);
        QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), antes);
        QVERIFY(!e.c("ed_funcionario_codigo")->isReadOnly());
        e.digitar("ed_entrada", QStringLiteral("10,00"));
        e.preencherTextos();
        e.confirmar();
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_FUNCIONARIO = 1")), 1);
        QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), antes);
    }

    void funcionarioUnicoFixo()
    {
        // Leaves a single employee, ANA with code 2, who is also the logged-in employee.
        SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco), QStringLiteral("DELETE FROM FUNCIONARIOS WHERE FUN_CODIGO = 1"));
        Globais::CodigoFuncionarioLogado = 2;
        EditorLancamento e(periodo);
        QVERIFY(e.c("ed_funcionario_codigo")->isReadOnly());
        QVERIFY(!e.c<QComboBox>("ed_funcionario")->isEnabled());
        QCOMPARE(e.c<QComboBox>("ed_funcionario")->currentText(), QStringLiteral("ANA"));
        QCOMPARE(formBanco->qCaixa->value(QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), 2);
        // Typing into the read-only code box must not change the entry's employee.
        QTest::keyClicks(e.c("ed_funcionario_codigo"), QStringLiteral("7"));
        QCOMPARE(formBanco->qCaixa->value(QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), 2);
    }

    // The account list is read when the box is reached, not while the entry loads, and reading
    // it keeps the entry's own account in the box.
    void contasLidasAoChegarNaCaixa()
    {
        // Two entries with different accounts, so the list read later has exactly these two names.
        lancar(periodo, 1000, 0, QStringLiteral("DINHEIRO"), QStringLiteral("VENDA BALCAO"));
        const int codigo = lancar(periodo, 2000, 0, QStringLiteral("DINHEIRO"), QStringLiteral("ALUGUEL"));
        Dataset& q = *formBanco->qCaixa;
        // Positions qCaixa on the ALUGUEL entry of this period, which the hidden window below
        // reads as its current entry.
        reabrirConsulta(q, QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_IDCONTROLE = :p ORDER BY CAIXA_CODIGO"),
                        {{QStringLiteral("p"), periodo}});
        QVERIFY(q.locate(QStringLiteral("CAIXA_CODIGO"), codigo));
        {
            // Built without being shown: it already shows the entry's account, while its account
            // list has not been read yet.
            TformModuloCaixaEditar oculta;
            auto* lista = qobject_cast<ListaTardia*>(controle<QComboBox>(oculta, "ed_conta")->model());
            QVERIFY(lista);
            QCOMPARE(controle<QComboBox>(oculta, "ed_conta")->currentText(), QStringLiteral("ALUGUEL"));
            QVERIFY(!lista->lida());
        }
        q.close();
        EditorLancamento e(periodo, codigo);
        auto* conta = e.c<QComboBox>("ed_conta");
        // Clicking the box is what reads the list; the popup is then closed so that it does not
        // stay open.
        QTest::mouseClick(conta, Qt::LeftButton);
        conta->hidePopup();
        QVERIFY(qobject_cast<ListaTardia*>(conta->model())->lida());
        QStringList itens;
        for (int i = 0; i < conta->count(); ++i)
            itens << conta->itemText(i);
        // Sorted because only the set of accounts is asserted, not their order.
        itens.sort();
        QCOMPARE(itens, (QStringList{QStringLiteral("ALUGUEL"), QStringLiteral("VENDA BALCAO")}));
        // Reading the list keeps ALUGUEL both in the box and in the row.
        QCOMPARE(conta->currentText(), QStringLiteral("ALUGUEL"));
        QCOMPARE(q.value(QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("ALUGUEL"));
    }
};

// Creates the application object the widgets need and runs each private slot, with its data rows,
// in turn.
QTEST_MAIN(TestCaixaEditar)
#include "tst_caixa_editar.moc"
