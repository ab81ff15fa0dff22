// Amounts typed as people in Brazil type them into the receivable settlement and the staff
// payment windows, read back from what they stored.
#include "Controle.h"
#include "Dataset.h"
#include "Digitar.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "JanelaContaContraparte.h"
#include "JanelaContaQuitar.h"
#include "JanelaModal.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "LiquidacaoContas.h"
#include "MessageCatcher.h"
#include "TformBanco.h"
#include "TformModuloFuncionariosPagar.h"
#include "ValoresDigitados.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Each row of ValoresDigitados::linhas gives a typed text and the amount it must store. An empty
// "guardado" means the text must be refused with nothing written.
class TestContasDinheiro : public TesteJanelasContas {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts with empty accounts and cash and a new 1000,00 period.
        VERIFICAR_OK(fx->limpar());
        Globais::CodigoFuncionarioLogado = 1;
        formBanco->qFuncionariosPagamentos->close();
    }

    // The amount received of an account of 2000,00 due today.
    void quitacaoDigitada_data() { ValoresDigitados::linhas(); }
    void quitacaoDigitada()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        const LadoConta& l = LadosConta::receber();
        // An account of 2000,00 (200000 cents) with nothing paid.
        const int codigo = fx->conta(l, QStringLiteral("x"), 200000, 0, QDate::currentDate());
        Dataset& contas = *formBanco->qReceber;
        contas.close();
        contas.clearParams();
        // The shared receivables dataset is queried again with every row and placed on the new
        // account before the settlement window is built.
        contas.setSql(QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO"));
        contas.open();
        QVERIFY(contas.locate(l.coluna("CODIGO"), codigo));
        MessageCatcher mensagens(QMessageBox::Yes);
        // The A4 receipt hook is emptied so confirming shows nothing, and it is cleared again
        // right after the click.
        GanchosFinanceiro::mostrarReciboA4 = [](const GanchosFinanceiro::ReciboA4&) {};
        JanelaContaQuitar j(l);
        j.show();
        digitar(controle<QLineEdit>(j, "ed_valor_recebido"), digitado);
        controle<QComboBox>(j, "fpagamento")->setEditText(QStringLiteral("PIX"));
        controle<QPushButton>(j, "bntConfirmar")->click();
        GanchosFinanceiro::mostrarReciboA4 = nullptr;
        if (guardado.isEmpty()) {
            // A refused text names the field "Valor" and writes neither a cash row nor a paid
            // amount.
            QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Campo \"Valor\": ") + ValoresDigitados::recusa()});
            QVERIFY(!j.quitada());
            QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
            QCOMPARE(fx->dinheiro(QStringLiteral("SELECT %1 FROM RECEBER").arg(l.colunaQuitado)).centavos(), 0LL);
            return;
        }
        // The same amount must reach both the cash entry and the account's paid column.
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")).toString(), guardado);
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT %1 FROM RECEBER").arg(l.colunaQuitado)).toString(), guardado);
    }

    // The amount received by client (an account of 2000,00 of client 3), typed key by key: the
    // box keeps the point as typed and books what it reads.
    void recebimentoPorClienteDigitado_data() { ValoresDigitados::linhas(); }
    void recebimentoPorClienteDigitado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        const LadoConta& l = LadosConta::receber();
        const int codigo = fx->conta(l, QStringLiteral("x"), 200000, 0, QDate::currentDate());
        Dataset& clientes = *formBanco->qClientes;
        clientes.refresh();
        // Client 3 is located in the refreshed clients dataset, so the counterpart is taken from
        // that row.
        QVERIFY(clientes.locate(l.contraparte.codigo, 3));
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContaContraparte j(l);
        j.escolherContraparte(EscolhaPesquisa::daLinha(clientes, l.contraparte.codigo, l.contraparte.nome));
        j.show();
        auto* valor = controle<QLineEdit>(j, "edReceberAgora");
        digitar(valor, digitado);
        // The box keeps the text exactly as typed, point included.
        QCOMPARE(valor->text(), digitado);
        controle<QComboBox>(j, "ed_pagamento")->setEditText(QStringLiteral("DINHEIRO"));
        controle<QComboBox>(j, "edContaLacamento")->setEditText(QStringLiteral("RECEBIMENTOS"));
        controle<QLineEdit>(j, "ed_documento")->setText(QStringLiteral("*"));
        // The button name is "bnt" followed by the side's verb.
        controle<QPushButton>(j, qPrintable(QStringLiteral("bnt") + l.verbo))->click();
        const auto quitado = [&] {
            return fx->dinheiro(QStringLiteral("SELECT %1 FROM RECEBER WHERE REC_CODIGO = %2").arg(l.colunaQuitado).arg(codigo));
        };
        if (guardado.isEmpty()) {
            // This window refuses with its own message, without naming the field.
            QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("O valor informado não é válido!")});
            QCOMPARE(quitado().centavos(), 0LL);
            QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
            return;
        }
        QCOMPARE(quitado().toString(), guardado);
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")).toString(), guardado);
    }

    // The salary of employee 7's payment.
    void salarioDigitado_data() { ValoresDigitados::linhas(); }
    void salarioDigitado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        MessageCatcher mensagens(QMessageBox::Yes);
        TformModuloFuncionariosPagar j;
        j.show();
        // The window must be active for the key clicks to reach the employee box.
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QTest::keyClicks(controle<QLineEdit>(j, "ed_codigo_funcionario"), QStringLiteral("7"));
        QCOMPARE(controle<QLineEdit>(j, "ed_funcionario")->text(), QStringLiteral("JOANA PRADO"));
        digitar(controle<QLineEdit>(j, "ed_salario"), digitado);
        // Drops messages raised while employee 7 was filled in, so a refusal is compared alone.
        mensagens.messages.clear();
        if (!guardado.isEmpty()) {
            // Finishes the payment in the confirmation window and closes the history it opens.
            quandoAbrir("TformModuloFuncionariosPagarConfirmar", [](QDialog* confirmacao) {
                quandoAbrir("TformModuloFuncionariosPagamentos", [](QDialog* historico) { historico->reject(); });
                QTimer::singleShot(0, controle<QPushButton>(*confirmacao, "Button1"), &QPushButton::click);
            });
        }
        controle<QPushButton>(j, "bntConfirmar")->click();
        if (guardado.isEmpty()) {
            QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Campo \"Salário ($)\": ") + ValoresDigitados::recusa()});
            QVERIFY(!j.pago());
            // A refusal leaves the focus in the salary box.
            QVERIFY(controle<QLineEdit>(j, "ed_salario")->hasFocus());
            QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 0);
            QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
            return;
        }
        QVERIFY2(j.pago(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT FPAG_SALARIO FROM FUNCIONARIOS_PAGAMENTOS")).toString(), guardado);
        // With no commission and no extras, the cash debit equals the salary.
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT CAIXA_SAIDA FROM CAIXA")).toString(), guardado);
    }
};

QTEST_MAIN(TestContasDinheiro)
#include "tst_contas_dinheiro.moc"
