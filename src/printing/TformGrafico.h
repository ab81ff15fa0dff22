#pragma once

#include "DadosGrafico.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QBarSeries;
class QChart;
class QChartView;
class QDateEdit;
class QLabel;
class QPrinter;
class QPushButton;

// The one chart window: a date range, the chart of that range, and the chart saved as a PNG
// picture or printed. What is charted comes from `carregar`, run again on every "Filtrar".
class TformGrafico : public QDialog {
    Q_OBJECT
public:
    using Carregar = std::function<DadosGrafico(const QDate& inicial, const QDate& final)>;

    TformGrafico(const QString& titulo, Carregar carregar, const QDate& inicial, const QDate& final,
                 QWidget* parent = nullptr);

    // "Filtrar": charts the range of the two boxes.
    void filtrar();
    // "Salvar imagem...": asks where (FileDialogService) and saves the chart there.
    void salvarImagem();
    // "Imprimir...": the printer dialog, then the chart on one page.
    void imprimir();

    // The chart as a PNG file; false when it cannot be written.
    bool salvarPng(const QString& arquivo) const;
    // The chart scaled onto one page of `impressora`.
    void imprimirEm(QPrinter& impressora) const;

    QChart* grafico() const;
    const DadosGrafico& dados() const { return m_dados; }
    // What hovering value `indice` of series `serie` says: "Entradas — 03/2026: R$ 1.234,56".
    QString dica(int serie, int indice) const;
    // Up to this many periods every bar carries its value; hovering any bar or point tells it.
    static constexpr int RotulosAte = 12;

private:
    void montar();
    void mostrarDica(bool sobre, int serie, int indice);
    void rotularBarras(QChart* grafico, QBarSeries* barras);
    QString textoValor(int serie, int indice) const;

    QString m_titulo;
    Carregar m_carregar;
    DadosGrafico m_dados;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntFiltrar = nullptr;
    QLabel* lbNenhumResultado = nullptr;
    QChartView* m_visao = nullptr;
};
