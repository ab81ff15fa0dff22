/*
 * Tests weekly repeated bookings in the salon book, from the date rules alone to the whole flow
 * through the booking dialog and its repeat window. RepeticaoAgendamento::datas and dividir are
 * called directly. The window tests drive Janela through noDialogo and quandoAbrir callbacks that
 * fill the dialogs, answer questions through MessageCatcher or a custom MessageService handler,
 * and then read HORARIOS_AGENDADOS back. They use a fixed Monday, Dia, and most start from the
 * five-occurrence series that serieNoTerceiroDia leaves selected on its third day. Triggers, a
 * second connection and preset rows force taken days, half-way failures and concurrent changes,
 * and the failure cases check that no row of the series changed.
 */
#include "AgendaTeste.h"
#include "AjudaJanelas.h"
#include "Digitar.h"
#include "Controle.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "NomesAcessiveis.h"
#include "OutraEstacao.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "ParaVer.h"
#include "RepeticaoAgendamento.h"
#include "TestDatabase.h"
#include "TformAgendaSalao.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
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
// Every booking helper and query here uses this start time, so diasDe and nomeNaGrade look at the
// same slot.
const QTime Dez(10, 0);

// The days ANA (2) has `nome` booked at 10:00.
QList<QDate> diasDe(const QString& nome)
{
    // Filtering on start time as well as name keeps the same client's rows at other hours out of
    // the result; an empty list means none of them were written.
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
    // Filled from entradasSemNome on the repeat window; repetirPelaJanela expects it to be empty.
    QStringList semNome;
    // A refused booking leaves the dialog visible after Confirmar; it is then rejected so that the
    // noDialogo callback can return.
    bool abertoAoFim = false;
};

Reserva reservarRepetindo(Janela& agenda, const QString& nome, int vezes)
{
    Reserva r;
    // The callbacks are registered before the action that opens their window: the repeat-window
    // handler before bntRepetir is clicked, and the booking-dialog handler before the double-click
    // below.
    noDialogo([&r, nome, vezes](QDialog* dialogo) {
        auto* caixa = controle<QLineEdit>(*dialogo, "ed_cliente_nome");
        caixa->setFocus();
        digitar(caixa, nome);
        quandoAbrir("TformAgendaRepetir", [&r, vezes](QDialog* repetir) {
            r.semNome = entradasSemNome(*repetir);
            // Index 0 is taken to be every week, which the text "Repete toda semana" checked in
            // repetirPelaJanela confirms.
            controle<QComboBox>(*repetir, "cbIntervalo")->setCurrentIndex(0);
            controle<QRadioButton>(*repetir, "rbVezes")->setChecked(true);
            controle<QSpinBox>(*repetir, "ed_vezes")->setValue(vezes);
            // The label is read after the count is set, so it lists the vezes days that follow
            // Dia.
            r.datas = controle<QLabel>(*repetir, "lbDatas")->text();
            ParaVer::guardar(repetir, QStringLiteral("agenda_repetir"));
            controle<QPushButton>(*repetir, "bntOK")->click();
        });
        controle<QPushButton>(*dialogo, "bntRepetir")->click();
        // The label is read after the repeat window closed with OK, so it shows the rule that was
        // accepted.
        r.repeticao = controle<QLabel>(*dialogo, "lbRepeticao")->text();
        ParaVer::guardar(dialogo, QStringLiteral("agenda_novo_repetindo"));
        controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        r.abertoAoFim = dialogo->isVisible();
        if (r.abertoAoFim)
            dialogo->reject();
    });
    // The date is picked before the double-click, so the new booking starts on Dia and the repeats
    // follow it week by week.
    agenda->selecionarData(Dia);
    agenda.duploClique(Dez);
    return r;
}

