// The receivables register over 200 000 receivables of 20 000 clients in mixed states: opening
// it, each state box, a due range, a client, an account and a document, each against the same
// SQL (and parameters) run through a plain QSqlQuery loop in the same run. Colours and client
// names come from the rows and the client list in memory: the grid is painted once per step.
//   VELORA_APP_DIR=build/app build/bench/bench_contas_receber [receivables | 1x | 4x | 16x] [clients]
#include "Dataset.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "JanelaContas.h"
#include "LadoConta.h"
#include "Medicao.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TransactionGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <cstdio>
#include <functional>

namespace {

void semearContas(int contas, int clientes)
{
    const QDate hoje = QDate::currentDate();
    TransactionGuard guard(ConnectionNames::Banco);
    QSqlQuery q(guard.database());
    q.prepare(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                             "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, "
                             "REC_COMISSAO) VALUES (:conta, '1/1', :doc, :cliente, :emissao, CURRENT_TIME, :venc, :custo, :total, "
                             ":recebido, 1, :comissao)"));
    const QStringList nomesContas{QStringLiteral("VENDAS"), QStringLiteral("SERVICOS"), QStringLiteral("PACOTES"),
                                  QStringLiteral("PRODUTOS"), QStringLiteral("OUTROS")};
    for (int i = 0; i < contas; ++i) {
        const qint64 total = 1000 + (i % 977) * 37;
        // A quarter settled, a quarter paid in part, the rest open; one in twenty without a paid amount.
        QVariant recebido = QVariant::fromValue(Dinheiro::deCentavos(i % 4 == 0 ? total : i % 4 == 1 ? total / 3 : 0));
        if (i % 20 == 3)
            recebido = QVariant();
        q.bindValue(QStringLiteral(":conta"), nomesContas.at(i % nomesContas.size()));
        q.bindValue(QStringLiteral(":doc"), QStringLiteral("NF%1").arg(i / 3));
        q.bindValue(QStringLiteral(":cliente"), 1 + i % clientes);
        q.bindValue(QStringLiteral(":emissao"), hoje.addDays(-(i % 400)));
        q.bindValue(QStringLiteral(":venc"), hoje.addDays(180 - (i % 400)));
        q.bindValue(QStringLiteral(":custo"), QVariant::fromValue(Dinheiro::deCentavos(total / 4)));
        q.bindValue(QStringLiteral(":total"), QVariant::fromValue(Dinheiro::deCentavos(total)));
        q.bindValue(QStringLiteral(":recebido"), recebido);
        q.bindValue(QStringLiteral(":comissao"), QVariant::fromValue(Dinheiro::deCentavos(total / 10)));
        if (!q.exec()) {
            std::fprintf(stderr, "seeding failed at %d\n", i);
            std::exit(1);
        }
    }
    guard.commit();
}

void linha(const char* nome, double simples, double janela, double completo, int linhas)
{
    std::printf("%-28s plain %7.0f ms   window (first rows) %7.0f ms  ratio %5.2f   every row %7.0f ms  ratio %5.2f   rows %d\n",
                nome, simples, janela, janela / simples, completo, completo / simples, linhas);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int contas = tamanhoPedido(argc, argv, 1, 200000);
    const int clientes = argc > 2 ? tamanhoPedido(argc, argv, 2, 20000) : contas / 10;
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semearClientes(clientes);
    funcaoExecutaQuery(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (1, 'ADMINISTRADOR')"));
    semearContas(contas, clientes);
    std::printf("seeded %d clients and %d receivables in %.0f ms\n", clientes, contas, double(t.elapsed()));
    const int cliente = 1 + clientes / 2;
    EscolhaCadastro::definir(EscolhaCadastro::Tipo::Cliente, [cliente](QWidget*) {
        return std::optional<EscolhaCadastro::Escolhido>(EscolhaCadastro::Escolhido{cliente, QStringLiteral("CLIENTE")});
    });
    const long inicio = picoMemoriaKb();
    Dataset* d = nullptr;  // the register's own accounts

    // Each step: the window's action (first rows painted), then all its rows, against the plain loop.
    const auto passo = [&](const char* nome, const std::function<void()>& acao) {
        int linhas = 0;
        acao();
        QApplication::processEvents();
        const double simples = medirMelhorDeTres([&] { linhas = consultaSimples(d->sql(), d->params()); });
        const double janela = medirMelhorDeTres([&] {
            acao();
            QApplication::processEvents();
        });
        const double completo = medirMelhorDeTres([&] {
            acao();
            QApplication::processEvents();
            linhas = d->recordCount();
        });
        linha(nome, simples, janela, completo, linhas);
        imprimirPlano(nome, d->sql(), d->params());
    };

    double abrir = 0;
    {
        QElapsedTimer a;
        a.start();
        JanelaContas primeira(LadosConta::receber());
        primeira.show();
        QApplication::processEvents();
        abrir = double(a.nsecsElapsed()) / 1e6;
    }
    JanelaContas janela(LadosConta::receber());
    d = janela.dados();
    janela.show();
    QApplication::processEvents();
    const auto c = [&](const char* nome) { return janela.findChild<QWidget*>(QLatin1String(nome)); };
    passo("open (all, by issue date)", [&] { static_cast<QPushButton*>(c("bntTodos"))->click(); });
    auto* todas = static_cast<QCheckBox*>(c("checaTodas"));
    todas->click();
    for (const char* caixa : {"checaReceber", "checaRecebidas", "checaAtrasadas", "checaVenceHoje", "checaEmDias"})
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
    passo("one client", [&] { static_cast<QPushButton*>(c("bntPesquisarContraparte"))->click(); });
    static_cast<QComboBox*>(c("ed_conta"))->setCurrentText(QStringLiteral("SERVICOS"));
    passo("one account", [&] { static_cast<QPushButton*>(c("bntPesquisarConta"))->click(); });
    static_cast<QLineEdit*>(c("ed_documento"))->setText(QStringLiteral("NF777"));
    passo("one document", [&] { static_cast<QPushButton*>(c("bntPesquisarDocumento"))->click(); });

    std::printf("opening the register (settings, client list, first rows, paint): %.0f ms\n", abrir);
    std::printf("peak memory: before %ld KB, after the steps %ld KB\n", inicio, picoMemoriaKb());
    std::printf("goal: every ratio <= 1.5\n");
    return 0;
}
