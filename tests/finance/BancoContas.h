#pragma once

#include "Dinheiro.h"
#include "TestDatabase.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

struct LadoConta;

// A fresh Firebird database with the tables of receivables, payables, staff payments and the
// cash, and one open cash period whose balance is 1000,00.
struct BancoContas {
    explicit BancoContas(TestDatabase::Engine engine, const QString& conexao = QStringLiteral("Banco"));
    ~BancoContas();

    void exec(const QString& sql, const QVariantMap& params = {});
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
    void falharEm(const QString& tabela, const QString& evento, const QString& quando);

    TestDatabase::Engine engine;
    QString conexao;
    QTemporaryDir dir;
    QSqlDatabase db;
    QString arquivo;
    int periodo = 0;
};
