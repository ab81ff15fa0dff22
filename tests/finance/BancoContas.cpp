/*
 * Builds a throwaway Firebird database for the money tests and answers queries on it. The
 * constructor creates the database in a temporary directory, adds the receivable, payable,
 * staff-payment and cash tables, and writes one cash period. It keeps the outcome in preparo
 * instead of throwing. Every query helper goes through RetratoBanco on the one db handle.
 * inserirConta builds an account insert from a LadoConta's column names, so the same test data can
 * land on either side. The destructor releases the handle before dropping the connection.
 */
#include "BancoContas.h"

#include "DatabaseError.h"
#include "FrameworkSchema.h"
#include "LadoConta.h"
#include "PeriodoCaixaTeste.h"
#include "RetratoBanco.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

BancoContas::BancoContas(TestDatabase::Engine e, const QString& nome) : engine(e), conexao(nome)
{
    // The body runs only after every member, the temporary directory included, has been built, so
    // dir.path() is already valid here.
    arquivo = QDir(dir.path()).absoluteFilePath(conexao + QStringLiteral(".fdb"));  // where TestDatabase creates it
    preparo = criar();
}

Resultado BancoContas::criar()
{
    REPASSAR_FALHA(TestDatabase::createFirebird(&db, conexao, engine, dir.path()));
    for (const char* tabela : {"CAIXA", "CAIXA_CONTROLE", "RECEBER", "PAGAR", "FUNCIONARIOS_PAGAMENTOS"}) {
        const TableDef* def = SchemaCatalogue::findTable(SchemaDatabase::Main, QString::fromLatin1(tabela));
        // Each table's creation steps run in catalogue order through exec on this database.
        for (const FrameworkSchema::Step& step : FrameworkSchema::creationSteps(*def))
            REPASSAR_FALHA(exec(step.sql));
    }
    // The code of the written period is kept so that saldo reads that period's balance.
    periodo = PeriodoCaixaTeste{}.gravar(db);
    return {};
}

BancoContas::~BancoContas()
{
    // Clearing the handle first means this object holds no copy of the connection when it is
    // dropped.
    db = QSqlDatabase();
    TestDatabase::drop(conexao);
}

Resultado BancoContas::exec(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::executar(db, sql, params);
}

QVariant BancoContas::valor(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(db, sql, params);
}

Dinheiro BancoContas::dinheiro(const QString& sql, const QVariantMap& params)
{
    return Dinheiro::deVariant(valor(sql, params));
}

int inserirConta(const QSqlDatabase& db, const LadoConta& l, const ContaTeste& c)
{
    // Column names come from the side, so the same ContaTeste fills either table. The values list
    // matches the columns one to one, and the emission date and time are taken from the server
    // instead of parameters.
    QStringList colunas{l.coluna("CONTA"),    l.coluna("DOCUMENTO"),     l.coluna("DT_EMISSAO"), l.coluna("HR_EMISSAO"),
                        l.coluna("DT_VENCIMENTO"), l.colunaContraparte, l.coluna("VR_TOTAL"),   l.colunaQuitado,
                        l.coluna("VR_CUSTO"), l.coluna("OBS")};
    QStringList valores{":conta", ":doc", "CURRENT_DATE", "CURRENT_TIME", ":venc", ":cp", ":total", ":quitado", ":custo", ":obs"};
    // Amounts are given in cents and stored as Dinheiro: a total of 150000 goes in as
    // Dinheiro::deCentavos(150000).
    const auto cents = [](qint64 v) { return QVariant::fromValue(Dinheiro::deCentavos(v)); };
    QVariantMap p{{"conta", c.conta},
                  {"doc", c.documento},
                  {"venc", c.vencimento},
                  {"cp", c.contraparte},
                  {"total", cents(c.total)},
                  {"quitado", c.quitado.isNull() ? QVariant() : cents(c.quitado.toLongLong())},
                  {"custo", cents(c.custo)},
                  {"obs", c.obs.isEmpty() ? QVariant() : QVariant(c.obs)}};
    // Only sides with an employee get the employee and commission columns and their parameters.
    if (l.temFuncionario()) {
        colunas << l.colunaFuncionario << l.colunaComissao;
        valores << QStringLiteral(":func") << QStringLiteral(":comissao");
        p.insert("func", c.funcionario);
        p.insert("comissao", cents(c.comissao));
    }
    // A zero code leaves the code column out of the insert.
    if (c.codigo) {
        colunas << l.coluna("CODIGO");
        valores << QStringLiteral(":codigo");
        p.insert("codigo", c.codigo);
    }
    return SqlRunner::scalar(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                     .arg(l.tabela, colunas.join(u','), valores.join(u','), l.coluna("CODIGO")),
                             p)
        .toInt();
}

int BancoContas::conta(const LadoConta& l, qint64 total, const QVariant& quitado, const QDate& vencimento, int contraparte,
                       qint64 custo, qint64 comissao, int funcionario, int codigo)
{
    // Aggregate order is total, quitado, vencimento, contraparte, custo, comissao, funcionario,
    // codigo; conta, documento and obs keep their defaults.
    return inserirConta(db, l, {total, quitado, vencimento, contraparte, custo, comissao, funcionario, codigo});
}

Dinheiro BancoContas::saldo()
{
    return dinheiro(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", periodo}});
}

QString BancoContas::retrato()
{
    return RetratoBanco::retrato(db, {QStringLiteral("RECEBER"), QStringLiteral("PAGAR"), QStringLiteral("CAIXA"),
                                      QStringLiteral("FUNCIONARIOS_PAGAMENTOS"), QStringLiteral("CAIXA_CONTROLE")});
}

Resultado BancoContas::falharEm(const QString& tabela, const QString& evento, const QString& quando)
{
    return RetratoBanco::falharEm(db, tabela, evento, quando);
}
