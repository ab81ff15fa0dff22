#pragma once

#include "FiltroLivroCaixa.h"
#include "JanelaCaixa.h"
#include "PesquisaSelecao.h"

class AposPintura;
class Dataset;
class EventosControles;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

// ".:: Livro do Caixa - Pesquisa ::.": the cash entries of every period in a date range, narrowed
// by employee, client, supplier, account, document, payment form and remark; adding, correcting
// and deleting entries; the cash lists, grouped ones included. The entries and the names they
// show are datasets of the window's own.
class TformModuloCaixaLivro : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformModuloCaixaLivro(QWidget* parent = nullptr);

    int codCliente = 0;
    int codFuncionario = 0;
    int codFornecedor = 0;

    // The actions of the buttons, menu items and keys; errors never escape.
    void filtrar();
    void exibirTodos();
    void adicionar();
    void editar();
    void apagar();
    void alternarFiltros();
    void balanco();
    void relatorioAgrupado(bool porConta);

    // The filter the panel holds now.
    FiltroLivroCaixa filtroDoPainel() const;
    // The entries shown.
    Dataset* dados() const { return m_caixa; }

public slots:
    void done(int resultado) override;

protected:
    void aoMostrar() override;

private:
    void montarTela();
    QWidget* montarFiltros();
    void montarEscolhas(QGridLayout* grade);
    void montarPeriodo(QGridLayout* grade);
    void montarTextos(QGridLayout* grade);
    void ligarEventos();
    bool listaVazia();
    void escolher(PesquisaSelecao::Cadastro pesquisa, int& codigo, QLineEdit* caixa, const char* campoCodigo, const char* campoNome);
    void mostrarTodos(QLineEdit* caixa);
    void abrirMenuRelatorios();
    void lista(const QString& modelo);
    void listar(const FiltroLivroCaixa::Condicao& condicao);
    // The "no results" line and the total of the rows the list holds now.
    void contar();
    void mostrarTotal(qint64 total);

    EventosControles* m_eventos = nullptr;
    // The names of the entries' employees and clients, by code, and the entries.
    Dataset* m_clientes = nullptr;
    Dataset* m_funcionarios = nullptr;
    Dataset* m_caixa = nullptr;
    FiltroLivroCaixa::Condicao m_condicao;  // of the list shown: the grouped lists use it too
    AposPintura* m_total = nullptr;          // the count of a long list, once its first rows show

    QMenuBar* MainMenu = nullptr;
    QAction* mnExibirFiltros = nullptr;
    QGroupBox* GrupoFiltros = nullptr;
    QLineEdit* edClienteNome = nullptr;
    QLineEdit* edFuncionarioNome = nullptr;
    QLineEdit* edFornecedorNome = nullptr;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QComboBox* edConta = nullptr;
    QCheckBox* checkContaExata = nullptr;
    QLineEdit* edDocumento = nullptr;
    QComboBox* edFormaPagamento = nullptr;
    QCheckBox* checFPagamentoExpressaoExata = nullptr;
    QLineEdit* edOBS = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QLabel* lbtotal = nullptr;
    QLabel* lbNenhumResultado = nullptr;
    QTableView* ExibeDados = nullptr;
    QPushButton* btnRelatorios = nullptr;
    QPushButton* btnExibirTodos = nullptr;
    QPushButton* btnBalanco = nullptr;
    QPushButton* bntApagar = nullptr;
    QPushButton* bntEditar = nullptr;
    QPushButton* bntAdicionar = nullptr;
    QMenu* PopColunas = nullptr;
    QMenu* PopRelatorios = nullptr;
    QAction* mnDebitoCredito = nullptr;
};
