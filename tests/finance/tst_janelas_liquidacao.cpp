// The settlement, installment and editor windows of both sides, on the installed program.
#include "CaixaTeste.h"
#include "Controle.h"
#include "Dataset.h"
#include "Digitar.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "JanelaContaContraparte.h"
#include "JanelaContaEditar.h"
#include "JanelaContaParcelas.h"
#include "JanelaContaQuitar.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "LiquidacaoContas.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "QueryFunctions.h"
#include "RegrasContas.h"
#include "TformBanco.h"
#include "TformImpressaoTermica.h"
#include "funcaoConfigINI.h"
#include "funcaoGerarImpressaoReceberRecibo.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Every due date built below and every expected first due date is taken from this one value, so
// all rows of a run share the same reference day.
const QDate hoje = QDate::currentDate();

// Turns the boolean data column into the side object: true gives the receivables side, false the
// payables side.
const LadoConta& lado(bool receber) { return receber ? LadosConta::receber() : LadosConta::pagar(); }

// The side's dataset standing on account `codigo`, as the register leaves it.
void posicionar(const LadoConta& l, int codigo)
{
    // The receivables dataset serves every side whose `entrada()` is true; any other side uses
    // `qPagar`.
    Dataset& d = *formBanco->qReceber;
    Dataset& alvo = l.entrada() ? d : *formBanco->qPagar;
    // Closing, dropping parameters and resetting the SQL to the whole table puts any earlier
    // filter out of play, so `locate` can find an account the fixture has just inserted.
    alvo.close();
    alvo.clearParams();
    alvo.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(l.tabela, l.coluna("CODIGO")));
    alvo.open();
    QVERIFY(alvo.locate(l.coluna("CODIGO"), codigo));
}

// Builds the object name of the settle button in the by-counterpart window from the side's verb.
QString quitar(const LadoConta& l) { return QStringLiteral("bnt") + l.verbo; }

}  // namespace

// Each slot drives one real window against the fixture `fx` and the shared datasets on
// `formBanco`, then checks the stored rows, the cash and the balance.
class TestJanelasLiquidacao : public TesteJanelasContas {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. It empties the fixture tables, sets the
    // logged employee to 1 (the editor test expects that code in REC_FUNCIONARIO) and sets the
    // late-interest rate to "3".
    void init()
    {
        VERIFICAR_OK(fx->limpar());
        Globais::CodigoFuncionarioLogado = 1;
        funcaoAtualizaConfig(QStringLiteral("3"), QStringLiteral("formVendasNova_JUROS_ATRASOS"));
    }

    // The proposal of the pay-one window: what is owed and, for receivables, the late interest
    // rounded once.
    void jurosPropostosSoParaReceberVencido_data()
    {
        // `valor` and `juros` are the texts the window is expected to show on opening, in the
        // comma-decimal format it uses.
        QTest::addColumn<bool>("receber");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<int>("diasAtraso");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("juros");
        // A 100,00 receivable overdue by 10 days at rate 3 is expected to propose 0,98 of
        // interest.
        QTest::newRow("10 dias a 3%") << true << "3" << 10 << "100,00" << "0,98";
        QTest::newRow("sem taxa") << true << "" << 10 << "100,00" << "0,00";
        // Due today means no days late, so no interest is proposed even with a rate set.
        QTest::newRow("vence hoje") << true << "3" << 0 << "100,00" << "0,00";
        QTest::newRow("pagar nunca tem juros") << false << "3" << 10 << "100,00" << "0,00";
    }
    void jurosPropostosSoParaReceberVencido()
    {
        QFETCH(bool, receber);
        QFETCH(QString, taxa);
        QFETCH(int, diasAtraso);
        QFETCH(QString, valor);
        QFETCH(QString, juros);
        const LadoConta& l = lado(receber);
        // Removing the key and refreshing the cached configuration dataset makes the window see no
        // rate at all. The rate is then written back only for rows that carry one.
        funcaoExecutaQuery(QStringLiteral("DELETE FROM CONFIGURACOES WHERE CHAVE = 'formVendasNova_JUROS_ATRASOS'"));
        formBanco->qConfiguracoes->refresh();
        if (!taxa.isEmpty())
            funcaoAtualizaConfig(taxa, QStringLiteral("formVendasNova_JUROS_ATRASOS"));
        // The account totals 10000 cents with nothing paid, falling due `diasAtraso` days before
        // today.
        posicionar(l, fx->conta(l, QStringLiteral("x"), 10000, 0, hoje.addDays(-diasAtraso)));
        JanelaContaQuitar j(l);
        j.show();
        QCOMPARE(controle<QLineEdit>(j, receber ? "ed_valor_recebido" : "ed_valor_pago")->text(), valor);
        QCOMPARE(controle<QLineEdit>(j, receber ? "ed_juros_recebidos" : "ed_juros_pagos")->text(), juros);
        // With the key removed, the rate reads back as "0" once a receivable window has opened.
        if (receber && taxa.isEmpty())
            QCOMPARE(funcaoPegaConfig(QStringLiteral("formVendasNova_JUROS_ATRASOS")), QStringLiteral("0"));
        ParaVer::guardar(&j, QStringLiteral("quitar-") + (receber ? "receber" : "pagar"));
    }

