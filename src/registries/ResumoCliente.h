#pragma once

#include "Dinheiro.h"
#include "QueryFunctions.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The client card: what a client's finished attendances (ATE_STATUS = 1) and open receivables
// say about them. Each group of figures is one aggregate query on the database, whatever the
// number of attendances.
//
//     const ResumoCliente r = ResumoCliente::calcular(codigo, QDate::currentDate());
//     if (r.sumido()) ...
class ResumoCliente {
public:
    struct Servico {
        QString nome;
        double quantidade = 0;  // units bought over every finished attendance
    };

    // Throws DatabaseError.
    static ResumoCliente calcular(int cliente, const QDate& hoje, const QString& conexao = ConnectionNames::Banco);

    QDate hoje;
    int atendimentos = 0;  // finished attendances
    QDate primeiraVisita;  // null without attendances
    QDate ultimaVisita;
    int diasComVisita = 0;  // distinct days among the attendances (two professionals, one visit)
    Dinheiro totalGasto;
    QList<Servico> servicosMaisComprados;  // at most three, most bought first

    int contasEmAberto = 0;  // receivables not yet received
    Dinheiro receberEmAberto;
    int contasVencidas = 0;  // of those, due before today
    Dinheiro receberVencido;

    // Total over attendances, to the cent (half away from zero); zero without attendances.
    Dinheiro ticketMedio() const;
    // Days from the first to the last visit over the gaps between visit days; none with fewer
    // than two visit days.
    std::optional<double> mediaDiasEntreVisitas() const;
    std::optional<int> diasDesdeUltimaVisita() const;
    // The client has stayed away more than twice their usual interval.
    bool sumido() const;
};
