/*
 * Builds a report's pages from a template and its data sources, either all at once or a few steps
 * at a time. RelatorioEmMontagem owns an evaluator and a pagination whose receiver stores each
 * finished page in a shared document, so callers can read early pages while later ones are still
 * pending. When the pagination reports its last step, the texts carrying page numbers are measured
 * against the final count, the cut texts are copied into the document, and both helpers are freed.
 * The free functions reuse the same evaluator and pagination pair, or RelatorioListaTabela, for
 * one-shot layout, page counting, streaming pages and table export.
 */
#include "RelatorioMontagem.h"

#include "RelatorioAvaliador.h"
#include "RelatorioListaTabela.h"
#include "RelatorioPaginacao.h"

#include <QElapsedTimer>

QString RelatorioCorte::descricao() const
{
    // The page is stored from 0 and shown from 1, and the repeat count appears only above one:
    // page 0 seen 3 times reads "página 1" with " (3 vezes)".
    const QString medida = sentido == Sentido::Largura ? QStringLiteral("largura") : QStringLiteral("altura");
    return QStringLiteral("linha %1 do modelo (<%2>, página %3): \"%4\" não cabe na %5 da caixa%6")
        .arg(linhaArquivo)
        .arg(banda)
        .arg(pagina + 1)
        .arg(texto, medida, vezes > 1 ? QStringLiteral(" (%1 vezes)").arg(vezes) : QString());
}

RelatorioEmMontagem::RelatorioEmMontagem(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes,
                                         const QPageLayout& pagina)
    : m_documento(std::make_shared<RelatorioDocumento>()), m_avaliador(std::make_unique<RelatorioAvaliador>(modelo, fontes))
{
    m_documento->titulo = modelo->titulo;
    m_documento->pagina = pagina;
    m_documento->modelo = modelo;
    // The pagination keeps a reference to the evaluator and a receiver that captures this, so it
    // is built after the evaluator and must not outlive this object.
    m_paginacao = std::make_unique<RelatorioPaginacao>(*m_avaliador, pagina,
                                                       [this](RelatorioPagina&& p) { m_documento->paginas.guardar(p); });
}

RelatorioEmMontagem::~RelatorioEmMontagem()
{
    // Released before the evaluator it refers to.
    m_paginacao.reset();
}

bool RelatorioEmMontagem::passo()
{
    if (!m_paginacao)
        return false;
    // Each true from the pagination is one unit of layout; only its final false leads on to the
    // finishing work below.
    if (m_paginacao->passo())
        return true;
    // Texts with page numbers are measured once the count is known.
    const int total = int(m_documento->paginas.size());
    for (int p = 0; p < total; ++p)
        m_paginacao->numerar(m_documento->paginas.pagina(std::size_t(p)), p, total);
    m_documento->cortes = m_paginacao->cortes();
    // Freeing the pagination marks the build complete for concluida(), and later calls return
    // false at once; it goes before the evaluator it references.
    m_paginacao.reset();
    m_avaliador.reset();
    return false;
}

void RelatorioEmMontagem::avancarAte(int paginas)
{
    // Stops as soon as the page count reaches `paginas` or the build ends, whichever comes first.
    while (int(m_documento->paginas.size()) < paginas && passo()) {
    }
}

bool RelatorioEmMontagem::avancarPor(std::chrono::milliseconds tempo)
{
    QElapsedTimer relogio;
    relogio.start();
    // The clock is checked only after a step, so at least one step always runs even for a zero
    // duration.
    while (passo()) {
        if (relogio.elapsed() >= tempo.count())
            return true;
    }
    return false;
}

void RelatorioEmMontagem::concluir()
{
    while (passo()) {
    }
}

namespace RelatorioMontagem {

std::shared_ptr<const RelatorioDocumento> montar(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes,
                                           const QPageLayout& pagina)
{
    RelatorioEmMontagem montagem(modelo, fontes, pagina);
    montagem.concluir();
    return montagem.documento();
}

int contarPaginas(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes, const QPageLayout& pagina)
{
    RelatorioAvaliador avaliador(modelo, fontes);
    // Count mode with no receiver: pages are only counted, and the result is the pagination's own
    // count of closed pages.
    RelatorioPaginacao paginacao(avaliador, pagina, {}, RelatorioPaginacao::Modo::Contagem);
    paginacao.tudo();
    return paginacao.paginasProntas();
}

void emPaginas(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes, const QPageLayout& pagina,
               const std::function<void(const RelatorioPagina& pagina, int indice)>& receber)
{
    RelatorioAvaliador avaliador(modelo, fontes);
    int indice = 0;
    // Direct mode hands each page over as it closes; `indice` is captured by reference and grows
    // by one per page, starting at 0.
    RelatorioPaginacao paginacao(avaliador, pagina, [&](RelatorioPagina&& p) { receber(p, indice++); }, RelatorioPaginacao::Modo::Direto);
    paginacao.tudo();
}

RelatorioTabela tabela(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes)
{
    RelatorioAvaliador avaliador(modelo, fontes);
    return RelatorioListaTabela(avaliador).montar();
}

QList<RelatorioTabela> tabelas(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes)
{
    RelatorioAvaliador avaliador(modelo, fontes);
    return RelatorioListaTabela(avaliador).todas();
}

}  // namespace RelatorioMontagem
