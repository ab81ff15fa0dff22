#pragma once

#include "PainelSalao.h"
#include "PrimeiraExibicao.h"

#include <QDate>
#include <QDialog>
#include <QHash>

#include <memory>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class RelatorioPainelSalao;

// ".:: Painel do Salão ::.": the figures of a range beside those of the same range a year
// before, revenue and commission per professional, the services that earn most and the busiest
// weekdays and hours. It opens showing its range (the 1st of the month to today).
class TformPainelSalao : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    explicit TformPainelSalao(QWidget* parent = nullptr);
    ~TformPainelSalao() override;

    // Opens on this range.
    void preparar(const QDate& inicial, const QDate& final);
    // "Filtrar": the figures of the chosen range and of a year before.
    void filtrar();
    // "Imprimir...": the figures shown as a report, previewed to print or export.
    void imprimir();

    const PainelSalao::Figuras& atual() const { return m_atual; }
    const PainelSalao::Figuras& anterior() const { return m_anterior; }

protected:
    void aoMostrar() override;

private:
    void linhaResumo(const QString& nome, const QString& rotulo);
    void mostrarResumo();
    void mostrarMapaCalor();

    PainelSalao::Figuras m_atual;
    PainelSalao::Figuras m_anterior;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntFiltrar = nullptr;
    QPushButton* bntImprimir = nullptr;
    bool m_calculado = false;
    std::unique_ptr<RelatorioPainelSalao> m_relatorio;
    QLabel* lbComparacao = nullptr;
    QWidget* m_resumo = nullptr;
    // By figure name: the range, a year before, the change.
    QHash<QString, std::array<QLabel*, 3>> m_figuras;
    QTableWidget* gradeProfissionais = nullptr;
    QTableWidget* gradeServicos = nullptr;
    QTableWidget* gradeMapaCalor = nullptr;
};
