// The cash control window when the periods moved on: another workstation closed the period this
// window shows and opened a new one, or the window shows a past period from the history.
#include "CaixaTeste.h"
#include "QueryFunctions.h"
#include "Controle.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "LancamentosCaixa.h"
#include "MessageCatcher.h"
#include "OutraEstacao.h"
#include "PeriodoCaixaTeste.h"
#include "ProgramaInstalado.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformModuloCaixaControle.h"
#include "TformModuloCaixaEditar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTest>

#include <memory>

using namespace CaixaTeste;
using TestDatabase::Engine;

namespace {

// Fills a new entry of 100,00 by PIX and confirms it; `antes` runs just before the confirmation.
void preencherEConfirmar(QDialog* editor, const std::function<void()>& antes = {})
{
    auto* entrada = editor->findChild<QLineEdit*>(QStringLiteral("ed_entrada"));
    entrada->setFocus(Qt::TabFocusReason);
    entrada->selectAll();
    QTest::keyClicks(entrada, QStringLiteral("100"));
    for (const auto& [nome, texto] : {std::pair{"ed_conta", "VENDA"}, std::pair{"ed_pagamento", "PIX"}}) {
        auto* combo = editor->findChild<QComboBox*>(QLatin1String(nome));
        combo->setFocus();
        QTest::keyClicks(combo->lineEdit(), QLatin1String(texto));
    }
    QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("ed_documento")), QStringLiteral("1"));
    QTest::keyClicks(editor->findChild<QPlainTextEdit*>(QStringLiteral("ed_obs")), QStringLiteral("X"));
    if (antes)
        antes();
    editor->findChild<QPushButton*>(QStringLiteral("bntConfirmar"))->click();
    if (editor->isVisible())
        editor->reject();
}

// The period opened by the other workstation, its code in `codigo`.
Resultado gravarNaOutra(const PeriodoCaixaTeste& periodo, OutraEstacao& outra, int* codigo)
{
    try {
        *codigo = periodo.gravar(outra.db);
    } catch (const std::exception& e) {
        return Resultado::falha(QStringLiteral("outra estação: ") + QString::fromUtf8(e.what()));
    }
    return {};
}

// The other workstation closes every open period and opens a new one of 100,00; gives its code
// (0 when it could not, the reason warned).
int trocarPeriodoEmOutraEstacao()
{
    OutraEstacao outra;
    Resultado r = outra.preparo;
    int novo = 0;
    if (r.ok())
        r = outra.exec(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1, CAI_DATAFECHAMENTO = CURRENT_TIMESTAMP "
                                      "WHERE CAI_STATUS = 0"));
    if (r.ok()) {
        PeriodoCaixaTeste novoPeriodo;
        novoPeriodo.saldoInicial = QStringLiteral("100.00");
        r = gravarNaOutra(novoPeriodo, outra, &novo);
    }
    if (!r.ok())
        qWarning("%s", qPrintable(r.erro()));
    return novo;
}

// The other workstation registers employee 9, who closes every open period and opens a new one
// with an entry of hers; gives the new period's code (0 when it could not, the reason warned).
int funcionariaNovaTrocaPeriodo()
{
    OutraEstacao outra;
    Resultado r = outra.preparo;
    if (r.ok())
        r = outra.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (9, 'BRUNA NOVA')"));
    if (r.ok())
        r = outra.exec(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1, CAI_FUNCIONARIOFECHOU = 9, "
                                      "CAI_DATAFECHAMENTO = CURRENT_TIMESTAMP WHERE CAI_STATUS = 0"));
    int novo = 0;
    if (r.ok()) {
        PeriodoCaixaTeste novoPeriodo;
        novoPeriodo.saldoInicial = QStringLiteral("100.00");
        novoPeriodo.abriu = 9;
        r = gravarNaOutra(novoPeriodo, outra, &novo);
    }
    if (r.ok()) {
        r = outra.exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_ENTRADA, "
                                      "CAIXA_IDCONTROLE) VALUES ('DELA', CURRENT_DATE, 9, 0, :p)"),
                       {{QStringLiteral("p"), novo}});
    }
    if (!r.ok())
        qWarning("%s", qPrintable(r.erro()));
    return novo;
}

int periodoDa(const TformModuloCaixaControle& j)
{
    return j.periodo()->value(QStringLiteral("CAI_CODIGO")).toInt();
}

QString estado(const TformModuloCaixaControle& j)
{
    return controle<QLineEdit>(j, "edStatusCaixa")->text();
}

}  // namespace

