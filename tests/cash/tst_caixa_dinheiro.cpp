// meets another workstation's deletion of the entry. On the private server when there is one.
#include "EsperaBloqueio.h"
#include "AjudaJanelas.h"
#include "CaixaTeste.h"
#include "Controle.h"
#include "Dataset.h"
#include "EsperaBloqueio.h"
#include "LancamentosCaixa.h"
#include "MessageCatcher.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "TformModuloCaixaEditar.h"
#include "TransactionGuard.h"
#include "ValoresDigitados.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>

using namespace CaixaTeste;

// Runs against the installed program. init clears the tables and opens a fresh period of 250,00
// before each test row.
class TestCaixaDinheiro : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;
    // Code of the period that init opened for the current row.
    int periodo = 0;

private slots:
    void initTestCase()
    {
        // Uses the server engine when one is configured and the embedded engine otherwise.
        programa = std::make_unique<ProgramaInstalado>(TestDatabase::serverConfigured() ? TestDatabase::Engine::Server
                                                                                         : TestDatabase::Engine::Embedded);
        // Stops the whole case, showing the program's error text, if installation failed.
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
    }
    void cleanupTestCase() { programa.reset(); }

    void init()
    {
        limpar();
        formBanco->qFuncionarios->close();
        // Closing qFuncionarios and restoring its design SQL undoes any query a previous test left
        // on it.
        formBanco->qFuncionarios->restoreDesignSql();
        periodo = abrirPeriodo(QStringLiteral("250,00"));
    }

    // What is typed in "Crédito (Entrada)" is what is booked, or refused naming the box.
    void entradaDigitada_data() { ValoresDigitados::linhas(); }
    // Each row pairs the typed text with the stored decimal, and an empty guardado means the value
    // must be refused.
    void entradaDigitada()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        MessageCatcher mensagens;
        EditorLancamento e(periodo);
        auto& janela = e.janela;
        e.digitar("ed_conta", QStringLiteral("VENDA BALCAO"));
        e.digitar("ed_documento", QStringLiteral("NF 1"));
        e.digitar("ed_pagamento", QStringLiteral("DINHEIRO"));
        e.digitar("ed_obs", QStringLiteral("MOTIVO"));
        e.digitar("ed_entrada", digitado);
        e.confirmar();
        // On refusal there is exactly one message, focus goes back to the box, nothing is written,
        // and the balance stays at 250.00.
        if (guardado.isEmpty()) {
            QCOMPARE(mensagens.texts(),
                     QStringList{QStringLiteral("Campo \"Crédito (Entrada)\": ") + ValoresDigitados::recusa()});
            QVERIFY(!janela->foi_salvo);
            QVERIFY(controle<QLineEdit>(*janela, "ed_entrada")->hasFocus());
            QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
            QCOMPARE(saldo(periodo), QStringLiteral("250.00"));
            janela->reject();
            return;
        }
        QVERIFY2(mensagens.texts().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QVERIFY(janela->foi_salvo);
        QCOMPARE(exato(QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")), guardado);
        // The expected balance is 25000 cents plus the stored value: a stored "100.00" gives
        // "350.00".
        QCOMPARE(saldo(periodo), (Dinheiro::deCentavos(25000) + *Dinheiro::deTextoDecimal(guardado)).toString());
    }

    // Another workstation deletes the entry being corrected, before the confirmation or while
    // it waits on the row: the user reads why in Portuguese, nothing is written, and the
    // balance holds only the deletion.
    void correcaoDeLancamentoExcluido_data()
    {
        QTest::addColumn<bool>("sobreposta");
        QTest::newRow("excluído antes de confirmar") << false;
        QTest::newRow("excluído enquanto confirma") << true;
    }
    void correcaoDeLancamentoExcluido()
    {
        QFETCH(bool, sobreposta);
        // The overlapping case needs two sessions contending on one row lock, which the embedded
        // engine does not provide, so it is skipped without a server.
        if (sobreposta && !TestDatabase::serverConfigured())
            QSKIP(TestDatabase::NoServerReason);
        // Books 100,00, which the deletion then removes, so the balance returns to 250.00.
        const int codigo = lancar(periodo, 10000);
        MessageCatcher mensagens;
        EditorLancamento e(periodo, codigo);
        auto& janela = e.janela;
        e.digitar("ed_entrada", QStringLiteral("80,00"));
        // Tells the main thread that the deletion has run, still uncommitted, or that the other
        // thread failed.
        std::promise<void> excluido;
        // The other workstation: its own connection, deleting through the shared routine and,
        // overlapping, committing once this one's save waits on the row.
        auto outra = std::async(std::launch::async, [&] {
            QString erro;
            {
                // A clone has the same settings under a separate name, so the deletion runs in its
                // own session.
                QSqlDatabase b = QSqlDatabase::cloneDatabase(ConnectionNames::Banco,
                                                             QStringLiteral("OutraEstacao"));
                bool avisado = false;
                try {
                    if (!b.open())
                        throw std::runtime_error("sem conexão");
                    TransactionGuard guarda(QStringLiteral("OutraEstacao"));
                    LancamentosCaixa::excluir(guarda, codigo);
                    excluido.set_value();
                    avisado = true;
                    // When overlapping, the commit waits until this station's save is blocked on
                    // the row, and committing releases it.
                    if (sobreposta && !esperarEscritasPresas(b))
                        erro = QStringLiteral("a gravação desta estação não chegou a esperar pela linha");
                    guarda.commit();
                } catch (const std::exception& e) {
                    erro = QString::fromUtf8(e.what());
                }
                // Sets the promise on every failure path so that the wait below cannot hang.
                if (!avisado)
                    excluido.set_value();
                b.close();
            }
            // Runs after b goes out of scope, because Qt removes a connection only once no handle
            // to it remains.
            QSqlDatabase::removeDatabase(QStringLiteral("OutraEstacao"));
            return erro;
        });
        excluido.get_future().wait();
        // Without overlap the deletion is committed before confirming; with overlap the thread
        // commits only after the save blocks, so its result is collected after confirmar.
        if (!sobreposta)
            QCOMPARE(outra.get(), QString());
        e.confirmar();
        if (sobreposta)
            QCOMPARE(outra.get(), QString());
        // Exactly one message, the program's text for an entry that was deleted.
        QCOMPARE(mensagens.texts(), QStringList{LancamentosCaixa::mensagemLancamentoExcluido()});
        QVERIFY(!janela->foi_salvo);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
        QCOMPARE(saldo(periodo), QStringLiteral("250.00"));
        janela->reject();
    }
};

// QTEST_MAIN creates the QApplication that the windows need.
QTEST_MAIN(TestCaixaDinheiro)
#include "tst_caixa_dinheiro.moc"
