#pragma once

#include "JanelaPesquisa.h"

class Dataset;
class QAction;

// The client search over its own clients and groups: browse mode from the main window, selection
// mode (ModoPesquisa) for the windows that need a client, which get the picked client (Escolha).
class TformModuloClientesPesquisa : public JanelaPesquisa {
    Q_OBJECT
public:
    // `modoPesquisa`: opened to choose; the titles name the clients (empty: "Cliente", "Clientes").
    explicit TformModuloClientesPesquisa(QWidget* parent = nullptr, bool modoPesquisa = false, QString tituloTabela = {},
                                         QString tituloTabelaPlural = {});
    static DescricaoPesquisa descricaoClientes();
    ~TformModuloClientesPesquisa() override;

    QString TituloTabela;        // singular noun of the caption and messages; empty: "Cliente"
    QString TituloTabelaPlural;  // empty: TituloTabela + "s"

    // The window's own query of the receivables report ("fastClientesReceber").
    Dataset* qClientesReceber = nullptr;

    // The reports of the reports menu.
    void relatorioLista();
    void relatorioListaEndereco();
    void relatorioReceber();

    // The privacy tools of the pop-up menu, over the current client. Errors never escape.
    // "Exportar Dados do Cliente...": the client's data as one JSON file, through the file dialog.
    void exportarDados();
    // "Anonimizar Cliente..." (employee 1 only, after the password confirmation and a question
    // naming what is kept).
    void anonimizarCliente();

    // The SQL of qClientesReceber for the current search of qClientes: the same clients with
    // their open receivable amount RECEBER.
    static QString sqlReceber(const QString& sqlClientes);

protected:
    QString legendaAoMostrar() const override;
    void abrirEditor(bool novo) override;
    void verificarExclusao() override;
    TextosExclusao textosExclusao() const override;

private:
    // `grupos`: the window's group list, which also names the clients' groups.
    TformModuloClientesPesquisa(Dataset* grupos, QWidget* parent);

    void fazerExportarDados();
    void fazerAnonimizarCliente();
    // "Anonimizar Cliente..." is shown to employee 1 alone.
    void atualizarMenuPrivacidade();

    QAction* acaoAnonimizar = nullptr;

    QString titulo() const;
    QString tituloPlural() const;
};
