#pragma once

#include "PesquisaSelecao.h"
#include "PrimeiraExibicao.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <optional>

class DataBinder;
class Dataset;
class DatasetModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// What tells the client groups and the service groups apart.
struct DescricaoGrupos {
    QString nomeJanela;     // objectName
    QString legenda;        // fixed caption
    QString tabela;         // "CLIENTES_GRUPO"
    QString campoCodigo;    // "CLI_GRUPO_ID"
    QString campoNome;      // "CLI_GRUPO_NOME"
    QString tabelaMembros;  // "CLIENTES"
    QString colunaMembros;  // "CLI_GRUPO"
    QString rotuloNome;     // label of the name box
    QString tituloMensagem;
    QString tituloConfirmacao;  // title of the delete question
    QString exclusaoRecusada;   // the group still has members
    QString chaveConfig;        // settings key of the search field
    QString permissaoPesquisar;
    QString permissaoCadastrar;
    QString permissaoExcluir;
    bool primeiraCargaPorNome = true;  // else by code
};

// A group table kept in place: a small search, the list, and the name box driven by Adicionar,
// Editar, Excluir, Salvar and Cancelar, over a group list of its own. It is also the group
// picker: whatever row of its list is current when the window closes is the group its opener
// takes (escolha). A change saved here is read again by the data module's group list.
class JanelaGrupos : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    ~JanelaGrupos() override;

    // Shows a group window of type J modally and gives the group current when it closed, whether
    // or not the user confirmed a pick (none when the list is empty).
    template <class J>
    static std::optional<EscolhaPesquisa> escolher(QWidget* parent)
    {
        J janela(parent);
        janela.paraEscolher(true);
        janela.exec();
        return janela.escolha();
    }

    // Code of the current row of the window's list; null when there is none.
    QVariant grupoAtual() const;
    // Code and name of that row.
    std::optional<EscolhaPesquisa> escolha() const;
    Dataset* dados() const { return m_grupos; }
    bool editando() const { return m_editando; }

    // The actions of the buttons and keys; errors never escape them.
    void pesquisar();
    void adicionar();
    void editar();
    void salvar();
    void cancelar();
    void excluir();
    // A click on a row of the list.
    void escolher(int linha);
    // Opened to choose: "Selecionar" is shown and takes the current row at once.
    void paraEscolher(bool sim);
    void selecionar();

protected:
    // `grupos` becomes the window's own list; `compartilhados` is the data module's, read again
    // after a change.
    JanelaGrupos(const DescricaoGrupos& descricao, Dataset* grupos, Dataset* compartilhados, QWidget* parent);

    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QComboBox* ComboCampo = nullptr;
    QLineEdit* TextoPesquisa = nullptr;
    QPushButton* bntPesquisar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* codigo = nullptr;
    QLineEdit* nome = nullptr;
    QPushButton* bntAdicionar = nullptr;
    QPushButton* bntEditar = nullptr;
    QPushButton* bntExcluir = nullptr;
    QPushButton* bntSalvar = nullptr;
    QPushButton* bntCancelar = nullptr;
    QPushButton* bntSelecionar = nullptr;

private:
    void montarTela();
    void ligarLista();
    void aoMostrar() override;
    void fazerPesquisa();
    // The whole table in the first-load order.
    void carregarTudo();
    // The data module's list after a change saved here.
    void releCompartilhados();
    void fazerExcluir();
    void emEdicao(bool editando);
    void voltarAoRepouso();
    void cancelarPendente();
    bool semLinhas() const;
    void avisarSemLinhas();
    void mensagem(const QString& texto, QMessageBox::Icon icone) const;

    DescricaoGrupos m_descricao;
    Dataset* m_grupos;
    QPointer<Dataset> m_compartilhados;
    DatasetModel* m_modelo = nullptr;
    DataBinder* m_binder = nullptr;
    bool m_editando = false;
    bool m_alterados = false;  // a group was saved or deleted
};
