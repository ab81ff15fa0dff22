#pragma once

#include "RelatorioDocumento.h"

#include <QHash>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class Dataset;
class QPrinter;
class RelatorioEmMontagem;
struct RelatorioFontes;

// The report component of the report holders (`FastProjeto`): named report datasets bound to
// the program's datasets, a loaded template, string variables, and the preview with print and
// export. Windows use it in this order: clear(), loadFromFile(), setVariable() for documents,
// showReport().
class Relatorio : public QObject {
    Q_OBJECT
public:
    using Resolvedor = std::function<Dataset*()>;
    using Visualizador = std::function<void(Relatorio&)>;

    explicit Relatorio(QObject* parent = nullptr);
    ~Relatorio() override;

    // --- report datasets ------------------------------------------------------------------
    // `dataset` is asked for the dataset each time a report is prepared (the data modules may
    // not exist yet when the holder is created); a name may be bound to nothing.
    void registrarDataset(const QString& nome, Resolvedor dataset);
    void registrarDataset(const QString& nome, Dataset* dataset);
    QStringList datasets() const;
    Dataset* dataset(const QString& nome) const;
    // How `nome` is bound now (empty when it is not), to bind it back after one report.
    Resolvedor resolvedor(const QString& nome) const;

    // --- engine steps ---------------------------------------------------------------------
    // Forgets the template, its variables and the prepared pages.
    void clear();
    // Reads a template file. A missing or damaged file throws RelatorioErro and leaves the
    // component as it was.
    void loadFromFile(const QString& caminho);
    // `expressao` is read by the engine: a text goes in apostrophes (see textoRelatorio()).
    void setVariable(const QString& nome, const QString& expressao);
    QString variable(const QString& nome) const;
    // Prepares the report from the datasets as they are now and shows the preview (print,
    // page setup, zoom, pages, export). Errors of the preparation throw before any window opens.
    void showReport();

    // --- what is loaded -------------------------------------------------------------------
    bool carregado() const { return bool(m_modelo); }
    QString arquivo() const { return m_arquivo; }
    QString titulo() const;
    // The template prints a list with column titles, which exports to CSV.
    bool temLista() const;
    QPageLayout paginaDoModelo() const;

    // --- prepared report ------------------------------------------------------------------
    // Lays the report out for `pagina` (kept until the next clear(), load or showReport()).
    std::shared_ptr<const RelatorioDocumento> preparar(const QPageLayout& pagina);
    // The prepared report, or a new one on the template's own page; a layout under way
    // (comecarMontagem()) is finished first.
    std::shared_ptr<const RelatorioDocumento> documento();
    // Starts laying the report out for `pagina` a few pages at a time and lays out the first
    // page (errors there throw); the document returned grows with continuarMontagem().
    std::shared_ptr<const RelatorioDocumento> comecarMontagem(const QPageLayout& pagina);
    // Lays out more pages for about `tempo`; true while there are more to lay out.
    bool continuarMontagem(std::chrono::milliseconds tempo);
    bool emMontagem() const { return bool(m_montagem); }
    // The pages laid out so far (all of them unless emMontagem()); null when nothing is prepared.
    std::shared_ptr<const RelatorioDocumento> documentoAteAgora() const { return m_documento; }
    // Exports; a file that cannot be written throws RelatorioErro. CSV and XLSX take the list
    // (temLista()), the others every page. A PDF of a report not prepared is written page by
    // page as it is laid out.
    void exportarPdf(const QString& caminho);
    void exportarCsv(const QString& caminho);
    void exportarXlsx(const QString& caminho);
    void exportarHtml(const QString& caminho);
    // One picture per page: "nome-01.png", "nome-02.png"... when there are several.
    QStringList exportarPng(const QString& caminho);
    void exportarTexto(const QString& caminho);
    void imprimir(QPrinter& printer);

    // Replaces the preview window (tests); an empty function restores it.
    static void setVisualizador(Visualizador visualizador);

private:
    struct Vinculo {
        QString nome;
        Resolvedor resolver;
    };

    RelatorioFontes fontes() const;
    void exigirModelo() const;
    void esquecerDocumento();

    QHash<QString, Vinculo> m_datasets;   // by lower-case name
    QHash<QString, QString> m_variaveis;  // by lower-case name
    std::shared_ptr<const RelatorioModelo> m_modelo;
    QString m_arquivo;
    std::shared_ptr<const RelatorioDocumento> m_documento;
    std::unique_ptr<RelatorioEmMontagem> m_montagem;  // laying m_documento out
};

// The app-folder path of a catalogue template written with Windows backslashes
// ("relatorios\modulo\ClientesLista.fr3").
QString caminhoModelo(const QString& modeloCatalogo);

// `texto` as a report string constant: apostrophes doubled, the whole between apostrophes.
QString textoRelatorio(const QString& texto);

// The steps of a printed list: clear, load the catalogue template, preview.
void mostrarRelatorio(Relatorio& relatorio, const QString& modeloCatalogo);

// Report datasets bound to a caller's own datasets for one report ("Clientes" -> the search's
// clients).
using DatasetsDoRelatorio = QList<std::pair<QString, Dataset*>>;

// The same with `proprios` in place of the holder's datasets of the same names ("Clientes") or
// besides them ("fastClientesReceber"); the holder's own bindings come back afterwards, errors
// included.
void mostrarRelatorio(Relatorio& relatorio, const QString& modeloCatalogo, const DatasetsDoRelatorio& proprios);

// The same for a document, with "valorporextenso" set to the amount in words of `valor`.
void mostrarDocumento(Relatorio& relatorio, const QString& modeloCatalogo, double valor);
// And with `proprios` bound for that document only, as mostrarRelatorio does.
void mostrarDocumento(Relatorio& relatorio, const QString& modeloCatalogo, double valor, const DatasetsDoRelatorio& proprios);
