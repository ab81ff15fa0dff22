#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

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
// Editar, Excluir, Salvar and Cancelar. It is also the group picker: whatever row of the group
// dataset is current when the window closes is the group its opener takes (grupoAtual).
class JanelaGrupos : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    ~JanelaGrupos() override;

    // Shows a group window of type J modally and gives the code of the group current when it
    // closed, whether or not the user confirmed a pick (null when the list is empty). The opener
    // reloads the group dataset in its own order afterwards.
    template <class J>
    static QVariant escolher(QWidget* parent)
    {
        J janela(parent);
        janela.exec();
        return janela.grupoAtual();
    }

    // Code of the current row of the group dataset; null when there is none.
    QVariant grupoAtual() const;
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

protected:
    JanelaGrupos(const DescricaoGrupos& descricao, Dataset* grupos, QWidget* parent);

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

private:
    void montarTela();
    void ligarLista();
    void aoMostrar() override;
    void fazerPesquisa();
    // The whole table in the first-load order.
    void carregarTudo();
    // After a search: the whole table again, on the same group.
    void restaurarTudo();
    void fazerExcluir();
    void emEdicao(bool editando);
    void voltarAoRepouso();
    void cancelarPendente();
    bool semLinhas() const;
    void avisarSemLinhas();
    void mensagem(const QString& texto, QMessageBox::Icon icone) const;

    DescricaoGrupos m_descricao;
    QPointer<Dataset> m_grupos;
    DatasetModel* m_modelo = nullptr;
    DataBinder* m_binder = nullptr;
    bool m_editando = false;
    bool m_filtrada = false;  // a search left only part of the table
};
