// The cash windows over 50 000 entries in 400 periods: the cash book opening on its 12-month
// filter, "Exibir Todos", a remark filter, the account and payment-form lists (read when first
// opened), and the cash control on a 2 000-entry open period with its closing summary; each
// against the same SQL run through a plain QSqlQuery loop in the same run. Prints the times,
// their ratios, the plans and peak memory. The book's opening is timed to the grid's first paint
// with rows, and on to its total.
//   VELORA_APP_DIR=build/app build/bench/bench_caixa [entries | 1x | 4x | 16x]  (1x = 12 500)
#include "Dataset.h"
#include "Globais.h"
#include "Medicao.h"
#include "PeriodosCaixa.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "TformModuloCaixaControle.h"
#include "TformModuloCaixaLivro.h"
#include "VerificarCaixaControle.h"
#include "funcaoDBComboBoxToStringList.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Cash-control periods seeded; the last one, code 400, is left open and is the one the cash
// control and the closing summary are measured on.
constexpr int periodos = 400;
// Entries placed in the open period; the other quantidade - 2000 are spread over periods 1 to 399.
// With 2 000 or fewer entries, every entry lands in the open period.
constexpr int noPeriodoAberto = 2000;

// `quantidade` entries over 400 periods of three years (the last one open, with 2 000 of them),
// in one transaction.
int semearCaixa(int quantidade)
{
    // All inserts run in one transaction on the Banco connection, so 400 + quantidade rows are
    // committed once at the end.
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    db.transaction();
    QSqlQuery p(db);
    p.prepare(QStringLiteral("INSERT INTO CAIXA_CONTROLE (CAI_CODIGO, CAI_DATAABERTURA, CAI_DATAFECHAMENTO, CAI_SALDOINICIAL, "
                             "CAI_SALDOFINAL, CAI_FUNCIONARIOABRIU, CAI_FUNCIONARIOFECHOU, CAI_OBS, CAI_STATUS) VALUES (:c, :a, "
                             ":f, 100, 100, 1, 1, 'SEMEADO', :s)"));
    const QDate inicio = QDate::currentDate().addYears(-3);
    for (int c = 1; c <= periodos; ++c) {
        // Period c opens (c - 1) * 1095 / 400 days after inicio, in integer days. For example, c =
        // 2 opens on day 2 and c = 400 on day 1092, so the periods cover about three years up to
        // the last few days.
        const QDate dia = inicio.addDays((c - 1) * 1095 / periodos);
        p.bindValue(QStringLiteral(":c"), c);
        p.bindValue(QStringLiteral(":a"), QDateTime(dia, QTime(8, 0)));
        // The open period has a null closing time; every other period closes at 19:00 on the day
        // it opened.
        p.bindValue(QStringLiteral(":f"), c == periodos ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant(QDateTime(dia, QTime(19, 0))));
        // Status 0 marks the open period and 1 a closed one. The open check in step 5 selects on
        // CAI_STATUS = 0, so exactly one row matches.
        p.bindValue(QStringLiteral(":s"), c == periodos ? 0 : 1);
        p.exec();
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, CAIXA_ENTRADA, "
                             "CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, "
                             "CAIXA_VCOMISSAO, CAIXA_OBS, CAIXA_VPAGAMENTO, CAIXA_IDCONTROLE) VALUES (:conta, '*', :data, "
                             ":hora, :custo, :entrada, :saida, 0, 0, :atual, :forma, 1, :comissao, :obs, 0, :periodo)"));
    const QStringList contas{"ATENDIMENTO", "VENDA DE PRODUTO", "PAGAMENTO A FORNECEDOR", "COMISSÃO", "SANGRIA", "SUPRIMENTO"};
    const QStringList formas{"DINHEIRO", "CARTÃO DE CRÉDITO", "CARTÃO DE DÉBITO", "PIX", "BOLETO"};
    const QStringList obs{"Corte e escova", "Coloração completa", "descoloração e tonalizante", "Manicure", "Compra de esmaltes"};
    // Number of entries spread over the closed periods.
    const int outros = quantidade - noPeriodoAberto;
    for (int i = 0; i < quantidade; ++i) {
        // With 50 000 entries, outros = 48 000. i = 0 goes to period 1, i = 47 999 goes to 1 +
        // 47999 * 399 / 48000 = 399, and i >= 48 000 goes to period 400. At 16x, i * 399 stays
        // under 80 million, well within int.
        const int periodo = i < outros ? 1 + i * (periodos - 1) / outros : periodos;
        // One entry in five (i % 5 == 2) is an outgoing: its entrada is 0.00 and saida holds the
        // amount.
        const bool saida = i % 5 == 2;
        q.bindValue(QStringLiteral(":conta"), contas[i % contas.size()]);
        // Each entry is dated on its period's opening day, so date filters and period filters
        // select the same entries.
        q.bindValue(QStringLiteral(":data"), inicio.addDays((periodo - 1) * 1095 / periodos));
        // i % 36000 seconds after 08:00 keeps every time between 08:00:00 and 17:59:59.
        q.bindValue(QStringLiteral(":hora"), QTime(8, 0).addSecs(i % 36000));
        // Amounts are bound as two-decimal strings. For example, i = 41 gives a cost of "1.50"
        // and, not being an outgoing, an entrada of "61.25".
        q.bindValue(QStringLiteral(":custo"), QStringLiteral("%1.50").arg(i % 40));
        q.bindValue(QStringLiteral(":entrada"), saida ? QStringLiteral("0.00") : QStringLiteral("%1.25").arg(20 + i % 180));
        q.bindValue(QStringLiteral(":saida"), saida ? QStringLiteral("%1.10").arg(5 + i % 90) : QStringLiteral("0.00"));
        q.bindValue(QStringLiteral(":atual"), QStringLiteral("%1.00").arg(100 + i % 1000));
        q.bindValue(QStringLiteral(":forma"), formas[i % formas.size()]);
        q.bindValue(QStringLiteral(":comissao"), QStringLiteral("%1.00").arg(i % 15));
        // "Coloração completa" falls on i % 5 == 1, which is one entry in five; this is what the
        // remark filter in step 3 finds.
        q.bindValue(QStringLiteral(":obs"), obs[i % obs.size()]);
        q.bindValue(QStringLiteral(":periodo"), periodo);
        // A failed insert ends the program with status 1 and does not commit.
        if (!q.exec()) {
            std::fprintf(stderr, "seeding failed at entry %d\n", i);
            std::exit(1);
        }
    }
    db.commit();
    // The open period's code equals periodos; main keeps it as aberto.
    return periodos;
}

