#include "ConsultaCaixaControle.h"

#include "DatabaseError.h"
#include "Globais.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QString sqlTabelaExiste = QStringLiteral(
    "SELECT COUNT(*) TABELAEXISTE FROM RDB$RELATIONS WHERE RDB$FLAGS=1 and RDB$RELATION_NAME='CAIXA_CONTROLE'");

const QString sqlCaixaAberto = QStringLiteral(
    "SELECT * FROM \"CAIXA_CONTROLE\" WHERE CAI_CODIGO = (SELECT MAX(CAI_CODIGO) FROM \"CAIXA_CONTROLE\" "
    "WHERE CAI_STATUS = 0) ORDER BY CAI_CODIGO DESC;");

}  // namespace

bool lerCaixaControleAberto()
{
    try {
        const QSqlDatabase banco = QSqlDatabase::database(ConnectionNames::Banco, false);
        if (SqlRunner::scalar(banco, sqlTabelaExiste).toInt() == 0) {
            Globais::CodigoCaixaAberto = 0;
            return true;
        }
        QSqlQuery periodo = SqlRunner::prepare(banco, sqlCaixaAberto, {});
        SqlRunner::exec(periodo);
        if (periodo.next()) {
            const int codigo = periodo.value(QStringLiteral("CAI_CODIGO")).toInt();
            Globais::CaixaAberto = true;
            Globais::CodigoCaixaAberto = codigo;
        } else {
            Globais::CaixaAberto = false;
            Globais::CodigoCaixaAberto = -1;
        }
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}
