// The receivables (or payables) register over 200 000 accounts of 20 000 clients (suppliers)
// in mixed states: opening it, each state box, a due range, a counterpart, an account and a
// document, each against the same SQL (and parameters) run through a plain QSqlQuery loop in
// the same run, with its plan. The grid is painted once per step. By default every size spreads
// over the same 400 days (denser as it grows); with "anos" a size keeps the 1x density over as
// many more days, as a salon grows by years of history; with "desc" the register lists newest first.
//   VELORA_APP_DIR=build/app build/bench/bench_contas_receber [accounts | 1x | 4x | 16x] [pagar] [anos] [desc]
#include "Dataset.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "JanelaContas.h"
#include "LadoConta.h"
#include "Medicao.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TransactionGuard.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// `contas` accounts of `contrapartes` counterparts on `lado`, in one transaction: a quarter
// settled, a quarter paid in part, the rest open, one in twenty without a paid amount; issued
// over `dias` days, due 180 days later. Generated inside the engine, a block per batch, so that
// 16x (800 000) seeds in minutes.
void semearContas(const LadoConta& lado, int contas, int contrapartes, int dias)
{
    constexpr int Lote = 50000;
    TransactionGuard guard(ConnectionNames::Banco);
    for (int inicio = 0; inicio < contas; inicio += Lote) {
        const QString comissao = lado.colunaComissao.isEmpty() ? QString() : QStringLiteral(", ") + lado.colunaComissao;
        const QString sql = QStringLiteral(
            "EXECUTE BLOCK AS DECLARE i INTEGER = %1; DECLARE centavos INTEGER; BEGIN WHILE (i < %2) DO BEGIN "
            "centavos = 1000 + MOD(i, 977) * 37; "
            "INSERT INTO %3 (%4CONTA, %4PARCELA, %4DOCUMENTO, %5, %4DT_EMISSAO, %4HR_EMISSAO, %4DT_VENCIMENTO, "
            "%4VR_CUSTO, %4VR_TOTAL, %6, %7%8) VALUES (DECODE(MOD(:i, 5), 0, 'VENDAS', 1, 'SERVICOS', 2, 'PACOTES', 3, "
            "'PRODUTOS', 'OUTROS'), '1/1', 'NF' || (:i / 3), 1 + MOD(:i, %9), DATEADD(-MOD(:i, %11) DAY TO CURRENT_DATE), "
            "CURRENT_TIME, DATEADD(180 - MOD(:i, %11) DAY TO CURRENT_DATE), (:centavos / 4) / 100.00, :centavos / 100.00, "
            "IIF(MOD(:i, 20) = 3, NULL, DECODE(MOD(:i, 4), 0, :centavos, 1, :centavos / 3, 0) / 100.00), 1%10); "
            "i = i + 1; END END")
                                .arg(inicio)
                                .arg(std::min(contas, inicio + Lote))
                                .arg(lado.tabela, lado.prefixo, lado.colunaContraparte, lado.colunaQuitado,
                                     lado.coluna("FUNCIONARIO"), comissao)
                                .arg(contrapartes)
                                .arg(comissao.isEmpty() ? QString() : QStringLiteral(", (:centavos / 10) / 100.00"))
                                .arg(dias);
        executarSemeadura(sql, "accounts");
    }
    guard.commit();
}

