#pragma once

#include <QDateTime>

class Dataset;

// "Confirmar" of a new attendance: the start of the visit.
namespace ConfirmacaoAtendimento {

// Starts the attendance on which `atendimentos` stands in insert (or in edit, when it was saved
// before without a start): ATE_INICIO := `inicio`, ATE_STATUS := 0, posted together with its
// booking's status 3 in one transaction. The dataset is then refreshed and left in edit on this
// attendance, found by the code the insert gave back (another workstation's newer attendance is
// never taken for it). Gives the code. Throws DatabaseError; the dataset keeps its edit then.
int confirmar(Dataset& atendimentos, const QDateTime& inicio = QDateTime::currentDateTime());

}  // namespace ConfirmacaoAtendimento
