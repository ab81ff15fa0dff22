#pragma once

#include "Dataset.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

// What the attendance list shows: its filters as statements with bound values,
// and the narrowing to one attendance that the details window shows.
namespace ListaAtendimentos {

struct Consulta {
    QString sql;
    QVariantMap parametros;
};

Consulta naoFinalizados();
Consulta finalizados();
Consulta todos();
// Every start within the day: from its midnight up to, not including, the next one.
Consulta doDia(const QDate& dia);
Consulta doCliente(int cliente);
Consulta doProfissional(int profissional);
Consulta umAtendimento(int codigo);

// The same list with the attendance `codigo` in it as well: one just finished stays where the
// user was, whatever the filter.
Consulta mantendo(const Consulta& consulta, int codigo);

// Closes `atendimentos`, gives it the statement and opens it.
void aplicar(Dataset& atendimentos, const Consulta& consulta);

// Moves to the attendance `codigo`, reading further packets only as far as it; false when the
// rows hold no such attendance.
bool localizar(Dataset& atendimentos, int codigo);

// Moves to the attendance `codigo`; when the rows do not hold it, `atendimentos` is narrowed to
// it alone (umAtendimento). False when the database no longer has it.
bool irPara(Dataset& atendimentos, int codigo);

// Previews "relatorios\AtendimentosLista.fr3" over the rows of a list's own `atendimentos`, with
// the services, products and payments of each read by the report's own datasets: no shared
// dataset moves.
void visualizarRelatorio(Dataset& atendimentos);
// The same over the attendance `codigo` alone, read by datasets of the report's own.
void visualizarAtendimento(int codigo);

}  // namespace ListaAtendimentos
