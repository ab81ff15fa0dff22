// The client card ("Resumo" of the client editor) of a client with 500 attendances among
// 100 000: the figures alone and the editor opened on the client, each the best of three,
// with the client index and without it. The goal is under 100 ms.
//   VELORA_APP_DIR=build/app build/bench/bench_resumo_cliente [attendances] [of the client]
#include "Dataset.h"
#include "Globais.h"
#include "Medicao.h"
#include "QueryFunctions.h"
#include "ResumoCliente.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloClientesCadastro.h"
#include "TransactionGuard.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {

// Attendances of `clientes` clients (one in `passo` of them the client's), each with two
// service lines, and one receivable in five; all on the server in one block.
void semearAtendimentos(int quantidade, int cliente, int passo, int primeiroCliente, int clientes)
{
    TransactionGuard guard(ConnectionNames::Banco);
    for (int s = 1; s <= 20; ++s)
        SqlRunner::execute(guard.database(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME) VALUES (:n)"),
                           {{QStringLiteral("n"), QStringLiteral("SERVIÇO %1").arg(s)}});
    const QString bloco = QStringLiteral(
        "EXECUTE BLOCK AS\n"
        "DECLARE I INTEGER = 0;\n"
        "DECLARE C INTEGER;\n"
        "DECLARE A INTEGER;\n"
        "DECLARE S INTEGER;\n"
        "BEGIN\n"
        "  SELECT MIN(SER_CODIGO) FROM SERVICOS INTO :S;\n"
        "  WHILE (I < %1) DO BEGIN\n"
        "    C = IIF(MOD(I, %3) = 0, %2, %4 + MOD(I, %5));\n"
        "    INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_SUBTOTAL, ATE_TOTAL, ATE_INICIO, "
        "ATE_FIM, ATE_STATUS)\n"
        "    VALUES (:C, 'CLIENTE', 1 + MOD(:I, 7), 50 + MOD(:I, 100) / 100.00, 50 + MOD(:I, 100) / 100.00,\n"
        "            DATEADD(-MOD(:I, 1500) DAY TO TIMESTAMP '2026-06-30 10:00:00'),\n"
        "            DATEADD(-MOD(:I, 1500) DAY TO TIMESTAMP '2026-06-30 11:00:00'), IIF(MOD(:I, 10) = 9, 0, 1))\n"
        "    RETURNING ATE_CODIGO INTO :A;\n"
        "    INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, "
        "ASER_VR_UNITARIO, ASER_VR_TOTAL) VALUES (:A, :S + MOD(:I, 20), 'SERVIÇO', 1, 30, 30);\n"
        "    INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, "
        "ASER_VR_UNITARIO, ASER_VR_TOTAL) VALUES (:A, :S + MOD(:I, 7), 'SERVIÇO', 2, 10, 20);\n"
        "    IF (MOD(I, 5) = 0) THEN\n"
        "      INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
        "REC_VR_TOTAL, REC_VR_RECEBIDO, REC_DT_RECEBIMENTO)\n"
        "      VALUES ('ATENDIMENTO', :C, DATE '2026-01-01', TIME '10:00', DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), "
        "40, 0, IIF(MOD(:I, 3) = 0, DATE '2026-02-01', NULL));\n"
        "    I = I + 1;\n"
        "  END\n"
        "END");
    // Run as it is: the block's own ":VARIABLE" references are not parameters.
    QSqlQuery q(guard.database());
    if (!q.exec(bloco.arg(quantidade).arg(cliente).arg(passo).arg(primeiroCliente).arg(clientes))) {
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    q.finish();
    guard.commit();
}

double medirCartao(int cliente, ResumoCliente& r)
{
    return medirMelhorDeTres([&] { r = ResumoCliente::calcular(cliente, QDate(2026, 7, 1)); });
}

double medirEditor(int cliente, QString& total)
{
    Dataset& q = *formBanco->qClientes;
    return medirMelhorDeTres([&] {
        q.close();
        q.setSql(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = :c"));
        q.clearParams();
        q.setParam(QStringLiteral("c"), cliente);
        q.open();
        TformModuloClientesCadastro::editarCliente(q);
        TformModuloClientesCadastro editor(QStringLiteral("Cliente"));
        editor.show();
        QApplication::processEvents();
        total = editor.findChild<QLabel*>(QStringLiteral("res_total_gasto"))->text();
        editor.reject();
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int doCliente = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 500;
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    const int clientes = 2000;
    semearClientes(clientes);
    const int primeiro = funcaoValorQuery(QStringLiteral("SELECT MIN(CLI_CODIGO) FROM CLIENTES")).toInt();
    // The client's own rows are one in `passo`; the others spread over the rest of the clients.
    const int passo = std::max(1, quantidade / std::max(1, doCliente));
    semearAtendimentos(quantidade, primeiro, passo, primeiro + 1, clientes - 1);
    std::printf("seeded %d clients, %d attendances (%s of the client), %s service lines, %s receivables in %.0f ms\n",
                clientes, quantidade,
                qPrintable(funcaoValorQuery(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS WHERE ATE_CLIENTE = :c"),
                                            {{QStringLiteral("c"), primeiro}})),
                qPrintable(funcaoValorQuery(QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS_SERVICOS"))),
                qPrintable(funcaoValorQuery(QStringLiteral("SELECT COUNT(*) FROM RECEBER"))), double(t.elapsed()));

    // The seeded documents are not valid CPFs; the editor would warn about the client's.
    funcaoExecutaQuery(QStringLiteral("UPDATE CLIENTES SET CLI_DOC_FIN = NULL WHERE CLI_CODIGO = :c"),
                       {{QStringLiteral("c"), primeiro}});

    ResumoCliente r;
    QString total;
    const double cartao = medirCartao(primeiro, r);
    const double editor = medirEditor(primeiro, total);
    std::printf("client card figures (3 queries):      %8.1f ms  [%d finished, total %s, %d open receivables]\n",
                cartao, r.atendimentos, qPrintable(r.totalGasto.texto()), r.contasEmAberto);
    std::printf("client editor opened with its card:   %8.1f ms  [card total %s]  goal < 100 ms: %s\n", editor,
                qPrintable(total), editor < 100.0 ? "met" : "MISSED");

    // The same without the client indexes, to show what they are for.
    for (const char* indice : {"IDX_ATE_CLIENTE", "IDX_ATE_CLIENTE_INICIO_DESC", "IDX_REC_CLIENTE", "IDX_REC_CLIENTE_EMISSAO"})
        funcaoExecutaQuery(QStringLiteral("DROP INDEX ") + QLatin1String(indice));
    const double semIndice = medirCartao(primeiro, r);
    std::printf("client card figures without indexes:  %8.1f ms\n", semIndice);
    std::printf("peak memory: %ld KB\n", picoMemoriaKb());
    return editor < 100.0 ? 0 : 2;
}
