/*
 * Builds the birthday condition on CLIENTES and runs it. filtro chooses the condition and its
 * bound values for today or for the whole month. sqlContagem and listar both wrap that same
 * condition, so the counter and the list always agree on which clients they cover. listar reads
 * forward-only and trims each text field.
 */
#include "Aniversariantes.h"

#include "SqlRunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace Aniversariantes {

Filtro filtro(Periodo periodo, const QDate& hoje)
{
    Filtro f;
    // The month is bound for both periods; only the "today" condition also uses :dia and :ate_dia.
    f.parametros.insert(QStringLiteral("mes"), hoje.month());
    if (periodo == Periodo::Mes) {
        f.condicao = QStringLiteral("EXTRACT(MONTH FROM CLI_NASCIMENTO) = :mes");
        return f;
    }
    f.condicao = QStringLiteral(
        "EXTRACT(MONTH FROM CLI_NASCIMENTO) = :mes AND EXTRACT(DAY FROM CLI_NASCIMENTO) BETWEEN :dia AND :ate_dia");
    // For example, on 28 February of a year without the 29th, dia is 28 and ate_dia is 29, so
    // clients born on 29 February are listed that day. On every other day dia and ate_dia are
    // equal.
    const bool semDia29 = hoje.month() == 2 && hoje.day() == 28 && !QDate::isLeapYear(hoje.year());
    f.parametros.insert(QStringLiteral("dia"), hoje.day());
    f.parametros.insert(QStringLiteral("ate_dia"), semDia29 ? 29 : hoje.day());
    return f;
}

QString sqlContagem(const Filtro& filtro)
{
    return QStringLiteral("SELECT COUNT(CLI_CODIGO) AS RESULTADO FROM CLIENTES WHERE ") + filtro.condicao;
}

QList<Cliente> listar(const QString& conexao, Periodo periodo, const QDate& hoje)
{
    const Filtro f = filtro(periodo, hoje);
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(conexao, false),
                                     QStringLiteral("SELECT CLI_CODIGO, CLI_NOME, CLI_NASCIMENTO, CLI_CELULAR, CLI_TELEFONE "
                                                    "FROM CLIENTES WHERE ")
                                         + f.condicao
                                         + QStringLiteral(" ORDER BY EXTRACT(DAY FROM CLI_NASCIMENTO), CLI_NOME, CLI_CODIGO"),
                                     f.parametros);
    q.setForwardOnly(true);
    SqlRunner::exec(q);
    QList<Cliente> clientes;
    while (q.next())
        clientes << Cliente{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toDate(),
                            q.value(3).toString().trimmed(), q.value(4).toString().trimmed()};
    return clientes;
}

int idade(const QDate& nascimento, const QDate& hoje)
{
    // Only the years are subtracted, so the result is the age reached on this year's birthday,
    // even when that birthday is still ahead.
    return nascimento.isValid() ? hoje.year() - nascimento.year() : 0;
}

}  // namespace Aniversariantes
