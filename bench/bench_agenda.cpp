// The appointment book over 48 slots and 30 professionals fully booked every day for 90 days
// (129 600 bookings): opening the book on a day, switching through the 30 professionals and
// through 30 days; each against the same SQL run through a plain QSqlQuery loop in the same
// run, the switches both without and with painting. Prints the times, their ratios and peak
// memory.
//   VELORA_APP_DIR=build/app build/bench/bench_agenda
#include "Dataset.h"
#include "Medicao.h"
#include "QueryFunctions.h"
#include "TformAgendaSalao.h"
#include "TformBanco.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <cstdio>

namespace {

// 30 professionals × 48 slots × 90 days gives the 129 600 bookings.
constexpr int profissionais = 30;
constexpr int horarios = 48;
constexpr int dias = 90;

QString nomeDoProfissional(int p)
{
    // Zero-padding to two digits makes name order equal code order: 7 becomes "PROFISSIONAL 07".
    return QStringLiteral("PROFISSIONAL %1").arg(p, 2, 10, QLatin1Char('0'));
}

// Slots 08:00 ... 19:45 and every slot of every professional booked from 45 days ago on.
int semearAgenda()
{
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (:c, :n)"));
    for (int p = 1; p <= profissionais; ++p) {
        q.bindValue(QStringLiteral(":c"), p);
        q.bindValue(QStringLiteral(":n"), nomeDoProfissional(p));
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO HORARIOS_CONFIG (HOR_CODIGO, HOR_HORA, HOR_STATUS) VALUES (:c, :h, 1)"));
    for (int h = 0; h < horarios; ++h) {
        q.bindValue(QStringLiteral(":c"), h + 1);
        // Slots are 15 minutes apart from 08:00, so slot 47 is 19:45. Each booking lasts 30
        // minutes from its slot.
        q.bindValue(QStringLiteral(":h"), QTime(8, 0).addSecs(h * 15 * 60));
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAGE_CODIGO, HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                             "HAGE_CLIENTE, HAGE_DESCRICAO, HAGE_STATUS) VALUES (:c, :p, :d, :i, :f, :cli, :n, :s)"));
    const QStringList nomes{"MARIA D'ÁVILA", "ANA PAULA", "CARLA SOUZA", "JOANA PRADO", "BEATRIZ LIMA", "FERNANDA COSTA"};
    // The 90 days run from 45 days ago to 44 days ahead, so today and the next 30 days walked
    // below are all booked.
    const QDate inicio = QDate::currentDate().addDays(-dias / 2);
    int codigo = 0;
    for (int d = 0; d < dias; ++d) {
        for (int p = 1; p <= profissionais; ++p) {
            for (int h = 0; h < horarios; ++h) {
                const QTime hora = QTime(8, 0).addSecs(h * 15 * 60);
                q.bindValue(QStringLiteral(":c"), ++codigo);
                q.bindValue(QStringLiteral(":p"), p);
                q.bindValue(QStringLiteral(":d"), inicio.addDays(d));
                q.bindValue(QStringLiteral(":i"), hora);
                q.bindValue(QStringLiteral(":f"), hora.addSecs(30 * 60));
                // Clients cycle through 1..5000 and statuses through 1..4, following the running
                // code.
                q.bindValue(QStringLiteral(":cli"), 1 + codigo % 5000);
                q.bindValue(QStringLiteral(":n"), nomes[codigo % nomes.size()] + QStringLiteral(" %1").arg(codigo % 997));
                q.bindValue(QStringLiteral(":s"), 1 + codigo % 4);
                if (!q.exec()) {
                    std::fprintf(stderr, "seeding failed at booking %d\n", codigo);
                    std::exit(1);
                }
            }
        }
    }
    db.commit();
    // This returns the bookings inserted, 129 600 with the constants above.
    return codigo;
}

}  // namespace

