/*
 * Builds and tears down the salon database for the attendance tests, on the embedded program or on
 * a private server. The constructor stops at the first failing step and puts its message in erro,
 * so pronto() tells callers whether anything else may be used. When every step succeeds, criar
 * seeds the fixed rows and ends in limpar. Tests can call limpar again to empty the sales tables,
 * restore stock and open a new cash period, whose code goes to periodo and to Globais. The other
 * helpers write attendances, item lines and payments through ItensAtendimento on conexao and read
 * results through RetratoBanco.
 */
#include "SalaoTeste.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "Globais.h"
#include "PeriodosCaixa.h"
#include "RetratoBanco.h"
#include "SqlRunner.h"
#include "TformAtendimentoSalaoNovo.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"

#include <QSqlQuery>
#include <QTest>

SalaoTeste::SalaoTeste(TestDatabase::Engine e) : engine(e)
{
    if (engine == TestDatabase::Engine::Embedded) {
        m_programa = std::make_unique<ProgramaInstalado>();
        // The program's error text is copied first. An empty text means the program started and
        // the salon module may be built on it.
        erro = m_programa->erro;
        if (!pronto())
            return;
        // The embedded engine works on the program's own "Banco" connection and its database file.
        conexao = QStringLiteral("Banco");
        arquivo = m_programa->banco;
        m_salao = std::make_unique<ModuloSalaoTeste>();
        erro = m_salao->preparo.erro();
        if (!pronto())
            return;
    } else {
        // The server database file lives in the QTemporaryDir member, so it is placed under a
        // directory owned by this fixture.
        arquivo = m_dir.filePath(QStringLiteral("SALAO_SERVIDOR.FDB"));
        erro = TestDatabase::restoreEmptyDatabase(engine, arquivo).erro();
        if (!pronto())
            return;
        conexao = QStringLiteral("SalaoServidor");
        // conexao is set before opening, so the destructor drops the connection even when the open
        // below throws.
        QSqlDatabase banco = Connections::addFirebird(conexao, TestDatabase::connectionSettings(engine, arquivo));
        try {
            Connections::open(banco);
        } catch (const DatabaseError& x) {
            // An open failure is reported through erro rather than thrown, and criar is skipped.
            erro = x.message();
            return;
        }
    }
    // Reached only when every earlier step left erro empty.
    erro = criar().erro();
}

Resultado SalaoTeste::criar()
{
    // Employee 1 uses UPDATE OR INSERT, so a row already holding code 1 is renamed instead of
    // refused. Every other row uses plain INSERT and fails on an existing code, and REPASSAR_FALHA
    // passes that failure back.
    REPASSAR_FALHA(exec(QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (1, 'ADMINISTRADOR') MATCHING (FUN_CODIGO)")));
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (7, 'JOANA PRADO')")));
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (3, 'ANA SILVA')")));
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO SERVICOS (SER_CODIGO, SER_NOME, SER_PRECO, SER_COMISSAO) VALUES (1, 'CORTE', 45, 10)")));
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO SERVICOS (SER_CODIGO, SER_NOME, SER_PRECO, SER_COMISSAO) VALUES (2, 'ESCOVA', 30, 12.5)")));
    // PRO_CON_ESTOQUE 1 marks the shampoo as stock controlled, with 10 in stock. The conditioner,
    // below, has 0 and 5.
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO PRODUTOS (PRO_CODIGO, PRO_BARRAS, PRO_NOME, PRO_P_VAREJO, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
                        "VALUES (1, '789100', 'SHAMPOO', 18.5, 1, 10)")));
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO PRODUTOS (PRO_CODIGO, PRO_BARRAS, PRO_NOME, PRO_P_VAREJO, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
                        "VALUES (2, '789200', 'CONDICIONADOR', 22, 0, 5)")));
    // Only on the embedded engine does formBanco sit on this database. Its lists are opened and
    // employee 1 is made the logged-in user for the windows under test.
    if (formBanco && engine == TestDatabase::Engine::Embedded) {
        formBanco->qFuncionarios->open();
        formBanco->qClientes->open();
        Globais::CodigoFuncionarioLogado = 1;
        Globais::NomeFuncionarioLogado = QStringLiteral("ADMINISTRADOR");
    }
    return limpar();
}

