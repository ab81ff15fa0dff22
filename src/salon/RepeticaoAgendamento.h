#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

// A booking repeated on later weeks: which days, which of them are already taken, and the
// writer that books the free ones.
namespace RepeticaoAgendamento {

inline constexpr int MaximoRepeticoes = 52;
inline constexpr int MaximoSemanas = 4;

// Every `semanas` weeks (1 to 4), either until `ate` (inclusive, when valid) or `vezes` more
// times. An empty rule (no end) repeats nothing.
struct Regra {
    int semanas = 1;
    QDate ate;
    int vezes = 0;

    bool vazia() const { return !ate.isValid() && vezes <= 0; }
};

// The days after `primeiro` the booking repeats on, never more than MaximoRepeticoes.
QList<QDate> datas(const QDate& primeiro, const Regra& regra);

// "a cada 2 semanas, até 30/06/2027" or "toda semana, 5 vezes"; "" for an empty rule.
QString descricao(const Regra& regra);

struct Divisao {
    QList<QDate> livres;
    QList<QDate> ocupadas;
};

// `datas` split by whether a booking already holds the slot that day (both keep their order).
Divisao dividir(const QList<QDate>& datas, const QList<QDate>& ocupadas);

// The days among `datas` on which professional `profissional` already has a booking starting
// at `inicio`: one select over the range.
QList<QDate> ocupadas(const QString& conexao, int profissional, const QTime& inicio, const QList<QDate>& datas);

// The fields a repeated booking copies from the one it repeats.
struct Modelo {
    int profissional = 0;
    QTime inicio;
    QTime fim;
    QVariant cliente;
    QString descricao;
    int serie = 0;   // HAGE_SERIE of every occurrence: the code of the series' first booking
    int origem = 0;  // the booking repeated, joined to the series too
};

// Inserts one booking (status "MARCADO") per day, all of one series. Joins the caller's transaction; the unique
// slot key refuses a day another workstation took meanwhile (DatabaseError).
void gravar(const QString& conexao, const Modelo& modelo, const QList<QDate>& datas);

}  // namespace RepeticaoAgendamento
