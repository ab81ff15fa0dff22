#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class Dataset;
class QWidget;

// How the appointment book and the attendance list open an attendance. The editor, the list and
// the book are separate windows; they meet here so none includes another's header.
namespace AberturaAtendimento {

// The booking an attendance is started from.
struct Agendamento {
    int codigo = 0;          // HAGE_CODIGO
    QVariant cliente;        // HAGE_CLIENTE, may be null
    int profissional = 0;    // HAG_PROFISSIONAL
    QString nome;            // HAGE_DESCRICAO
};

// "Iniciar Atendimento..." on a booking: the existing attendance of that booking in edit
// (ATE_FIM := now), a finished one in the details window, or a new one prefilled from it. A
// booking stored as finished with no attendance opens nothing and says so.
// formBancoExclusivo->qAtendimentos is left holding the booking's attendances.
void deAgendamento(QWidget* parent, const Agendamento& agendamento);
QString mensagemAgendamentoFinalizado();

// "Novo Atendimento": a walk-in attendance in the editor, on `atendimentos` (a list's own rows;
// formBancoExclusivo->qAtendimentos when none is given). Gives the code of the attendance when
// the editor finished it, else 0 (as continuar does).
int novo(QWidget* parent, Dataset* atendimentos = nullptr);

// An existing attendance: the details window when finished, else the editor in edit (one saved
// without a start still shows "Confirmar"). What decides is the status the database holds now,
// not what the caller's list last read. The editor works on `atendimentos` as novo does; they
// are refreshed afterwards.
int continuar(QWidget* parent, int codigoAtendimento, Dataset* atendimentos = nullptr);

// The details window of a finished attendance; set by the program when it registers its
// windows, so the editor's side needs no header of the list's side.
inline std::function<void(QWidget* parent, int codigoAtendimento)> mostrarDetalhes;

}  // namespace AberturaAtendimento
