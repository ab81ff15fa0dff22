#pragma once

#include "Dinheiro.h"
#include "TestDatabase.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

struct LadoConta;

// One account of a test, values in cents; `quitado` null leaves the paid amount empty.
struct ContaTeste {
    qint64 total = 0;
    QVariant quitado;
    QDate vencimento;
    int contraparte = 3;
    qint64 custo = 0;
    qint64 comissao = 0;
    int funcionario = 7;
    int codigo = 0;  // 0: from the generator
    QString conta = QStringLiteral("VENDAS");
    QString documento = QStringLiteral("D1");
    QString obs;
};

// Inserts the account on `db`; gives its code.
int inserirConta(const QSqlDatabase& db, const LadoConta& lado, const ContaTeste& c);

// A fresh Firebird database with the tables of receivables, payables, staff payments and the
// cash, and one open cash period whose balance is 1000,00. The test checks VERIFICAR_OK(fx.preparo)
// first.
struct BancoContas {
    explicit BancoContas(TestDatabase::Engine engine, const QString& conexao = QStringLiteral("Banco"));
    ~BancoContas();

    Resultado exec(const QString& sql, const QVariantMap& params = {});
    QVariant valor(const QString& sql, const QVariantMap& params = {});
    // A money value read exactly.
    Dinheiro dinheiro(const QString& sql, const QVariantMap& params = {});

    // An account of `lado`; `quitado` null leaves the paid amount empty. Gives its code.
    int conta(const LadoConta& lado, qint64 total, const QVariant& quitado, const QDate& vencimento, int contraparte,
              qint64 custo = 0, qint64 comissao = 0, int funcionario = 7, int codigo = 0);

    Dinheiro saldo();
    // Every row of the money tables and the balance, as text: equal before and after a write
    // that must leave nothing behind.
    QString retrato();
    // A fixture trigger that fails the write `quando` (a condition on NEW) of `tabela`.
    Resultado falharEm(const QString& tabela, const QString& evento, const QString& quando);

    TestDatabase::Engine engine;
    QString conexao;
    QTemporaryDir dir;
    QSqlDatabase db;
    QString arquivo;
    int periodo = 0;
    Resultado preparo;

private:
    Resultado criar();
};
