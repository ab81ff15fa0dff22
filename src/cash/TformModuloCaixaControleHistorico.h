#pragma once

#include "JanelaCaixa.h"

class Dataset;
class DatasetModel;
class EventosControles;
class QDateEdit;
class QGroupBox;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

// ".:: <program> :: Histórico do Caixa ::.": the cash periods, in a dataset of the window's own,
// by opening or closing date and by the employees who opened and closed them; a period opens in
// the cash control's history mode; the master may delete a period, never its entries.
class TformModuloCaixaControleHistorico : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformModuloCaixaControleHistorico(QWidget* parent = nullptr);

    int filtrardata = 1;
    int funcionarioAbertura = 0;
    int funcionarioFechamento = 0;

    void btnFazerFiltrosClick();  // the filter
    void exibirTudo();
    void abrirHistorico();
    void excluirHistorico();

    // The periods shown.
    Dataset* dados() const { return m_periodos; }

public slots:
    void done(int resultado) override;

protected:
    void aoMostrar() override;

private:
    void montarTela();
    QGroupBox* montarFiltros();
    QGroupBox* montarLista();
    QLayout* montarBotoes();
    void ligarLista();
    void escolherFuncionario(QLineEdit* caixa, int& codigo);

    Dataset* m_funcionarios = nullptr;  // names of who opened and closed
    Dataset* m_periodos = nullptr;
    EventosControles* m_eventos = nullptr;
    DatasetModel* m_modelo = nullptr;
    QLineEdit* edfunabertura = nullptr;
    QLineEdit* edfunfechamento = nullptr;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QRadioButton* radioAbertura = nullptr;
    QRadioButton* radioFechamento = nullptr;
    QPushButton* btnFazerFiltros = nullptr;
    QTableView* ExibeDados = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnExibirTudo = nullptr;
    QMenu* PopMenu = nullptr;
};
