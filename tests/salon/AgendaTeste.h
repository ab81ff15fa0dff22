#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDialog;
class QTableView;
class TformAgendaSalao;

// What the appointment book tests share: a known set of employees, clients and slots on the
// installed program's database, bookings written as another workstation would, and the book
// window driven as the user drives it.
namespace AgendaTeste {

// Employees 1 "MASTER", 2 "ANA" and 3 "JOANA D'ARC"; clients 5 "MARIA D'ÁVILA" and 6 "CARLA
// SOUZA"; the 40 slots 08:00 ... 17:45; no bookings.
void preparar();

QVariant valor(const QString& sql, const QVariantMap& params = {});
void exec(const QString& sql, const QVariantMap& params = {});
// The slot times stored, in time order ("08:00", ...).
QStringList horariosGravados();
// A booking written straight into the table; gives its code.
int agendar(int profissional, const QDate& dia, const QTime& inicio, const QString& nome, int status = 1,
            const QVariant& cliente = {});

// Runs `acao` on the booking dialog once it opens (polling, as the dialog is modal).
void noDialogo(std::function<void(QDialog*)> acao);
// Answers the next booking dialog: types `nome` as the client name (when given) and confirms.
void responderDialogo(const QString& nome);

// The appointment book shown, as the main window opens it.
struct Janela {
    Janela();
    ~Janela();

    TformAgendaSalao& operator*() const { return *agenda; }
    TformAgendaSalao* operator->() const { return agenda.get(); }

    QTableView* grade() const;
    // Chooses the professional in the list by name.
    void escolherProfissional(const QString& nome);
    // The grid row of a slot (-1 when there is none).
    int linha(const QTime& hora) const;
    // Makes the slot the current row, as a click does.
    void irPara(const QTime& hora);
    void duploClique(const QTime& hora);
    // The client name the grid shows at a slot.
    QString nomeNaGrade(const QTime& hora) const;

    std::unique_ptr<TformAgendaSalao> agenda;
};

}  // namespace AgendaTeste