SalaoTeste::~SalaoTeste()
{
    if (engine == TestDatabase::Engine::Embedded) {
        // The salon module is released before the program it was built on.
        m_salao.reset();
        m_programa.reset();
    } else if (!conexao.isEmpty()) {
        TestDatabase::drop(conexao);
    }
}

QSqlDatabase SalaoTeste::db() const
{
    // As elsewhere, false returns the named connection without opening it.
    return QSqlDatabase::database(conexao, false);
}

Resultado SalaoTeste::limpar()
{
    // Item and payment tables go before ATENDIMENTOS, and CAIXA before CAIXA_CONTROLE, so rows
    // that refer to others are deleted first.
    for (const char* tabela : {"ATENDIMENTOS_SERVICOS", "ATENDIMENTOS_PRODUTOS", "ATENDIMENTOS_PAGAMENTOS", "ATENDIMENTOS",
                               "HORARIOS_AGENDADOS", "RECEBER", "CAIXA", "CAIXA_CONTROLE"})
        REPASSAR_FALHA(exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))));
    // Stock goes back to the seeded numbers: product 1 to 10, and every other product to 5.
    REPASSAR_FALHA(exec(QStringLiteral("UPDATE PRODUTOS SET PRO_QTD_ESTOQUE = CASE PRO_CODIGO WHEN 1 THEN 10 ELSE 5 END")));
    // 100000 centavos opens the period with 1000,00, by operator 1. The period code returned is
    // kept for saldo() and for the globals below.
    periodo = PeriodosCaixa::abrir(Dinheiro::deCentavos(100000), QStringLiteral("Teste"), 1, QDateTime::currentDateTime(), conexao);
    Globais::CaixaAberto = true;
    Globais::CodigoCaixaAberto = periodo;
    // An empty Resultado stands for success.
    return {};
}

Resultado SalaoTeste::exec(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::executar(db(), sql, params);
}

QVariant SalaoTeste::valor(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(db(), sql, params);
}

Dinheiro SalaoTeste::dinheiro(const QString& sql, const QVariantMap& params)
{
    return Dinheiro::deVariant(valor(sql, params));
}

Dinheiro SalaoTeste::saldo()
{
    // Reads the closing balance of the period limpar opened, looked up by the code kept in
    // periodo.
    return dinheiro(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", periodo}});
}

int SalaoTeste::estoque(int produto)
{
    return valor(QStringLiteral("SELECT PRO_QTD_ESTOQUE FROM PRODUTOS WHERE PRO_CODIGO = :p"), {{"p", produto}}).toInt();
}

int SalaoTeste::agendamento(int status)
{
    // Always books employee 7 with client 3 for today, 09:00 to 09:30. Only the status varies, and
    // the new HAGE_CODIGO is returned.
    return valor(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_CLIENTE, "
                                "HAGE_DESCRICAO, HAGE_STATUS) VALUES (7, CURRENT_DATE, '09:00', '09:30', 3, 'ANA SILVA', :s) "
                                "RETURNING HAGE_CODIGO"),
                 {{"s", status}})
        .toInt();
}

int SalaoTeste::atendimento(const QVariant& horario, const Dinheiro& desconto, const Dinheiro& acrescimo)
{
    // Status 0 and CURRENT_TIMESTAMP describe an attendance just started. Money values are bound
    // as Dinheiro variants, and the link to a booking comes from horario.
    return valor(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_DESCONTO, ATE_ACRESCIMO, "
                                "ATE_INICIO, ATE_STATUS, ATE_HORARIO) VALUES (3, 'ANA SILVA', 7, :d, :a, CURRENT_TIMESTAMP, 0, :h) "
                                "RETURNING ATE_CODIGO"),
                 {{"d", QVariant::fromValue(desconto)}, {"a", QVariant::fromValue(acrescimo)}, {"h", horario}})
        .toInt();
}

