/*
 * Prepares the installed program's own database for window tests. Setup runs only when
 * ProgramaInstalado reports ready. It seeds employees, a client and a supplier, opens the form's
 * lookup datasets, sets the globals as if employee 1 were logged in, and then empties the money
 * tables and opens a fresh cash period. limpar can run again between tests to reset that part.
 * Writes go through funcaoExecutaQuery and reads through the Banco connection, so both reach the
 * database the windows use.
 */
#include "JanelasFixture.h"

#include "BancoContas.h"

#include "ConnectionSettings.h"
#include "Dataset.h"
#include "Globais.h"
#include "LadoConta.h"
#include "PeriodoCaixaTeste.h"
#include "QueryFunctions.h"
#include "RetratoBanco.h"
#include "SqlRunner.h"
#include "TformBanco.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

JanelasFixture::JanelasFixture(TestDatabase::Engine engine) : programa(std::make_unique<ProgramaInstalado>(engine))
{
    // When the program is not ready, m_preparo keeps its default value and erro() reports the
    // program's error instead.
    if (programa->pronto())
        m_preparo = criar();
}

Resultado JanelasFixture::criar()
{
    // The empty database brings employee 1; the tests know it by this name.
    REPASSAR_FALHA(exec(QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (1, 'ADMINISTRADOR') MATCHING (FUN_CODIGO)")));
    // Employee 7 and counterpart 3 match the defaults of ContaTeste, so accounts built from it
    // point at these rows.
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SALARIO) VALUES (7, 'JOANA PRADO', 1500)")));
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_DOC_FIN) VALUES (3, 'ANA SILVA', 'ANINHA', "
                                       "'52998224725')")));
    REPASSAR_FALHA(exec(QStringLiteral("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME, FOR_APELIDO) VALUES (3, 'DISTRIBUIDORA BELA', 'BELA')")));
    // The datasets open after the inserts, so they already hold the seeded rows.
    formBanco->qFuncionarios->open();
    formBanco->qClientes->open();
    formBanco->qFornecedores->open();
    Globais::CodigoFuncionarioLogado = 1;
    Globais::NomeFuncionarioLogado = QStringLiteral("ADMINISTRADOR");
    // Setup ends in limpar, so first setup and later resets leave the same money state.
    return limpar();
}

JanelasFixture::~JanelasFixture() = default;

QString JanelasFixture::erro() const
{
    if (!programa)
        return QStringLiteral("sem programa");
    return programa->pronto() ? m_preparo.erro() : programa->erro;
}

Resultado JanelasFixture::limpar()
{
    for (const char* tabela : {"RECEBER", "PAGAR", "CAIXA", "FUNCIONARIOS_PAGAMENTOS", "CAIXA_CONTROLE"})
        REPASSAR_FALHA(exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))));
    // The new period's code goes both to periodo and to the global open-cash code, so windows
    // write into the period that saldo reads.
    periodo = PeriodoCaixaTeste{}.gravar(QSqlDatabase::database(ConnectionNames::Banco));
    Globais::CaixaAberto = true;
    Globais::CodigoCaixaAberto = periodo;
    return {};
}

Resultado JanelasFixture::exec(const QString& sql, const QVariantMap& params)
{
    // A failed statement is reported by its SQL text alone.
    if (!funcaoExecutaQuery(sql, params))
        return Resultado::falha(QStringLiteral("falhou: ") + sql);
    return {};
}

QVariant JanelasFixture::valor(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(QSqlDatabase::database(ConnectionNames::Banco), sql, params);
}

Dinheiro JanelasFixture::dinheiro(const QString& sql, const QVariantMap& params)
{
    return Dinheiro::deVariant(valor(sql, params));
}

Dinheiro JanelasFixture::saldo()
{
    return dinheiro(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", periodo}});
}

int JanelasFixture::conta(const LadoConta& l, const QString& nome, qint64 total, const QVariant& quitado,
                          const QDate& vencimento, const QString& documento, const QString& conta, int codigo)
{
    // The name goes into the account's notes; counterpart, cost, commission and employee keep the
    // ContaTeste defaults.
    ContaTeste c;
    c.total = total;
    c.quitado = quitado;
    c.vencimento = vencimento;
    c.codigo = codigo;
    c.conta = conta;
    c.documento = documento;
    c.obs = nome;
    return inserirConta(QSqlDatabase::database(ConnectionNames::Banco), l, c);
}

void TesteJanelasContas::initTestCase()
{
    // One fixture serves every test of the class, and the run stops here with the setup error if
    // it is not ready.
    fx = std::make_unique<JanelasFixture>();
    QVERIFY2(fx->pronto(), qPrintable(fx->erro()));
}

void TesteJanelasContas::cleanupTestCase()
{
    fx.reset();
}
