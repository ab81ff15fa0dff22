#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// What a chart window draws: one category per period and the series over them. The exact
// figures stay in the caller's typed rows; these values only place bars and points, and the
// texts, written from the exact figures, are what a person reads.
struct SerieGrafico {
    enum class Tipo { Barras, Linha };
    QString nome;
    QList<double> valores;  // one per category
    Tipo tipo = Tipo::Barras;
    bool eixoDireito = false;  // a count beside amounts gets its own scale
    QColor cor;                // none: the chart's theme picks one
    QStringList textos;        // each value as shown on its bar and on hover ("R$ 1.234,56")
};

struct DadosGrafico {
    QStringList categorias;
    QList<SerieGrafico> series;
    QString eixoEsquerdo = QStringLiteral("R$");
    QString eixoDireito;
};
