/*
 * Builds the list for a filter combo box from one SELECT on the Banco connection, after refusing
 * any column or table name that is not a plain SQL identifier.
 */
#include "funcaoDBComboBoxToStringList.h"

#include "DatabaseError.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

void exigirNome(const QString& nome)
{
    // Letter or underscore first, then letters, digits, underscore or dollar: CLI_NOME passes, a
    // name with spaces, quotes or semicolons does not.
    static const QRegularExpression nomeSql(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!nomeSql.match(nome).hasMatch())
        throw DatabaseError(QStringLiteral("Nome inválido para a consulta: \"%1\".").arg(nome));
}

}  // namespace

QStringList funcaoDBComboBoxToStringList(const QString& campo, const QString& tabela, bool linhaVazia)
{
    exigirNome(campo);
    exigirNome(tabela);
    QStringList lista;
    if (linhaVazia)
        lista << QString();
    // For CIDADE and CLIENTES: SELECT CIDADE FROM CLIENTES WHERE CIDADE !='' GROUP BY CIDADE ORDER
    // BY CIDADE ASC; GROUP BY makes values distinct and the comparison also leaves NULLs out.
    const QString sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                        + campo + QStringLiteral(" !=") + QStringLiteral("'") + QStringLiteral("'")
                        + QStringLiteral(" GROUP BY ") + campo + QStringLiteral(" ORDER BY ") + campo
                        + QStringLiteral(" ASC");
    QSqlQuery consulta = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco), sql, {});
    SqlRunner::exec(consulta);
    while (consulta.next())
        lista << SqlRunner::toText(consulta.value(0));
    return lista;
}
