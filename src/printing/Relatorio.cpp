/*
 * Relatorio keeps name-to-dataset bindings, string variables and a loaded template, and turns them
 * into a laid-out document on demand. fontes() snapshots bindings and variables; preparar() lays
 * everything out at once, comecarMontagem() and continuarMontagem() lay it out a few pages at a
 * time, and documento() finishes whatever is pending. Changing the template or a variable drops
 * the prepared document through esquecerDocumento(), so the next print or export lays it out
 * again. showReport() runs the test viewer when one is set, else the modal preview. The free
 * functions wrap the clear, load and show sequence, optionally swapping in caller datasets for one
 * report through a scoped guard.
 */
#include "Relatorio.h"

#include "AppFolder.h"
#include "Dataset.h"
#include "FuncoesMoeda.h"
#include "RelatorioErro.h"
#include "RelatorioExportacao.h"
#include "RelatorioMontagem.h"
#include "RelatorioPintura.h"
#include "TformVisualizarRelatorio.h"

#include <QApplication>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

// A function-local static, so one test viewer is shared by every Relatorio and built on first use;
// empty means the real preview window.
Relatorio::Visualizador& visualizadorDeTeste()
{
    static Relatorio::Visualizador visualizador;
    return visualizador;
}

}  // namespace

Relatorio::Relatorio(QObject* parent) : QObject(parent) {}

Relatorio::~Relatorio() = default;

void Relatorio::registrarDataset(const QString& nome, Resolvedor dataset)
{
    // Keys are lower-cased so lookups ignore case, while the name as written is kept for
    // datasets() and the engine; registering an existing name replaces its binding.
    m_datasets.insert(nome.toLower(), {nome, std::move(dataset)});
}

void Relatorio::registrarDataset(const QString& nome, Dataset* dataset)
{
    // QPointer makes the binding yield null instead of a dangling pointer once the dataset is
    // destroyed.
    QPointer<Dataset> guardado(dataset);
    registrarDataset(nome, Resolvedor([guardado] { return guardado.data(); }));
}

QStringList Relatorio::datasets() const
{
    QStringList nomes;
    for (const Vinculo& v : m_datasets)
        nomes.append(v.nome);
    // QHash has no order, so the names are sorted case-insensitively to give a stable list.
    nomes.sort(Qt::CaseInsensitive);
    return nomes;
}

Dataset* Relatorio::dataset(const QString& nome) const
{
    const auto it = m_datasets.constFind(nome.toLower());
    // Both an unknown name and a name bound to an empty Resolvedor yield null.
    return it != m_datasets.constEnd() && it->resolver ? it->resolver() : nullptr;
}

Relatorio::Resolvedor Relatorio::resolvedor(const QString& nome) const
{
    // value() of a missing key gives a default Vinculo, so an unknown name returns an empty
    // Resolvedor, which VinculosDeUmRelatorio later registers back as "bound to nothing".
    return m_datasets.value(nome.toLower()).resolver;
}

void Relatorio::clear()
{
    m_modelo.reset();
    m_arquivo.clear();
    m_variaveis.clear();
    esquecerDocumento();
}

void Relatorio::loadFromFile(const QString& caminho)
{
    // Loaded into a local first, so a throwing carregar leaves m_modelo and m_arquivo as they
    // were.
    auto modelo = RelatorioModelo::carregar(caminho);
    m_modelo = std::move(modelo);
    m_arquivo = caminho;
    esquecerDocumento();
}

void Relatorio::esquecerDocumento()
{
    // The layout under way is dropped before the document it is filling.
    m_montagem.reset();
    m_documento.reset();
}

void Relatorio::setVariable(const QString& nome, const QString& expressao)
{
    // Same lower-case keys as the datasets; a later value for the same name replaces the earlier
    // one.
    m_variaveis.insert(nome.toLower(), expressao);
    esquecerDocumento();
}

QString Relatorio::variable(const QString& nome) const
{
    return m_variaveis.value(nome.toLower());
}

QString Relatorio::titulo() const
{
    return m_modelo ? m_modelo->titulo : QString();
}

bool Relatorio::temLista() const
{
    return m_modelo && std::any_of(m_modelo->secoes.begin(), m_modelo->secoes.end(),
                                   [](const RelatorioSecao& s) { return s.temLista(); });
}

