#include "AgendaTeste.h"
#include "AjudaJanelas.h"
#include "Digitar.h"
#include "Controle.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "NomesAcessiveis.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "ParaVer.h"
#include "RepeticaoAgendamento.h"
#include "TestDatabase.h"
#include "TformAgendaSalao.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace AgendaTeste;
using RepeticaoAgendamento::Regra;
using TestDatabase::Engine;

namespace {

// A Monday well ahead of any test run.
const QDate Dia(2030, 3, 4);
const QTime Dez(10, 0);

// The days ANA (2) has `nome` booked at 10:00.
QList<QDate> diasDe(const QString& nome)
{
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    q.prepare(QStringLiteral("SELECT HAGE_DATA FROM HORARIOS_AGENDADOS WHERE HAG_PROFISSIONAL = 2 AND HAGE_INICIO = :i "
                             "AND HAGE_DESCRICAO = :n ORDER BY HAGE_DATA"));
    q.bindValue(QStringLiteral(":i"), Dez);
    q.bindValue(QStringLiteral(":n"), nome);
    q.exec();
    QList<QDate> dias;
    while (q.next())
        dias << q.value(0).toDate();
    return dias;
}

int contar()
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS")).toInt();
}

// What the booking dialog showed while the user booked `nome` at 10:00 of Dia repeating every
// week `vezes` times.
struct Reserva {
    QString repeticao;  // the rule as the dialog shows it
    QString datas;      // the days the repeat window lists
    QStringList semNome;
    bool abertoAoFim = false;
};

Reserva reservarRepetindo(Janela& agenda, const QString& nome, int vezes)
{
    Reserva r;
    noDialogo([&r, nome, vezes](QDialog* dialogo) {
        auto* caixa = controle<QLineEdit>(*dialogo, "ed_cliente_nome");
        caixa->setFocus();
        digitar(caixa, nome);
        quandoAbrir("TformAgendaRepetir", [&r, vezes](QDialog* repetir) {
            r.semNome = entradasSemNome(*repetir);
            controle<QComboBox>(*repetir, "cbIntervalo")->setCurrentIndex(0);
            controle<QRadioButton>(*repetir, "rbVezes")->setChecked(true);
            controle<QSpinBox>(*repetir, "ed_vezes")->setValue(vezes);
            r.datas = controle<QLabel>(*repetir, "lbDatas")->text();
            ParaVer::guardar(repetir, QStringLiteral("agenda_repetir"));
            controle<QPushButton>(*repetir, "bntOK")->click();
        });
        controle<QPushButton>(*dialogo, "bntRepetir")->click();
        r.repeticao = controle<QLabel>(*dialogo, "lbRepeticao")->text();
        ParaVer::guardar(dialogo, QStringLiteral("agenda_novo_repetindo"));
        controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        r.abertoAoFim = dialogo->isVisible();
        if (r.abertoAoFim)
            dialogo->reject();
    });
    agenda->selecionarData(Dia);
    agenda.duploClique(Dez);
    return r;
}

}  // namespace

