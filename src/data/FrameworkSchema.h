#pragma once

#include "SchemaCatalogue.h"

#include <QList>
#include <QString>

// The statements that create a framework table, built from the catalogue:
// generator, table, primary key, insert trigger and code procedure.
namespace FrameworkSchema {

struct Step {
    QString sql;      // one statement; its lines joined with "\n"
    QString warning;  // shown when the statement fails
};

// True for the tables whose key is a server-filled integer code (all but
// CONFIGURACOES and EMPRESA): they get a generator, trigger and procedure.
bool hasCodeGenerator(const TableDef& table);

QString generatorName(const TableDef& table);  // GEN_CAIXA_ID
QString procedureName(const TableDef& table);  // sp_gen_caixa_id (cut to 31 characters)

QString createTableSql(const TableDef& table);

// Code assignment of a table with an integer key: its generator and the insert
// trigger that fills a null code from it (also used for the salon tables).
Step generatorStep(const TableDef& table);
Step triggerStep(const TableDef& table);

// The creation steps in the order they run (two or five of them).
QList<Step> creationSteps(const TableDef& table);

// Widens FUNCIONARIOS.FUN_SENHA to the catalogue's size so a password hash fits; the table
// itself is created at the older width.
QString widenPasswordSql();

}  // namespace FrameworkSchema