int SalaoTeste::linha(ItensAtendimento::Tipo tipo, int atendimento, int item, qint64 quantidadeMilesimos,
                      qint64 unitarioCentavos, bool estoque)
{
    ItensAtendimento::Linha l;
    l.atendimento = atendimento;
    l.item = item;
    l.nome = QStringLiteral("ITEM %1").arg(item);
    l.quantidadeMilesimos = quantidadeMilesimos;
    l.unitario = Dinheiro::deCentavos(unitarioCentavos);
    // The total is quantity in thousandths times unit price in centavos, divided by 1000 with
    // integer truncation. For example, 2000 × 4500 / 1000 = 9000 centavos (90,00), and 1500 × 333
    // / 1000 = 499 (499,5 cut down).
    l.total = Dinheiro::deCentavos(quantidadeMilesimos * unitarioCentavos / 1000);
    l.controlaEstoque = estoque;
    return ItensAtendimento::adicionar(conexao, tipo, l);
}

int SalaoTeste::pagamento(int atendimento, qint64 centavos, bool receber, const QString& forma, const QString& nome)
{
    ItensAtendimento::Pagamento p;
    p.atendimento = atendimento;
    p.valor = Dinheiro::deCentavos(centavos);
    // A receivable payment always gets the fixed form "CONTAS À RECEBER", whatever forma says.
    // Every payment is for client 3.
    p.forma = receber ? QStringLiteral("CONTAS À RECEBER") : forma;
    p.cliente = 3;
    p.nome = nome;
    p.contasReceber = receber;
    return ItensAtendimento::adicionarPagamento(conexao, p);
}

int SalaoTeste::exemplo(const QVariant& horario)
{
    using T = ItensAtendimento::Tipo;
    // A discount of 1000 centavos and a surcharge of 150. The lines add up to 90,00 + 30,00 +
    // 18,50 = 138,50, and 138,50 + 1,50 − 10,00 = 130,00.
    const int a = atendimento(horario, Dinheiro::deCentavos(1000), Dinheiro::deCentavos(150));
    linha(T::Servico, a, 1, 2000, 4500);
    linha(T::Servico, a, 2, 1000, 3000);
    linha(T::Produto, a, 1, 1000, 1850, true);
    return a;
}

PedidoFinalizacao SalaoTeste::pedido(int atendimento)
{
    QSqlQuery q = SqlRunner::prepare(db(),
                                     QStringLiteral("SELECT ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_DESCONTO, ATE_ACRESCIMO "
                                                    "FROM ATENDIMENTOS WHERE ATE_CODIGO = :c"),
                                     {{"c", atendimento}});
    // The precision policy must be set before exec. It makes numeric columns come back without
    // going through double, so discount and surcharge convert to exact Dinheiro.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    PedidoFinalizacao p;
    // An unknown code gives back a default-built PedidoFinalizacao with no attendance set.
    if (!q.next())
        return p;
    p.atendimento = atendimento;
    p.cliente = q.value(0);
    p.nome = q.value(1).toString();
    p.profissional = q.value(2);
    p.desconto = Dinheiro::deVariant(q.value(3));
    p.acrescimo = Dinheiro::deVariant(q.value(4));
    return p;
}

QString SalaoTeste::retrato()
{
    // The snapshot covers the tables an attendance's finishing writes to, including PRODUTOS for
    // stock.
    return RetratoBanco::retrato(db(), {"ATENDIMENTOS", "HORARIOS_AGENDADOS", "RECEBER", "CAIXA", "CAIXA_CONTROLE", "PRODUTOS"});
}

Resultado SalaoTeste::falharEm(const QString& tabela, const QString& evento, const QString& quando)
{
    return RetratoBanco::falharEm(db(), tabela, evento, quando);
}

Resultado SalaoTeste::retirarFalha()
{
    return RetratoBanco::retirarFalha(db());
}

std::unique_ptr<TformAtendimentoSalaoNovo> editorEm(int codigo)
{
    // The shared attendance dataset is left on a single-row query for codigo. Its parameters are
    // cleared first, so none from earlier SQL remain.
    Dataset* d = formBancoExclusivo->qAtendimentos;
    d->close();
    d->clearParams();
    d->setSql(QStringLiteral("SELECT * FROM ATENDIMENTOS WHERE ATE_CODIGO = :c"));
    d->setParam(QStringLiteral("c"), codigo);
    d->open();
    // The row is put in edit before the window is built, which is the state the window's openers
    // leave it in.
    d->edit();
    auto editor = std::make_unique<TformAtendimentoSalaoNovo>();
    editor->edicao = true;
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor.get()))
        qWarning("editor not exposed");
    return editor;
}