// Every booking of ANA (2) as "dd/MM HH:mm NAME", in day order.
QStringList agendaDeAna()
{
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    q.exec(QStringLiteral("SELECT HAGE_DATA, HAGE_INICIO, HAGE_DESCRICAO FROM HORARIOS_AGENDADOS WHERE HAG_PROFISSIONAL = 2 "
                          "ORDER BY HAGE_DATA, HAGE_INICIO"));
    QStringList linhas;
    // Rows are ordered by date, then by start time, so two bookings on one day come out earliest
    // first; serieEmHorarioOcupado relies on this.
    while (q.next())
        linhas << q.value(0).toDate().toString(QStringLiteral("dd/MM")) + QLatin1Char(' ')
                      + q.value(1).toTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + q.value(2).toString();
    return linhas;
}

const QString Semanal = QStringLiteral("CLIENTE SEMANAL");
// Dia plus 0, 7, 14, 21 and 28 days: the booking itself and its four repeats.
const QStringList SerieIntacta{QStringLiteral("04/03 10:00 CLIENTE SEMANAL"), QStringLiteral("11/03 10:00 CLIENTE SEMANAL"),
                               QStringLiteral("18/03 10:00 CLIENTE SEMANAL"), QStringLiteral("25/03 10:00 CLIENTE SEMANAL"),
                               QStringLiteral("01/04 10:00 CLIENTE SEMANAL")};

// The weekly series 04/03 ... 01/04 booked through the book, which is left on its third day
// (18/03) at 10:00.
void serieNoTerceiroDia(Janela& agenda)
{
    {
        // The scoped catcher is gone before the caller installs its own, so the caller's catcher
        // records only the messages of the step being tested.
        MessageCatcher semPerguntas;
        reservarRepetindo(agenda, Semanal, 4);
    }
    QCOMPARE(agendaDeAna(), SerieIntacta);
    // Dia.addDays(14) is 18/03, so two occurrences come before the selected one and two after it.
    agenda->selecionarData(Dia.addDays(14));
    agenda.irPara(Dez);
    QCOMPARE(agenda.nomeNaGrade(Dez), Semanal);
}

// The question on an occurrence of the series, as the user reads it.
const QString PerguntaAlterar = QStringLiteral("Este agendamento se repete: há mais 2 depois dele na série.\n\n"
                                               "Alterar só este agendamento ou este e os seguintes?");
const QString PerguntaRemover = QStringLiteral("Este agendamento se repete: há mais 2 depois dele na série.\n\n"
                                               "Remover só este agendamento ou este e os seguintes?");

// The dialog of the edit: the client renamed, the day moved and the start typed.
void editarNoDialogo(int dias, const QString& inicio, bool* aberto = nullptr)
{
    noDialogo([dias, inicio, aberto](QDialog* dialogo) {
        digitar(controle<QLineEdit>(*dialogo, "ed_cliente_nome"), QStringLiteral("CLIENTE NOVA"));
        // The new day is counted from the selected 18/03, so dias = 7 moves it to 25/03 and dias =
        // -1 to 17/03.
        controle<QDateEdit>(*dialogo, "ed_data")->setDate(Dia.addDays(14 + dias));
        digitar(controle<QLineEdit>(*dialogo, "ed_inicio"), inicio);
        controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        // aberto records whether Confirmar left the dialog open; rejecting the dialog after that
        // check lets the menu action return.
        if (aberto)
            *aberto = dialogo->isVisible();
        if (dialogo->isVisible())
            dialogo->reject();
    });
}

// The book's pop-up choice `nome`, as the user picks it.
void escolherNoMenu(Janela& agenda, const char* nome)
{
    // prepararMenu runs before the lookup so that the action's visibility matches the selected
    // booking; an action that is missing or hidden fails the test before anything is triggered.
    agenda->prepararMenu();
    auto* acao = agenda->findChild<QAction*>(QLatin1String(nome));
    QVERIFY(acao && acao->isVisible());
    acao->trigger();
}

