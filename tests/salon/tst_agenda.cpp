/*
 * Drives the appointment book, its booking dialog and the slot settings window through their
 * widgets, then checks the database tables. initTestCase starts the installed program and the
 * salon module once for the run. init calls preparar, so each test starts from three employees,
 * two clients, 40 slots and no bookings. Bookings are set up with agendar and the book is opened
 * with Janela. Modal dialogs are answered by handlers armed before the call that opens them.
 * MessageCatcher collects message boxes, so their texts, titles and icons can be compared.
 */
#include "AgendaTeste.h"
#include "AjudaJanelas.h"
#include "CaixaTeste.h"
#include "Digitar.h"
#include "Controle.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "NomesAcessiveis.h"
#include "ParaVer.h"
#include "PesquisaSelecao.h"
#include "PosicaoDataset.h"
#include "ProgramaInstalado.h"
#include "Relatorio.h"
#include "ManutencaoBanco.h"
#include "ModuloSalaoTeste.h"
#include "TformAgendaSalao.h"
#include "TformAtendimentoSalao.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformHorariosConfig.h"
#include "TformRelatorios.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace AgendaTeste;

namespace {

QDate hoje()
{
    return QDate::currentDate();
}

int contarAgendamentos()
{
    // Counts every booking, whatever its professional or day.
    return valor(QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS")).toInt();
}

// While alive, closes every modal window but the book as soon as it shows, noting its class.
struct FechaJanelas {
    // EnquantoAberta keeps the handler acting on every modal that shows until parar is called. The
    // book itself is skipped, so only windows it opens are recorded by class name and rejected.
    explicit FechaJanelas(QWidget* agenda)
        : fechar([this, agenda](QDialog* modal) {
              if (modal == agenda)
                  return;
              janelas << QString::fromLatin1(modal->metaObject()->className());
              modal->reject();
          }, EnquantoAberta)
    {
    }
    QStringList janelas;
    AoAbrir<QDialog> fechar;
};

// The slot grid settings window with its controls typed as the user types them.
struct Configuracao {
    // The window is shown and exposed so that typed keys and clicks reach its controls.
    Configuracao()
    {
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
    }
    void digitar(const char* nome, const QString& texto) { ::digitar(janela, nome, texto); }
    void modificar() { controle<QPushButton>(janela, "btnModificarHorarios")->click(); }
    // The number of grid rows, compared with the number of slots stored to show that grid and
    // table agree.
    int linhasNaGrade() const { return controle<QTableView>(janela, "ExibeDados")->model()->rowCount(); }

    TformHorariosConfig janela;
};

}  // namespace

class TestAgenda : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        salao = std::make_unique<ModuloSalaoTeste>(formBanco);
        VERIFICAR_OK(salao->preparo);
    }

    void cleanupTestCase()
    {
        salao.reset();
        programa.reset();
    }

    void init()
    {
        preparar();
    }

    // "Modificar Horários" replaces the grid with the slots of the hours, interval and pauses.
    void gradeDeHorarios_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("intervalo");
        QTest::addColumn<QStringList>("paradas");  // names of the checked pauses
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QStringList>("algumas");   // first slots, then "..." and the last ones
        // Closing time is excluded: 08:00 to 18:00 in 15-minute steps gives 40 slots, the last at
        // 17:45.
        QTest::newRow("padrão: 40 horários, o fechamento nunca é horário")
            << "08:00" << "18:00" << "15" << QStringList{} << 40 << QStringList{"08:00", "08:15", "...", "17:30", "17:45"};
        // Parada02 runs from 12:00 to 13:00. Hourly slots from 08:00 to 17:00 are 10, and dropping
        // 12:00 leaves 9, with 13:00 kept.
        QTest::newRow("60 minutos com almoço: 12:00 fora, 13:00 dentro")
            << "08:00" << "18:00" << "60" << QStringList{"Parada02"} << 9
            << QStringList{"08:00", "09:00", "10:00", "11:00", "13:00", "14:00", "15:00", "16:00", "17:00"};
        // Twenty half-hour slots lose 09:00 to Parada01, 12:00 and 12:30 to Parada02, and 15:00 to
        // Parada03, which leaves 16.
        QTest::newRow("três paradas de 30 minutos")
            << "08:00" << "18:00" << "30" << QStringList{"Parada01", "Parada02", "Parada03"} << 16
            << QStringList{"08:00", "08:30", "09:30", "10:00", "...", "14:30", "15:30", "16:00", "16:30", "17:00", "17:30"};
        // 22:00 plus 120 minutes wraps to 00:00, which is earlier than 22:00, so the grid ends
        // after a single slot.
        QTest::newRow("o passo que cruza a meia-noite termina a grade")
            << "22:00" << "23:59" << "120" << QStringList{} << 1 << QStringList{"22:00"};
        // With closing before opening, no step fits, but the opening time itself is still stored.
        QTest::newRow("fechamento antes da abertura: só a abertura")
            << "19:00" << "08:00" << "15" << QStringList{} << 1 << QStringList{"19:00"};
    }

    void gradeDeHorarios()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, intervalo);
        QFETCH(QStringList, paradas);
        QFETCH(int, quantidade);
        QFETCH(QStringList, algumas);
        MessageCatcher mensagens;
        Configuracao c;
        // Every case starts from the 40 slots preparar stored.
        QCOMPARE(c.linhasNaGrade(), 40);
        c.digitar("edInicio", inicio);
        c.digitar("edFim", fim);
        controle<QComboBox>(c.janela, "edIntervaloMinutos")->setCurrentText(intervalo);
        for (const QString& p : paradas)
            controle<QCheckBox>(c.janela, qPrintable(QStringLiteral("check") + p))->setChecked(true);
        c.modificar();
        // Any message box fails the case, and its texts are joined with '|' in the failure output.
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        const QStringList gravados = horariosGravados();
        QCOMPARE(gravados.size(), quantidade);
        QCOMPARE(c.linhasNaGrade(), quantidade);
        // "..." splits the expected list into leading and trailing slots, compared with both ends
        // of what was stored. Without "..." the whole list is compared from the start, and
        // quantidade has already fixed the length.
        const qsizetype corte = algumas.indexOf(QStringLiteral("..."));
        const QStringList primeiros = corte < 0 ? algumas : algumas.mid(0, corte);
        QCOMPARE(gravados.mid(0, primeiros.size()), primeiros);
        if (corte >= 0) {
            const QStringList ultimos = algumas.mid(corte + 1);
            QCOMPARE(gravados.mid(gravados.size() - ultimos.size()), ultimos);
        }
    }

    void gradePadraoDaJanela()
    {
        Configuracao c;
        QCOMPARE(controle<QLineEdit>(c.janela, "edInicio")->text(), QStringLiteral("08:00"));
        QCOMPARE(controle<QLineEdit>(c.janela, "edFim")->text(), QStringLiteral("18:00"));
        auto* intervalo = controle<QComboBox>(c.janela, "edIntervaloMinutos");
        QCOMPARE(intervalo->currentText(), QStringLiteral("15"));
        // The interval list has 24 choices, from "05" to "120", with "15" chosen when the window
        // opens.
        QCOMPARE(intervalo->count(), 24);
        QCOMPARE(intervalo->itemText(0), QStringLiteral("05"));
        QCOMPARE(intervalo->itemText(23), QStringLiteral("120"));
        const std::tuple<const char*, const char*, const char*> paradas[] = {
            {"Parada01", "09:00", "09:30"}, {"Parada02", "12:00", "13:00"}, {"Parada03", "15:00", "15:30"}};
        for (const auto& [nome, inicio, fim] : paradas) {
            const QByteArray n(nome);
            // All three pauses start unchecked, with their default hours filled in.
            QVERIFY(!controle<QCheckBox>(c.janela, ("check" + n).constData())->isChecked());
            QCOMPARE(controle<QLineEdit>(c.janela, ("ed" + n + "Inicio").constData())->text(), QLatin1String(inicio));
            QCOMPARE(controle<QLineEdit>(c.janela, ("ed" + n + "Fim").constData())->text(), QLatin1String(fim));
        }
    }

    // A stored grid of even steps shows its own hours: modifying without changes keeps it.
    void janelaMostraAGradeGravada()
    {
        // The grid is replaced with slots from 09:00 to 16:30 every 30 minutes, 16 in all. The
        // window must read these back as its settings.
        exec(QStringLiteral("DELETE FROM HORARIOS_CONFIG"));
        for (QTime hora(9, 0); hora < QTime(17, 0); hora = hora.addSecs(30 * 60))
            exec(QStringLiteral("INSERT INTO HORARIOS_CONFIG (HOR_HORA, HOR_STATUS) VALUES (:h, 1)"), {{QStringLiteral("h"), hora}});
        const QStringList antes = horariosGravados();
        Configuracao c;
        // The closing time shown is the last slot plus one step: 16:30 + 30 = 17:00.
        QCOMPARE(controle<QLineEdit>(c.janela, "edInicio")->text(), QStringLiteral("09:00"));
        QCOMPARE(controle<QLineEdit>(c.janela, "edFim")->text(), QStringLiteral("17:00"));
        QCOMPARE(controle<QComboBox>(c.janela, "edIntervaloMinutos")->currentText(), QStringLiteral("30"));
        c.modificar();
        // Modifying with the settings just read must store exactly the same slots again.
        QCOMPARE(horariosGravados(), antes);
        QCOMPARE(antes.size(), 16);
    }

    // A bad time anywhere that counts refuses before anything is deleted.
    void horarioInvalidoMantemAGrade_data()
    {
        QTest::addColumn<QByteArray>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("marcar");
        QTest::newRow("abertura") << QByteArray("edInicio") << "25:00" << QByteArray();
        QTest::newRow("fechamento incompleto") << QByteArray("edFim") << "18" << QByteArray();
        // A pause's end time only counts when the pause is checked, so this case checks Parada03
        // after typing 15:75.
        QTest::newRow("fim de parada marcada") << QByteArray("edParada03Fim") << "15:75" << QByteArray("checkParada03");
    }

    void horarioInvalidoMantemAGrade()
    {
        QFETCH(QByteArray, caixa);
        QFETCH(QString, texto);
        QFETCH(QByteArray, marcar);
        const QStringList antes = horariosGravados();
        MessageCatcher mensagens;
        Configuracao c;
        controle<QComboBox>(c.janela, "edIntervaloMinutos")->setCurrentText(QStringLiteral("60"));
        c.digitar(caixa.constData(), texto);
        if (!marcar.isEmpty())
            controle<QCheckBox>(c.janela, marcar.constData())->setChecked(true);
        c.modificar();
        // Exactly one message is expected. Both the stored slots and the grid stay at the 40 from
        // preparar.
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Horário inválido.")});
        QCOMPARE(horariosGravados(), antes);
        QCOMPARE(c.linhasNaGrade(), 40);
    }

    void parteDaGradeNuncaFicaGravada()
    {
        const QStringList antes = horariosGravados();
        // The trigger refuses 12:00, the fifth hourly slot, after 08:00 to 11:00 have already been
        // written. The checks show that none of those earlier slots stay stored.
        exec(QStringLiteral("CREATE EXCEPTION E_TESTE_HORARIO 'recusado no teste'"));
        exec(QStringLiteral("CREATE TRIGGER T_TESTE_HORARIO FOR HORARIOS_CONFIG BEFORE INSERT AS BEGIN "
                            "IF (NEW.HOR_HORA = '12:00') THEN EXCEPTION E_TESTE_HORARIO; END"));
        {
            MessageCatcher mensagens;
            Configuracao c;
            controle<QComboBox>(c.janela, "edIntervaloMinutos")->setCurrentText(QStringLiteral("60"));
            c.modificar();
            QCOMPARE(mensagens.messages.size(), 1);
            // The refusal appears as one critical message box, and both table and grid keep the
            // old 40 slots.
            QCOMPARE(mensagens.messages.first().icon, QMessageBox::Critical);
            QCOMPARE(horariosGravados(), antes);
            QCOMPARE(c.linhasNaGrade(), 40);
        }
        // The trigger and exception are dropped only after the window's scope has ended, so
        // nothing else meets them.
        exec(QStringLiteral("DROP TRIGGER T_TESTE_HORARIO"));
        exec(QStringLiteral("DROP EXCEPTION E_TESTE_HORARIO"));
    }

    void abreNoPrimeiroProfissionalEmPortugues()
    {
        Janela agenda;
        auto* lista = controle<QComboBox>(*agenda, "ed_profissional");
        // Four items: the empty choice first, then the three employees. The book starts on item 1,
        // ANA, code 2, not on MASTER, code 1.
        QCOMPARE(lista->count(), 4);
        QCOMPARE(lista->itemText(0), QString());
        QCOMPARE(lista->itemText(1), QStringLiteral("ANA"));
        QCOMPARE(lista->currentIndex(), 1);
        QCOMPARE(agenda->profissional_codigo, 2);
        QCOMPARE(agenda->dataSelecionada(), hoje());
        QVERIFY(controle<QCalendarWidget>(*agenda, "Calendario")->isVisible());
        QVERIFY(agenda.grade()->isVisible());
        QVERIFY(!controle<QLabel>(*agenda, "lbDica")->isVisible());
        QCOMPARE(agenda.grade()->model()->rowCount(), 40);
        QCOMPARE(agenda.grade()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome do Cliente"));

        // 2 March 2026 is a Monday, so the label must give the weekday and month in Portuguese.
        agenda->selecionarData(QDate(2026, 3, 2));
        QCOMPARE(controle<QLabel>(*agenda, "lb_data_extenso")->text(), QStringLiteral("segunda-feira, 02 de março de 2026"));

        // The empty item means code 0. That hides the grid and the calendar and shows the hint in
        // their place.
        agenda.escolherProfissional(QString());
        QCOMPARE(agenda->profissional_codigo, 0);
        QVERIFY(!agenda.grade()->isVisible());
        QVERIFY(!controle<QCalendarWidget>(*agenda, "Calendario")->isVisible());
        auto* dica = controle<QLabel>(*agenda, "lbDica");
        QVERIFY(dica->isVisible());
        QCOMPARE(dica->text(), QStringLiteral("Para começar selecione um funcionário.."));
    }

    // The grid shows the bookings of the day and professional chosen, and nobody else's.
    void mostraOsAgendamentosDoDiaEProfissional()
    {
        // The three bookings differ in professional or day. Only ANA's booking today at 09:00 is
        // shown at first.
        agendar(2, hoje(), QTime(9, 0), QStringLiteral("CLIENTE DA ANA"));
        agendar(1, hoje(), QTime(9, 0), QStringLiteral("CLIENTE DO MASTER"));
        agendar(2, hoje().addDays(1), QTime(10, 0), QStringLiteral("ANA AMANHÃ"));
        Janela agenda;
        QCOMPARE(agenda.nomeNaGrade(QTime(9, 0)), QStringLiteral("CLIENTE DA ANA"));
        QCOMPARE(agenda.nomeNaGrade(QTime(10, 0)), QString());
        agenda->selecionarData(hoje().addDays(1));
        QCOMPARE(agenda.nomeNaGrade(QTime(9, 0)), QString());
        QCOMPARE(agenda.nomeNaGrade(QTime(10, 0)), QStringLiteral("ANA AMANHÃ"));
        agenda->selecionarData(hoje());
        agenda.escolherProfissional(QStringLiteral("MASTER"));
        QCOMPARE(agenda.nomeNaGrade(QTime(9, 0)), QStringLiteral("CLIENTE DO MASTER"));
    }

    void nomesRepetidosNaoMostramNinguem()
    {
        // A second employee named ANA makes the name match twice. The book warns once and selects
        // nobody, code 0, so neither ANA's bookings show.
        exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (4, 'ANA')"));
        agendar(2, hoje(), QTime(9, 0), QStringLiteral("CLIENTE DA ANA"));
        agendar(4, hoje(), QTime(10, 0), QStringLiteral("CLIENTE DA OUTRA ANA"));
        MessageCatcher mensagens;
        Janela agenda;
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages.first().title, QStringLiteral("Velora Salão de Beleza - Mensagem"));
        QCOMPARE(mensagens.messages.first().text,
                 QStringLiteral("Foi encontrado dois funcionários com o mesmo nome. Corrija isso por favor!"));
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Warning);
        QCOMPARE(agenda->profissional_codigo, 0);
        QCOMPARE(agenda.nomeNaGrade(QTime(9, 0)), QString());
        QCOMPARE(agenda.nomeNaGrade(QTime(10, 0)), QString());
        // Nothing can be booked for nobody.
        agenda.irPara(QTime(11, 0));
        // With no professional, novo writes nothing, so the count stays at the two bookings made
        // above.
        agenda->novo();
        QCOMPARE(contarAgendamentos(), 2);
    }

    // The professionals' list is the book's own: the shared employees keep their order and row.
    void pesquisaDoProfissional()
    {
        // The shared employees dataset's position is recorded. It must be unchanged after opening
        // the book, after the search, and after the book is destroyed.
        const PosicaoDataset antes = PosicaoDataset::abrirInteiro(*formBanco->qFuncionarios);
        // A separate employees dataset feeds the search, so choosing from it cannot move the
        // shared one.
        const std::unique_ptr<Dataset> pesquisados(DefinicaoDataset::funcionarios(nullptr));
        pesquisados->open();
        {
            Janela agenda;
            QCOMPARE(controle<QComboBox>(*agenda, "ed_profissional")->itemText(1), QStringLiteral("ANA"));
            QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), antes);
            // The search opened from the book is answered from pesquisados with FUN_CODIGO 3,
            // which the checks after Space expect.
            CaixaTeste::PesquisaFalsa pesquisa(pesquisados.get(), QStringLiteral("FUN_CODIGO"), 3);
            // From the list, Tab reaches the search button and Space opens it, as a click does.
            agenda->show();
            agenda->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&*agenda));
            // TabFocusReason makes the focus arrive as it would from the keyboard, before Tab is
            // sent to the focused widget.
            controle<QComboBox>(*agenda, "ed_profissional")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* foco = QApplication::focusWidget();
            QCOMPARE(foco ? foco->objectName() : QString(), QStringLiteral("imgPesquisarProfissional"));
            QTest::keyClick(foco, Qt::Key_Space);
            QCOMPARE(controle<QComboBox>(*agenda, "ed_profissional")->currentText(), QStringLiteral("JOANA D'ARC"));
            QCOMPARE(agenda->profissional_codigo, 3);
            QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), antes);
        }
        QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), antes);
    }

    // New, edit, confirm and remove, each checked in the table; names with an apostrophe too.
    void novoEditarConfirmarRemover()
    {
        MessageCatcher mensagens;
        Janela agenda;
        agenda.escolherProfissional(QStringLiteral("JOANA D'ARC"));
        QCOMPARE(agenda->profissional_codigo, 3);

        QString inicio, fim, profissional;
        QStringList semNome;
        // The handler is armed before the double click that opens the dialog. It saves what the
        // dialog shows, since the checks run after the dialog has closed.
        noDialogo([&](QDialog* dialogo) {
            semNome = entradasSemNome(*dialogo);
            inicio = controle<QLineEdit>(*dialogo, "ed_inicio")->text();
            fim = controle<QLineEdit>(*dialogo, "ed_fim")->text();
            profissional = controle<QLineEdit>(*dialogo, "ed_profissional_nome")->text();
            // For a new booking, the status list has no current item and is hidden.
            QCOMPARE(controle<QComboBox>(*dialogo, "cbStatus")->currentIndex(), -1);
            QVERIFY(!controle<QComboBox>(*dialogo, "cbStatus")->isVisible());
            auto* nome = controle<QLineEdit>(*dialogo, "ed_cliente_nome");
            nome->setFocus();
            // The name is typed in lower case, and the stored description below is in upper case.
            teclar(nome, QStringLiteral("joana d'ávila"));
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        });
        agenda.duploClique(QTime(9, 30));
        QCOMPARE(semNome, QStringList{});  // each box named by its own label for a screen reader
        QCOMPARE(inicio, QStringLiteral("09:30:00"));
        QCOMPARE(fim, QStringLiteral("10:00:00"));
        QCOMPARE(profissional, QStringLiteral("JOANA D'ARC"));
        QCOMPARE(contarAgendamentos(), 1);
        const QVariantMap chave{{QStringLiteral("d"), hoje()}};
        // Firebird gives times as text with four decimal places, hence 09:30:00.0000. Status 1 is
        // what a new booking stores.
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_DESCRICAO || '|' || HAG_PROFISSIONAL || '|' || HAGE_STATUS || '|' || HAGE_INICIO "
                                      "|| '|' || HAGE_FIM FROM HORARIOS_AGENDADOS WHERE HAGE_DATA = :d"),
                       chave)
                     .toString(),
                 QStringLiteral("JOANA D'ÁVILA|3|1|09:30:00.0000|10:00:00.0000"));
        QCOMPARE(agenda.nomeNaGrade(QTime(9, 30)), QStringLiteral("JOANA D'ÁVILA"));
        // After saving, the book stays on the row of the slot just booked.
        QCOMPARE(agenda->qHorarios->recNo(), agenda.linha(QTime(9, 30)));

        // -2 is a value the combo box never reports, so an untouched variable shows the handler
        // never ran.
        int statusNoDialogo = -2;
        noDialogo([&](QDialog* dialogo) {
            statusNoDialogo = controle<QComboBox>(*dialogo, "cbStatus")->currentIndex();
            auto* nome = controle<QLineEdit>(*dialogo, "ed_cliente_nome");
            nome->setFocus();
            nome->selectAll();
            QTest::keyClick(nome, Qt::Key_Delete);
            teclar(nome, QStringLiteral("carla"));
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        });
        agenda->editar();
        // The stored status 1 shows as item 0 of the status list.
        QCOMPARE(statusNoDialogo, 0);
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_DESCRICAO FROM HORARIOS_AGENDADOS")).toString(), QStringLiteral("CARLA"));
        QCOMPARE(contarAgendamentos(), 1);

        agenda->marcarConfirmado();
        // Confirming stores status 2 and leaves the book on the same row.
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 2);
        QCOMPARE(agenda->qHorarios->recNo(), agenda.linha(QTime(9, 30)));

        // Esc in the dialog leaves the booking as it was.
        noDialogo([](QDialog* dialogo) {
            auto* nome = controle<QLineEdit>(*dialogo, "ed_cliente_nome");
            nome->setFocus();
            teclar(nome, QStringLiteral("XYZ"));
            // Escape rejects the dialog after typing. The check below joins description and
            // status, so "CARLA2" shows neither one changed.
            QTest::keyClick(dialogo, Qt::Key_Escape);
        });
        agenda->editar();
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_DESCRICAO || HAGE_STATUS FROM HORARIOS_AGENDADOS")).toString(),
                 QStringLiteral("CARLA2"));

        agenda->remover();
        QCOMPARE(contarAgendamentos(), 0);
        QCOMPARE(agenda.nomeNaGrade(QTime(9, 30)), QString());
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
    }

    // Editing keeps the status through the hidden list; one above 3 comes back as 4, none as 1.
    void edicaoGuardaOStatus_data()
    {
        // Stored statuses 1 to 3 show as item status − 1 and are saved back unchanged. 7 shows as
        // item 3 and is saved as 4. Null and 0 show no item and are saved as 1.
        QTest::addColumn<QVariant>("antes");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("depois");
        QTest::newRow("marcado") << QVariant(1) << 0 << 1;
        QTest::newRow("confirmado") << QVariant(2) << 1 << 2;
        QTest::newRow("em atendimento") << QVariant(3) << 2 << 3;
        QTest::newRow("acima de 3") << QVariant(7) << 3 << 4;
        QTest::newRow("sem status") << QVariant(QMetaType(QMetaType::Int)) << -1 << 1;
        QTest::newRow("zero") << QVariant(0) << -1 << 1;
    }

    void edicaoGuardaOStatus()
    {
        QFETCH(QVariant, antes);
        QFETCH(int, item);
        QFETCH(int, depois);
        // The booking is written with status 1, then updated to the case's value, so a null status
        // can also be stored.
        const int codigo = agendar(2, hoje(), QTime(15, 0), QStringLiteral("CLIENTE"), 1);
        exec(QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :s WHERE HAGE_CODIGO = :c"),
             {{QStringLiteral("s"), antes}, {QStringLiteral("c"), codigo}});
        Janela agenda;
        agenda.irPara(QTime(15, 0));
        int mostrado = -2;
        noDialogo([&mostrado](QDialog* dialogo) {
            mostrado = controle<QComboBox>(*dialogo, "cbStatus")->currentIndex();
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        });
        agenda->editar();
        QCOMPARE(mostrado, item);
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), depois);
    }

    void clienteObrigatorioECodigoDoCliente()
    {
        MessageCatcher mensagens;
        Janela agenda;
        // The client search answers with CLI_CODIGO 5 from qClientes. qClientes is reopened from
        // its design SQL so it holds the clients preparar inserted.
        CaixaTeste::PesquisaFalsa pesquisa(formBanco->qClientes, QStringLiteral("CLI_CODIGO"), 5);
        formBanco->qClientes->close();
        formBanco->qClientes->restoreDesignSql();
        formBanco->qClientes->open();
        QString depoisDaPesquisa;
        noDialogo([&](QDialog* dialogo) {
            // Confirming with no client shows "Informe o cliente." and the dialog stays open. The
            // search answer then fills the name and code, "MARIA D'ÁVILA" and 5.
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
            depoisDaPesquisa = controle<QLineEdit>(*dialogo, "ed_cliente_nome")->text()
                               + QLatin1Char('|') + controle<QLineEdit>(*dialogo, "ed_cliente")->text();
            QVERIFY(dialogo->isVisible());
            // Typing another client's code and leaving the box brings that client's name.
            auto* codigo = controle<QLineEdit>(*dialogo, "ed_cliente");
            dialogo->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialogo));
            codigo->setFocus();
            QVERIFY(codigo->hasFocus());
            codigo->selectAll();
            QTest::keyClick(codigo, Qt::Key_Delete);
            teclar(codigo, QStringLiteral("6"));
            // Focus leaves the code box for the name box, and processEvents lets the lookup run
            // before the second confirm.
            controle<QLineEdit>(*dialogo, "ed_cliente_nome")->setFocus();
            QApplication::processEvents();
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        });
        agenda.duploClique(QTime(8, 0));
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Informe o cliente.")});
        QCOMPARE(mensagens.messages.first().title, QStringLiteral("Mensagem"));
        QCOMPARE(depoisDaPesquisa, QStringLiteral("MARIA D'ÁVILA|5"));
        // The stored client code and description are those of client 6, replacing the client the
        // search had filled in.
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_CLIENTE || '|' || HAGE_DESCRICAO FROM HORARIOS_AGENDADOS")).toString(),
                 QStringLiteral("6|CARLA SOUZA"));
    }

    // The pop-up shows what fits the slot under it.
    void menuConformeOHorario_data()
    {
        QTest::addColumn<int>("status");  // 0: free slot
        QTest::addColumn<QStringList>("visiveis");
        QTest::newRow("livre") << 0 << QStringList{"mnNovo"};
        QTest::newRow("marcado") << 1 << QStringList{"mnConfirmado", "mnIniciarAtendimento", "mnEditar", "mnRemover", "mnLembreteWhatsApp"};
        QTest::newRow("confirmado") << 2 << QStringList{"mnIniciarAtendimento", "mnEditar", "mnRemover", "mnLembreteWhatsApp"};
        QTest::newRow("finalizado") << 4 << QStringList{"mnIniciarAtendimento", "mnEditar", "mnRemover", "mnLembreteWhatsApp"};
    }

    void menuConformeOHorario()
    {
        QFETCH(int, status);
        QFETCH(QStringList, visiveis);
        // Status 0 books nothing, which leaves the 14:00 slot free.
        if (status)
            agendar(2, hoje(), QTime(14, 0), QStringLiteral("CLIENTE"), status);
        Janela agenda;
        agenda.irPara(QTime(14, 0));
        // The buttons beside the grid follow the slot by themselves.
        QCOMPARE(controle<QPushButton>(*agenda, "btnNovoAgendamento")->isEnabled(), status == 0);
        QCOMPARE(controle<QPushButton>(*agenda, "btnIniciarAtendimento")->isEnabled(), status != 0);
        // prepararMenu sets which actions are visible without showing the menu. Hidden actions and
        // separators are dropped, and the menu's order is kept.
        agenda->prepararMenu();
        QStringList vistos;
        for (QAction* a : controle<QMenu>(*agenda, "PopAgenda")->actions())
            if (a->isVisible() && !a->isSeparator())
                vistos << a->objectName();
        QCOMPARE(vistos, visiveis);
    }

    // The reminder item acts on the slot's booking: a walk-in name has no number to send to.
    void lembreteDoHorario()
    {
        // The booking has no client code, so there is no phone number to send a reminder to.
        agendar(2, hoje(), QTime(14, 0), QStringLiteral("CLIENTE"), 1);
        MessageCatcher mensagens;
        Janela agenda;
        agenda.irPara(QTime(14, 0));
        agenda->prepararMenu();
        for (QAction* a : controle<QMenu>(*agenda, "PopAgenda")->actions())
            if (a->objectName() == QLatin1String("mnLembreteWhatsApp"))
                a->trigger();
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Este cliente não tem celular cadastrado.")});
    }

    void coresDasLinhas()
    {
        // Statuses 1 to 5 sit in consecutive slots. 4 and 5 are expected to share the same grey.
        agendar(2, hoje(), QTime(8, 15), QStringLiteral("UM"), 1);
        agendar(2, hoje(), QTime(8, 30), QStringLiteral("DOIS"), 2);
        agendar(2, hoje(), QTime(8, 45), QStringLiteral("TRES"), 3);
        agendar(2, hoje(), QTime(9, 0), QStringLiteral("QUATRO"), 4);
        agendar(2, hoje(), QTime(9, 15), QStringLiteral("CINCO"), 5);
        Janela agenda;
        // The current row moves to 10:00, away from the booked rows, so none of them is drawn with
        // the selection colour.
        agenda.irPara(QTime(10, 0));
        QTableView* grade = agenda.grade();
        // The viewport is grabbed once. Each colour is read 4 pixels inside the right edge of the
        // name cell, at its vertical centre.
        const QImage imagem = grade->viewport()->grab().toImage();
        const auto cor = [&](const QTime& hora) {
            const QRect celula = grade->visualRect(grade->model()->index(agenda.linha(hora), 1));
            return QColor(imagem.pixel(celula.right() - 4, celula.center().y())).name();
        };
        QCOMPARE(cor(QTime(8, 0)), QStringLiteral("#ffe7b9"));   // free: 0xB9E7FF as BGR
        QCOMPARE(cor(QTime(8, 15)), QStringLiteral("#ebbefa"));
        QCOMPARE(cor(QTime(8, 30)), QStringLiteral("#8089fd"));
        QCOMPARE(cor(QTime(8, 45)), QStringLiteral("#d5ffd5"));
        QCOMPARE(cor(QTime(9, 0)), QStringLiteral("#c0c0c0"));
        QCOMPARE(cor(QTime(9, 15)), QStringLiteral("#c0c0c0"));
        QCOMPARE(cor(QTime(10, 0)), QStringLiteral("#0080ff"));  // the selected row
    }

    // The legend names each row colour of the grid: a finished visit's grey row says what it is.
    void legendaDasCores_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("cor");
        QTest::newRow("livre") << "Livre" << "#ffe7b9";
        QTest::newRow("marcado") << "Marcado" << "#ebbefa";
        QTest::newRow("confirmado") << "Confirmado" << "#8089fd";
        QTest::newRow("em atendimento") << "Em atendimento" << "#d5ffd5";
        QTest::newRow("finalizado") << "Finalizado" << "#c0c0c0";
    }

    void legendaDasCores()
    {
        QFETCH(QString, estado);
        QFETCH(QString, cor);
        Janela agenda;
        auto* legenda = agenda->findChild<QWidget*>(QStringLiteral("legendaCores"));
        QVERIFY(legenda);
        QVERIFY(legenda->isVisible());
        // Removing the spaces builds the object-name suffix: "Em atendimento" becomes
        // "Ematendimento", so the label looked up is lbLegendaEmatendimento.
        const QString sufixo = QString(estado).remove(QLatin1Char(' '));
        auto* texto = legenda->findChild<QLabel*>(QStringLiteral("lbLegenda") + sufixo);
        auto* amostra = legenda->findChild<QLabel*>(QStringLiteral("corLegenda") + sufixo);
        QVERIFY(texto && amostra);
        QCOMPARE(texto->text(), estado);
        QCOMPARE(amostra->accessibleName(), QStringLiteral("Cor da linha: ") + estado);
        const QImage imagem = amostra->grab().toImage();
        // The swatch's centre pixel must be exactly the colour used for that state in the grid.
        QCOMPARE(QColor(imagem.pixel(imagem.width() / 2, imagem.height() / 2)).name(), cor);
        // Without a professional there is no grid, and no legend of it.
        agenda.escolherProfissional(QString());
        QVERIFY(!legenda->isVisible());
    }

    // A booking at no slot's time (10:15 with slots every 30 minutes) has a row of its own at
    // its real time among the slots; one edited to such a time goes on being shown, and the
    // book goes to it.
    void agendamentoForaDosHorarios()
    {
        // Removing the :15 and :45 slots leaves 20 half-hour slots. ANA's 10:15 booking adds a
        // 21st row. The 11:20 booking is another professional's and the 11:40 one is on another
        // day, so neither adds a row.
        exec(QStringLiteral("DELETE FROM HORARIOS_CONFIG WHERE EXTRACT(MINUTE FROM HOR_HORA) IN (15, 45)"));
        agendar(2, hoje(), QTime(10, 0), QStringLiteral("CARLA SOUZA"));
        agendar(2, hoje(), QTime(10, 15), QStringLiteral("MARIA D'ÁVILA"), 2);
        agendar(3, hoje(), QTime(11, 20), QStringLiteral("OUTRA PROFISSIONAL"));
        agendar(2, hoje().addDays(1), QTime(11, 40), QStringLiteral("OUTRO DIA"));
        agendar(2, hoje(), QTime(14, 0), QStringLiteral("JOANA"));
        MessageCatcher mensagens;
        Janela agenda;
        const auto linhas = [&agenda](const QTime& de, const QTime& ate) {
            QStringList l;
            const QAbstractItemModel* m = agenda.grade()->model();
            // The loop runs from the row of de to the row of ate. It yields nothing when de has no
            // row.
            for (int r = agenda.linha(de); r >= 0 && r <= agenda.linha(ate); ++r)
                l << m->index(r, 0).data().toString() + QLatin1Char('|') + m->index(r, 1).data().toString();
            return l;
        };
        QCOMPARE(agenda.grade()->model()->rowCount(), 21);
        QCOMPARE(linhas(QTime(9, 30), QTime(11, 30)),
                 (QStringList{QStringLiteral("09:30|"), QStringLiteral("10:00|CARLA SOUZA"), QStringLiteral("10:15|MARIA D'ÁVILA"),
                              QStringLiteral("10:30|"), QStringLiteral("11:00|"), QStringLiteral("11:30|")}));

        agenda.irPara(QTime(14, 0));
        noDialogo([](QDialog* dialogo) {
            // Moving JOANA from 14:00 to 14:10 frees the 14:00 slot and adds a row for 14:10,
            // which the book then selects.
            digitar(controle<QLineEdit>(*dialogo, "ed_inicio"), QStringLiteral("14:10"));
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        });
        agenda->editar();
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_INICIO FROM HORARIOS_AGENDADOS WHERE HAGE_DESCRICAO = 'JOANA'")).toTime(),
                 QTime(14, 10));
        QCOMPARE(linhas(QTime(14, 0), QTime(14, 30)),
                 (QStringList{QStringLiteral("14:00|"), QStringLiteral("14:10|JOANA"), QStringLiteral("14:30|")}));
        QCOMPARE(agenda->qHorarios->recNo(), agenda.linha(QTime(14, 10)));
        // The window is resized and scrolled to 10:15 before ParaVer::guardar stores its image
        // under the given name.
        agenda->resize(1280, 720);
        agenda.grade()->scrollTo(agenda.grade()->model()->index(agenda.linha(QTime(10, 15)), 0), QAbstractItemView::PositionAtTop);
        ParaVer::guardar(agenda.agenda.get(), QStringLiteral("agenda_fora_dos_horarios"));

        agenda->remover();
        // Removing the 14:10 booking drops its row. The 20 slots plus the 10:15 row make 21 again.
        QCOMPARE(agenda.grade()->model()->rowCount(), 21);
        QCOMPARE(agenda.linha(QTime(14, 10)), -1);
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
    }

    // Moving a booking to a day and time the professional already has booked says by whom and
    // keeps the dialog open with the edit; a free time then stores it. Another professional's
    // booking is no obstacle.
    void moverParaHorarioOcupado_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("quem");
        QTest::newRow("outro horário do mesmo dia") << 0 << "09:00" << "MARIA D'ÁVILA";
        QTest::newRow("outro dia, mesmo horário") << 1 << "10:00" << "CARLA SOUZA";
    }

    void moverParaHorarioOcupado()
    {
        QFETCH(int, dias);
        QFETCH(QString, inicio);
        QFETCH(QString, quem);
        // Two of ANA's bookings are obstacles, one today at 09:00 and one tomorrow at 10:00. The
        // other professional's 11:00 booking on the target day must not stop ANA moving to 11:00.
        agendar(2, hoje(), QTime(9, 0), QStringLiteral("MARIA D'ÁVILA"), 1, 5);
        agendar(2, hoje().addDays(1), QTime(10, 0), QStringLiteral("CARLA SOUZA"), 1, 6);
        agendar(3, hoje().addDays(dias), QTime(11, 0), QStringLiteral("OUTRA PROFISSIONAL"));
        // The booking being moved is ANA's today at 10:00, and its code is kept for the checks
        // below.
        const int movido = agendar(2, hoje(), QTime(10, 0), QStringLiteral("JOANA"));
        MessageCatcher mensagens;
        Janela agenda;
        agenda.irPara(QTime(10, 0));
        bool abertoAposAviso = false;
        QString nomeAposAviso;
        noDialogo([&](QDialog* dialogo) {
            digitar(controle<QLineEdit>(*dialogo, "ed_cliente_nome"), QStringLiteral("JOANA SILVA"));
            controle<QDateEdit>(*dialogo, "ed_data")->setDate(hoje().addDays(dias));
            digitar(controle<QLineEdit>(*dialogo, "ed_inicio"), inicio);
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
            // Whether the dialog stayed open and what name it held are read right after the
            // refused confirm. The second confirm, at 11:00, then saves.
            abertoAposAviso = dialogo->isVisible();
            ParaVer::guardar(dialogo, QStringLiteral("agenda_horario_ocupado"));
            nomeAposAviso = controle<QLineEdit>(*dialogo, "ed_cliente_nome")->text();
            digitar(controle<QLineEdit>(*dialogo, "ed_inicio"), QStringLiteral("11:00"));
            controle<QPushButton>(*dialogo, "bntConfirmar")->click();
        });
        agenda->editar();
        // Exactly one warning is expected, naming the professional, the client in the way, the
        // date as dd/MM/yyyy and the time as typed.
        QCOMPARE(mensagens.texts(),
                 QStringList{QStringLiteral("Este horário já está ocupado: ANA tem agendamento com %1 no dia %2 às %3.\n\n"
                                            "Escolha outro dia ou horário.")
                                 .arg(quem, hoje().addDays(dias).toString(QStringLiteral("dd/MM/yyyy")), inicio)});
        QVERIFY(abertoAposAviso);
        QCOMPARE(nomeAposAviso, QStringLiteral("JOANA SILVA"));
        const QVariantMap codigo{{QStringLiteral("c"), movido}};
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_DATA FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"), codigo).toDate(),
                 hoje().addDays(dias));
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_INICIO || ' ' || HAGE_DESCRICAO FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"),
                       codigo)
                     .toString(),
                 QStringLiteral("11:00:00.0000 JOANA SILVA"));
        // Every other booking is left as it was, listed in name order.
        QCOMPARE(valor(QStringLiteral("SELECT LIST(HAGE_DESCRICAO, ',') FROM (SELECT HAGE_DESCRICAO FROM HORARIOS_AGENDADOS "
                                      "WHERE HAGE_CODIGO <> :c ORDER BY HAGE_DESCRICAO)"),
                       codigo)
                     .toString(),
                 QStringLiteral("CARLA SOUZA,MARIA D'ÁVILA,OUTRA PROFISSIONAL"));
    }

    // A booked slot starts its attendance whatever its status (a finished one shows it); a free
    // one books.
    void duploCliqueEmHorarioAgendado_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("marcado") << 1;
        QTest::newRow("em atendimento") << 3;
        QTest::newRow("finalizado") << 4;
    }

    void duploCliqueEmHorarioAgendado()
    {
        QFETCH(int, status);
        const int codigo = agendar(2, hoje(), QTime(11, 0), QStringLiteral("CLIENTE"), status, 5);
        Janela agenda;
        // The spy counts atendimentoAbreto emissions and keeps their arguments. The first argument
        // must be the booking's code.
        QSignalSpy aberto(agenda.agenda.get(), &TformAgendaSalao::atendimentoAberto);
        // The attendance windows, when the program has them, are closed as soon as they show.
        FechaJanelas fechar(agenda.agenda.get());
        agenda.duploClique(QTime(11, 0));
        fechar.fechar.parar();
        // The booking dialog must not have opened: a booked slot does not book again.
        QVERIFY(!fechar.janelas.contains(QStringLiteral("TformAgendaSalaoNovo")));
        QCOMPARE(aberto.size(), 1);
        QCOMPARE(aberto.first().first().toInt(), codigo);
        QCOMPARE(contarAgendamentos(), 1);
        QCOMPARE(agenda->qHorarios->recNo(), agenda.linha(QTime(11, 0)));
    }

    // A booking stored as finished with no attendance of its own starts nothing, by double click,
    // the menu or the button: it says so, and no attendance is created.
    void finalizadoSemAtendimento_data()
    {
        QTest::addColumn<QString>("via");
        QTest::newRow("duplo clique") << "duplo clique";
        QTest::newRow("Iniciar Atendimento...") << "menu";
        QTest::newRow("botão Iniciar Atendimento") << "botão";
    }
    void finalizadoSemAtendimento()
    {
        QFETCH(QString, via);
        // With no attendance rows at all, the finished booking has no attendance of its own.
        exec(QStringLiteral("DELETE FROM ATENDIMENTOS"));
        agendar(2, hoje(), QTime(11, 0), QStringLiteral("CLIENTE"), 4, 5);
        MessageCatcher mensagens;
        Janela agenda;
        FechaJanelas fechar(agenda.agenda.get());
        // One of three routes, chosen by the case: menu item, button, or double click.
        if (via == QLatin1String("menu")) {
            agenda.irPara(QTime(11, 0));
            agenda->prepararMenu();
            agenda->findChild<QAction*>(QStringLiteral("mnIniciarAtendimento"))->trigger();
        } else if (via == QStringLiteral("botão")) {
            agenda.irPara(QTime(11, 0));
            controle<QPushButton>(*agenda, "btnIniciarAtendimento")->click();
        } else {
            agenda.duploClique(QTime(11, 0));
        }
        fechar.fechar.parar();
        // No window opens, the only message says the booking is finished, and no attendance row is
        // created.
        QCOMPARE(fechar.janelas, QStringList{});
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Este agendamento já foi finalizado.")});
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 4);
    }

    void relatorioDosAgendamentosDeHojeEmDiante()
    {
        // The report template is copied from the directory named by VELORA_APP_DIR into the
        // program's report folder. The result of the copy is not checked.
        QDir().mkpath(programa->arquivo(QStringLiteral("relatorios")));
        QFile::copy(qEnvironmentVariable("VELORA_APP_DIR") + QStringLiteral("/relatorios/AgendamentosLista.fr3"),
                    programa->arquivo(QStringLiteral("relatorios/AgendamentosLista.fr3")));
        agendar(2, hoje().addDays(-1), QTime(9, 0), QStringLiteral("ONTEM"));
        agendar(2, hoje().addDays(1), QTime(9, 0), QStringLiteral("AMANHÃ"));
        agendar(1, hoje(), QTime(10, 0), QStringLiteral("HOJE"));
        // The shared bookings dataset is reopened on its design SQL. It must still have that SQL
        // and all three rows once the report has run.
        Dataset& compartilhada = *formBancoExclusivo->qHorariosAgendados;
        compartilhada.close();
        compartilhada.restoreDesignSql();
        compartilhada.open();
        // formRelatorios is a global the report code uses. It is created here and deleted once the
        // viewer has been restored.
        formRelatorios = new TformRelatorios;
        QStringList vistos;
        QStringList linhas;
        // The viewer is replaced: instead of displaying the report, it records the title and every
        // HAGE_DESCRICAO of the "HorariosAgendados" dataset.
        Relatorio::setVisualizador([&](Relatorio& relatorio) {
            vistos << relatorio.titulo();
            Dataset* lista = relatorio.dataset(QStringLiteral("HorariosAgendados"));
            for (lista->first(); !lista->eof(); lista->next())
                linhas << lista->text(QStringLiteral("HAGE_DESCRICAO"));
        });
        MessageCatcher mensagens;
        {
            Janela agenda;
            controle<QPushButton>(*agenda, "btnRelatorio")->click();
        }
        Relatorio::setVisualizador({});
        delete formRelatorios;
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
        QCOMPARE(vistos.size(), 1);
        // Yesterday's booking is left out. Today's comes before tomorrow's, and MASTER's booking
        // is listed although the book is on ANA.
        QCOMPARE(linhas, (QStringList{QStringLiteral("HOJE"), QStringLiteral("AMANHÃ")}));
        // The bookings other windows read keep every row.
        QCOMPARE(compartilhada.sql(), compartilhada.designSql());
        QCOMPARE(compartilhada.recordCount(), 3);
    }

    void atendimentoAbreALista()
    {
        // The attendance list is rejected as soon as it opens, and vezes counts how many times it
        // opened.
        AoAbrir<TformAtendimentoSalao> lista([](TformAtendimentoSalao* j) { j->reject(); });
        {
            Janela agenda;
            controle<QPushButton>(*agenda, "btnAtendimento")->click();
        }
        QCOMPARE(lista.vezes, 1);
    }

    // In the booking, Tab goes from the client's name to its search button, and Space there opens
    // the client search to choose: no mouse needed.
    void clienteDoAgendamentoPeloTeclado()
    {
        QList<PesquisaSelecao::Cadastro> abertas;
        // Search creation is replaced: each call records which register it was for and returns a
        // dialog that rejects itself once the event loop runs.
        PesquisaSelecao::criarPesquisa = [&](PesquisaSelecao::Cadastro cadastro) {
            abertas << cadastro;
            auto janela = std::make_unique<QDialog>();
            QTimer::singleShot(0, janela.get(), &QDialog::reject);
            return janela;
        };
        QString focoAposNome;
        {
            Janela agenda;
            agenda.escolherProfissional(QStringLiteral("JOANA D'ARC"));
            noDialogo([&](QDialog* dialogo) {
                auto* nome = controle<QLineEdit>(*dialogo, "ed_cliente_nome");
                nome->setFocus(Qt::TabFocusReason);
                QTest::keyClick(nome, Qt::Key_Tab);
                QWidget* foco = QApplication::focusWidget();
                focoAposNome = foco ? foco->objectName() : QString();
                if (foco)
                    QTest::keyClick(foco, Qt::Key_Space);
                dialogo->reject();
            });
            agenda.duploClique(QTime(9, 30));
        }
        // The hook is cleared after the book is gone, so later tests get the real searches again.
        PesquisaSelecao::criarPesquisa = {};
        QCOMPARE(focoAposNome, QStringLiteral("imgPesquisarCliente"));
        QCOMPARE(abertas, QList<PesquisaSelecao::Cadastro>{PesquisaSelecao::Cadastro::Clientes});
    }

    // A book without slots says so and leads to the slot settings; the new grid shows at once.
    void semHorariosLevaAosHorarios()
    {
        // With no slots, the warning panel shows and the grid has no rows.
        exec(QStringLiteral("DELETE FROM HORARIOS_CONFIG"));
        Janela agenda;
        auto* aviso = controle<QWidget>(*agenda, "painelSemHorarios");
        QVERIFY(aviso->isVisible());
        QCOMPARE(agenda.grade()->model()->rowCount(), 0);
        auto* botao = controle<QPushButton>(*agenda, "btnHorarios");
        QCOMPARE(botao->text(), QStringLiteral("Horários de atendimento"));
        bool configurou = false;
        // The settings window modifies with its default settings and closes. The book must then
        // show the 40 new slots and hide the panel.
        AoAbrir<TformHorariosConfig> aoAbrir([&](TformHorariosConfig* janela) {
            configurou = true;
            controle<QPushButton>(*janela, "btnModificarHorarios")->click();
            janela->reject();
        });
        botao->click();
        QVERIFY(configurou);
        QVERIFY(!aviso->isVisible());
        QCOMPARE(agenda.grade()->model()->rowCount(), 40);
    }

    // Older databases get the key of a booked slot once no slot is booked twice.
    void chaveUnicaEmBancoAntigo()
    {
        // Looks the key up by name in Firebird's constraint table. Any row found means the key
        // exists.
        const auto temChave = [] {
            return !valor(QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UNQ_HAGE_HORARIO'")).isNull();
        };
        QVERIFY(temChave());
        // Without the key, two bookings can take ANA's 09:00 today, as in an older database.
        exec(QStringLiteral("ALTER TABLE HORARIOS_AGENDADOS DROP CONSTRAINT UNQ_HAGE_HORARIO"));
        agendar(2, hoje(), QTime(9, 0), QStringLiteral("PRIMEIRA"));
        const int segunda = agendar(2, hoje(), QTime(9, 0), QStringLiteral("SEGUNDA"));
        MessageCatcher mensagens;
        // While the duplicate exists, the repair routine leaves the key absent and
        // funcaoChaveUnicaHorariosAgendados reports false.
        funcaoCorrigirBancoFramework();
        QVERIFY(!temChave());
        QVERIFY(!funcaoChaveUnicaHorariosAgendados());
        // Once the second booking is deleted, the same function creates the key and reports true.
        exec(QStringLiteral("DELETE FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"), {{QStringLiteral("c"), segunda}});
        QVERIFY(funcaoChaveUnicaHorariosAgendados());
        QVERIFY(temChave());
        // With the key back, a third booking of the same slot must fail with a unique violation.
        try {
            agendar(2, hoje(), QTime(9, 0), QStringLiteral("TERCEIRA"));
            QFAIL("the same slot was booked twice");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.kind(), DatabaseErrorKind::UniqueViolation);
        }
        // Calling the function again with the key already present still reports true, and no
        // message box appears.
        QVERIFY(funcaoChaveUnicaHorariosAgendados());
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
    }

    // The three windows open inside a salon's small screen (1280 x 720).
    void janelasCabemNaTela()
    {
        agendar(2, hoje(), QTime(8, 30), QStringLiteral("MARIA D'ÁVILA"), 2, 5);
        agendar(2, hoje(), QTime(9, 0), QStringLiteral("CARLA SOUZA"), 3, 6);
        const auto cabe = [](QWidget* janela, const char* nome) {
            ParaVer::guardar(janela, QLatin1String(nome));
            // The frame size is enlarged to the minimum size hint, so a layout that cannot shrink
            // to its frame still fails the 1280 × 720 check.
            const QSize quadro = janela->frameGeometry().size().expandedTo(janela->minimumSizeHint());
            QVERIFY2(quadro.width() <= 1280 && quadro.height() <= 720,
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(QLatin1String(nome)).arg(quadro.width()).arg(quadro.height())));
        };
        Janela agenda;
        cabe(agenda.agenda.get(), "agenda");
        agenda.irPara(QTime(10, 0));
        noDialogo([&](QDialog* dialogo) {
            cabe(dialogo, "agenda_novo");
            dialogo->reject();
        });
        // novo at the free 10:00 slot opens the new booking dialog. editar at the booked 08:30
        // opens it on an existing booking.
        agenda->novo();
        agenda.irPara(QTime(8, 30));
        noDialogo([&](QDialog* dialogo) {
            cabe(dialogo, "agenda_editar");
            dialogo->reject();
        });
        agenda->editar();
        Configuracao c;
        cabe(&c.janela, "horarios");
    }

private:
    std::unique_ptr<ProgramaInstalado> programa;
    std::unique_ptr<ModuloSalaoTeste> salao;
};

// QTEST_MAIN provides main, building the application object that the widgets under test need.
QTEST_MAIN(TestAgenda)
#include "tst_agenda.moc"