    // Settling through the window: the amount lowers what is owed, the interest goes to the cash
    // only, and refused values write nothing.
    void quitarPelaJanela_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("forma");
        // Rows with a message expect that message to be the only one shown, with nothing written
        // to the cash.
        QTest::addColumn<QString>("mensagem");  // empty: settled
        // The paid column expected afterwards, in cents. The account starts with 3000 paid of
        // 10000, so 70,00 is owed.
        QTest::addColumn<qint64>("quitado");
        for (bool receber : {true, false}) {
            const QString s = receber ? QStringLiteral("receber ") : QStringLiteral("pagar ");
            // Paying exactly the 70,00 owed brings the paid column to 10000. The 2,00 of interest
            // does not count toward it.
            QTest::newRow(qPrintable(s + "70 + 2")) << receber << "70,00" << "2,00" << "PIX" << "" << 10000LL;
            QTest::newRow(qPrintable(s + "zero")) << receber << "0,00" << "0,00" << "PIX" << "Informe um valor positivo." << 3000LL;
            QTest::newRow(qPrintable(s + "juros negativos"))
                << receber << "10,00" << "-1,00" << "PIX" << "Os juros não podem ser negativos." << 3000LL;
            QTest::newRow(qPrintable(s + "sem forma")) << receber << "10,00" << "0,00" << "" << "Informe a forma de pagamento."
                                                       << 3000LL;
            // 70,01 is one cent over what is owed. Even though the catcher answers Yes, only the
            // side's confirmation text is expected and the paid column stays at 3000.
            QTest::newRow(qPrintable(s + "mais que o devido"))
                << receber << "70,01" << "0,00" << "PIX" << lado(receber).mensagemConfirmarMaior << 3000LL;
        }
    }
    void quitarPelaJanela()
    {
        QFETCH(bool, receber);
        QFETCH(QString, valor);
        QFETCH(QString, juros);
        QFETCH(QString, forma);
        QFETCH(QString, mensagem);
        QFETCH(qint64, quitado);
        const LadoConta& l = lado(receber);
        // Total 10000 and already paid 3000, overdue 10 days, so the window proposes late
        // interest, and the test overrides it with the typed values.
        const int codigo = fx->conta(l, QStringLiteral("x"), 10000, 3000, hoje.addDays(-10));
        posicionar(l, codigo);
        // Answers every question box with Yes so the settlement confirmation goes through.
        // `texts()` keeps each box's text in order.
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContaQuitar j(l);
        j.show();
        controle<QLineEdit>(j, receber ? "ed_valor_recebido" : "ed_valor_pago")->setText(valor);
        controle<QLineEdit>(j, receber ? "ed_juros_recebidos" : "ed_juros_pagos")->setText(juros);
        controle<QComboBox>(j, "fpagamento")->setEditText(forma);
        // The A4 receipt states what was paid now, interest included.
        qint64 recibo = -1;
        // Records the cents the A4 receipt would state. It stays -1 when no receipt is produced,
        // as on refusal or on the payables side, whose checkbox is never ticked here.
        GanchosFinanceiro::mostrarReciboA4 = [&](const GanchosFinanceiro::ReciboA4& r) { recibo = r.valor.centavos(); };
        // The checkbox is ticked by a click rather than `setChecked`, and only when unticked, so
        // ticking it runs the window's own handler.
        if (receber && !controle<QCheckBox>(j, "checkReciboA4")->isChecked())
            controle<QCheckBox>(j, "checkReciboA4")->click();
        controle<QPushButton>(j, "bntConfirmar")->click();
        // The hook captures the local `recibo` by reference, so it is cleared before this function
        // returns and can no longer write into a dead stack variable.
        GanchosFinanceiro::mostrarReciboA4 = nullptr;
        // 7200 is the 70,00 paid plus the 2,00 of interest.
        QCOMPARE(recibo, receber && mensagem.isEmpty() ? 7200LL : -1LL);
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT %1 FROM %2").arg(l.colunaQuitado, l.tabela)).centavos(), quitado);
        if (mensagem.isEmpty()) {
            QVERIFY(j.quitada());
            // The first box is the settlement question, naming the amount, the interest and the
            // counterparty the fixture gave the account.
            QCOMPARE(mensagens.texts().value(0), l.perguntaQuitar + QStringLiteral("70,00 e Juros: R$ 2,00 do ")
                                                     + l.contraparte.singular + QStringLiteral(": ")
                                                     + (receber ? QStringLiteral("ANA SILVA") : QStringLiteral("DISTRIBUIDORA BELA")));
            // The cash entry holds only the 70,00 principal. The 2,00 goes to the separate
            // interest column of the same side.
            QCOMPARE(fx->dinheiro(QStringLiteral("SELECT %1 FROM CAIXA").arg(receber ? "CAIXA_ENTRADA" : "CAIXA_SAIDA")).centavos(),
                     7000LL);
            QCOMPARE(fx->dinheiro(QStringLiteral("SELECT %1 FROM CAIXA").arg(receber ? "CAIXA_RJUROS" : "CAIXA_PJUROS")).centavos(),
                     200LL);
            // The fixture balance starts at 1000,00 (100000 cents) and moves by the full 72,00, up
            // for receiving and down for paying.
            QCOMPARE(fx->saldo().centavos(), 100000 + (receber ? 7200 : -7200));
        } else {
            QCOMPARE(mensagens.texts(), QStringList{mensagem});
            QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
            QCOMPARE(fx->saldo().centavos(), 100000LL);
        }
    }

    // The thermal receipt after a settlement states what was paid now and what the client still
    // owes; the two receipt boxes exclude each other and are remembered on this workstation.
    void reciboTermicoAposQuitar()
    {
        const LadoConta& l = lado(true);
        // A second open account of 25,00 for the same client, so the receipt's remaining total
        // covers more than the settled account: 100,00 - 60,00 + 25,00 = 65,00.
        fx->conta(l, QStringLiteral("outra"), 2500, 0, hoje);
        const int codigo = fx->conta(l, QStringLiteral("x"), 10000, 0, hoje);
        posicionar(l, codigo);
        MessageCatcher mensagens(QMessageBox::Yes);
        {
            JanelaContaQuitar j(l);
            j.show();
            auto* termico = controle<QCheckBox>(j, "checkRecibo");
            auto* a4 = controle<QCheckBox>(j, "checkReciboA4");
            // Forces a known start with A4 ticked through a real click, so the following click on
            // the thermal box must untick A4 for the next checks to hold.
            a4->setChecked(false);
            if (!a4->isChecked())
                a4->click();
            termico->click();
            QVERIFY(termico->isChecked());
            QVERIFY(!a4->isChecked());
            controle<QLineEdit>(j, "ed_valor_recebido")->setText(QStringLiteral("60,00"));
            // Typed in lower case, the form reaches the receipt in upper case.
            auto* forma = controle<QComboBox>(j, "fpagamento");
            // The form box is emptied and then typed key by key, so the window's own text handling
            // turns "dinheiro" into "DINHEIRO".
            forma->setEditText(QString());
            QTest::keyClicks(forma->lineEdit(), QStringLiteral("dinheiro"));
            QString recibo;
            // When the thermal print dialog opens modally, its origin and the shared receipt
            // fields are captured in one string and the dialog is rejected, so the click on
            // Confirm can return.
            quandoAbrir("TformImpressaoTermica", [&recibo](QDialog* janela) {
                recibo = QStringList{static_cast<TformImpressaoTermica*>(janela)->OrigemID, Globais::ReciboClienteNome,
                                     Globais::ReciboFormaPagamento, Globais::ReciboValorPago, Globais::ReciboTotalRestante}
                             .join(u'|');
                janela->reject();
            });
            controle<QPushButton>(j, "bntConfirmar")->click();
            QVERIFY(j.quitada());
            // What is expected: origin "receber", the client, the upper-cased form, 60,00 paid now
            // and R$ 65,00 still owed across both accounts.
            QCOMPARE(recibo, QStringLiteral("receber|ANA SILVA|DINHEIRO|60,00|R$ 65,00"));
        }
        // The dataset is reopened and positioned again, so the new window reads the account as it
        // is stored after the partial payment.
        posicionar(l, codigo);
        JanelaContaQuitar outra(l);
        outra.show();
        // The second window starts from the thermal choice made in the first.
        QVERIFY(controle<QCheckBox>(outra, "checkRecibo")->isChecked());
        QVERIFY(!controle<QCheckBox>(outra, "checkReciboA4")->isChecked());
        controle<QCheckBox>(outra, "checkReciboA4")->click();
        QVERIFY(!controle<QCheckBox>(outra, "checkRecibo")->isChecked());
        // After the last click, the workstation INI file holds the two boxes under the receivables
        // section as false for thermal and true for A4.
        QCOMPARE(LerConfigINI(QStringLiteral("formModuloReceberCliente"), QStringLiteral("checkRecibo"), QStringLiteral("config-local.ini")),
                 QStringLiteral("false"));
        QCOMPARE(LerConfigINI(QStringLiteral("formModuloReceberCliente"), QStringLiteral("checkReciboA4"), QStringLiteral("config-local.ini")),
                 QStringLiteral("true"));
    }

    // Enter in an empty payment form puts "DINHEIRO" and moves on; in the by-counterpart window an
    // empty document becomes "*". A box already filled keeps what was typed.
    void enterPreencheVazio_data()
    {
        QTest::addColumn<bool>("porContraparte");
        QTest::addColumn<bool>("receber");
        // `caixa` is the object name of the box that receives the typing. `esperado` is its text
        // after Return.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        for (bool receber : {true, false}) {
            const QString s = receber ? QStringLiteral("receber ") : QStringLiteral("pagar ");
            QTest::newRow(qPrintable(s + "uma conta, forma vazia")) << false << receber << "fpagamento" << "" << "DINHEIRO";
            QTest::newRow(qPrintable(s + "uma conta, forma digitada")) << false << receber << "fpagamento" << "pix" << "PIX";
            QTest::newRow(qPrintable(s + "contraparte, forma vazia")) << true << receber << "ed_pagamento" << "" << "DINHEIRO";
            // An empty document in the by-counterpart window becomes "*".
            QTest::newRow(qPrintable(s + "contraparte, documento vazio")) << true << receber << "ed_documento" << "" << "*";
            // Typed text is kept but shown in upper case: "nf 9" becomes "NF 9".
            QTest::newRow(qPrintable(s + "contraparte, documento digitado"))
                << true << receber << "ed_documento" << "nf 9" << "NF 9";
        }
    }
    void enterPreencheVazio()
    {
        QFETCH(bool, porContraparte);
        QFETCH(bool, receber);
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        const LadoConta& l = lado(receber);
        // The trailing arguments give the account a document, a ledger account "VENDAS" and the
        // code 5.
        const int codigo = fx->conta(l, QStringLiteral("x"), 10000, 0, hoje, QStringLiteral("D1"), QStringLiteral("VENDAS"), 5);
        posicionar(l, codigo);
        // The client or supplier register is refreshed and stood on code 3, and that row is handed
        // to the by-counterpart window as its chosen counterparty.
        Dataset& cps = *(receber ? formBanco->qClientes : formBanco->qFornecedores);
        cps.refresh();
        QVERIFY(cps.locate(l.contraparte.codigo, 3));
        MessageCatcher mensagens;
        // Holding either window as a `QDialog` lets the rest of the test run the same steps for
        // both kinds.
        std::unique_ptr<QDialog> j;
        if (porContraparte) {
            auto porCliente = std::make_unique<JanelaContaContraparte>(l);
            porCliente->escolherContraparte(EscolhaPesquisa::daLinha(cps, l.contraparte.codigo, l.contraparte.nome));
            j = std::move(porCliente);
        } else
            j = std::make_unique<JanelaContaQuitar>(l);
        j->show();
        // The window must be active for focus changes and key events to reach its boxes.
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        QWidget* w = controle<QWidget>(*j, qPrintable(caixa));
        auto* combo = qobject_cast<QComboBox*>(w);
        // For a combo the keys go to its embedded line edit. A plain `QLineEdit` is used as it is.
        auto* linha = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
        // Giving focus with a Tab reason and then processing events lets focus-in handlers run
        // before the box is cleared and typed into.
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Clearing first removes any value the window put in on opening, so the empty-box rows
        // really start empty.
        linha->clear();
        QTest::keyClicks(linha, digitado);
        // Return is sent to whatever holds focus, which for a combo is its line edit rather than
        // the combo itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(combo ? combo->currentText() : linha->text(), esperado);
        // Enter must also move focus on, and open no message box.
        QVERIFY(QApplication::focusWidget() != w);
        QVERIFY(mensagens.texts().isEmpty());
    }

    // PIX is offered wherever money comes in, one account or all of a client's; the payments
    // side by supplier keeps its list.
    void pixOndeSeRecebe_data()
    {
        QTest::addColumn<bool>("porContraparte");
        QTest::addColumn<bool>("receber");
        QTest::addColumn<bool>("comPix");
        QTest::newRow("receber por cliente") << true << true << true;
        QTest::newRow("receber uma conta") << false << true << true;
        QTest::newRow("pagar por fornecedor") << true << false << false;
    }
    void pixOndeSeRecebe()
    {
        QFETCH(bool, porContraparte);
        QFETCH(bool, receber);
        QFETCH(bool, comPix);
        const LadoConta& l = lado(receber);
        // The windows are only constructed, not shown: their payment lists already exist after
        // construction.
        std::unique_ptr<QDialog> j;
        if (porContraparte)
            j = std::make_unique<JanelaContaContraparte>(l);
        else
            j = std::make_unique<JanelaContaQuitar>(l);
        auto* formas = controle<QComboBox>(*j, porContraparte ? "ed_pagamento" : "fpagamento");
        QCOMPARE(formas->findText(QStringLiteral("PIX")) >= 0, comPix);
        // On every side checked here, the first payment form offered is "DINHEIRO".
        QCOMPARE(formas->itemText(0), QStringLiteral("DINHEIRO"));
    }

    // Another workstation settled the account after this window read it: the window says so and
    // shows what is owed now.
    void contaAlteradaEmOutraEstacao()
    {
        const LadoConta& l = lado(true);
        const int codigo = fx->conta(l, QStringLiteral("x"), 10000, 0, hoje);
        posicionar(l, codigo);
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContaQuitar j(l);
        j.show();
        // Stands in for the other workstation: after the window has read the account, 60,00 is
        // written as received directly in the table.
        VERIFICAR_OK(fx->exec(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = 60")));
        controle<QComboBox>(j, "fpagamento")->setEditText(QStringLiteral("DINHEIRO"));
        controle<QPushButton>(j, "bntConfirmar")->click();
        // The conflict notice is the last box shown. The window then reloads and proposes 100,00 -
        // 60,00 = 40,00.
        QCOMPARE(mensagens.texts().last(), ContaAlterada::mensagem());
        QCOMPARE(controle<QLineEdit>(j, "ed_valor_recebido")->text(), QStringLiteral("40,00"));
        // No cash row is written and the window does not count as settled.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
        QVERIFY(!j.quitada());
    }

    // By client (supplier): 5 owing 30,00 and 9 owing 50,00 receive 40,00 plus 5,00 interest.
    void porContraparte_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::newRow("cliente") << true;
        QTest::newRow("fornecedor") << false;
    }
    void porContraparte()
    {
        QFETCH(bool, receber);
        const LadoConta& l = lado(receber);
        // The paid value is passed as a null `QVariant`. Account 5 is still expected to owe its
        // full 30,00, giving 30,00 + 50,00 = 80,00 for the counterparty.
        fx->conta(l, QStringLiteral("cinco"), 3000, QVariant(), hoje, QStringLiteral("D1"), QStringLiteral("VENDAS"), 5);
        fx->conta(l, QStringLiteral("nove"), 5000, 0, hoje, QStringLiteral("D1"), QStringLiteral("VENDAS"), 9);
        Dataset& cps = *(receber ? formBanco->qClientes : formBanco->qFornecedores);
        cps.refresh();
        QVERIFY(cps.locate(l.contraparte.codigo, 3));
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContaContraparte j(l);
        j.escolherContraparte(EscolhaPesquisa::daLinha(cps, l.contraparte.codigo, l.contraparte.nome));
        j.show();
        QCOMPARE(controle<QLineEdit>(j, "edValorDevido")->text(), QStringLiteral("R$ 80,00"));
        auto* valor = controle<QLineEdit>(j, receber ? "edReceberAgora" : "edPagarAgora");
        auto* juros = controle<QLineEdit>(j, receber ? "edJurosReceber" : "edJurosPagar");
        auto* botao = controle<QPushButton>(j, qPrintable(quitar(l)));
        // A zero amount is refused with the positive-value message before anything is written. The
        // other boxes are filled first, so that message is the only one shown.
        valor->setText(QStringLiteral("0,00"));
        controle<QComboBox>(j, "ed_pagamento")->setEditText(QStringLiteral("DINHEIRO"));
        controle<QComboBox>(j, "edContaLacamento")->setEditText(QStringLiteral("RECEBIMENTOS"));
        controle<QLineEdit>(j, "ed_documento")->setText(QStringLiteral("*"));
        botao->click();
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Informe um valor positivo.")});
        // The refusal is dropped from the catcher, so the indices checked after the next click
        // count from zero.
        mensagens.messages.clear();

        valor->setText(QStringLiteral("40,00"));
        juros->setText(QStringLiteral("5,00"));
        // The button label shows the amount plus interest: 40,00 + 5,00 = 45,00.
        QCOMPARE(botao->text(), l.verbo + QStringLiteral(" (R$ 45,00)"));
        ParaVer::guardar(&j, QStringLiteral("contraparte-") + (receber ? "receber" : "pagar"));
        botao->click();
        // The second box is expected to be the success notice.
        QCOMPARE(mensagens.texts().value(1), QStringLiteral("Operação concluída com sucesso!"));
        const auto quitado = [&](int codigo) {
            return fx->dinheiro(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(l.colunaQuitado, l.tabela, l.coluna("CODIGO")).arg(codigo))
                .centavos();
        };
        // The 40,00 pays account 5's 30,00 in full, and the remaining 10,00 goes to account 9.
        QCOMPARE(quitado(5), 3000LL);
        QCOMPARE(quitado(9), 1000LL);
        // The whole 45,00 is a single cash row, not one row per account.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 1);
        QCOMPARE(fx->saldo().centavos(), 100000 + (receber ? 4500 : -4500));
        // What is owed drops from 80,00 to 40,00 after the payment.
        QCOMPARE(controle<QLineEdit>(j, "edValorDevido")->text(), QStringLiteral("R$ 40,00"));

        // Paying the rest leaves nothing to pay: the inputs go off.
        valor->setText(QStringLiteral("40,00"));
        juros->setText(QStringLiteral("0,00"));
        botao->click();
        QVERIFY(!valor->isEnabled());
        QVERIFY(!botao->isEnabled());
        QVERIFY(j.quitouAlgo());
    }

    // Installment plans through the window: each side's rounding, the last takes the difference.
    // The employee typed is named from the shared employees, which stay on their row.
    void parcelasDivididasAoCentavoOuRecusadas_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("intervalo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QList<qint64>>("valores");
        QTest::addColumn<int>("diasEntre");  // between the first two due dates; 0: monthly
        // For these receivable rows each installment is 33,33 shown as 33,35, and the last takes
        // the difference: 100,00 - 66,70 = 33,30. Likewise 10,00 splits as 3,35, 3,35 and 3,30.
        QTest::newRow("receber 100/3") << true << "100,00" << "3" << "MENSAL" << "" << QList<qint64>{3335, 3335, 3330} << 0;
        QTest::newRow("receber 10/3") << true << "10,00" << "3" << "MENSAL" << "" << QList<qint64>{335, 335, 330} << 0;
        QTest::newRow("receber 100/4") << true << "100,00" << "4" << "QUINZENAL" << ""
                                       << QList<qint64>{2500, 2500, 2500, 2500} << 14;
        // Payables split as 33,33, 33,33 and 33,34, with the last again taking the difference left
        // by the others.
        QTest::newRow("pagar 100/3") << false << "100,00" << "3" << "SEMANAL" << "" << QList<qint64>{3333, 3333, 3334} << 7;
        // 0,02 in three installments is refused with the minimum-installment message on both
        // sides.
        QTest::newRow("0,02/3") << true << "0,02" << "3" << "MENSAL" << RegrasContas::mensagemParcelaMinima() << QList<qint64>{} << 0;
        QTest::newRow("pagar 0,02/3") << false << "0,02" << "3" << "MENSAL" << RegrasContas::mensagemParcelaMinima()
                                      << QList<qint64>{} << 0;
        QTest::newRow("zero parcelas") << true << "100,00" << "0" << "MENSAL" << RegrasContas::mensagemQuantidadeParcelas()
                                       << QList<qint64>{} << 0;
    }
    void parcelasDivididasAoCentavoOuRecusadas()
    {
        QFETCH(bool, receber);
        QFETCH(QString, total);
        QFETCH(QString, quantidade);
        QFETCH(QString, intervalo);
        QFETCH(QString, mensagem);
        QFETCH(QList<qint64>, valores);
        QFETCH(int, diasEntre);
        const LadoConta& l = lado(receber);
        // The shared employees dataset is closed so the test can show afterwards that the window
        // never opened it to name the employee.
        formBanco->qFuncionarios->close();
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContaParcelas j(l);
        j.show();
        // Only sides that carry an employee field get one. Typing code 7 fills in the name next to
        // it.
        if (l.temFuncionario()) {
            controle<QLineEdit>(j, "ed_funcionario_codigo")->setText(QStringLiteral("7"));
            QCOMPARE(controle<QLineEdit>(j, "ed_funcionario_nome")->text(), QStringLiteral("JOANA PRADO"));
        }
        // The names come from the window's own list: the shared employees are never read.
        QVERIFY(!formBanco->qFuncionarios->isActive());
        // The dataset is reopened once the check is done, leaving it as the rest of the program
        // expects.
        formBanco->qFuncionarios->open();
        controle<QComboBox>(j, "ed_conta")->setEditText(QStringLiteral("VENDAS"));
        controle<QLineEdit>(j, "ed_documento")->setText(QStringLiteral("NF1"));
        // The side's own counterparty-code box takes code 3.
        controle<QLineEdit>(j, qPrintable(l.parcelasCodigo))->setText(QStringLiteral("3"));
        controle<QLineEdit>(j, "ed_valor_total")->setText(total);
        controle<QPlainTextEdit>(j, "ed_obs")->setPlainText(QStringLiteral("PLANO"));
        controle<QLineEdit>(j, "parcelas")->setText(quantidade);
        auto* lista = controle<QComboBox>(j, "Intervalo");
        lista->setCurrentText(intervalo);
        // `setCurrentText` does not emit `activated`, which Qt emits only on user choice, so the
        // signal is raised by hand to run the window's interval handler.
        emit lista->activated(lista->currentIndex());
        controle<QPushButton>(j, "bntAddPagmento")->click();
        if (!mensagem.isEmpty()) {
            QCOMPARE(mensagens.texts(), QStringList{mensagem});
            QVERIFY(!j.gerado());
            return;
        }
        // On failure, the joined message texts show why generation did not happen.
        QVERIFY2(j.gerado(), qPrintable(mensagens.texts().join(u'|')));
        ParaVer::guardar(&j, QStringLiteral("parcelas-") + (receber ? "receber" : "pagar"));
        // A second generation is refused until the plan is cleared.
        controle<QPushButton>(j, "bntAddPagmento")->click();
        QCOMPARE(mensagens.texts().size(), 1);
        controle<QPushButton>(j, "bntSalvar")->click();
        QVERIFY(j.salvo());
        QList<qint64> gravados;
        QList<QDate> vencimentos;
        // High precision keeps decimal columns from being read as doubles, so the cents compared
        // below carry no floating-point rounding.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("Banco")));
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVERIFY(q.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %5")
                           .arg(l.coluna("VR_TOTAL"), l.coluna("DT_VENCIMENTO"), l.colunaQuitado, l.tabela, l.coluna("CODIGO"))));
        while (q.next()) {
            gravados << Dinheiro::deVariant(q.value(0)).centavos();
            vencimentos << q.value(1).toDate();
            // Every stored installment starts with nothing paid.
            QCOMPARE(Dinheiro::deVariant(q.value(2)).centavos(), 0LL);
        }
        QCOMPARE(gravados, valores);
        // The expected first due date comes from the same rule the window uses for the chosen
        // interval. The second must follow it by the row's days, or by one month for monthly
        // plans.
        const QDate primeiro = RegrasContas::primeiroVencimento(hoje, *RegrasContas::intervaloDoTexto(intervalo));
        QCOMPARE(vencimentos.first(), primeiro);
        QCOMPARE(vencimentos.at(1), diasEntre ? primeiro.addDays(diasEntre) : primeiro.addMonths(1));
    }

    // A negative cost or commission is refused by the receivable editor and the installment
    // plan, naming the box: such an account could never be settled. Nothing is stored.
    void custoOuComissaoNegativosRecusados_data()
    {
        QTest::addColumn<bool>("plano");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("editor, custo") << false << "ed_valor_custo" << "O valor de \"Débito (Custo)\" não pode ser negativo.";
        QTest::newRow("editor, comissão") << false << "ed_vr_comissao" << "O valor de \"Comissão\" não pode ser negativo.";
        QTest::newRow("parcelas, custo") << true << "ed_valor_custo" << "O valor de \"Vr. de Custo\" não pode ser negativo.";
        QTest::newRow("parcelas, comissão") << true << "ed_vr_comissao" << "O valor de \"Comissão\" não pode ser negativo.";
    }
    void custoOuComissaoNegativosRecusados()
    {
        QFETCH(bool, plano);
        QFETCH(QString, caixa);
        QFETCH(QString, mensagem);
        const LadoConta& l = lado(true);
        MessageCatcher mensagens(QMessageBox::Yes);
        if (plano) {
            JanelaContaParcelas j(l);
            j.show();
            controle<QLineEdit>(j, "ed_funcionario_codigo")->setText(QStringLiteral("7"));
            controle<QComboBox>(j, "ed_conta")->setEditText(QStringLiteral("VENDAS"));
            controle<QLineEdit>(j, "ed_documento")->setText(QStringLiteral("NF1"));
            controle<QLineEdit>(j, qPrintable(l.parcelasCodigo))->setText(QStringLiteral("3"));
            controle<QLineEdit>(j, "ed_valor_total")->setText(QStringLiteral("100,00"));
            controle<QPlainTextEdit>(j, "ed_obs")->setPlainText(QStringLiteral("PLANO"));
            controle<QLineEdit>(j, "parcelas")->setText(QStringLiteral("3"));
            // The chosen box gets a negative amount while every other box holds valid values, so
            // the refusal can only come from that box.
            controle<QLineEdit>(j, qPrintable(caixa))->setText(QStringLiteral("-3,00"));
            controle<QPushButton>(j, "bntAddPagmento")->click();
            QCOMPARE(mensagens.texts(), QStringList{mensagem});
            QVERIFY(!j.gerado());
            // The refusal also puts focus back in the offending box.
            QCOMPARE(j.focusWidget(), controle<QWidget>(j, qPrintable(caixa)));
            return;
        }
        // The receivables dataset is reopened over the whole table so the editor can add a new row
        // to it. `novaConta` and `habilitarConta(true)` set the editor up for a new, editable
        // account.
        Dataset& d = *formBanco->qReceber;
        d.close();
        d.setSql(QStringLiteral("SELECT * FROM RECEBER"));
        d.clearParams();
        d.open();
        JanelaContaEditar::novaConta(l);
        JanelaContaEditar j(l);
        j.habilitarConta(true);
        j.show();
        QTest::keyClicks(controle<QComboBox>(j, "ed_conta"), QStringLiteral("VENDAS"));
        QTest::keyClicks(controle<QLineEdit>(j, "ed_documento"), QStringLiteral("NF9"));
        QTest::keyClicks(controle<QLineEdit>(j, "ed_codigo_cliente"), QStringLiteral("3"));
        controle<QDateEdit>(j, "ed_dt_vencimento")->setDate(hoje.addMonths(1));
        controle<QPlainTextEdit>(j, "ed_obs")->setPlainText(QStringLiteral("VENDA A PRAZO"));
        // Each amount box is focused, fully selected and then typed into, so the typed text
        // replaces the old value and passes through the box's own input handling.
        for (const auto& [nome, texto] : {std::pair{QStringLiteral("ed_valor_total"), QStringLiteral("150,50")},
                                          std::pair{caixa, QStringLiteral("-3,00")}}) {
            auto* c = controle<QLineEdit>(j, qPrintable(nome));
            c->setFocus();
            c->selectAll();
            QTest::keyClicks(c, texto);
        }
        controle<QPushButton>(j, "bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        // The refused save must leave RECEIVER empty of new rows: nothing is stored.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), 0);
    }

    // The editor refuses a total of zero and saves a new account with the user as its employee.
    void editorRecusaTotalZeroEGravaComFuncionario()
    {
        const LadoConta& l = lado(true);
        Dataset& d = *formBanco->qReceber;
        d.close();
        d.setSql(QStringLiteral("SELECT * FROM RECEBER"));
        d.clearParams();
        d.open();
        JanelaContaEditar::novaConta(l);
        MessageCatcher mensagens;
        JanelaContaEditar j(l);
        j.habilitarConta(true);
        j.show();
        ParaVer::guardar(&j, QStringLiteral("editor-receber"));
        QTest::keyClicks(controle<QComboBox>(j, "ed_conta"), QStringLiteral("VENDAS"));
        QTest::keyClicks(controle<QLineEdit>(j, "ed_documento"), QStringLiteral("NF9"));
        QTest::keyClicks(controle<QLineEdit>(j, "ed_codigo_cliente"), QStringLiteral("3"));
        controle<QDateEdit>(j, "ed_dt_vencimento")->setDate(hoje.addMonths(1));
        controle<QPlainTextEdit>(j, "ed_obs")->setPlainText(QStringLiteral("VENDA A PRAZO"));
        controle<QPushButton>(j, "bntConfirmar")->click();
        // Saving with no total typed is refused with this message, text exactly as the window
        // shows it, and no row is written.
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!")});
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), 0);
        auto* total = controle<QLineEdit>(j, "ed_valor_total");
        total->selectAll();
        QTest::keyClicks(total, QStringLiteral("150,50"));
        controle<QPushButton>(j, "bntConfirmar")->click();
        // The second save adds no message, so the single message is still the earlier refusal.
        QVERIFY2(mensagens.texts().size() == 1, qPrintable(mensagens.texts().join(u'|')));
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT REC_VR_TOTAL FROM RECEBER")).centavos(), 15050LL);
        // The stored employee is 1, the logged employee set in `init`.
        QCOMPARE(fx->valor(QStringLiteral("SELECT REC_FUNCIONARIO FROM RECEBER")).toInt(), 1);
    }

    // A refused amount leaves every other box as typed. The receptionist moves on and keeps
    // typing the remark: no message box opens on leaving to take those keys; the box is marked
    // naming itself, and saving refuses it (naming it, the focus back in it) until mended.
    void valorRecusadoNaoMudaOutroTexto_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<bool>("comTab");
        QTest::newRow("receber, comissão, Tab") << true << "ed_vr_comissao" << true;
        QTest::newRow("receber, custo, clique") << true << "ed_valor_custo" << false;
        QTest::newRow("pagar, custo, clique") << false << "ed_valor_custo" << false;
    }
    void valorRecusadoNaoMudaOutroTexto()
    {
        QFETCH(bool, receber);
        QFETCH(QString, caixa);
        QFETCH(bool, comTab);
        const LadoConta& l = lado(receber);
        Dataset& d = *(receber ? formBanco->qReceber : formBanco->qPagar);
        d.close();
        d.setSql(QStringLiteral("SELECT * FROM %1").arg(l.tabela));
        d.clearParams();
        d.open();
        JanelaContaEditar::novaConta(l);
        JanelaContaEditar j(l);
        j.habilitarConta(true);
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        auto* valor = controle<QLineEdit>(j, qPrintable(caixa));
        auto* obs = controle<QPlainTextEdit>(j, "ed_obs");
        // The expected refusal text is built from the dataset field bound to the box through its
        // `dataField` property, so it names the field by its title.
        const QString nome = j.dataset()->field(valor->property("dataField").toString()).title();
        const QString recusa = QStringLiteral("Campo \"%1\": %2").arg(nome, Dinheiro::mensagemCasasDecimais());
        digitar(controle<QComboBox>(j, "ed_conta"), QStringLiteral("VENDAS"));
        digitar(controle<QLineEdit>(j, "ed_documento"), QStringLiteral("NF9"));
        digitar(controle<QLineEdit>(j, qPrintable(l.editorCodigo)), QStringLiteral("3"));
        controle<QDateEdit>(j, "ed_dt_vencimento")->setDate(hoje.addMonths(1));
        digitar(controle<QLineEdit>(j, "ed_valor_total"), QStringLiteral("100,00"));
        // Three decimal places are not accepted for an amount: 12,345 must be marked as refused,
        // and the text is left as typed.
        digitar(valor, QStringLiteral("12,345"));
        // The real message boxes, as the receptionist meets them: keys typed while one is
        // open go to it.
        teclarNoFoco(QStringLiteral("alfa beta gama"), [&] {
            if (comTab)
                QTest::keyClick(valor, Qt::Key_Tab);
            else
                QTest::mouseClick(obs->viewport(), Qt::LeftButton);
        });
        QCOMPARE(obs->toPlainText(), QStringLiteral("alfa beta gama"));
        QCOMPARE(valor->text(), QStringLiteral("12,345"));
        QCOMPARE(QApplication::focusWidget(), obs);
        QCOMPARE(valor->accessibleDescription(), recusa);
        QCOMPARE(valor->toolTip(), recusa);
        ParaVer::guardar(&j, QStringLiteral("editor-valor-recusado"));

        // The catcher is installed only here, so the earlier step met real message boxes. This
        // save is refused by one box naming the field.
        MessageCatcher mensagens;
        controle<QPushButton>(j, "bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{recusa});
        // Focus returns to the amount only after events are processed, hence the retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), valor);
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(l.tabela)).toInt(), 0);
        mensagens.messages.clear();
        // Two decimals clear the mark, and the remark typed earlier is still in place.
        digitar(valor, QStringLiteral("12,34"));
        QCOMPARE(valor->accessibleDescription(), QString());
        QCOMPARE(obs->toPlainText(), QStringLiteral("alfa beta gama"));
        controle<QPushButton>(j, "bntConfirmar")->click();
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(u'|')));
        // The save now stores the remark and 12,34 as 1234 cents in the field bound to the box.
        QCOMPARE(fx->valor(QStringLiteral("SELECT %1 FROM %2").arg(l.coluna("OBS"), l.tabela)).toString(), QStringLiteral("alfa beta gama"));
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT %1 FROM %2").arg(valor->property("dataField").toString(), l.tabela)).centavos(), 1234LL);
    }
};

// Creates the application object the windows need and runs every private slot with its data rows.
// The `.moc` include is required because the `Q_OBJECT` class is declared in this source file.
QTEST_MAIN(TestJanelasLiquidacao)
#include "tst_janelas_liquidacao.moc"
