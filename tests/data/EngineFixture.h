#pragma once

#include "SchemaCatalogue.h"
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh database on one engine holding the client tables (CLIENTES, CLIENTES_GRUPO) and a
// small master/detail pair (MESTRE, DETALHE) that no catalogue knows. The test checks
// VERIFICAR_OK(fx.preparo) first.
struct EngineFixture {
    explicit EngineFixture(TestDatabase::Engine engine, const QString& connectionName = QStringLiteral("Banco"));
    ~EngineFixture();

    SchemaDatabase schema() const;
    // Runs a statement on the fixture's connection.
    Resultado exec(const QString& sql, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // A second, independent connection to the same database (what another workstation sees).
    QSqlDatabase secondConnection();

    TestDatabase::Engine engine;
    QString connection;
    QTemporaryDir dir;
    QSqlDatabase db;
    QString file;
    Resultado preparo;

private:
    Resultado criar();
};
