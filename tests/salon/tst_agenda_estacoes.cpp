/*
 * Tests that two connections to one database cannot both book the same slot of professional 2 on
 * one day. A second connection, cloned from the program's own, inserts a 10:00 booking in its own
 * transaction. It commits either before the book's double-click, or from a background thread while
 * the book's insert is pending. Either way the book must show one message, write nothing of its
 * own and display the other connection's row. A second test changes a booking from another
 * connection while its edit dialog is open, and expects the edit to be refused the same way.
 */
#include "AgendaTeste.h"
#include "AjudaJanelas.h"
#include "CaixaTeste.h"
#include "Controle.h"
#include "EsperaBloqueio.h"
#include "MessageCatcher.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "TestDatabase.h"
#include "TformAgendaSalao.h"
#include "TformBanco.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <future>

using namespace AgendaTeste;
using TestDatabase::Engine;

// Two workstations on one database booking the same slot of the same professional and day.
class TestAgendaEstacoes : public QObject {
    Q_OBJECT

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }

    // Each engine from firebirdEngines gets two rows, so the same scenario runs with the competing
    // row already committed and with it still uncommitted when this workstation posts.
    void mesmoHorarioEmDuasEstacoes_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("aoMesmoTempo");  // the other one has not committed yet when this one posts
        for (Engine e : TestDatabase::firebirdEngines()) {
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + QStringLiteral("/antes"))) << e << false;
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + QStringLiteral("/ao mesmo tempo"))) << e << true;
        }
    }

    void mesmoHorarioEmDuasEstacoes()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, aoMesmoTempo);
        ProgramaInstalado programa(engine);
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        const QDate dia = QDate::currentDate();
        MessageCatcher mensagens;
        Janela agenda;
        // The competing insert below hard-codes professional 2, so the book must be on that
        // professional and its 10:00 slot must start empty, or no clash would happen.
        QCOMPARE(agenda->profissional_codigo, 2);
        QCOMPARE(agenda.nomeNaGrade(QTime(10, 0)), QString());

        // The other workstation: its own connection to the same database.
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(QSqlDatabase::database(ConnectionNames::Banco), QStringLiteral("outra"));
        QVERIFY2(outra.open(), qPrintable(outra.lastError().text()));
        QVERIFY(outra.transaction());
        {
            QSqlQuery q(outra);
            q.prepare(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                     "HAGE_DESCRICAO, HAGE_STATUS) VALUES (2, :d, '10:00', '10:30', 'DA OUTRA ESTAÇÃO', 1)"));
            q.bindValue(QStringLiteral(":d"), dia);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        std::future<bool> confirmada;
        if (aoMesmoTempo) {
            // Committed once this workstation's booking waits on the other's pending one.
            confirmada = std::async(std::launch::async, [&outra] {
                const bool esperou = esperarEscritasPresas(outra);
                return outra.commit() && esperou;
            });
        } else {
            QVERIFY(outra.commit());
        }

        responderDialogo(QStringLiteral("DESTA ESTAÇÃO"));
        agenda.duploClique(QTime(10, 0));
        // valid() is true only on the concurrent row; get() also waits for the thread to finish
        // before the connection is closed under it.
        if (confirmada.valid())
            QVERIFY(confirmada.get());
        outra.close();
        // The handle is emptied first because Qt's removeDatabase warns when a QSqlDatabase object
        // still refers to the connection being removed.
        outra = {};
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));

        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Este horário já foi agendado em outra estação.")});
        // One row in all shows this workstation's booking was not written, and its description
        // shows which workstation's booking stayed.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS")).toInt(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_DESCRICAO FROM HORARIOS_AGENDADOS")).toString(),
                 QStringLiteral("DA OUTRA ESTAÇÃO"));
        // The book shows the slot as the other workstation left it.
        QCOMPARE(agenda.nomeNaGrade(QTime(10, 0)), QStringLiteral("DA OUTRA ESTAÇÃO"));
    }

    // A booking edited here while another workstation changed it: nothing of this edit is
    // written, the user is told, and the book shows the other workstation's booking.
    void edicaoDeAgendamentoAlteradoEmOutraEstacao_data() { TestDatabase::addEngineRows(); }

    void edicaoDeAgendamentoAlteradoEmOutraEstacao()
    {
        QFETCH(Engine, engine);
        ProgramaInstalado programa(engine);
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        const int codigo = agendar(2, QDate::currentDate(), QTime(9, 0), QStringLiteral("ORIGINAL"));
        MessageCatcher mensagens;
        Janela agenda;
        agenda.irPara(QTime(9, 0));
        // The other workstation's update runs after the dialog has opened on the booking and
        // before the user confirms, so Confirmar writes over a row that has changed since the
        // dialog loaded it.
        noDialogo([codigo](QDialog* dialogo) {
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(QSqlDatabase::database(ConnectionNames::Banco), QStringLiteral("outra"));
            QVERIFY(outra.open());
            QSqlQuery q(outra);
            q.prepare(QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_DESCRICAO = 'DA OUTRA ESTAÇÃO' WHERE HAGE_CODIGO = :c"));
            q.bindValue(QStringLiteral(":c"), codigo);
            QVERIFY(q.exec());
            // The query is finished and the connection closed inside the callback, and the clone
            // goes out of scope at its end, so removeDatabase below runs with no live handle.
            q.finish();
            outra.close();
            auto* nome = controle<QLineEdit>(*dialogo, "ed_cliente_nome");
            nome->setFocus();
            nome->selectAll();
            teclar(nome, QStringLiteral("DESTA ESTAÇÃO"));
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
            // Even a refused save must close the dialog.
            QVERIFY(!dialogo->isVisible());
        });
        agenda->editar();
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
        QCOMPARE(mensagens.messages.size(), 1);
        // Only the phrase "outra estação" is checked, not the whole message.
        QVERIFY2(mensagens.messages.first().text.contains(QStringLiteral("outra estação")), qPrintable(mensagens.messages.first().text));
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_DESCRICAO FROM HORARIOS_AGENDADOS")).toString(), QStringLiteral("DA OUTRA ESTAÇÃO"));
        QCOMPARE(agenda.nomeNaGrade(QTime(9, 0)), QStringLiteral("DA OUTRA ESTAÇÃO"));
    }
};

QTEST_MAIN(TestAgendaEstacoes)
#include "tst_agenda_estacoes.moc"
