#pragma once

#include "ConsultaPesquisa.h"
#include "PesquisaSelecao.h"
#include "PrimeiraExibicao.h"

#include <QDialog>
#include <QMessageBox>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Dataset;
class DatasetModel;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
class QMenu;
class QPushButton;
class QTableView;

// What one registry search window is made of; the rest is the shared pattern of JanelaPesquisa.
struct DescricaoPesquisa {
    QString nomeJanela;  // objectName; names its saved position and column layout
    QString legenda;     // caption until the window is shown
    QString tabela;      // "CLIENTES"
    QString colunaNome;  // orders the first load and the group lists; cannot be hidden

    QList<ItemPesquisa> itens;  // the field chooser (and, with the order-only items, the order chooser)
    QString campoPadrao;        // design selection of the field chooser
    QString ordemPadrao;        // design selection of the order chooser; empty: none (no ORDER BY)
    QStringList colunasGrade;   // the grid's columns, in order

    QString tituloMensagem = QStringLiteral("Mensagem");
    QString permissaoPesquisar;  // checked when the window is shown
    QString permissaoCadastrar;  // Cadastrar and Editar
    QString permissaoExcluir;    // Apagar
    QString prefixoConfig;       // settings keys prefixoConfig + "_CAMPO", "_ORDENAR", "_FORMA"
    // Those keys, in that order: read together when shown, made known to the start-up.
    QStringList chavesConfig() const;

    // The group filter; none when nomeControle is empty.
    struct Grupo {
        QString nomeControle;  // "clientes_grupos"
        QString campoCodigo;   // of the group dataset: "CLI_GRUPO_ID"
        QString campoNome;     // "CLI_GRUPO_NOME"
        QString colunaFiltro;  // of the searched table: "CLI_GRUPO"
        // SQL of the group dataset at show and after Exibir Todos; empty: it is only reopened.
        QString sqlGrupos;
    } grupo;
    enum class ModoGrupo {
        AoSair,       // leaving the list searches; a group alone lists its rows
        SoComTexto,   // the group narrows a search with a text; leaving the list does nothing
        SoCategorias  // the list offers only "TODAS AS CATEGORIAS" and filters nothing
    } modoGrupo = ModoGrupo::AoSair;

    // What the window offers around the search.
    struct Recursos {
        bool teclasDaJanela = true;    // F2 Cadastrar, F3 the double-click action, Up/Down move the row
        bool layoutsSalvos = true;     // window position and grid layout kept between uses
        bool escolhaDeColunas = true;  // the grid's column chooser
        bool ordenarPeloTitulo = true;
        bool ajustarAoMostrar = true;  // column widths fitted when shown
        bool menuDeContexto = true;
    } recursos;
    QString textoCadastrar = QStringLiteral("Cadastrar");  // caption of bntCadastrar
    // A click on a cell picks (or edits) the row, after a question (see JanelaPesquisa::confirmarEscolha).
    bool escolhaPorClique = false;

    // An empty search text lists everything (or only the chosen group), or just asks for a text.
    enum class TextoVazio { MostrarTodos, Avisar } textoVazio = TextoVazio::MostrarTodos;
    // Enter in the grid opens the context menu, or runs the double-click action.
    enum class EnterNaGrade { AbrirMenu, DuploClique } enterNaGrade = EnterNaGrade::AbrirMenu;
};

// The texts of Apagar.
struct TextosExclusao {
    QString pergunta;        // "Tem certeza que deseja excluir este Cliente?"
    QString tituloPergunta;  // "Confirmar Exclusão"
    QString sucesso;         // "Cliente excluído com sucesso!"
    QString fraseErro;       // "Erro ao excluir Cliente."
};

// The search-window pattern of the registries: a field chooser, an optional group filter, an
// order chooser and direction, a search box (or a date picker for date fields) with its key
// filter, a read-only grid over a shared dataset with saved layout, column chooser and title
// sort, the buttons Cadastrar, Editar, Apagar, Exibir Todos and Relatórios with their context
// menu and keys, and a selection mode in which "Selecionar", Enter on the grid or a double-click
// picks the current row and closes.
//
// The window owns its datasets (made by the definitions the data modules use), so its searches
// never narrow or move what other windows read. A concrete window passes its description and
// datasets, adds its reports and opens its record editor over its own rows; an opener asks for a
// choice with PesquisaSelecao::escolher and gets the picked row's values (Escolha).
class JanelaPesquisa : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
    Q_PROPERTY(bool ModoPesquisa MEMBER ModoPesquisa)
    Q_PROPERTY(bool ItemSelecionado MEMBER ItemSelecionado)
    Q_PROPERTY(EscolhaPesquisa Escolha READ escolha)
    // The inverse of ModoPesquisa, for the windows whose opener says "edit" rather than "pick".
    Q_PROPERTY(bool editar READ emEdicao WRITE setEditar)