QPageLayout Relatorio::paginaDoModelo() const
{
    return m_modelo ? m_modelo->layoutPagina() : QPageLayout();
}

void Relatorio::exigirModelo() const
{
    if (!m_modelo)
        throw RelatorioErro(QStringLiteral("Nenhum arquivo de relatório foi carregado."));
}

RelatorioFontes Relatorio::fontes() const
{
    RelatorioFontes f;
    for (auto it = m_datasets.constBegin(); it != m_datasets.constEnd(); ++it) {
        // Each resolver is called here, so the datasets used are the ones bound at this moment;
        // unbound names map to null.
        f.datasets.insert(it.key(), it->resolver ? it->resolver() : nullptr);
        f.nomes.insert(it.key(), it->nome);
    }
    f.variaveis = m_variaveis;
    return f;
}

std::shared_ptr<const RelatorioDocumento> Relatorio::preparar(const QPageLayout& pagina)
{
    exigirModelo();
    // A full layout replaces any stepwise one in progress, which is abandoned.
    m_montagem.reset();
    m_documento = RelatorioMontagem::montar(m_modelo, fontes(), pagina);
    return m_documento;
}

std::shared_ptr<const RelatorioDocumento> Relatorio::documento()
{
    // A partial layout is completed first, so callers of documento() get every page.
    if (m_montagem) {
        m_montagem->concluir();
        m_montagem.reset();
    }
    if (m_documento)
        return m_documento;
    exigirModelo();
    // With nothing prepared, the template's own page layout is used.
    return preparar(m_modelo->layoutPagina());
}

std::shared_ptr<const RelatorioDocumento> Relatorio::comecarMontagem(const QPageLayout& pagina)
{
    exigirModelo();
    esquecerDocumento();
    auto montagem = std::make_unique<RelatorioEmMontagem>(m_modelo, fontes(), pagina);
    // Only the first page is laid out here, so errors in it throw before the preview opens.
    montagem->avancarAte(1);
    m_documento = montagem->documento();
    // When the whole report fit in the first step there is nothing to continue and m_montagem
    // stays null.
    if (!montagem->concluida())
        m_montagem = std::move(montagem);
    return m_documento;
}

bool Relatorio::continuarMontagem(std::chrono::milliseconds tempo)
{
    // avancarPor returning false ends the layout; the result tells the caller whether to keep
    // calling.
    if (m_montagem && !m_montagem->avancarPor(tempo))
        m_montagem.reset();
    return bool(m_montagem);
}

void Relatorio::exportarPdf(const QString& caminho)
{
    exigirModelo();
    // A prepared or partial document is reused, finished by documento() first.
    if (m_documento || m_montagem) {
        RelatorioPintura::gerarPdf(*documento(), caminho);
        return;
    }
    // Nothing prepared: each page goes to the file as soon as it is laid out.
    const QPageLayout pagina = m_modelo->layoutPagina();
    const RelatorioFontes f = fontes();
    // The pages are counted before painting so the PDF writer knows the total up front; emPaginas
    // then hands it each page with its index.
    RelatorioPintura::Pdf pdf(caminho, titulo(), pagina, RelatorioMontagem::contarPaginas(m_modelo, f, pagina),
                              RelatorioPintura::escritaPara(*m_modelo));
    RelatorioMontagem::emPaginas(m_modelo, f, pagina, [&pdf](const RelatorioPagina& p, int indice) { pdf.pintar(p, indice); });
    pdf.concluir();
}

void Relatorio::exportarCsv(const QString& caminho)
{
    exigirModelo();
    // CSV writes the rows of the single table from tabela(), while XLSX takes every table from
    // tabelas() and the title.
    RelatorioExportacao::csv(RelatorioMontagem::tabela(m_modelo, fontes()).linhas, caminho);
}

void Relatorio::exportarXlsx(const QString& caminho)
{
    exigirModelo();
    RelatorioExportacao::xlsx(RelatorioMontagem::tabelas(m_modelo, fontes()), titulo(), caminho);
}

void Relatorio::exportarHtml(const QString& caminho)
{
    // HTML, PNG, text and printing go through documento(), so they lay the report out when needed
    // and finish a partial layout.
    RelatorioExportacao::html(*documento(), caminho);
}

