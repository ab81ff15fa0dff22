#pragma once

#include "RelatorioDocumento.h"
#include "SchemaCatalogue.h"

#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>

class Dataset;
class RelatorioAvaliador;
class RelatorioPaginacao;

// One cell of a list as exported: the text as printed and, for a cell that shows a single number
// or date, that value (so a spreadsheet gets numbers it can add up).
struct RelatorioCelula {
    QString texto;
    QVariant valor;  // invalid: only the text; a Dinheiro for money
    FieldKind tipo = FieldKind::Text;
    QString formato;  // spreadsheet number format when not the kind's own ("0", "hh:mm"), else empty
    bool somaDaColuna = false;  // a total that is the plain sum of the list's column over the rows it totals
};

// A line a group prints among the rows: a line of its header (before its first row) or of its
// footer (after its last), each cell under the column it stands under on the page. `primeira`
// and `ultima` are the group's rows as indexes in RelatorioTabela::linhas.
struct RelatorioLinhaDeGrupo {
    int primeira = 0;
    int ultima = 0;
    bool rodape = false;
    QList<RelatorioCelula> celulas;
};

// A list as exported: the header texts, then one line per row; the lines its groups print, in
// the order printed; and the totals printed after the list (the data footer and the summary),
// one line per printed line, each cell under the column it stands under on the page.
struct RelatorioTabela {
    QString titulo;  // the list's own title (its section's), empty for the report's first list
    QList<QList<RelatorioCelula>> linhas;
    QList<RelatorioLinhaDeGrupo> grupos;
    QList<QList<RelatorioCelula>> totais;
};

// What a template is filled from: the report datasets by name (lower case; a null dataset is a
// name bound to nothing) and the report variables (lower-case name -> expression text).
struct RelatorioFontes {
    QHash<QString, Dataset*> datasets;
    QHash<QString, QString> nomes;  // lower case -> the name as registered, for messages
    QHash<QString, QString> variaveis;
};

namespace RelatorioMontagem {

// Lays the rows of the datasets out on pages. Datasets are read as they are; the ones moved to
// follow their details or read pictures go back to their current rows afterwards, also on error.
// Throws RelatorioErro for a dataset name or field the template uses that does not exist.
std::shared_ptr<const RelatorioDocumento> montar(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes,
                                                 const QPageLayout& pagina);

// How many pages montar() would lay out, counted without filling them.
int contarPaginas(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes, const QPageLayout& pagina);

// The pages of montar() one at a time, each handed to `receber` (with its index from 0) as soon
// as it is complete and dropped afterwards, so a long report never sits whole in memory.
void emPaginas(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes, const QPageLayout& pagina,
               const std::function<void(const RelatorioPagina& pagina, int indice)>& receber);

// The list of the first data loop that has a column header, as a table: the header texts, then
// one line per row (texts of its row band, left to right), its group headers and footers, and
// its totals. Empty when the template has no list.
RelatorioTabela tabela(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes);
// Every list of the template in order, the first as tabela() gives it.
QList<RelatorioTabela> tabelas(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes);

}  // namespace RelatorioMontagem

// A report laid out a few pages at a time, so that its first pages can be shown while the rest
// is still being laid out. The document grows page by page; once complete it has its cuts and
// the datasets are back on their rows.
class RelatorioEmMontagem {
public:
    RelatorioEmMontagem(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes, const QPageLayout& pagina);
    ~RelatorioEmMontagem();

    // Lays out until `paginas` pages are complete or the report ends.
    void avancarAte(int paginas);
    // Lays out for about `tempo`; true while there is more to lay out.
    bool avancarPor(std::chrono::milliseconds tempo);
    void concluir();
    bool concluida() const { return !m_paginacao; }
    // The pages laid out so far.
    std::shared_ptr<const RelatorioDocumento> documento() const { return m_documento; }

private:
    bool passo();

    std::shared_ptr<RelatorioDocumento> m_documento;
    std::unique_ptr<RelatorioAvaliador> m_avaliador;
    std::unique_ptr<RelatorioPaginacao> m_paginacao;
};