// Bookings repeated every few weeks: the days of the rule, the taken ones listed first, and
// everything or nothing written, also when another workstation books in between.
class TestAgendaRepeticao : public QObject {
    Q_OBJECT

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }

    void datasDaRegra_data()
    {
        QTest::addColumn<int>("semanas");
        QTest::addColumn<QDate>("ate");
        QTest::addColumn<int>("vezes");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QDate>("ultima");
        QTest::newRow("toda semana, 3 vezes") << 1 << QDate() << 3 << 3 << QDate(2030, 3, 25);
        QTest::newRow("a cada 3 semanas, 1 vez") << 3 << QDate() << 1 << 1 << QDate(2030, 3, 25);
        QTest::newRow("até o dia de uma repetição, inclusive") << 2 << QDate(2030, 4, 15) << 0 << 3 << QDate(2030, 4, 15);
        QTest::newRow("até um dia entre duas repetições") << 4 << QDate(2030, 5, 20) << 0 << 2 << QDate(2030, 4, 29);
        QTest::newRow("até antes da primeira repetição") << 1 << QDate(2030, 3, 10) << 0 << 0 << QDate();
        QTest::newRow("vezes além do limite") << 1 << QDate() << 60 << 52 << Dia.addDays(7 * 52);
        QTest::newRow("data final além do limite") << 4 << QDate(2040, 1, 1) << 0 << 52 << Dia.addDays(28 * 52);
        QTest::newRow("sem fim não repete") << 1 << QDate() << 0 << 0 << QDate();
        QTest::newRow("intervalo fora da lista") << 5 << QDate() << 3 << 0 << QDate();
    }

    void datasDaRegra()
    {
        QFETCH(int, semanas);
        QFETCH(QDate, ate);
        QFETCH(int, vezes);
        QFETCH(int, quantidade);
        QFETCH(QDate, ultima);
        const QList<QDate> dias = RepeticaoAgendamento::datas(Dia, Regra{semanas, ate, vezes});
        QCOMPARE(dias.size(), quantidade);
        if (quantidade == 0)
            return;
        QCOMPARE(dias.last(), ultima);
        QDate antes = Dia;
        for (const QDate& d : dias) {
            QCOMPARE(antes.daysTo(d), 7 * semanas);
            antes = d;
        }
    }

    void diasOcupadosFicamDeFora_data()
    {
        QTest::addColumn<QList<QDate>>("ocupadas");
        QTest::addColumn<QList<QDate>>("livres");
        QTest::addColumn<QList<QDate>>("listadas");
        const QDate a = Dia.addDays(7), b = Dia.addDays(14), c = Dia.addDays(21);
        QTest::newRow("nenhum ocupado") << QList<QDate>{} << QList<QDate>{a, b, c} << QList<QDate>{};
        QTest::newRow("o do meio ocupado") << QList<QDate>{b} << QList<QDate>{a, c} << QList<QDate>{b};
        QTest::newRow("ocupado fora da regra não conta") << QList<QDate>{Dia.addDays(8), c} << QList<QDate>{a, b}
                                                           << QList<QDate>{c};
        QTest::newRow("todos ocupados") << QList<QDate>{c, a, b} << QList<QDate>{} << QList<QDate>{a, b, c};
    }

    void diasOcupadosFicamDeFora()
    {
        QFETCH(QList<QDate>, ocupadas);
        QFETCH(QList<QDate>, livres);
        QFETCH(QList<QDate>, listadas);
        const auto divisao = RepeticaoAgendamento::dividir({Dia.addDays(7), Dia.addDays(14), Dia.addDays(21)}, ocupadas);
        QCOMPARE(divisao.livres, livres);
        QCOMPARE(divisao.ocupadas, listadas);
    }

    // The taken day is listed before anything is written; "Sim" books the free ones with the
    // booking itself, "Não" books nothing and keeps the dialog open.
    void repetirPelaJanela_data()
    {
        QTest::addColumn<bool>("aceitar");
        QTest::newRow("agenda os livres") << true;
        QTest::newRow("não agenda nenhum") << false;
    }

    void repetirPelaJanela()
    {
        QFETCH(bool, aceitar);
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        agendar(2, Dia.addDays(14), Dez, QStringLiteral("JÁ MARCADA"));
        agendar(2, Dia.addDays(7), QTime(9, 0), QStringLiteral("OUTRO HORÁRIO"));
        agendar(3, Dia.addDays(21), Dez, QStringLiteral("OUTRA PROFISSIONAL"));
        MessageCatcher mensagens(aceitar ? QMessageBox::Yes : QMessageBox::No);
        Janela agenda;
        const Reserva r = reservarRepetindo(agenda, QStringLiteral("CLIENTE SEMANAL"), 4);

        QCOMPARE(r.semNome, QStringList{});
        QCOMPARE(r.datas, QStringLiteral("4 agendamento(s) além deste: 11/03, 18/03, 25/03, 01/04."));
        QCOMPARE(r.repeticao, QStringLiteral("Repete toda semana, 4 vezes."));
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages[0].text,
                 QStringLiteral("ANA já tem agendamento às 10:00 nestes dias:\n\n18/03/2030 (segunda-feira)\n\n"
                                "Agendar os outros 3 dia(s), que estão livres?"));
        QCOMPARE(r.abertoAoFim, !aceitar);
        const QList<QDate> esperados = aceitar ? QList<QDate>{Dia, Dia.addDays(7), Dia.addDays(21), Dia.addDays(28)}
                                               : QList<QDate>{};
        QCOMPARE(diasDe(QStringLiteral("CLIENTE SEMANAL")), esperados);
        QCOMPARE(contar(), 3 + int(esperados.size()));
        QCOMPARE(agenda.nomeNaGrade(Dez), aceitar ? QStringLiteral("CLIENTE SEMANAL") : QString());
    }

    // A failure half way (a trigger of this test refuses the third day) leaves nothing written,
    // not even the booking repeated.
    void falhaNoMeioNaoGravaNada()
    {
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        exec(QStringLiteral("CREATE EXCEPTION FALHA_DE_TESTE 'falha no meio'"));
        exec(QStringLiteral("CREATE TRIGGER FALHA_NO_MEIO FOR HORARIOS_AGENDADOS BEFORE INSERT AS BEGIN "
                            "IF (NEW.HAGE_DATA = '2030-03-18') THEN EXCEPTION FALHA_DE_TESTE; END"));
        MessageCatcher mensagens;
        Janela agenda;
        const Reserva r = reservarRepetindo(agenda, QStringLiteral("CLIENTE SEMANAL"), 4);

        QCOMPARE(mensagens.messages.size(), 1);
        const QString texto = mensagens.messages[0].text;
        QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível gravar os agendamentos; nenhum deles foi gravado."))
                     && texto.contains(QStringLiteral("falha no meio")),
                 qPrintable(texto));
        QVERIFY(!r.abertoAoFim);
        QCOMPARE(contar(), 0);
        QCOMPARE(agenda.nomeNaGrade(Dez), QString());
    }

    // Another workstation books one of the free days after the list was shown: the slot key
    // refuses it, nothing is half-written, and the user is told.
    void outraEstacaoTomaUmDosDias_data() { TestDatabase::addEngineRows(); }

    void outraEstacaoTomaUmDosDias()
    {
        QFETCH(Engine, engine);
        ProgramaInstalado programa(engine);
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        agendar(2, Dia.addDays(14), Dez, QStringLiteral("JÁ MARCADA"));
        MessageCatcher mensagens(QMessageBox::Yes);
        QString erroDaOutra = QStringLiteral("não agendou");
        // While the taken day is on the screen the other workstation books the 25th.
        MessageService::setHandler([&mensagens, &erroDaOutra](const MessageRequest& pedido) {
            mensagens.messages << pedido;
            if (pedido.icon == QMessageBox::Question) {
                QSqlDatabase outra =
                    QSqlDatabase::cloneDatabase(QSqlDatabase::database(ConnectionNames::Banco), QStringLiteral("outra"));
                if (outra.open()) {
                    QSqlQuery q(outra);
                    q.prepare(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, "
                                             "HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) VALUES (2, :d, '10:00', '10:30', "
                                             "'DA OUTRA ESTAÇÃO', 1)"));
                    q.bindValue(QStringLiteral(":d"), Dia.addDays(21));
                    erroDaOutra = q.exec() ? QString() : q.lastError().text();
                    q.finish();
                    outra.close();
                }
            }
            return QMessageBox::Yes;
        });
        Janela agenda;
        const Reserva r = reservarRepetindo(agenda, QStringLiteral("CLIENTE SEMANAL"), 4);
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));

        QCOMPARE(erroDaOutra, QString());
        QCOMPARE(mensagens.messages.size(), 2);
        QCOMPARE(mensagens.messages[1].text, QStringLiteral("Um destes horários acabou de ser agendado em outra estação; "
                                                            "nenhum agendamento foi gravado."));
        QVERIFY(!r.abertoAoFim);
        QCOMPARE(diasDe(QStringLiteral("CLIENTE SEMANAL")), QList<QDate>{});
        QCOMPARE(contar(), 2);
        QCOMPARE(agenda.nomeNaGrade(Dez), QString());
    }
};

QTEST_MAIN(TestAgendaRepeticao)
#include "tst_agenda_repeticao.moc"
