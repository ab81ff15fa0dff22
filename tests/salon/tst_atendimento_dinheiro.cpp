// The payment of an attendance with amounts typed as people in Brazil type them, read back from
// the payment row stored.
#include "Controle.h"
#include "Dataset.h"
#include "Digitar.h"
#include "MessageCatcher.h"
#include "SalaoTeste.h"
#include "TformAtendimentoSalaoNovo.h"
#include "TformBancoExclusivo.h"
#include "ValoresDigitados.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Each data row opens a fresh editor on a new attendance, types one amount and pays it in cash.
class TestAtendimentoDinheiro : public QObject {
    Q_OBJECT

    std::unique_ptr<SalaoTeste> fx;

private slots:
    void initTestCase()
    {
        fx = std::make_unique<SalaoTeste>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro));
    }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        // The attendance dataset is shared between rows, so a row left in insert or edit mode by
        // an earlier row is dropped before the tables are emptied.
        Dataset* d = formBancoExclusivo->qAtendimentos;
        if (d->isActive() && d->state() != Dataset::State::Browse)
            d->cancel();
        VERIFICAR_OK(fx->limpar());
    }

    // "Valor" of a visit of 2000,00: its keys take digits and one comma, so a point never
    // reaches the box.
    void pagamentoDigitado_data() { ValoresDigitados::linhas(); }
    void pagamentoDigitado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        const int a = fx->atendimento();
        // A service line worth 200000 centavos gives the visit its 2000,00 total.
        fx->linha(ItensAtendimento::Tipo::Servico, a, 1, 1000, 200000);
        // Created before the editor opens, so every message box in this row is recorded.
        MessageCatcher mensagens;
        const auto janela = editorEm(a);
        TformAtendimentoSalaoNovo& editor = *janela;
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* valor = controle<QLineEdit>(editor, "ed_valor_sendo_pago");
        digitar(valor, digitado);
        controle<QComboBox>(editor, "edFormadePagamentoSendoFeita")->setEditText(QStringLiteral("DINHEIRO"));
        QTest::mouseClick(controle<QPushButton>(editor, "bntAdicionarPagamento"), Qt::LeftButton);
        if (guardado.isEmpty()) {
            // A refusal yields exactly one message, the field name followed by the refusal text,
            // and no payment row is written.
            QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Campo \"Valor\": ") + ValoresDigitados::recusa()});
            QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS_PAGAMENTOS")).toInt(), 0);
        } else {
            QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
            // The stored amount is read back as Dinheiro and compared as text.
            QCOMPARE(fx->dinheiro(QStringLiteral("SELECT APAG_VALOR FROM ATENDIMENTOS_PAGAMENTOS")).toString(), guardado);
        }
        // Closes the editor so the next row starts with no window open.
        editor.reject();
    }
};

QTEST_MAIN(TestAtendimentoDinheiro)
#include "tst_atendimento_dinheiro.moc"
