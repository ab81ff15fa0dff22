/*
 * Prepares a dedicated database user for the program: nomePara derives its name from the database
 * path and the computer, gerarSenha makes a random password, and preparar, run on an administrator
 * connection, creates the user or resets its password and grants it rights. User names and
 * passwords cannot be bound in DDL, so both are checked against fixed patterns and then pasted in.
 * Names read from the system tables are quoted, with any quotes inside them doubled.
 */
#include "UsuarioPrograma.h"

#include "DatabaseError.h"
#include "FuncoesTexto.h"
#include "SqlRunner.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>

namespace UsuarioPrograma {

namespace {

// Names and passwords of DDL cannot be bound: only what these patterns admit is ever placed in it.
const QRegularExpression NomeValido(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
// The 32 characters of gerarSenha fit this pattern's 16 to 64 letters and digits; no quote can
// pass it, so the password literal cannot be ended early.
const QRegularExpression SenhaValida(QStringLiteral("^[A-Za-z0-9]{16,64}$"));

QString exigirNome(const QString& usuario)
{
    if (!NomeValido.match(usuario).hasMatch())
        throw DatabaseError(QStringLiteral("Nome de usuário do banco de dados inválido: %1").arg(usuario));
    // Quoting keeps the name exactly as matched, and the pattern only admits capitals, so it
    // equals the unquoted form.
    return QLatin1Char('"') + usuario + QLatin1Char('"');
}

// A name read from the system tables, as a quoted identifier.
QString identificador(const QString& nome)
{
    // System-table names are CHAR columns padded with spaces, hence the trim before quoting.
    QString n = nome.trimmed();
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList nomes(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q = SqlRunner::prepare(db, sql, {});
    SqlRunner::exec(q);
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

}  // namespace

QString nomePara(const QString& database, const QString& computador)
{
    // Takes the file name after the last '/' or '\', up to its first dot, in capitals; for
    // example, /dados/salao.fdb gives SALAO.
    QString base = funcaoRemoverAcentos(database.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1))
                       .section(QLatin1Char('.'), 0, 0)
                       .toUpper();
    base.replace(QRegularExpression(QStringLiteral("[^A-Z0-9]")), QStringLiteral("_"));
    // The suffix is the first 8 hex digits of SHA-256 over the uppercased path and computer, so
    // two computers on the same file get different users.
    const QByteArray marca = QCryptographicHash::hash((database.toUpper() + QLatin1Char('|') + computador.toUpper()).toUtf8(),
                                                      QCryptographicHash::Sha256)
                                 .toHex()
                                 .left(8)
                                 .toUpper();
    // The result is at most 7 + 14 + 1 + 8 = 30 characters, inside NomeValido's limit of 31, and
    // it always starts with a letter.
    return QStringLiteral("VELORA_") + base.left(14) + QLatin1Char('_') + QString::fromLatin1(marca);
}

QString gerarSenha()
{
    // Omits I, O, l, 0 and 1; each of the 32 characters is drawn from the system generator.
    static const QString letras = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString senha;
    for (int i = 0; i < 32; ++i)
        senha += letras.at(int(QRandomGenerator::system()->bounded(letras.size())));
    return senha;
}

void concederObjetos(const QSqlDatabase& db, const QString& usuario)
{
    const QString para = QStringLiteral(" TO USER ") + exigirNome(usuario);
    // RDB$RELATIONS holds views as well as tables, so both get GRANT ALL, each through a separate
    // statement.
    for (const QString& t : nomes(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        SqlRunner::execute(db, QStringLiteral("GRANT ALL ON ") + identificador(t) + para);
    for (const QString& g : nomes(db, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        SqlRunner::execute(db, QStringLiteral("GRANT USAGE ON SEQUENCE ") + identificador(g) + para);
    for (const QString& p : nomes(db, QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL")))
        SqlRunner::execute(db, QStringLiteral("GRANT EXECUTE ON PROCEDURE ") + identificador(p) + para);
    // Routines inside packages and functions declared from an external module are left out.
    for (const QString& f : nomes(db, QStringLiteral("SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS "
                                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
                                                     "AND RDB$MODULE_NAME IS NULL")))
        SqlRunner::execute(db, QStringLiteral("GRANT EXECUTE ON FUNCTION ") + identificador(f) + para);
}

void preparar(const QSqlDatabase& admin, const QString& usuario, const QString& senha)
{
    const QString nome = exigirNome(usuario);
    if (!SenhaValida.match(senha).hasMatch())
        throw DatabaseError(QStringLiteral("A senha gerada para o usuário do banco de dados é inválida."));
    const bool existe = SqlRunner::scalar(admin, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = :u"),
                                          {{QStringLiteral("u"), usuario}})
                            .toInt()
                        > 0;
    // An existing user is altered, which replaces its password, so preparar can run again with a
    // new password.
    SqlRunner::execute(admin, (existe ? QStringLiteral("ALTER USER ") : QStringLiteral("CREATE USER ")) + nome
                                  + QStringLiteral(" PASSWORD '") + senha + QStringLiteral("' USING PLUGIN Srp"));
    concederObjetos(admin, usuario);
    const QString para = QStringLiteral(" TO USER ") + nome;
    // What the upkeep adds to an older database: tables, columns, indexes, triggers, sequences.
    for (const char* ddl : {"CREATE TABLE", "ALTER ANY TABLE", "CREATE SEQUENCE", "ALTER ANY SEQUENCE",
                            "CREATE PROCEDURE", "ALTER ANY PROCEDURE", "CREATE VIEW", "ALTER ANY VIEW"})
        SqlRunner::execute(admin, QStringLiteral("GRANT ") + QLatin1String(ddl) + para);
    SqlRunner::execute(admin, QStringLiteral("GRANT CREATE DATABASE") + para);
    SqlRunner::execute(admin, QStringLiteral("GRANT ") + QLatin1String(PapelFerramentas) + para);
}

}  // namespace UsuarioPrograma