// Notes the first paint of a grid that has rows to show.
class PinturaComLinhas : public QObject {
public:
    // The filter is installed on the viewport because a table view's painting happens there.
    explicit PinturaComLinhas(QTableView* grade) : m_grade(grade) { grade->viewport()->installEventFilter(this); }
    // Once set, this flag is never cleared, so each instance watches a single window's first paint
    // with rows.
    bool pintou = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Paints that arrive while the model is still empty are ignored, so an empty first frame
        // does not end the wait.
        if (objeto == m_grade->viewport() && evento->type() == QEvent::Paint && m_grade->model()->rowCount() > 0)
            pintou = true;
        // Returning false lets the paint go through as usual.
        return false;
    }

private:
    QTableView* m_grade;
};

}  // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform lets windows show and paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = tamanhoPedido(argc, argv, 1, 50000);
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    // Employee 1 is the one every seeded period and entry names, and the logged-in employee code
    // set above.
    funcaoExecutaQuery(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (1, 'MASTER')"));
    QElapsedTimer t;
    t.start();
    const int aberto = semearCaixa(quantidade);
    VerificarCaixaControle();
    std::printf("seeded %d entries in %d periods (%d in the open one) in %.0f ms\n", quantidade, periodos, noPeriodoAberto,
                milissegundos(t));
    // Peak memory after seeding and before any window opens, for comparison with the later
    // readings.
    const long inicio = picoMemoriaKb();
    int linhas = 0;

    // 1. The cash book opening: the 12-month filter.
    const QString doAno = QStringLiteral("SELECT * FROM CAIXA  WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim ORDER BY CAIXA_CODIGO DESC");
    // Names match :inicio and :fim in doAno and in the count: the last 12 months up to today.
    const QVariantMap ano{{QStringLiteral("inicio"), QDate::currentDate().addMonths(-12)}, {QStringLiteral("fim"), QDate::currentDate()}};
    // Every statement the window runs to open: the names of clients and employees, the filter and
    // its count (the account and payment-form lists wait until the user opens them, step 4).
    const double abrirSimples = medirMelhorDeTres([&] {
        consultaSimples(QStringLiteral("SELECT %1 FROM CLIENTES ORDER BY CLI_NOME")
                            .arg(colunasSemFoto(QStringLiteral("CLIENTES"), {QStringLiteral("CLI_NOME")})));
        consultaSimples(QStringLiteral("SELECT %1 FROM FUNCIONARIOS ORDER BY FUN_NOME")
                            .arg(colunasSemFoto(QStringLiteral("FUNCIONARIOS"), {QStringLiteral("FUN_NOME")})));
        linhas = consultaSimples(doAno, ano);
        consultaSimples(QStringLiteral("SELECT COUNT(*) FROM CAIXA  WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim"), ano);
    });
    QString sqlAbertura;
    QVariantMap parametrosAbertura;
    // From making the window to the grid's first paint with rows, and on to the total in lbtotal
    // (counted after that paint), each the best of three.
    double ateLinhas = 1e12;
    double ateTotal = 1e12;
    double cpuAteLinhas = 1e12;
    double cpuAteTotal = 1e12;
    // The returned time is discarded; the best values are kept by the min updates inside the
    // lambda.
    medirMelhorDeTres([&] {
        QElapsedTimer relogio;
        relogio.start();
        const double cpuInicio = cpuMs();
        TformModuloCaixaLivro livro;
        auto* grade = livro.findChild<QTableView*>(QStringLiteral("ExibeDados"));
        // Created before show() so the first paint cannot be missed.
        const PinturaComLinhas pintura(grade);
        auto* total = livro.findChild<QLabel*>(QStringLiteral("lbtotal"));
        livro.show();
        // Spins the event loop until a paint with rows arrives; the loop has no timeout.
        while (!pintura.pintou)
            QApplication::processEvents();
        ateLinhas = std::min(ateLinhas, milissegundos(relogio));
        cpuAteLinhas = std::min(cpuAteLinhas, cpuMs() - cpuInicio);
        // Keeps processing events until lbtotal's text contains a '#', taken here as the total
        // being shown.
        while (!total->text().contains(QLatin1Char('#')))
            QApplication::processEvents();
        ateTotal = std::min(ateTotal, milissegundos(relogio));
        cpuAteTotal = std::min(cpuAteTotal, cpuMs() - cpuInicio);
        linhas = livro.dados()->fetchedCount();
        sqlAbertura = livro.dados()->sql();
        parametrosAbertura = livro.dados()->params();
        livro.close();
    });
    // The opening is compared at the first rows painted, not at the total.
    const double abrirJanela = ateLinhas;
    imprimirComparacao("open the cash book (first rows painted)", abrirSimples, abrirJanela, linhas);
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM CAIXA  WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim");
    // The bare count, printed next to the gap between first rows and total.
    const double contarSimples = medirMelhorDeTres([&] { consultaSimples(contagem, ano); });
    std::printf("  ... cpu to the first rows %.0f ms; its total shown at %.0f ms, cpu %.0f ms (the count alone %.0f ms)\n",
                cpuAteLinhas, ateTotal, cpuAteTotal, contarSimples);
    imprimirPlano("the opening", sqlAbertura, parametrosAbertura);
    imprimirPlano("its count", contagem, ano);
    // A second opening, this time reading recordCount after a single event pass.
    const double abrirTudo = medirMelhorDeTres([&] {
        TformModuloCaixaLivro livro;
        livro.show();
        QApplication::processEvents();
        linhas = livro.dados()->recordCount();
        livro.close();
    });
    imprimirComparacao("  ... reading every row of it", abrirSimples, abrirTudo, linhas);

    // A single window stays open for steps 2 to 4, so those paths are measured on a window that is
    // already open.
    TformModuloCaixaLivro livro;
    livro.show();
    QApplication::processEvents();

    // 2. Exibir Todos.
    auto* todos = livro.findChild<QPushButton*>(QStringLiteral("btnExibirTodos"));
    const double todosSimples =
        medirMelhorDeTres([&] { linhas = consultaSimples(QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC")); });
    // Each of the three runs clicks again and reads recordCount after one event pass.
    const double todosJanela = medirMelhorDeTres([&] {
        todos->click();
        QApplication::processEvents();
        linhas = livro.dados()->recordCount();
    });
    imprimirComparacao("Exibir Todos (every row)", todosSimples, todosJanela, linhas);
    imprimirPlano("Exibir Todos", livro.dados()->sql(), livro.dados()->params());

    // 3. A remark filter over the 12 months.
    const FiltroLivroCaixa::Condicao obs = [&] {
        livro.findChild<QLineEdit*>(QStringLiteral("edOBS"))->setText(QStringLiteral("Coloração"));
        return livro.filtroDoPainel().condicao();
    }();
    const double obsSimples = medirMelhorDeTres([&] {
        linhas = consultaSimples(QStringLiteral("SELECT * FROM CAIXA ") + obs.sql + QStringLiteral(" ORDER BY CAIXA_CODIGO DESC"),
                                 obs.parametros);
    });
    const double obsJanela = medirMelhorDeTres([&] {
        // Applies the panel filter, with edOBS still holding "Coloração" from above.
        livro.filtrar();
        QApplication::processEvents();
        linhas = livro.dados()->recordCount();
    });
    imprimirComparacao("remark \"Coloração\" (every row)", obsSimples, obsJanela, linhas);

    // 4. The account and payment-form lists.
    const double listasSimples = medirMelhorDeTres([&] {
        // Sums the distinct non-empty values of both columns: 6 accounts and 5 payment forms, 11
        // with this seed.
        linhas = 0;
        for (const char* coluna : {"CAIXA_CONTA", "CAIXA_FPAGAMENTO"})
            linhas += consultaSimples(QStringLiteral("SELECT %1 FROM CAIXA WHERE %1 !='' GROUP BY %1 ORDER BY %1 ASC")
                                          .arg(QLatin1String(coluna)));
    });
    const double listasJanela = medirMelhorDeTres([&] {
        linhas = 0;
        for (const char* coluna : {"CAIXA_CONTA", "CAIXA_FPAGAMENTO"})
            linhas += int(funcaoDBComboBoxToStringList(QLatin1String(coluna), QStringLiteral("CAIXA"), false).size());
    });
    imprimirComparacao("account and payment-form lists", listasSimples, listasJanela, linhas);
    for (const char* coluna : {"CAIXA_CONTA", "CAIXA_FPAGAMENTO"})
        imprimirPlano(coluna, QStringLiteral("SELECT %1 FROM CAIXA WHERE %1 !='' GROUP BY %1 ORDER BY %1 ASC").arg(QLatin1String(coluna)));
    // Closed before reading peak memory, so depoisDoLivro covers steps 1 to 4.
    livro.close();
    const long depoisDoLivro = picoMemoriaKb();

    // 5. The cash control on the open period, and its closing summary.
    // Every statement the window runs to open: the newest period, the open check, the entries.
    const double controleSimples = medirMelhorDeTres([&] {
        // The newest period is 400 here, the open one.
        consultaSimples(QStringLiteral("SELECT * FROM \"CAIXA_CONTROLE\" WHERE CAI_CODIGO = (SELECT MAX(CAI_CODIGO) FROM "
                                       "\"CAIXA_CONTROLE\")"));
        consultaSimples(QStringLiteral("SELECT CAI_CODIGO FROM CAIXA_CONTROLE WHERE CAI_STATUS = 0"));
        // Returns the open period's entries: 2 000 rows whenever there are at least 2 000 entries.
        linhas = consultaSimples(QStringLiteral("SELECT * FROM \"CAIXA\" WHERE CAIXA_IDCONTROLE = :p ORDER BY CAIXA_CODIGO ASC"),
                                 {{QStringLiteral("p"), aberto}});
    });
    const double controleJanela = medirMelhorDeTres([&] {
        TformModuloCaixaControle controle;
        controle.show();
        QApplication::processEvents();
        linhas = controle.lancamentos()->recordCount();
        controle.close();
    });
    imprimirComparacao("cash control, 2 000-entry period", controleSimples, controleJanela, linhas);
    const double resumoSimples = medirMelhorDeTres([&] {
        consultaSimples(QStringLiteral("SELECT CAI_SALDOINICIAL, CAI_SALDOFINAL, CAI_DATAABERTURA FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"),
                        {{QStringLiteral("p"), aberto}});
        // left(3) builds REC_VR_TOTAL over RECEBER and PAG_VR_TOTAL over PAGAR, each from today's
        // date.
        for (const char* t : {"RECEBER", "PAGAR"})
            consultaSimples(QStringLiteral("SELECT SUM(%1_VR_TOTAL) FROM %2 WHERE %1_DT_EMISSAO >= :d AND %1_DT_EMISSAO <= CURRENT_DATE")
                                .arg(QLatin1String(t).left(3), QLatin1String(t)),
                            {{QStringLiteral("d"), QDate::currentDate()}});
        // One row per payment form of the open period: 5 with this seed.
        linhas = consultaSimples(
            QStringLiteral("SELECT CAIXA_FPAGAMENTO,SUM(CAIXA_ENTRADA+CAIXA_RJUROS) AS CAIXA_ENTRADA,SUM(CAIXA_SAIDA+CAIXA_PJUROS) AS "
                           "CAIXA_SAIDA FROM \"CAIXA\" WHERE CAIXA_IDCONTROLE = :p GROUP BY CAIXA_FPAGAMENTO ORDER BY CAIXA_FPAGAMENTO ASC"),
            {{QStringLiteral("p"), aberto}});
    });
    // linhas counts the saldos entries equal to "(+)".
    const double resumoJanela = medirMelhorDeTres([&] { linhas = int(PeriodosCaixa::resumoFechamento(aberto).saldos.count(QStringLiteral("(+)"))); });
    imprimirComparacao("closing summary of that period", resumoSimples, resumoJanela, linhas);

    std::printf("peak memory: before %ld KB, after the cash book %ld KB, at the end %ld KB\n", inicio, depoisDoLivro,
                picoMemoriaKb());
    // The goal is only printed; the program returns 0 whatever the ratios are.
    std::printf("goal: each ratio <= 1.5\n");
    return 0;
}
