#pragma once

#include "JanelaPesquisa.h"

class Dataset;

// The client search (formBanco->qClientes): browse mode from the main window, selection mode
// (ModoPesquisa) for the windows that need a client, which read ItemSelecionado and the current
// row of qClientes after it closes.
class TformModuloClientesPesquisa : public JanelaPesquisa {
    Q_OBJECT
    Q_PROPERTY(QString TituloTabela MEMBER TituloTabela)
    Q_PROPERTY(QString TituloTabelaPlural MEMBER TituloTabelaPlural)
public:
    explicit TformModuloClientesPesquisa(QWidget* parent = nullptr);
    ~TformModuloClientesPesquisa() override;

    QString TituloTabela;        // singular noun of the caption and messages; empty: "Cliente"
    QString TituloTabelaPlural;  // empty: TituloTabela + "s"

    // The window's own query of the receivables report ("fastClientesReceber").
    Dataset* qClientesReceber = nullptr;

    // The reports of the reports menu.
    void relatorioLista();
    void relatorioListaEndereco();
    void relatorioReceber();

    // The SQL of qClientesReceber for the current search of qClientes: the same clients with
    // their open receivable amount RECEBER.
    static QString sqlReceber(const QString& sqlClientes);

protected:
    QString legendaAoMostrar() const override;
    void abrirEditor(bool novo) override;
    void verificarExclusao() override;
    TextosExclusao textosExclusao() const override;

private:
    QString titulo() const;
    QString tituloPlural() const;
};
