#pragma once

#include "Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// The salon dashboard's figures for a date range: finished attendances (ATE_STATUS = 1) by the
// day they started, the commissions the staff payment takes (cash entries by date), and the
// bookings of the range that never became an attendance. A few grouped selects read the range
// once each; their small groups are added up here, in exact cents.
namespace PainelSalao {

struct Profissional {
    int codigo = 0;
    QString nome;
    int atendimentos = 0;
    Dinheiro receita;   // the attendances' totals
    Dinheiro comissao;  // the cash entries' commissions
};

struct Servico {
    int codigo = 0;
    QString nome;
    Dinheiro receita;
    double quantidade = 0;
};

struct Figuras {
    QDate inicial;
    QDate final;
    int atendimentos = 0;
    Dinheiro faturamento;  // the attendances' totals, after discounts and surcharges
    Dinheiro servicos;     // the service lines
    Dinheiro produtos;     // the product lines
    Dinheiro ticketMedio;  // faturamento ÷ atendimentos, rounded to the cent
    int clientesNovos = 0;        // first finished attendance ever within the range
    int clientesRetornantes = 0;  // came back within 60 days of their previous attendance
    int agendamentosPerdidos = 0; // bookings of past days with no attendance
    QList<Profissional> profissionais;  // by revenue, highest first
    QList<Servico> servicosMaisRentaveis;  // the ten highest
    int mapaCalor[7][24] = {};  // attendances by weekday (0 = Sunday) and starting hour
};

inline constexpr int DiasRetorno = 60;

// Resumo: the single figures only, without the professionals, the services and the heat map.
enum class Alcance { Completo, Resumo };

// One statement the figures are read with: what it reads, its text and its parameters.
struct Consulta {
    QString nome;
    QString sql;
    QVariantMap parametros;
};
// The statements calcular() runs, in its order (the bench prints their plans).
QList<Consulta> consultas(const QDate& inicial, const QDate& final, const QDate& hoje, Alcance alcance);

// The figures of [inicial, final]; bookings count as lost only for days before `hoje`.
Figuras calcular(const QString& conexao, const QDate& inicial, const QDate& final, const QDate& hoje = QDate::currentDate(),
                 Alcance alcance = Alcance::Completo);

// The same range a year before (29 February falls back to the 28th).
inline Figuras anoAnterior(const QString& conexao, const QDate& inicial, const QDate& final,
                           const QDate& hoje = QDate::currentDate(), Alcance alcance = Alcance::Completo)
{
    return calcular(conexao, inicial.addYears(-1), final.addYears(-1), hoje, alcance);
}

// The range's whole figures and the summary of the same range a year before, as the window
// shows them. The year before is read at the same time, on a second connection of its own in
// another thread (on `conexao` after the range when that connection cannot be opened).
struct Comparacao {
    Figuras atual;
    Figuras anterior;
};
Comparacao comparar(const QString& conexao, const QDate& inicial, const QDate& final,
                    const QDate& hoje = QDate::currentDate());

// faturamento ÷ quantidade rounded half away from zero; zero without attendances.
Dinheiro media(Dinheiro total, int quantidade);

// "R$ 1.234,56".
QString reais(Dinheiro valor);

// One line of the summary as the window and its report show it.
struct LinhaResumo {
    QString nome;    // the window's labels: "lb" + nome, + "Anterior", + "Variacao"
    QString rotulo;  // "Faturamento", "Ticket médio"...
    QString agora;
    QString antes;
    QString variacao;  // "+12,5 %", a dash when there was nothing to compare with
};
QList<LinhaResumo> resumo(const Figuras& agora, const Figuras& antes);

}  // namespace PainelSalao
