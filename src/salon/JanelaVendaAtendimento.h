#pragma once

#include "Dinheiro.h"
#include "ItensAtendimento.h"
#include "JanelaCaixa.h"
#include "PesquisaSelecao.h"

#include <QString>
#include <QStringList>

#include <optional>

class Dataset;
class EventosControles;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// What tells the services window from the products window.
struct DescricaoVenda {
    QString nomeJanela;
    QString legenda;
    ItensAtendimento::Tipo tipo = ItensAtendimento::Tipo::Servico;
    QString nomeLinhas;           // qAtendimentosServicos
    QString tabelaLinhas;         // ATENDIMENTOS_SERVICOS
    QString colunaAtendimento;    // ASER_ATENDIMENTO
    QString colunaCodigoLinha;    // ASER_CODIGO
    QString colunaTotalLinha;     // ASER_VR_TOTAL
    QStringList colunasGrade;
    QString tabelaCadastro;       // SERVICOS
    QString colunaDigitada;       // what the code box holds: SER_CODIGO, PRO_BARRAS
    QString colunaCodigo;         // SER_CODIGO, PRO_CODIGO
    QString colunaNome;
    QString colunaPreco;
    QString colunaEstoque;        // empty: no stock control
    PesquisaSelecao::Cadastro pesquisa{};  // the registry search opened to pick
    QString rotuloCodigo;
    bool codigoSoDigitos = true;
    // The code box also takes a name (or part of one): digits look the code up, other text the
    // name, and Enter on a name that several share opens the search.
    bool aceitaNome = false;
    QString mensagemSemItem;      // "Informe o servico."
    QString rotuloTotal;          // "Total de Serviços Vendidos:"
    QString textoExcluir;         // the grid's pop-up item
};

// The lines of one kind sold in the attendance the editor stands on: a line is looked up by
// its code (Enter adds it), or picked in the registry search; its total is quantity × unit
// value; the grid lists the attendance's lines with their sum, and its pop-up removes one.
// Lines are written at once (ItensAtendimento), stock with them.
class JanelaVendaAtendimento : public JanelaCaixa {
    Q_OBJECT
public:
    explicit JanelaVendaAtendimento(const DescricaoVenda& descricao, QWidget* parent = nullptr);
    ~JanelaVendaAtendimento() override;

    void adicionar();
    void excluirLinha();
    // Looks the typed code (or name) up; fills the line when exactly one record has it.
    void buscarCodigo();
    void pesquisar();
    void calcularTotalLinha();
    void calcularTotalLista();
    // What "Adicionar" says for an item whose stored price is negative (an older version's row).
    static QString mensagemPrecoNegativo(const QString& nome, Dinheiro preco);

    // The attendances whose current row is sold to, set by the opener; formBancoExclusivo's
    // when not set.
    Dataset* atendimentos = nullptr;
    // The attendance whose lines are shown (ATE_CODIGO when the window was shown).
    int codigoAtendimento = 0;

private:
    void montarTela();
    void aoMostrar() override;
    void reabrirLinhas();
    // Fills the line from the record typed; with `escolherEntreVarios`, a name several records
    // share opens the search. False when nothing was taken.
    bool buscar(bool escolherEntreVarios);
    bool buscarNome(const QString& digitado, bool escolherEntreVarios);
    void enterNoCodigo();
    void preencherDeValores(const QVariant& digitado, const QVariant& codigo, const QString& nome, const QVariant& preco,
                            const QVariant& estoque);
    void limpar();
    [[noreturn]] void recusar(const QString& texto, QWidget* foco);

    DescricaoVenda m_d;
    bool m_buscaAbriuPesquisa = false;  // the last lookup showed the search
    // The attendance's lines, this window's own: what other windows read stays as it was.
    Dataset* m_linhas = nullptr;
    // The stored price of the item shown when it is negative.
    std::optional<Dinheiro> m_precoCadastroNegativo;
    EventosControles* m_eventos = nullptr;

    QLineEdit* ed_codigo_barras = nullptr;
    QLineEdit* ed_nome = nullptr;
    QLineEdit* ed_quantidade = nullptr;
    QLineEdit* ed_valor_unitario = nullptr;
    QLineEdit* ed_valor_total = nullptr;
    QLineEdit* ed_codigo = nullptr;
    QLineEdit* ed_produto_controle = nullptr;
    QLabel* edTotalCompra = nullptr;
    QToolButton* imgPesquisar = nullptr;
    QTableView* gradeItens = nullptr;
    QPushButton* bntAdicionar = nullptr;
    QPushButton* bntVoltar = nullptr;
};