// Another workstation's own connection runs `sql` and commits.
QString naOutraEstacao(const QString& sql, const QVariantMap& params = {})
{
    OutraEstacao outra;
    // The function returns the setup error if the connection could not be prepared, otherwise the
    // statement's error. An empty string means the other workstation's change went through.
    return outra.preparo.ok() ? outra.exec(sql, params).erro() : outra.preparo.erro();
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
        // Every row starts from Dia, 04/03/2030. For example, every two weeks up to 15/04 gives
        // 18/03, 01/04 and 15/04. Every four weeks up to 20/05 gives 01/04 and 29/04, because
        // 27/05 is past the end date. A count of 60, or an end in 2040, is cut to 52 days. No
        // count and no end date gives no days, and so does an interval of 5.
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
        // Dia itself is not among the returned days: the loop starts from Dia and requires each
        // day to be exactly 7 × semanas days after the previous one.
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
        // The candidate days are 11/03, 18/03 and 25/03. A taken day outside them, such as 12/03,
        // must not be listed. Taken days come back in candidate order even when they are given out
        // of order.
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
        // Only the first of these rows clashes: the second is on 11/03 but at 09:00, and the third
        // is at 10:00 on 25/03 but for professional 3.
        agendar(2, Dia.addDays(14), Dez, QStringLiteral("JÁ MARCADA"));
        agendar(2, Dia.addDays(7), QTime(9, 0), QStringLiteral("OUTRO HORÁRIO"));
        agendar(3, Dia.addDays(21), Dez, QStringLiteral("OUTRA PROFISSIONAL"));
        // The catcher answers the single question about taken days with Yes or No, as the row
        // says.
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
        // Accepting books Dia plus 11/03, 25/03 and 01/04, skipping the taken 18/03; declining
        // writes nothing, so the count is the 3 preset rows plus 4 or plus 0.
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
        // The trigger makes the database refuse the insert dated 18/03, the third of the five
        // days. The rows for 04/03 and 11/03 would therefore already be written if the booking
        // were not a single transaction.
        exec(QStringLiteral("CREATE EXCEPTION FALHA_DE_TESTE 'falha no meio'"));
        exec(QStringLiteral("CREATE TRIGGER FALHA_NO_MEIO FOR HORARIOS_AGENDADOS BEFORE INSERT AS BEGIN "
                            "IF (NEW.HAGE_DATA = '2030-03-18') THEN EXCEPTION FALHA_DE_TESTE; END"));
        MessageCatcher mensagens;
        Janela agenda;
        const Reserva r = reservarRepetindo(agenda, QStringLiteral("CLIENTE SEMANAL"), 4);

        QCOMPARE(mensagens.messages.size(), 1);
        const QString texto = mensagens.messages[0].text;
        // The message must carry the database's exception text as well as the notice that nothing
        // was written.
        QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível gravar os agendamentos; nenhum deles foi gravado."))
                     && texto.contains(QStringLiteral("falha no meio")),
                 qPrintable(texto));
        // Unlike a taken slot, a failed write closes the dialog.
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
        // This starts non-empty, so the check below fails if the handler never reached the other
        // workstation's insert.
        QString erroDaOutra = QStringLiteral("não agendou");
        // While the taken day is on the screen the other workstation books the 25th.
        MessageService::setHandler([&mensagens, &erroDaOutra](const MessageRequest& pedido) {
            mensagens.messages << pedido;
            if (pedido.icon == QMessageBox::Question)
                erroDaOutra = naOutraEstacao(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, "
                                                            "HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) VALUES (2, :d, '10:00', '10:30', "
                                                            "'DA OUTRA ESTAÇÃO', 1)"),
                                             {{QStringLiteral("d"), Dia.addDays(21)}});
            return QMessageBox::Yes;
        });
        Janela agenda;
        const Reserva r = reservarRepetindo(agenda, QStringLiteral("CLIENTE SEMANAL"), 4);

        // An empty string means the other workstation's insert was committed.
        QCOMPARE(erroDaOutra, QString());
        QCOMPARE(mensagens.messages.size(), 2);
        QCOMPARE(mensagens.messages[1].text, QStringLiteral("Um destes horários acabou de ser agendado em outra estação; "
                                                            "nenhum agendamento foi gravado."));
        QVERIFY(!r.abertoAoFim);
        QCOMPARE(diasDe(QStringLiteral("CLIENTE SEMANAL")), QList<QDate>{});
        // Two rows remain, the preset 18/03 booking and the other workstation's 25/03 booking, and
        // none of the four this workstation tried to write.
        QCOMPARE(contar(), 2);
        QCOMPARE(agenda.nomeNaGrade(Dez), QString());
    }

    // "Editar..." on the third of five occurrences: "Só este" changes it alone, "Este e os
    // seguintes" gives it and the later ones the new client, time and day (moved by the same
    // number of days), never touching the earlier ones; "Cancelar" opens nothing.
    void editarSerie_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QStringList>("esperado");
        const QString a = QStringLiteral("04/03 10:00 CLIENTE SEMANAL"), b = QStringLiteral("11/03 10:00 CLIENTE SEMANAL");
        QTest::newRow("só este") << int(QMessageBox::Yes) << 0 << "11:00"
                                 << QStringList{a, b, "18/03 11:00 CLIENTE NOVA", "25/03 10:00 CLIENTE SEMANAL",
                                                "01/04 10:00 CLIENTE SEMANAL"};
        QTest::newRow("este e os seguintes, outro horário")
            << int(QMessageBox::YesToAll) << 0 << "11:00"
            << QStringList{a, b, "18/03 11:00 CLIENTE NOVA", "25/03 11:00 CLIENTE NOVA", "01/04 11:00 CLIENTE NOVA"};
        // Each lands on the day the next one leaves.
        QTest::newRow("este e os seguintes, uma semana depois")
            << int(QMessageBox::YesToAll) << 7 << "10:00"
            << QStringList{a, b, "25/03 10:00 CLIENTE NOVA", "01/04 10:00 CLIENTE NOVA", "08/04 10:00 CLIENTE NOVA"};
        QTest::newRow("este e os seguintes, um dia antes, fora dos horários")
            << int(QMessageBox::YesToAll) << -1 << "10:10"
            << QStringList{a, b, "17/03 10:10 CLIENTE NOVA", "24/03 10:10 CLIENTE NOVA", "31/03 10:10 CLIENTE NOVA"};
        QTest::newRow("cancelar") << int(QMessageBox::Cancel) << 0 << "11:00" << SerieIntacta;
    }

    void editarSerie()
    {
        QFETCH(int, resposta);
        QFETCH(int, dias);
        QFETCH(QString, inicio);
        QFETCH(QStringList, esperado);
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        Janela agenda;
        serieNoTerceiroDia(agenda);
        MessageCatcher mensagens;
        // The one queued answer goes to the series question; the edit dialog opens only when that
        // answer is not Cancel.
        mensagens.answers << QMessageBox::StandardButton(resposta);
        bool aberto = false;
        // This handler does nothing to the dialogs; vezes is used to show whether Cancel kept the
        // edit dialog from opening.
        AoAbrir<QDialog> dialogos([](QDialog*) {});
        if (resposta != QMessageBox::Cancel)
            editarNoDialogo(dias, inicio, &aberto);
        escolherNoMenu(agenda, "mnEditar");

        QCOMPARE(mensagens.texts(), QStringList{PerguntaAlterar});
        QCOMPARE(mensagens.messages[0].buttonTexts.value(QMessageBox::Yes), QStringLiteral("Só este"));
        QCOMPARE(mensagens.messages[0].buttonTexts.value(QMessageBox::YesToAll), QStringLiteral("Este e os seguintes"));
        QCOMPARE(mensagens.messages[0].buttonTexts.value(QMessageBox::Cancel), QStringLiteral("Cancelar"));
        QCOMPARE(dialogos.vezes, resposta == QMessageBox::Cancel ? 0 : 1);
        // aberto stays false either because no dialog opened or because Confirmar closed it.
        QVERIFY(!aberto);
        QCOMPARE(agendaDeAna(), esperado);
    }

    // "Remover..." on the third of five occurrences.
    void removerSerie_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QStringList>("esperado");
        // "Só este" drops only 18/03, which is index 2 of SerieIntacta; the following two keep
        // their places.
        QTest::newRow("só este") << int(QMessageBox::Yes)
                                 << QStringList{SerieIntacta[0], SerieIntacta[1], SerieIntacta[3], SerieIntacta[4]};
        QTest::newRow("este e os seguintes") << int(QMessageBox::YesToAll) << QStringList{SerieIntacta[0], SerieIntacta[1]};
        QTest::newRow("cancelar") << int(QMessageBox::Cancel) << SerieIntacta;
    }

    void removerSerie()
    {
        QFETCH(int, resposta);
        QFETCH(QStringList, esperado);
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        Janela agenda;
        serieNoTerceiroDia(agenda);
        MessageCatcher mensagens;
        mensagens.answers << QMessageBox::StandardButton(resposta);
        escolherNoMenu(agenda, "mnRemover");
        QCOMPARE(mensagens.texts(), QStringList{PerguntaRemover});
        QCOMPARE(agendaDeAna(), esperado);
        // The book stays on 18/03 at 10:00, which is empty after either removal and still shows
        // the client after Cancel.
        QCOMPARE(agenda.nomeNaGrade(Dez), resposta == QMessageBox::Cancel ? Semanal : QString());
    }

    // An occurrence in or past its attendance is never changed: "Este e os seguintes" is refused,
    // naming it, and nothing of the series changes. "Só este" on another one still works.
    void serieComOcorrenciaAtendida_data()
    {
        QTest::addColumn<bool>("editar");
        QTest::addColumn<QString>("atendida");  // how the 25/03 occurrence was attended
        for (const bool editar : {true, false}) {
            const char* acao = editar ? "editar" : "remover";
            // A status of 4 on the 25/03 row, and an ATENDIMENTOS row pointing at it through
            // HAGE_CODIGO, are the two forms of attendance tested.
            QTest::newRow(qPrintable(QStringLiteral("%1/finalizado").arg(QLatin1String(acao))))
                << editar << "UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = 4 WHERE HAGE_DATA = '2030-03-25'";
            QTest::newRow(qPrintable(QStringLiteral("%1/atendimento aberto").arg(QLatin1String(acao))))
                << editar << "INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_HORARIO, ATE_NOME) SELECT 900, HAGE_CODIGO, HAGE_DESCRICAO "
                             "FROM HORARIOS_AGENDADOS WHERE HAGE_DATA = '2030-03-25'";
        }
    }

    void serieComOcorrenciaAtendida()
    {
        QFETCH(bool, editar);
        QFETCH(QString, atendida);
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        Janela agenda;
        serieNoTerceiroDia(agenda);
        exec(atendida);
        MessageCatcher mensagens;
        mensagens.answers << QMessageBox::YesToAll;
        // Any dialog that opens is rejected, and vezes must stay 0: the refusal comes after the
        // question and before the edit dialog.
        AoAbrir<QDialog> dialogos([](QDialog* d) { d->reject(); });
        escolherNoMenu(agenda, editar ? "mnEditar" : "mnRemover");
        const QString verbo = editar ? QStringLiteral("alterado") : QStringLiteral("removido");
        QCOMPARE(mensagens.texts(),
                 (QStringList{editar ? PerguntaAlterar : PerguntaRemover,
                              QStringLiteral("Estes agendamentos da série já foram atendidos e não podem ser %1s:\n\n"
                                             "25/03/2030 às 10:00\n\nNenhum agendamento foi %1.")
                                  .arg(verbo)}));
        QCOMPARE(dialogos.vezes, 0);
        QCOMPARE(agendaDeAna(), SerieIntacta);
    }

    // A failure half way through the series (a trigger of this test refuses the fourth
    // occurrence, after the third was written) leaves every occurrence as it was.
    void falhaNoMeioDaSerie_data()
    {
        QTest::addColumn<bool>("editar");
        QTest::newRow("editar") << true;
        QTest::newRow("remover") << false;
    }

    void falhaNoMeioDaSerie()
    {
        QFETCH(bool, editar);
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        Janela agenda;
        serieNoTerceiroDia(agenda);
        exec(QStringLiteral("CREATE EXCEPTION FALHA_DE_TESTE 'falha no meio'"));
        // The trigger fires on the old 25/03 row, so under "Este e os seguintes" the 18/03
        // occurrence is written first and the failure on the next one must undo it.
        exec(QStringLiteral("CREATE TRIGGER FALHA_NA_SERIE FOR HORARIOS_AGENDADOS BEFORE UPDATE OR DELETE AS BEGIN "
                            "IF (OLD.HAGE_DATA = '2030-03-25') THEN EXCEPTION FALHA_DE_TESTE; END"));
        MessageCatcher mensagens;
        mensagens.answers << QMessageBox::YesToAll;
        if (editar)
            editarNoDialogo(0, QStringLiteral("11:00"));
        escolherNoMenu(agenda, editar ? "mnEditar" : "mnRemover");
        // The two messages are the series question and the failure, and the failure must carry the
        // exception text.
        QCOMPARE(mensagens.messages.size(), 2);
        QVERIFY2(mensagens.messages[1].text.contains(QStringLiteral("falha no meio")), qPrintable(mensagens.messages[1].text));
        QCOMPARE(agendaDeAna(), SerieIntacta);
        // The grid still shows the client at 10:00 on 18/03.
        QCOMPARE(agenda.nomeNaGrade(Dez), Semanal);
    }

    // Another workstation changes an occurrence of the series after this one read it (while the
    // dialog is open, or the question on the screen): nothing of this change is written, the
    // user is told, and the other workstation's change stays.
    void outraEstacaoMudaUmaOcorrencia_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("vinte_e_cinco");  // the 25/03 occurrence afterwards
        for (Engine e : TestDatabase::firebirdEngines()) {
            for (const bool editar : {true, false}) {
                const QString tag = TestDatabase::engineName(e) + (editar ? QStringLiteral("/editar") : QStringLiteral("/remover"));
                QTest::newRow(qPrintable(tag + QStringLiteral("/outro nome")))
                    << e << editar
                    << "UPDATE HORARIOS_AGENDADOS SET HAGE_DESCRICAO = 'DA OUTRA ESTAÇÃO' WHERE HAGE_DATA = '2030-03-25'"
                    << "25/03 10:00 DA OUTRA ESTAÇÃO";
                // Status 3 leaves the description alone, so the 25/03 row reads as it did before,
                // yet it still counts as a change made by another workstation.
                QTest::newRow(qPrintable(tag + QStringLiteral("/atendimento iniciado")))
                    << e << editar << "UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = 3 WHERE HAGE_DATA = '2030-03-25'"
                    << "25/03 10:00 CLIENTE SEMANAL";
            }
        }
    }

    void outraEstacaoMudaUmaOcorrencia()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, editar);
        QFETCH(QString, mudanca);
        QFETCH(QString, vinte_e_cinco);
        ProgramaInstalado programa(engine);
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        Janela agenda;
        serieNoTerceiroDia(agenda);
        // This starts non-empty, so the check fails if the other workstation's change never ran.
        QString erroDaOutra = QStringLiteral("não mudou");
        MessageCatcher mensagens;
        // Removing opens no dialog, so the change runs while the series question is on the screen;
        // when editing, the change runs inside the dialog and here the question is only answered.
        MessageService::setHandler([&](const MessageRequest& pedido) {
            mensagens.messages << pedido;
            if (pedido.icon != QMessageBox::Question)
                return QMessageBox::Ok;
            if (!editar)
                erroDaOutra = naOutraEstacao(mudanca);
            return QMessageBox::YesToAll;
        });
        // This starts true, so the remove path must set it false and the edit path must find the
        // dialog closed after Confirmar.
        bool aberto = true;
        if (editar) {
            noDialogo([&](QDialog* dialogo) {
                erroDaOutra = naOutraEstacao(mudanca);
                digitar(controle<QLineEdit>(*dialogo, "ed_inicio"), QStringLiteral("11:00"));
                controle<QPushButton>(*dialogo, "bntConfirmar")->click();
                aberto = dialogo->isVisible();
            });
            escolherNoMenu(agenda, "mnEditar");
        } else {
            escolherNoMenu(agenda, "mnRemover");
            aberto = false;
        }
        QCOMPARE(erroDaOutra, QString());
        QCOMPARE(mensagens.texts(),
                 (QStringList{editar ? PerguntaAlterar : PerguntaRemover,
                              QStringLiteral("Um agendamento desta série foi alterado em outra estação; nenhum agendamento foi ")
                                  + (editar ? QStringLiteral("alterado.") : QStringLiteral("removido."))}));
        QVERIFY(!aberto);
        QStringList esperado = SerieIntacta;
        // Index 3 is the 25/03 occurrence, the one the other workstation changed.
        esperado[3] = vinte_e_cinco;
        QCOMPARE(agendaDeAna(), esperado);
        QCOMPARE(agenda.nomeNaGrade(Dez), Semanal);
    }

    // Moving the series onto slots the professional already has booked lists them, keeps the
    // dialog open and changes nothing.
    void serieEmHorarioOcupado()
    {
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        Janela agenda;
        serieNoTerceiroDia(agenda);
        // Moving the series from 18/03 to 11:00 runs into ANA's 25/03 booking at that hour; the
        // 01/04 booking at 11:00 belongs to professional 3 and must not be listed.
        agendar(2, Dia.addDays(21), QTime(11, 0), QStringLiteral("CARLA SOUZA"));
        agendar(3, Dia.addDays(28), QTime(11, 0), QStringLiteral("OUTRA PROFISSIONAL"));
        MessageCatcher mensagens;
        mensagens.answers << QMessageBox::YesToAll;
        bool aberto = false;
        editarNoDialogo(0, QStringLiteral("11:00"), &aberto);
        escolherNoMenu(agenda, "mnEditar");
        QCOMPARE(mensagens.texts(),
                 (QStringList{PerguntaAlterar, QStringLiteral("ANA já tem agendamento nestes horários:\n\n"
                                                              "25/03/2030 às 11:00: CARLA SOUZA\n\n"
                                                              "Nenhum agendamento da série foi alterado. Escolha outro dia "
                                                              "ou horário.")}));
        // Unlike an attended occurrence or a concurrent change, a taken slot keeps the dialog open
        // so that the user can choose another day or time.
        QVERIFY(aberto);
        QStringList esperado = SerieIntacta;
        // With rows sorted by date and then by start, CARLA SOUZA's 11:00 row comes after the
        // 10:00 occurrence of 25/03, at index 4.
        esperado.insert(4, QStringLiteral("25/03 11:00 CARLA SOUZA"));
        QCOMPARE(agendaDeAna(), esperado);
    }

    // The occurrences a repetition books form one series with the booking repeated.
    void repeticaoFormaUmaSerie()
    {
        ProgramaInstalado programa;
        QVERIFY2(programa.pronto(), qPrintable(programa.erro));
        preparar();
        Janela agenda;
        serieNoTerceiroDia(agenda);
        // One distinct HAGE_SERIE value across five non-null ones means every occurrence, the
        // first included, carries the same series value.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(DISTINCT HAGE_SERIE) || ' ' || COUNT(HAGE_SERIE) FROM HORARIOS_AGENDADOS")).toString(),
                 QStringLiteral("1 5"));
        // The series value equals the HAGE_CODIGO of the row dated Dia, the booking that was
        // repeated.
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_DATA FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = "
                                      "(SELECT MIN(HAGE_SERIE) FROM HORARIOS_AGENDADOS)"))
                     .toDate(),
                 Dia);
    }
};

QTEST_MAIN(TestAgendaRepeticao)
#include "tst_agenda_repeticao.moc"
