#pragma once

#include "JanelaCaixa.h"

#include <QList>

#include <memory>

class CartaoAtendimento;
class Dataset;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ListaAtendimentos {
struct Consulta;
}

// ".:: Atendimento Salão ::.": attendances as cards, three across and five down per page, over a
// dataset of the list's own (the editor opened from it works on its row), so its filters never
// narrow what other windows read. The fifteen cards are made once and refilled as the
// current attendance moves from page to page, however many rows the list holds; rows are read
// from the server only as far as the pages shown.
class TformAtendimentoSalao : public JanelaCaixa {
    Q_OBJECT
public:
    static constexpr int Colunas = 3;
    static constexpr int Linhas = 5;
    static constexpr int CartoesPorPagina = Colunas * Linhas;
    // Rows read from the server at a time while the list is open: a few pages ahead.
    static constexpr int LinhasPorLeitura = 4 * CartoesPorPagina;

    explicit TformAtendimentoSalao(QWidget* parent = nullptr);
    ~TformAtendimentoSalao() override;

    Dataset* dados() const { return m_atendimentos; }

    // The page of the current attendance, from 0.
    int pagina() const;
    void irParaPagina(int pagina);

    void naoFinalizados();
    void finalizados();
    void mostrarTudo();
    void filtrarPorData();
    void filtrarPorCliente();
    void filtrarPorProfissional();

    // "Novo Atendimento": the open attendances, then a walk-in one in the editor.
    void novoAtendimento();
    // "Finalizar Atendimento" and the cards' double click: a finished attendance in the details
    // window, any other one in the editor.
    void finalizarAtendimento();
    // "Relatórios": the attendances the list shows, with their lines and payments.
    void relatorios();

protected:
    void aoMostrar() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Dataset& atendimentos() const;
    void montarTela();
    QGroupBox* montarFiltros();
    void ligarDados();
    void aplicar(const ListaAtendimentos::Consulta& consulta);
    // The filter shown, with the attendance just finished from this list kept in it.
    void manterFinalizado(int codigo);
    void preencherCartoes();
    void marcarAtual();
    void atualizarPaginacao();
    int primeiraLinhaDaPagina() const;
    void cartaoClicado(int posicao);
    void cartaoDuploClique(int posicao);

    Dataset* m_funcionarios;
    Dataset* m_atendimentos;
    QList<CartaoAtendimento*> m_cartoes;
    int m_paginaMostrada = -1;
    std::unique_ptr<ListaAtendimentos::Consulta> m_consulta;  // the filter the user chose

    QDateEdit* ed_data = nullptr;
    QPushButton* bntFiltroCliente = nullptr;
    QPushButton* bntFiltroProfissional = nullptr;
    QPushButton* bntMostrarTudo = nullptr;
    QPushButton* bntNaoFinalizados = nullptr;
    QPushButton* bntFinalizados = nullptr;
    QPushButton* bntPaginaAnterior = nullptr;
    QPushButton* bntProximaPagina = nullptr;
    QLabel* lblPagina = nullptr;
    QPushButton* bntNovo = nullptr;
    QPushButton* bntFinalizar = nullptr;
    QPushButton* bntRelatorios = nullptr;
    QPushButton* bntFechar = nullptr;
};
