#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct ConnectionSettings;

// Checks that a freshly restored database is whole before it takes the database's place:
// a restore stopped half way leaves tables without keys, triggers or generators.
namespace VerificacaoBanco {

// What the database lacks of the catalogue: tables, primary keys, code generators, insert
// triggers and the framework tables' code procedures ("tabela CLIENTES", "chave primária de
// CAIXA"...). Empty when it is whole. Throws DatabaseError when the catalogue cannot be read.
QStringList faltas(const QSqlDatabase& db);

// faltas() of the database `conexao` reaches, through a connection named `nome` that is removed
// again however the check ends. Throws when the database cannot be opened or read.
QStringList faltasEm(const ConnectionSettings& conexao, const QString& nome);

// First-run creation of the embedded database: the hand-over script restores into
// arquivoRestaurando() and, once the backup tool has finished, renames that to
// arquivoRestaurado(). These name the two files for the database file `banco`.
QString arquivoRestaurando(const QString& banco);
QString arquivoRestaurado(const QString& banco);

// When `banco` is missing and a finished restore waits beside it: opens that on the embedded
// engine, checks it and renames it to `banco`. A restore that fails the check is removed, and
// `descartado` (when given) receives what it lacked. True when `banco` is in place afterwards.
bool instalarRestaurado(const QString& banco, QString* descartado = nullptr);

}  // namespace VerificacaoBanco
