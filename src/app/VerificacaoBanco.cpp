/*
 * Reads the server's system catalogue into sets of names and compares them with the program's
 * schema catalogue to list what a database lacks. That check then decides whether a finished
 * restore may be renamed into the database's place. nomes() feeds faltas(), and faltasEm() wraps
 * faltas() in a temporary named connection. instalarRestaurado() calls faltasEm() on the restored
 * file through the embedded engine.
 */
#include "VerificacaoBanco.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "FrameworkSchema.h"
#include "LogInicial.h"
#include "SchemaCatalogue.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace VerificacaoBanco {

namespace {

QSet<QString> nomes(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DatabaseError::fromSql(q.lastError());
    QSet<QString> lista;
    // Names are trimmed and upper-cased because the catalogue pads them with blanks, and the
    // lookups below build their keys in upper case to match.
    while (q.next())
        lista.insert(q.value(0).toString().trimmed().toUpper());
    return lista;
}

const QString conexaoVerificacao = QStringLiteral("VerificacaoBancoRestaurado");

}  // namespace

QStringList faltas(const QSqlDatabase& db)
{
    // Only real tables count: views, which carry view BLR, and system relations are left out.
    const QSet<QString> tabelas = nomes(db, QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    const QSet<QString> chaves = nomes(db, QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    const QSet<QString> geradores = nomes(db, QStringLiteral(
        "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    const QSet<QString> gatilhos = nomes(db, QStringLiteral(
        "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
        "COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"));
    const QSet<QString> procedimentos = nomes(db, QStringLiteral(
        "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));

    QStringList falta;
    for (const TableDef& tabela : SchemaCatalogue::tables(SchemaDatabase::Main)) {
        const QString nome = QLatin1String(tabela.name);
        if (!tabelas.contains(nome)) {
            falta << QStringLiteral("tabela ") + nome;
            // A missing table makes its key, generator, trigger and procedure checks meaningless,
            // so only the table itself is reported.
            continue;
        }
        // An empty keyColumn marks a table declared without a primary key, and that table's key is
        // not checked.
        if (*tabela.keyColumn && !chaves.contains(nome))
            falta << QStringLiteral("chave primária de ") + nome;
        if (!FrameworkSchema::hasCodeGenerator(tabela))
            continue;
        if (!geradores.contains(FrameworkSchema::generatorName(tabela).toUpper()))
            falta << QStringLiteral("gerador ") + FrameworkSchema::generatorName(tabela);
        // The insert trigger is expected under the table name plus _BI, for example CLIENTES_BI
        // for CLIENTES.
        if (!gatilhos.contains(nome + QStringLiteral("_BI")))
            falta << QStringLiteral("gatilho ") + nome + QStringLiteral("_BI");
        if (tabela.framework && !procedimentos.contains(FrameworkSchema::procedureName(tabela).toUpper()))
            falta << QStringLiteral("procedimento ") + FrameworkSchema::procedureName(tabela);
    }
    return falta;
}

QStringList faltasEm(const ConnectionSettings& conexao, const QString& nome)
{
    // Declared before the handle, so it runs once the handle is gone.
    const auto remover = qScopeGuard([&nome] { QSqlDatabase::removeDatabase(nome); });
    QSqlDatabase db = Connections::addFirebird(nome, conexao);
    Connections::open(db);
    const QStringList falta = faltas(db);
    db.close();
    return falta;
}

QString arquivoRestaurando(const QString& banco)
{
    return banco + QStringLiteral(".restaurando");
}

QString arquivoRestaurado(const QString& banco)
{
    return banco + QStringLiteral(".novo");
}

bool instalarRestaurado(const QString& banco, QString* descartado)
{
    const QString novo = arquivoRestaurado(banco);
    // An existing database is never replaced, and the restored file beside it is left untouched in
    // that case.
    if (QFile::exists(banco))
        return true;
    if (!QFile::exists(novo))
        return false;

    ConnectionSettings s;
    s.protocol = QLatin1String(ConnectionSettings::EmbeddedProtocol);
    s.database = novo;
    s.password = ConnectionSettings::defaultPassword();
    QStringList falta;
    // A failure to open or read the restored file counts as one more missing item, so it ends in
    // the discard path instead of propagating to the caller.
    try {
        falta = faltasEm(s, conexaoVerificacao);
    } catch (const std::exception& erro) {
        falta << QString::fromUtf8(erro.what());
    }

    // The rename happens only after a clean check. A failed rename also leads to the discard path,
    // with falta still empty.
    if (falta.isEmpty() && QFile::rename(novo, banco)) {
        LogInicial::adicionar(QStringLiteral("Banco de dados novo verificado e instalado.\r"));
        return true;
    }
    LogInicial::adicionar(QStringLiteral("Banco de dados restaurado incompleto, descartado: ") + falta.join(QStringLiteral(", "))
                          + QLatin1Char('\r'));
    QFile::remove(novo);
    // An empty falta at this point can only mean the rename failed, so the message names the
    // target path instead of missing parts.
    if (descartado)
        *descartado = falta.isEmpty() ? QStringLiteral("não pôde ser renomeado para \"%1\"").arg(QDir::toNativeSeparators(banco))
                                      : QStringLiteral("faltam ") + falta.join(QStringLiteral(", "));
    return false;
}

}  // namespace VerificacaoBanco
