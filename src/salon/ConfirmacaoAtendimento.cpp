/*
 * Starts an attendance. In one transaction it marks the linked booking as in attendance, stamps
 * the start time and open status, and posts the row. After the commit it refreshes the dataset,
 * moves back to that attendance by code, and puts it in edit.
 */
#include "ConfirmacaoAtendimento.h"

#include "Dataset.h"
#include "DatabaseError.h"
#include "ListaAtendimentos.h"
#include "SituacoesSalao.h"
#include "TransactionGuard.h"

namespace ConfirmacaoAtendimento {

int confirmar(Dataset& atendimentos, const QDateTime& inicio)
{
    const QString codigoCampo = QStringLiteral("ATE_CODIGO");
    QVariant codigo;
    {
        // The guard's block ends before the refresh, so the refresh sees the committed data.
        TransactionGuard guard(atendimentos.connectionName());
        const QVariant horario = atendimentos.value(QStringLiteral("ATE_HORARIO"));
        // An attendance with no booking skips the booking update.
        if (!horario.isNull())
            guard.executeRetrying(QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :atendimento WHERE HAGE_CODIGO = :h"),
                                  {{QStringLiteral("h"), horario},
                                   {QStringLiteral("atendimento"), SituacaoAgendamento::EmAtendimento}});
        atendimentos.setValue(QStringLiteral("ATE_INICIO"), inicio);
        atendimentos.setValue(QStringLiteral("ATE_STATUS"), SituacaoAtendimento::Aberto);
        atendimentos.post();
        // The code is read right after the post, before any refresh can move the dataset off this
        // row.
        codigo = atendimentos.value(codigoCampo);
        try {
            guard.commit();
        } catch (const DatabaseError&) {
            atendimentos.refresh();  // the posted row was not kept
            throw;
        }
    }
    // Reloads the rows so the newly committed attendance can be found by its code.
    atendimentos.refresh();
    // Where the list's filter does not show it: the attendance alone.
    if (!ListaAtendimentos::irPara(atendimentos, codigo.toInt()))
        throw DatabaseError(QStringLiteral("O atendimento %1 não foi encontrado.").arg(codigo.toString()));
    atendimentos.edit();
    return codigo.toInt();
}

}  // namespace ConfirmacaoAtendimento
