#include "AberturaAtendimento.h"

// Filled in with the attendance editor.
namespace AberturaAtendimento {

void deAgendamento(QWidget*, const Agendamento&) {}
void novo(QWidget*) {}
void continuar(QWidget*, int) {}

}  // namespace AberturaAtendimento