void linha(const char* nome, double simples, double janela, double cpuJanela, double completo, int linhas)
{
    std::printf("%-28s plain %7.0f ms   window (first rows) %7.1f ms (CPU %6.1f ms)  ratio %5.2f   every row %7.0f ms  "
                "ratio %5.2f   rows %d\n",
                nome, simples, janela, cpuJanela, janela / simples, completo, completo / simples, linhas);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int contas = tamanhoPedido(argc, argv, 1, 200000);
    const auto pedido = [&](const char* palavra) {
        for (int i = 2; i < argc; ++i)
            if (QByteArray(argv[i]) == palavra)
                return true;
        return false;
    };
    const bool pagar = pedido("pagar");
    // 1x is 50 000 accounts over 400 days.
    const int dias = pedido("anos") ? std::max(400, int(qint64(400) * contas / 50000)) : 400;
    const LadoConta& lado = pagar ? LadosConta::pagar() : LadosConta::receber();
    const int contrapartes = std::max(1, contas / 10);
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    // "desc": the register lists newest first.
    if (pedido("desc"))
        funcaoAtualizaConfig(QStringLiteral("DESC"), lado.prefixoConfig + QStringLiteral("_CAMPO_FORMA"));
    QElapsedTimer t;
    t.start();
    if (pagar)
        semearNomes("FORNECEDORES", "FOR_CODIGO", "FOR_NOME", 1, contrapartes,
                    {QStringLiteral("DISTRIBUIDORA"), QStringLiteral("COSMÉTICOS"), QStringLiteral("IMPORTADORA")});
    else
        semearClientes(contrapartes);
    funcaoExecutaQuery(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (1, 'ADMINISTRADOR')"));
    semearContas(lado, contas, contrapartes, dias);
    std::printf("seeded %d %s and %d accounts (%s) over %d days in %.0f ms\n", contrapartes, pagar ? "suppliers" : "clients",
                contas, qPrintable(lado.tabela), dias, double(t.elapsed()));
    const int contraparte = 1 + contrapartes / 2;
    EscolhaCadastro::definir(pagar ? EscolhaCadastro::Tipo::Fornecedor : EscolhaCadastro::Tipo::Cliente, [contraparte](QWidget*) {
        return std::optional<EscolhaCadastro::Escolhido>(EscolhaCadastro::Escolhido{contraparte, QStringLiteral("CONTRAPARTE")});
    });
    const long inicio = picoMemoriaKb();

    double abrir = 0;
    {
        QElapsedTimer a;
        a.start();
        JanelaContas primeira(lado);
        primeira.show();
        QApplication::processEvents();
        abrir = double(a.nsecsElapsed()) / 1e6;
    }
    JanelaContas janela(lado);
    janela.show();
    QApplication::processEvents();
    const auto c = [&](const char* nome) { return janela.findChild<QWidget*>(QLatin1String(nome)); };
    // Each step: the window's action (first rows painted), then all its rows, against the plain loop.
    const auto passo = [&](const char* nome, const std::function<void()>& acao) {
        int linhas = 0;
        acao();
        QApplication::processEvents();
        Dataset& d = *janela.dados();
        const double simples = medirMelhorDeTres([&] { linhas = consultaSimples(d.sql(), d.params()); });
        const double janela = medirMelhorDeTres([&] {
            acao();
            QApplication::processEvents();
        });
        const double cpuJanela = menorCpuDaUltimaMedida();
        const double completo = medirMelhorDeTres([&] {
            acao();
            QApplication::processEvents();
            linhas = d.recordCount();
        });
        linha(nome, simples, janela, cpuJanela, completo, linhas);
        imprimirPlano(nome, d.sql(), d.params());
    };

    passo("open (all, by issue date)", [&] { static_cast<QPushButton*>(c("bntTodos"))->click(); });
    auto* todas = static_cast<QCheckBox*>(c("checaTodas"));
    todas->click();
    const QByteArray abertas = lado.nomeCheckAbertas.toLatin1();
    const QByteArray quitadas = lado.nomeCheckQuitadas.toLatin1();
    for (const char* caixa : {abertas.constData(), quitadas.constData(), "checaAtrasadas", "checaVenceHoje", "checaEmDias"})
        passo(caixa, [&] {
            auto* b = static_cast<QCheckBox*>(c(caixa));
            if (b->isChecked())
                b->click();
            b->click();
        });
    static_cast<QCheckBox*>(c("checaEmDias"))->click();
    static_cast<QDateEdit*>(c("datainicial"))->setDate(QDate::currentDate().addDays(-30));
    static_cast<QDateEdit*>(c("datafinal"))->setDate(QDate::currentDate().addDays(30));
    passo("due range (60 days)", [&] { static_cast<QPushButton*>(c("bntVencimento"))->click(); });
    passo(pagar ? "one supplier" : "one client", [&] { static_cast<QPushButton*>(c("bntPesquisarContraparte"))->click(); });
    static_cast<QComboBox*>(c("ed_conta"))->setCurrentText(QStringLiteral("SERVICOS"));
    passo("one account", [&] { static_cast<QPushButton*>(c("bntPesquisarConta"))->click(); });
    static_cast<QLineEdit*>(c("ed_documento"))->setText(QStringLiteral("NF777"));
    passo("one document", [&] { static_cast<QPushButton*>(c("bntPesquisarDocumento"))->click(); });

    std::printf("opening the register (settings, first rows, paint): %.0f ms\n", abrir);
    std::printf("peak memory: before %ld KB, after the steps %ld KB\n", inicio, picoMemoriaKb());
    std::printf("goal: every ratio <= 1.5\n");
    return 0;
}
