#pragma once

#include "Dataset.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariantMap>

// What the attendance list shows of qAtendimentos: its filters as statements with bound values,
// and the narrowing to one attendance that the details window prints from.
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

// Closes `atendimentos`, gives it the statement and opens it.
void aplicar(Dataset& atendimentos, const Consulta& consulta);

// Moves to the attendance `codigo`, reading further packets only as far as it; false when the
// rows hold no such attendance.
bool localizar(Dataset& atendimentos, int codigo);

// Moves to the attendance `codigo`; when the rows do not hold it, `atendimentos` is narrowed to
// it alone (umAtendimento). False when the database no longer has it.
bool irPara(Dataset& atendimentos, int codigo);

// Previews "relatorios\AtendimentosLista.fr3" over the attendances formBancoExclusivo's
// qAtendimentos holds, with the services, products and payments of each.
void visualizarRelatorio();

// While alive, the three detail datasets of the attendances (services, products and payments,
// which re-read their rows whenever the current attendance changes) are open or closed as
// asked; afterwards each is back as it was. The list keeps them closed while the user pages
// through it, the reports open them.
class DetalhesDoRelatorio {
public:
    explicit DetalhesDoRelatorio(bool abertos);
    ~DetalhesDoRelatorio();
    DetalhesDoRelatorio(const DetalhesDoRelatorio&) = delete;
    DetalhesDoRelatorio& operator=(const DetalhesDoRelatorio&) = delete;

private:
    QList<QPair<QPointer<Dataset>, bool>> m_antes;
};

// While alive, `atendimentos` holds only the attendance `codigo`; afterwards it is back on its
// own statement, on the row it was on.
class SoUmAtendimento {
public:
    SoUmAtendimento(Dataset& atendimentos, int codigo);
    ~SoUmAtendimento();
    SoUmAtendimento(const SoUmAtendimento&) = delete;
    SoUmAtendimento& operator=(const SoUmAtendimento&) = delete;

private:
    Dataset& m_atendimentos;
    Consulta m_anterior;
    bool m_estavaAberto;
    QVariant m_codigoAnterior;
};

}  // namespace ListaAtendimentos
