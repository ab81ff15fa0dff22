#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVariant>

// The occurrences of a repeated booking from one of them on: read, checked, and changed or
// removed together by the caller's transaction.
namespace SerieAgendamento {

struct Ocorrencia {
    int codigo = 0;
    int profissional = 0;
    QDate data;
    QTime inicio;
    QTime fim;
    QVariant cliente;
    QString descricao;
    QVariant status;
    bool atendida = false;  // in or past its attendance, or an attendance was opened from it
};

// Booking `codigo` followed by the later occurrences of its series, in day order; the booking
// alone when it belongs to no series; empty when it is gone.
QList<Ocorrencia> desta(const QString& conexao, int codigo);

QList<Ocorrencia> atendidas(const QList<Ocorrencia>& ocorrencias);

// What the booking dialog changed on the occurrence it shows, for every occurrence: the days
// moved, the new times and the client.
struct Alteracao {
    qint64 dias = 0;
    QTime inicio;
    QTime fim;
    QVariant cliente;
    QString descricao;
};

// A booking in the way of a slot a write would take.
struct Ocupante {
    QDate data;
    QTime inicio;
    QString descricao;
};

// Bookings of `profissional` on the given days and start times other than those in `exceto`.
QList<Ocupante> ocupantes(const QString& conexao, int profissional, const QList<QPair<QDate, QTime>>& horarios,
                          const QSet<int>& exceto);
// The slots the change gives each occurrence.
QList<QPair<QDate, QTime>> destinos(const QList<Ocorrencia>& ocorrencias, const Alteracao& alteracao);

// The change written to every occurrence, or their removal; joins the caller's transaction.
// An occurrence changed, removed or attended at another workstation since it was read stops
// the write with DatabaseError (UpdateConflict) before the caller commits anything.
void alterar(const QString& conexao, const QList<Ocorrencia>& ocorrencias, const Alteracao& alteracao);
void remover(const QString& conexao, const QList<Ocorrencia>& ocorrencias);

}  // namespace SerieAgendamento