QStringList Relatorio::exportarPng(const QString& caminho)
{
    return RelatorioExportacao::png(*documento(), caminho);
}

void Relatorio::exportarTexto(const QString& caminho)
{
    RelatorioExportacao::texto(*documento(), caminho);
}

void Relatorio::imprimir(QPrinter& printer)
{
    RelatorioPintura::imprimir(*documento(), printer);
}

void Relatorio::showReport()
{
    exigirModelo();
    // The document is dropped before and after, so each showing is prepared from the datasets as
    // they are then and none of it outlives the window.
    esquecerDocumento();
    if (const Visualizador& v = visualizadorDeTeste()) {
        documento();
        v(*this);
    } else {
        // The preview opens on the first page and lays the others out while it is shown.
        comecarMontagem(m_modelo->layoutPagina());
        // Modal and parented to the active window; exec() returns when the preview closes.
        TformVisualizarRelatorio janela(*this, QApplication::activeWindow());
        janela.exec();
    }
    esquecerDocumento();
}

void Relatorio::setVisualizador(Visualizador visualizador)
{
    visualizadorDeTeste() = std::move(visualizador);
}

QString caminhoModelo(const QString& modeloCatalogo)
{
    QString relativo = modeloCatalogo;
    // Backslashes become slashes: "relatorios\modulo\ClientesLista.fr3" becomes
    // "relatorios/modulo/ClientesLista.fr3" under the app folder.
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return AppFolder::filePath(relativo);
}

QString textoRelatorio(const QString& texto)
{
    QString t = texto;
    // Example: O'Brien becomes 'O''Brien', which the engine reads as a string constant.
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

void mostrarRelatorio(Relatorio& relatorio, const QString& modeloCatalogo)
{
    relatorio.clear();
    relatorio.loadFromFile(caminhoModelo(modeloCatalogo));
    relatorio.showReport();
}

namespace {

// Binds a caller's datasets while one report is shown and the holder's bindings back after it.
class VinculosDeUmRelatorio {
public:
    // Records each name's current binding before replacing it, in the order of `proprios`; a name
    // that had none is recorded as an empty binding.
    VinculosDeUmRelatorio(Relatorio& relatorio, const DatasetsDoRelatorio& proprios) : m_relatorio(relatorio)
    {
        for (const auto& [nome, dataset] : proprios) {
            m_antes.append({nome, relatorio.resolvedor(nome)});
            relatorio.registrarDataset(nome, dataset);
        }
    }
    ~VinculosDeUmRelatorio()
    {
        // Runs on normal return and during stack unwinding, so the holder's bindings come back
        // even when the report throws.
        for (const auto& [nome, resolvedor] : m_antes)
            m_relatorio.registrarDataset(nome, resolvedor);
    }
    VinculosDeUmRelatorio(const VinculosDeUmRelatorio&) = delete;
    VinculosDeUmRelatorio& operator=(const VinculosDeUmRelatorio&) = delete;

private:
    Relatorio& m_relatorio;
    QList<std::pair<QString, Relatorio::Resolvedor>> m_antes;
};

}  // namespace

void mostrarRelatorio(Relatorio& relatorio, const QString& modeloCatalogo, const DatasetsDoRelatorio& proprios)
{
    // The guard lives until the report window has closed and the document has been dropped.
    const VinculosDeUmRelatorio vinculos(relatorio, proprios);
    mostrarRelatorio(relatorio, modeloCatalogo);
}

void mostrarDocumento(Relatorio& relatorio, const QString& modeloCatalogo, double valor)
{
    relatorio.clear();
    relatorio.loadFromFile(caminhoModelo(modeloCatalogo));
    // The amount in words is quoted with textoRelatorio because variables are read as expressions.
    relatorio.setVariable(QStringLiteral("valorporextenso"), textoRelatorio(funcaoMoedaExtenso(valor)));
    relatorio.showReport();
}

void mostrarDocumento(Relatorio& relatorio, const QString& modeloCatalogo, double valor, const DatasetsDoRelatorio& proprios)
{
    const VinculosDeUmRelatorio vinculos(relatorio, proprios);
    mostrarDocumento(relatorio, modeloCatalogo, valor);
}
