#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// The clients whose birthday is today or in this month, for the notices' counters and their
// list. Someone born on 29 February has the birthday on the 28th in a year without the 29th, so
// the greeting is never late and stays in February.
namespace Aniversariantes {

enum class Periodo { Hoje, Mes };

// A condition on CLIENTES and its bound values.
struct Filtro {
    QString condicao;
    QVariantMap parametros;
};

Filtro filtro(Periodo periodo, const QDate& hoje);

// One aggregate count (column RESULTADO) of those clients.
QString sqlContagem(const Filtro& filtro);

struct Cliente {
    int codigo = 0;
    QString nome;
    QDate nascimento;
    QString celular;
    QString telefone;
};

// Those clients by birthday, then name.
QList<Cliente> listar(const QString& conexao, Periodo periodo, const QDate& hoje);

// The age turned on this year's birthday; 0 without a birth date.
int idade(const QDate& nascimento, const QDate& hoje);

}  // namespace Aniversariantes