public:
    ~JanelaPesquisa() override;

    // The row picked in selection mode (empty until one is).
    EscolhaPesquisa escolha() const { return m_escolha; }
    // The current row of the window's rows, picked or not; nothing when there is none.
    std::optional<EscolhaPesquisa> linhaAtual() const;

    bool emEdicao() const { return !ModoPesquisa; }
    void setEditar(bool editar) { ModoPesquisa = !editar; }

    bool ModoPesquisa = false;     // selection mode
    bool ItemSelecionado = false;  // a row was picked in selection mode

    Dataset* dados() const;
    const DescricaoPesquisa& descricao() const { return m_descricao; }

    // The actions of the buttons, menus and keys; errors never escape them.
    void pesquisar();
    void exibirTodos();
    void cadastrar();
    void editar();
    void apagar();
    void duploClique();
    // "Selecionar" (shown only when opened to choose): picks the current row and closes.
    void selecionar();
    void ajustarColunas();

    // Rows the column fitting looks at: the widths follow the first rows of the result, so a
    // search over a whole large table stays instant.
    static constexpr int LinhasAjusteColunas = 500;

protected:
    // `dados`: the dataset of the grid; `grupos`: the group dataset (with a group filter). Both are
    // the window's own: it takes them over and frees them.
    JanelaPesquisa(const DescricaoPesquisa& descricao, Dataset* dados, Dataset* grupos, QWidget* parent);

    // The caption set when the window is shown.
    virtual QString legendaAoMostrar() const { return m_descricao.legenda; }
    // Shows the record editor over the current row: a new row (insert) or the current one
    // (edit). The editor leaves the dataset posted or cancelled.
    virtual void abrirEditor(bool novo) = 0;
    // "Fechar e Continuar...": closes without picking.
    virtual void fecharEContinuar() { reject(); }
    // The information shown when the double-click action finds no row; empty: nothing.
    virtual QString textoSemLinhasNaEscolha() const { return {}; }
    // Asked before a pick or edit by a click (escolhaPorClique); true to go on.
    virtual bool confirmarEscolha() { return true; }
    // Datasets of lookups (supplier names...) opened when shown and after Exibir Todos.
    virtual void abrirAuxiliares() {}
    // Throws SilentAbort, after saying why, when the current row may not be deleted.
    virtual void verificarExclusao() {}
    virtual TextosExclusao textosExclusao() const = 0;

    // Refuses the delete (the warning `mensagem`, then SilentAbort) when `sql`, a query with the
    // parameter :codigo, returns a row for `codigo`.
    void recusarSeHouver(const QString& sql, const QVariant& codigo, const QString& mensagem,
                         QMessageBox::Icon icone = QMessageBox::Warning) const;
    // Does the database hold table `tabela`?
    static bool existeTabela(const QString& tabela);
    static bool existeColuna(const QString& tabela, const QString& coluna);

    // An item of the reports menu; hidden items are there and do nothing.
    QAction* adicionarRelatorio(const QString& texto, std::function<void()> acao, bool visivel = true);

    const ItemPesquisa* itemDoCampo() const;
    const ItemPesquisa* itemDaOrdem() const;
    // The order piece of the order chooser (" ORDER BY ..." or empty).
    QString pedacoOrdem() const;
    // Code of the chosen group; null for "TODAS AS CATEGORIAS" or without a group filter.
    QVariant grupoEscolhido() const;
    void mensagem(const QString& texto, QMessageBox::Icon icone) const;

    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QComboBox* grupos = nullptr;  // the group filter (named by the description), or null
    QComboBox* ComboCampo = nullptr;
    QComboBox* ComboOrdenar = nullptr;
    QComboBox* ComboFOdernacao = nullptr;
    QComboBox* TextoPesquisa = nullptr;
    QDateEdit* PesquisaData = nullptr;
    QPushButton* bntPesquisar = nullptr;
    QTableView* ExibeDados = nullptr;
    QPushButton* bntSelecionar = nullptr;
    QPushButton* bntCadastrar = nullptr;
    QPushButton* bntEditar = nullptr;
    QPushButton* bntApagar = nullptr;
    QPushButton* bntTodos = nullptr;
    QPushButton* bntRelatorios = nullptr;
    QPushButton* bntAjustaDBGrid = nullptr;
    QPushButton* bntFechar = nullptr;  // closes as Esc does, for screens without a title bar
    QMenu* PopMenu = nullptr;
    QMenu* PopRelatorios = nullptr;
    QMenu* PopColunas = nullptr;

private:
    void montarTela();
    QLayout* montarFiltros();
    QTableView* montarGrade();
    QLayout* montarBotoes();
    void montarMenus();
    void ligarSinais();
    void aoMostrar() override;
    void carregar(const ConsultaPesquisa& consulta);
    void fazerPesquisa();
    void fazerExibirTodos();
    void fazerCadastrar();
    void fazerEditar();
    void fazerApagar();
    void depoisDoEditor();
    void campoMudou();
    void dataMudou();
    void saiuDoGrupo();
    void preencherGrupos();
    void abrirGrupos();
    void escolhaPorClique();
    // Documents and phones shown grouped.
    void formatarColunas();
    void restaurarConfig();
    bool semLinhas() const;
    void exigir(const QString& acao) const;
    bool teclaDaJanela(QWidget* alvo, int tecla);
    bool teclaDaPesquisa(QObject* objeto, QKeyEvent* evento);

    // Saved window and grid layouts and the column chooser.
    void carregarLayouts();
    void salvarLayouts();
    void prepararColunas();

    DescricaoPesquisa m_descricao;
    QPointer<Dataset> m_dados;
    QPointer<Dataset> m_grupos;
    EscolhaPesquisa m_escolha;
    DatasetModel* m_modelo = nullptr;
    QWidget* m_caixaPesquisa = nullptr;  // holds the search box and the date picker
    bool m_layoutsSalvos = false;
};
