// The attendance list over 100 000 attendances with their services, products and payments:
// opening it, "Mostrar Tudo", the day, client and professional filters and paging through the
// cards, each against the same SQL run through a plain QSqlQuery in the same run. Prints the
// times, their ratios and peak memory.
//   VELORA_APP_DIR=build/app build/bench/bench_atendimentos [attendances | 1x | 4x | 16x]
#include "Dataset.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "ListaAtendimentos.h"
#include "Medicao.h"
#include "QueryFunctions.h"
#include "TformAtendimentoSalao.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TransactionGuard.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int Profissionais = 30;
constexpr int Clientes = 5000;
const QDateTime inicioDoAno(QDate(2026, 1, 1), QTime(8, 0));

void exigir(QSqlQuery& q, const char* oque, int i)
{
    if (!q.exec()) {
        std::fprintf(stderr, "seeding %s failed at %d: %s\n", oque, i, qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// Professionals, clients and `quantidade` attendances over a year: two services each, a product
// on one in two, one or two payments; the last thousand still open, one in five hundred only
// saved.
void semear(int quantidade)
{
    TransactionGuard guard(ConnectionNames::Banco);
    // Codes 1..quantas named nome + the code.
    const auto cadastro = [&guard](const char* sql, int quantas, const QString& nome) {
        QSqlQuery q(guard.database());
        q.prepare(QLatin1String(sql));
        for (int i = 1; i <= quantas; ++i) {
            q.bindValue(QStringLiteral(":c"), i);
            q.bindValue(QStringLiteral(":n"), nome + QString::number(i));
            exigir(q, sql, i);
        }
    };
    cadastro("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (:c, :n) MATCHING (FUN_CODIGO)",
             Profissionais, QStringLiteral("PROFISSIONAL "));
    cadastro("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (:c, :n)", Clientes, QStringLiteral("CLIENTE D'ÁVILA "));
    QSqlQuery a(guard.database());
    a.prepare(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_SUBTOTAL, "
                             "ATE_DESCONTO, ATE_ACRESCIMO, ATE_TOTAL, ATE_INICIO, ATE_FIM, ATE_STATUS, ATE_OBS) VALUES (:c, "
                             ":cli, :nome, :p, :sub, 0, 0, :total, :ini, :fim, :st, :obs)"));
    QSqlQuery s(guard.database());
    s.prepare(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, "
                             "ASER_VR_UNITARIO, ASER_VR_TOTAL) VALUES (:a, :s, 'CORTE E ESCOVA', 1, 45, 45)"));
    QSqlQuery pr(guard.database());
    pr.prepare(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                              "APROD_QUANTIDADE, APROD_VR_UNITARIO, APROD_VR_TOTAL, APROD_CON_ESTOQUE) VALUES (:a, 1, "
                              "'XAMPU 300ML', 1, 18.5, 18.5, 1)"));
    QSqlQuery pg(guard.database());
    pg.prepare(QStringLiteral("INSERT INTO ATENDIMENTOS_PAGAMENTOS (APAG_ATENDIMENTO, APAG_VALOR, APAG_FORMA, APAG_CLIENTE, "
                              "APAG_NOME, APAG_DESTINO) VALUES (:a, :v, :forma, :cli, 'CLIENTE', :dest)"));
    const qint64 passo = 365LL * 86400 / quantidade;
    for (int i = 0; i < quantidade; ++i) {
        const int codigo = i + 1;
        const bool produto = i % 2 == 0;
        const double total = 90.0 + (produto ? 18.5 : 0.0);
        const QDateTime inicio = inicioDoAno.addSecs(i * passo);
        const QVariant status = i >= quantidade - 1000 ? QVariant(0) : i % 500 == 7 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(1);
        a.bindValue(QStringLiteral(":c"), codigo);
        a.bindValue(QStringLiteral(":cli"), 1 + i % Clientes);
        a.bindValue(QStringLiteral(":nome"), QStringLiteral("CLIENTE D'ÁVILA %1").arg(1 + i % Clientes));
        a.bindValue(QStringLiteral(":p"), 1 + i % Profissionais);
        a.bindValue(QStringLiteral(":sub"), total);
        a.bindValue(QStringLiteral(":total"), total);
        a.bindValue(QStringLiteral(":ini"), inicio);
        a.bindValue(QStringLiteral(":fim"), inicio.addSecs(3600));
        a.bindValue(QStringLiteral(":st"), status);
        a.bindValue(QStringLiteral(":obs"), i % 4 == 0 ? QVariant(QStringLiteral("Prefere água gelada.")) : QVariant(QMetaType(QMetaType::QString)));
        exigir(a, "attendances", i);
        for (int servico = 1; servico <= 2; ++servico) {
            s.bindValue(QStringLiteral(":a"), codigo);
            s.bindValue(QStringLiteral(":s"), servico);
            exigir(s, "services", i);
        }
        if (produto) {
            pr.bindValue(QStringLiteral(":a"), codigo);
            exigir(pr, "products", i);
        }
        const int pagamentos = i % 5 == 0 ? 2 : 1;
        for (int p = 0; p < pagamentos; ++p) {
            pg.bindValue(QStringLiteral(":a"), codigo);
            pg.bindValue(QStringLiteral(":v"), total / pagamentos);
            pg.bindValue(QStringLiteral(":forma"), p == 0 ? QStringLiteral("DINHEIRO") : QStringLiteral("CARNÊ"));
            pg.bindValue(QStringLiteral(":cli"), 1 + i % Clientes);
            pg.bindValue(QStringLiteral(":dest"), p == 0 ? 1 : 2);
            exigir(pg, "payments", i);
        }
    }
    guard.commit();
    // Fresh statistics, so the optimizer weighs the indexes as on a database in use.
    atualizarEstatisticas("ATENDIMENTOS");
}

