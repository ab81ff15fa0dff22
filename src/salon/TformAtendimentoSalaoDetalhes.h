#pragma once

#include "JanelaCaixa.h"
#include "LinhasAtendimento.h"

#include <QList>
#include <utility>

class Dataset;
class EventosControles;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// ".:: Atendimento - Detalhes ::.": everything of the current attendance of
// formBancoExclusivo->qAtendimentos, read-only: its values, payments, services, products, and
// the cash entries and receivables finishing it wrote, read into datasets of the window's own.
// The cash entries and receivables open in their own editors for a correction.
class TformAtendimentoSalaoDetalhes : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformAtendimentoSalaoDetalhes(QWidget* parent = nullptr);
    ~TformAtendimentoSalaoDetalhes() override;

    // The details of the attendance `codigo`, modal: on the list's own row when the list holds
    // it, else on the list narrowed to it for the while.
    static void mostrar(QWidget* parent, int codigo);

    // "Imprimir": this attendance alone; the list comes back as it was, on the same attendance.
    void imprimir();
    // Double clicks on the "Caixa" and "Contas à Receber" grids.
    void editarLancamentoCaixa();
    void editarContaReceber();

    // The attendance's cash entries and receivables.
    Dataset* lancamentos() const { return m_caixa; }
    Dataset* contasReceber() const { return m_receber; }

protected:
    void aoMostrar() override;

private:
    void montarTela();
    QWidget* montarPrincipal();
    QTableView* grade(const char* nome, Dataset* dados, const QStringList& colunas);
    void mostrarPrincipal();
    int codigo() const;

    LinhasAtendimento m_linhas;
    Dataset* m_caixa = nullptr;
    Dataset* m_receber = nullptr;
    QTabWidget* PageControl = nullptr;
    QList<std::pair<QLineEdit*, QString>> m_campos;
    QPlainTextEdit* ed_obs = nullptr;
    QTableView* gradePagamentos = nullptr;
    QTableView* gradeServicos = nullptr;
    QTableView* gradeProdutos = nullptr;
    QTableView* gradeCaixa = nullptr;
    QTableView* gradeReceber = nullptr;
    QPushButton* bntImprimir = nullptr;
    QPushButton* bntVoltar = nullptr;
    EventosControles* m_eventos = nullptr;
};