class TestCaixaEstacoes : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    Engine m_engine = Engine::Embedded;

    // The installed program on `engine` with the cash emptied; restored only when the engine changes.
    bool preparar(Engine engine)
    {
        if (!programa || m_engine != engine) {
            programa.reset();
            programa = std::make_unique<ProgramaInstalado>(engine);
            m_engine = engine;
        }
        if (!programa->pronto()) {
            qWarning("%s", qPrintable(programa->erro));
            return false;
        }
        limpar();
        return true;
    }

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }
    void cleanupTestCase() { programa.reset(); }

    // The window shows period A as open; another workstation closes A and opens B, before
    // "Adicionar" or while the entry is being typed. The entry goes into B and the window shows B.
    void lancamentoNoPeriodoAbertoAgora_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("comEditorAberto");
        for (Engine e : TestDatabase::firebirdEngines()) {
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + QStringLiteral("/antes de Adicionar"))) << e << false;
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + QStringLiteral("/com o editor aberto"))) << e << true;
        }
    }
    void lancamentoNoPeriodoAbertoAgora()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, comEditorAberto);
        QVERIFY(preparar(engine));
        const int a = abrirPeriodo(QStringLiteral("250,00"));
        MessageCatcher mensagens;
        TformModuloCaixaControle j;
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(estado(j), QStringLiteral("Caixa Aberto"));
        QCOMPARE(periodoDa(j), a);

        int b = 0;
        if (!comEditorAberto)
            b = trocarPeriodoEmOutraEstacao();
        quandoAbrir("TformModuloCaixaEditar", [&](QDialog* editor) {
            preencherEConfirmar(editor, [&] {
                if (comEditorAberto)
                    b = trocarPeriodoEmOutraEstacao();
            });
        });
        controle<QPushButton>(j, "bntNovaEntrada")->click();
        QVERIFY(b > a);
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", b}}), 1);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 1);
        QCOMPARE(saldo(b), QStringLiteral("200.00"));
        QCOMPARE(saldo(a), QStringLiteral("250.00"));
        QCOMPARE(periodoDa(j), b);
        QCOMPARE(estado(j), QStringLiteral("Caixa Aberto"));
        QCOMPARE(j.lancamentos()->recordCount(), 1);
        QCOMPARE(controle<QLineEdit>(j, "edCaixaFinal")->text(), QStringLiteral("200,00"));
        QCOMPARE(Globais::CodigoCaixaAberto, b);
    }

    // An employee registered on another workstation after the window read its names opens the
    // period the window then shows and books into it: the window names her, never a blank.
    void funcionarioCadastradoDepois_data() { TestDatabase::addEngineRows(); }
    void funcionarioCadastradoDepois()
    {
        QFETCH(Engine, engine);
        QVERIFY(preparar(engine));
        abrirPeriodo(QStringLiteral("250,00"));
        MessageCatcher mensagens;
        TformModuloCaixaControle j;
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        const int b = funcionariaNovaTrocaPeriodo();
        QVERIFY(b > 0);
        quandoAbrir("TformModuloCaixaEditar", [&](QDialog* editor) { preencherEConfirmar(editor); });
        controle<QPushButton>(j, "bntNovaEntrada")->click();
        QCOMPARE(periodoDa(j), b);
        QCOMPARE(j.periodo()->text(QStringLiteral("NOMEABRIU")), QStringLiteral("BRUNA NOVA"));
        Dataset& lancamentos = *j.lancamentos();
        QCOMPARE(lancamentos.recordCount(), 2);
        QVERIFY(lancamentos.locate(QStringLiteral("CAIXA_CONTA"), QStringLiteral("DELA")));
        QCOMPARE(lancamentos.text(QStringLiteral("FuncionarioNome")), QStringLiteral("BRUNA NOVA"));
    }

    // "Adicionar" in the history: a past period takes no new money, so the user is told the entry
    // goes into the open period, and the window then shows that period with the entry; the history
    // of the open period itself books into it and lists the entry.
    void adicionarNoHistorico_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("historicoAberto");  // the history shows the open period
        QTest::addColumn<bool>("aceita");           // the answer to the question
        for (Engine e : TestDatabase::firebirdEngines()) {
            const QString n = TestDatabase::engineName(e);
            QTest::newRow(qPrintable(n + QStringLiteral("/período fechado"))) << e << false << true;
            QTest::newRow(qPrintable(n + QStringLiteral("/período fechado, não"))) << e << false << false;
            QTest::newRow(qPrintable(n + QStringLiteral("/período aberto"))) << e << true << true;
        }
    }
    void adicionarNoHistorico()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, historicoAberto);
        QFETCH(bool, aceita);
        QVERIFY(preparar(engine));
        const int a = abrirPeriodo(QStringLiteral("250,00"));
        lancar(a, 5000);
        SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco),
                           QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1, CAI_DATAFECHAMENTO = CURRENT_TIMESTAMP"));
        const int b = abrirPeriodo(QStringLiteral("100,00"));
        const int mostrado = historicoAberto ? b : a;

        MessageCatcher mensagens(aceita ? QMessageBox::Yes : QMessageBox::No);
        TformModuloCaixaControle j;
        j.caixaHistorico = 1;
        j.periodoHistorico = mostrado;
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(estado(j), QStringLiteral("Histórico"));
        bool editorAberto = false;
        quandoAbrir("TformModuloCaixaEditar", [&](QDialog* editor) {
            editorAberto = true;
            preencherEConfirmar(editor);
        });
        controle<QPushButton>(j, "bntNovaEntrada")->click();
        if (!editorAberto)
            QCoreApplication::processEvents();  // a window opened by a queued call would open now

        const bool pergunta = !historicoAberto;
        QCOMPARE(mensagens.texts().size(), pergunta ? 1 : 0);
        if (pergunta) {
            QVERIFY2(mensagens.texts().first().contains(QStringLiteral("caixa aberto (nº %1)").arg(b)), qPrintable(mensagens.texts().first()));
            QCOMPARE(mensagens.messages.first().icon, QMessageBox::Question);
        }
        const bool lancado = aceita;
        QCOMPARE(editorAberto, lancado);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", b}}), lancado ? 1 : 0);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_IDCONTROLE = :p"), {{"p", a}}), 1);
        // The window shows the period the entry went into, with the entry; a refusal stays.
        QCOMPARE(periodoDa(j), lancado ? b : a);
        QCOMPARE(j.lancamentos()->recordCount(), 1);
        if (lancado)
            QCOMPARE(j.lancamentos()->value(QStringLiteral("CAIXA_IDCONTROLE")).toInt(), b);
        QCOMPARE(estado(j), lancado && !historicoAberto ? QStringLiteral("Caixa Aberto") : QStringLiteral("Histórico"));
        QCOMPARE(saldo(b), lancado ? QStringLiteral("200.00") : QStringLiteral("100.00"));
    }
};

QTEST_MAIN(TestCaixaEstacoes)
#include "tst_caixa_estacoes.moc"
