/*
 * Inserts one cash-period row from the struct's fields and returns the code that the database
 * generates through RETURNING.
 */
#include "PeriodoCaixaTeste.h"

#include "RetratoBanco.h"

int PeriodoCaixaTeste::gravar(const QSqlDatabase& db) const
{
    // :s is bound once for both the initial and the final balance, so a new period starts with
    // them equal. A null QVariant in fechou or obs writes NULL. No returned row gives 0.
    return RetratoBanco::valor(db,
                               QStringLiteral("INSERT INTO CAIXA_CONTROLE (CAI_DATAABERTURA, CAI_SALDOINICIAL, CAI_SALDOFINAL, "
                                              "CAI_FUNCIONARIOABRIU, CAI_FUNCIONARIOFECHOU, CAI_OBS, CAI_STATUS) "
                                              "VALUES (:a, :s, :s, :f, :fechou, :obs, :st) RETURNING CAI_CODIGO"),
                               {{QStringLiteral("a"), abertura},
                                {QStringLiteral("s"), saldoInicial},
                                {QStringLiteral("f"), abriu},
                                {QStringLiteral("fechou"), fechou},
                                {QStringLiteral("obs"), obs},
                                {QStringLiteral("st"), status}})
        .toInt();
}
