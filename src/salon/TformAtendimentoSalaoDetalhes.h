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

// ".:: Atendimento - Detalhes ::.": everything of one attendance, read-only: its values,
// payments, services, products, and the cash entries and receivables finishing it wrote, all read
// into datasets of the window's own, so the shared attendance list never moves for it.
// The cash entries and receivables open in their own editors for a correction.
class TformAtendimentoSalaoDetalhes : public JanelaCaixa {
    Q_OBJECT
public:
    // The current attendance of formBancoExclusivo->qAtendimentos.
    explicit TformAtendimentoSalaoDetalhes(QWidget* parent = nullptr);
    TformAtendimentoSalaoDetalhes(QWidget* parent, int codigo);
    ~TformAtendimentoSalaoDetalhes() override;

    // The details of the attendance `codigo`, modal.
    static void mostrar(QWidget* parent, int codigo);

    // "Imprimir": this attendance alone, from datasets of the report's own.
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

    int m_codigo = 0;
    Dataset* m_atendimento = nullptr;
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
