#pragma once

#include "PainelSalao.h"

#include <QDate>
#include <QDialog>
#include <QHash>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// ".:: Painel do Salão ::.": the figures of a range beside those of the same range a year
// before, revenue and commission per professional, the services that earn most and the busiest
// weekdays and hours.
class TformPainelSalao : public QDialog {
    Q_OBJECT
public:
    explicit TformPainelSalao(QWidget* parent = nullptr);

    // Opens on this range.
    void preparar(const QDate& inicial, const QDate& final);
    // "Filtrar": the figures of the chosen range and of a year before.
    void filtrar();

    const PainelSalao::Figuras& atual() const { return m_atual; }
    const PainelSalao::Figuras& anterior() const { return m_anterior; }

private:
    void linhaResumo(const QString& nome, const QString& rotulo);
    void mostrarResumo();
    void mostrarMapaCalor();

    PainelSalao::Figuras m_atual;
    PainelSalao::Figuras m_anterior;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntFiltrar = nullptr;
    QLabel* lbComparacao = nullptr;
    QWidget* m_resumo = nullptr;
    // By figure name: the range, a year before, the change.
    QHash<QString, std::array<QLabel*, 3>> m_figuras;
    QTableWidget* gradeProfissionais = nullptr;
    QTableWidget* gradeServicos = nullptr;
    QTableWidget* gradeMapaCalor = nullptr;
};