int main(int argc, char* argv[])
{
    // This must be set before QApplication is built, which is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramaMedido medido;
    // The employees table is emptied so that it holds only the 30 professionals semearAgenda adds.
    funcaoExecutaQuery(QStringLiteral("DELETE FROM FUNCIONARIOS"));
    QElapsedTimer t;
    t.start();
    const int reservas = semearAgenda();
    std::printf("seeded %d bookings (%d professionals, %d slots, %d days) in %.0f ms\n", reservas, profissionais, horarios, dias,
                milissegundos(t));
    // The peak is read after seeding, so it already includes the seed's own high-water mark.
    const long inicio = picoMemoriaKb();
    const QDate hoje = QDate::currentDate();
    int linhas = 0;

    const QString doDia =
        QStringLiteral("SELECT * FROM \"HORARIOS_AGENDADOS\" WHERE HAGE_DATA = :data AND HAG_PROFISSIONAL = :profissional");
    // What the book reads for one professional: the name check and the day's bookings.
    const auto umProfissionalSimples = [&](int p) {
        // The name lookup is the first of the two reads the book makes for one professional.
        consultaSimples(QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = :nome"),
                        {{QStringLiteral("nome"), nomeDoProfissional(p)}});
        linhas = consultaSimples(doDia, {{QStringLiteral("data"), hoje}, {QStringLiteral("profissional"), p}});
    };

    // 1. Opening the book on today: the slots, the employees, the first professional.
    const double abrirSimples = medirMelhorDeTres([&] {
        consultaSimples(QStringLiteral("SELECT * FROM \"HORARIOS_CONFIG\" ORDER BY HOR_HORA"));
        consultaSimples(QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_NOME"));
        umProfissionalSimples(1);
    });
    int livres = 0;
    // The book is built, shown and closed inside each run, so its construction is part of the
    // opening time.
    const double abrirJanela = medirMelhorDeTres([&] {
        TformAgendaSalao agenda;
        agenda.show();
        QApplication::processEvents();
        linhas = agenda.qHorariosAgendados->recordCount();
        livres = 0;
        // A null professional on a slot means it shows no booking. Since every slot is booked, any
        // count above zero is reported as wrong.
        for (int r = 0; r < agenda.qHorarios->recordCount(); ++r)
            livres += agenda.qHorarios->valueAt(r, agenda.qHorarios->fieldIndex(QStringLiteral("HAG_PROFISSIONAL"))).isNull();
        agenda.close();
    });
    imprimirComparacao("open the book on today", abrirSimples, abrirJanela, linhas);
    if (livres != 0)
        std::printf("WRONG: %d slots show no booking\n", livres);

    // 2. Switching through the 30 professionals: the book's own work, then with the grid
    // painted after each switch as the user sees it.
    TformAgendaSalao agenda;
    agenda.show();
    QApplication::processEvents();
    auto* lista = agenda.findChild<QComboBox*>(QStringLiteral("ed_profissional"));
    const double trocarSimples = medirMelhorDeTres([&] {
        for (int p = 1; p <= profissionais; ++p)
            umProfissionalSimples(p);
    });
    const auto trocar = [&](bool pintar) {
        return medirMelhorDeTres([&] {
            for (int k = 0; k < profissionais; ++k) {
                // From index i the list moves to i % 30 + 1, so 30 steps visit each of indices
                // 1..30 once, with 30 wrapping to 1.
                lista->setCurrentIndex(lista->currentIndex() % profissionais + 1);
                if (pintar)
                    QApplication::processEvents();
                // The count after the last step is the one printed as rows.
                linhas = agenda.qHorariosAgendados->recordCount();
            }
        });
    };
    imprimirComparacao("switch through 30 professionals", trocarSimples, trocar(false), linhas);
    // The plain loop is the same in both lines, so the second ratio shows the extra cost of
    // painting.
    imprimirComparacao("  ... painting the grid after each", trocarSimples, trocar(true), linhas);

    // 3. The next 30 days of one professional.
    const double diasSimples = medirMelhorDeTres([&] {
        for (int d = 0; d < 30; ++d)
            linhas = consultaSimples(doDia, {{QStringLiteral("data"), hoje.addDays(d + 1)},
                                             {QStringLiteral("profissional"), agenda.profissional_codigo}});
    });
    const auto percorrerDias = [&](bool pintar) {
        return medirMelhorDeTres([&] {
            for (int d = 0; d < 30; ++d) {
                agenda.selecionarData(hoje.addDays(d + 1));
                if (pintar)
                    QApplication::processEvents();
                linhas = agenda.qHorariosAgendados->recordCount();
            }
            // Going back to today leaves the book as it was, so every run starts from the same day
            // and each step is a real change of date.
            agenda.selecionarData(hoje);
        });
    };
    imprimirComparacao("30 days of one professional", diasSimples, percorrerDias(false), linhas);
    imprimirComparacao("  ... painting calendar and grid", diasSimples, percorrerDias(true), linhas);
    agenda.close();

    // Both figures are peaks: the first is after seeding, the second covers the whole run.
    std::printf("peak memory: before %ld KB, at the end %ld KB\n", inicio, picoMemoriaKb());
    std::printf("goal: each ratio <= 1.5\n");
    return 0;
}
