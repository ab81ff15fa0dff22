#include "ConsultaCaixaControle.h"

#include "Globais.h"
#include "QueryFunctions.h"
#include "TformBanco.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <ibase.h>

namespace {

const QString sqlCaixaAberto =
    QStringLiteral("SELECT MAX(CAI_CODIGO) FROM \"CAIXA_CONTROLE\" WHERE CAI_STATUS = 0");

// The engine's code of "Table unknown" when a statement is prepared.
const QString tabelaDesconhecida = QString::number(isc_dsql_relation_err);

}  // namespace

bool lerCaixaControleAberto()
{
    // One statement and no separate look into the catalogue: a database without the table
    // refuses to prepare it, with the engine's "Table unknown". The program's data module keeps
    // it prepared; a connection of its own (tests, tools) prepares it each time.
    const QSqlDatabase banco = QSqlDatabase::database(ConnectionNames::Banco, false);
    if (!banco.isValid())
        return false;
    QSqlQuery local(banco);
    QSqlError erro;
    QSqlQuery* periodo = &local;
    // The kept statement once; after a failure (the connection closed and opened again behind
    // the data module) a statement prepared anew.
    bool guardada = formBanco != nullptr;
    for (;;) {
        if (guardada) {
            periodo = formBanco->preparada(sqlCaixaAberto, &erro);
        } else {
            periodo = &local;
            local.setForwardOnly(true);
            if (!local.prepare(sqlCaixaAberto))
                erro = local.lastError();
        }
        if (erro.isValid()) {
            if (!erro.nativeErrorCode().split(QLatin1Char(',')).contains(tabelaDesconhecida))
                return false;
            Globais::CodigoCaixaAberto = 0;
            return true;
        }
        if (periodo && periodo->exec())
            break;
        if (!guardada)
            return false;
        formBanco->esquecerPreparada(sqlCaixaAberto);
        guardada = false;
    }
    if (!periodo->next())
        return false;
    const QVariant codigo = periodo->value(0);
    // The cursor ends here rather than with the next run.
    periodo->finish();
    Globais::CaixaAberto = !codigo.isNull();
    Globais::CodigoCaixaAberto = codigo.isNull() ? -1 : codigo.toInt();
    return true;
}