// The plain loop over the first `linhas` rows (every value read), as a page of cards needs them.
int primeirasLinhas(const ListaAtendimentos::Consulta& consulta, int linhas)
{
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    q.setForwardOnly(true);
    q.prepare(consulta.sql);
    for (auto it = consulta.parametros.cbegin(); it != consulta.parametros.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    const int colunas = q.record().count();
    int lidas = 0;
    while (lidas < linhas && q.next()) {
        for (int c = 0; c < colunas; ++c)
            q.value(c);
        ++lidas;
    }
    return lidas;
}

// The machine is shared: the best of six runs damps the noise of the others' work.
double melhorDeSeis(const std::function<void()>& passo)
{
    return std::min(medirMelhorDeTres(passo), medirMelhorDeTres(passo));
}

// The same with `preparo` run untimed before each run: the cards show other rows, so every
// timed filter paints all its cards again.
double melhorDeSeisComPreparo(const std::function<void()>& preparo, const std::function<void()>& passo)
{
    double melhor = 1e12;
    for (int i = 0; i < 6; ++i) {
        preparo();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        passo();
        QApplication::processEvents();
        melhor = std::min(melhor, milissegundos(t));
    }
    return melhor;
}

void linha(const char* nome, double simples, double janela, double completo, int linhas)
{
    std::printf("%-34s plain %7.1f ms   window (first page) %7.1f ms  ratio %5.2f   every row %7.1f ms  ratio %5.2f   rows %d\n",
                nome, simples, janela, janela / simples, completo, completo / simples, linhas);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = tamanhoPedido(argc, argv, 1, 100000);
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semear(quantidade);
    std::printf("seeded %d attendances with their lines and payments in %.0f ms\n", quantidade, double(t.elapsed()));
    TformBancoExclusivo salao(formBanco);
    formBancoExclusivo = &salao;
    formBanco->qFuncionarios->open();
    const long inicio = picoMemoriaKb();

    const int cliente = 1234;
    const int profissional = 7;
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Cliente, [cliente](QWidget*) {
        return std::optional<EscolhaCadastro::Escolhido>(EscolhaCadastro::Escolhido{cliente, QString()});
    });
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, [profissional](QWidget*) {
        return std::optional<EscolhaCadastro::Escolhido>(EscolhaCadastro::Escolhido{profissional, QString()});
    });

    // 1. Opening: the open attendances, oldest first, painted.
    int linhas = 0;
    const double abrirSimples = melhorDeSeis([&] { linhas = consultaSimples(ListaAtendimentos::naoFinalizados().sql); });
    const double abrirJanela = melhorDeSeis([&] {
        TformAtendimentoSalao janela;
        janela.show();
        QApplication::processEvents();
        janela.close();
    });
    const double abrirCompleto = melhorDeSeis([&] {
        TformAtendimentoSalao janela;
        janela.show();
        QApplication::processEvents();
        linhas = janela.dados()->recordCount();
        janela.close();
    });
    linha("open (not finished, oldest first)", abrirSimples, abrirJanela, abrirCompleto, linhas);
    imprimirPlano("open (not finished, oldest first)", ListaAtendimentos::naoFinalizados().sql);
    const long depoisDeAbrir = picoMemoriaKb();

    TformAtendimentoSalao janela;
    janela.show();
    QApplication::processEvents();
    Dataset& d = *janela.dados();  // the list's own attendances
    const auto botao = [&](const char* nome) { return janela.findChild<QPushButton*>(QLatin1String(nome)); };
    auto* data = janela.findChild<QDateEdit*>(QStringLiteral("ed_data"));
    const QDate dia = inicioDoAno.date().addDays(200);

    // Each filter: the window's action with its cards painted, then all its rows, against the
    // plain loop over every row. Between runs the list goes to the open attendances.
    const auto outrasLinhas = [&] { botao("bntNaoFinalizados")->click(); };
    const auto passo = [&](const char* nome, const ListaAtendimentos::Consulta& consulta, const std::function<void()>& acao) {
        const double simples = melhorDeSeis([&] { linhas = consultaSimples(consulta.sql, consulta.parametros); });
        const double primeira = melhorDeSeisComPreparo(outrasLinhas, acao);
        const double completo = melhorDeSeisComPreparo(outrasLinhas, [&] {
            acao();
            linhas = d.recordCount();
        });
        linha(nome, simples, primeira, completo, linhas);
        imprimirPlano(nome, consulta.sql, consulta.parametros);
    };
    passo("Mostrar Tudo (newest first)", ListaAtendimentos::todos(), [&] { botao("bntMostrarTudo")->click(); });
    passo("Finalizados", ListaAtendimentos::finalizados(), [&] { botao("bntFinalizados")->click(); });
    passo("one day", ListaAtendimentos::doDia(dia), [&] {
        {
            const QSignalBlocker quieto(data);  // so that setting the day is a change each time
            data->setDate(dia.addDays(1));
        }
        data->setDate(dia);
    });
    passo("one client", ListaAtendimentos::doCliente(cliente), [&] { botao("bntFiltroCliente")->click(); });
    passo("one professional", ListaAtendimentos::doProfissional(profissional), [&] { botao("bntFiltroProfissional")->click(); });

    // 2. Paging through 40 pages of "Mostrar Tudo" against reading the same 600 rows: the
    // window's own work, then with each page painted (which the plain loop has no part of).
    constexpr int Paginas = 40;
    botao("bntMostrarTudo")->click();
    QApplication::processEvents();
    const double paginasSimples = melhorDeSeis(
        [&] { linhas = primeirasLinhas(ListaAtendimentos::todos(), Paginas * TformAtendimentoSalao::CartoesPorPagina); });
    const auto paginar = [&](bool pintar) {
        return melhorDeSeis([&] {
            botao("bntMostrarTudo")->click();
            for (int p = 1; p < Paginas; ++p) {
                botao("bntProximaPagina")->click();
                if (pintar)
                    QApplication::processEvents();
            }
        });
    };
    const double paginasJanela = paginar(false);
    const double paginasPintadas = paginar(true);
    std::printf("%-34s plain %7.1f ms   window %7.1f ms  ratio %5.2f   painted %7.1f ms (%.2f ms a page)  rows %d (page %d)\n",
                "paging 40 pages of cards", paginasSimples, paginasJanela, paginasJanela / paginasSimples, paginasPintadas,
                paginasPintadas / Paginas, linhas, janela.pagina() + 1);
    std::printf("cards made: %d for %d rows read\n", int(janela.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^cartao\\d+$"))).size()),
                d.fetchedCount());
    std::printf("peak memory: before %ld KB, after opening %ld KB, after the filters and paging %ld KB\n", inicio, depoisDeAbrir,
                picoMemoriaKb());
    std::printf("goal: each ratio <= 1.5\n");
    return 0;
}
