#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QSpinBox;
class QTimer;
class Relatorio;
class VisualizacaoPaginas;
struct RelatorioDocumento;

// The preview of a prepared report: pages, zoom, page setup, print to a chosen printer and
// export to PDF, HTML, PNG pages and plain text (and XLSX and CSV for lists). A report still
// being laid out shows its first pages at once and the rest as they come; the page count
// appears when the last is laid out, and printing or exporting waits for it.
class TformVisualizarRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TformVisualizarRelatorio(Relatorio& relatorio, QWidget* parent = nullptr);
    ~TformVisualizarRelatorio() override;

    int paginas() const;
    int paginaAtual() const;
    bool montando() const;

    // The actions, also reachable by their object names.
    void irParaPagina(int pagina);
    void imprimir();
    void configurarPagina();
    // Asks where to save (FileDialogService) and writes the file; `extensao` is one of "pdf",
    // "xlsx", "csv" (lists only), "html", "png" (one file per page) and "txt".
    void exportar(const QString& extensao);
    void exportarPdf() { exportar(QStringLiteral("pdf")); }
    void exportarCsv() { exportar(QStringLiteral("csv")); }

private:
    void montarBarra();
    void atualizarNavegacao();
    void montarMais();
    void esperarMontagem();
    void mostrarDocumento(std::shared_ptr<const RelatorioDocumento> documento);
    QAction* acao(const QString& nome, const QString& texto, const QKeySequence& atalho = {});

    Relatorio& m_relatorio;
    std::shared_ptr<const RelatorioDocumento> m_documento;
    VisualizacaoPaginas* m_visualizacao = nullptr;
    QSpinBox* m_pagina = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_andamento = nullptr;
    QTimer* m_montagem = nullptr;
};
