#pragma once

#include "RelatorioModelo.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A prepared report: what each page shows, in millimetres from the paper's top-left corner.

struct RelatorioLinhaFormada;

struct RelatorioGraficoDados {
    struct Serie {
        QString rotulo;
        QColor cor;
        QList<double> valores;  // one per category
    };
    QString titulo;
    QStringList categorias;
    std::vector<Serie> series;
};

// A text that does not fit its box: too wide (a single line ends in an ellipsis) or too tall
// (wrapped lines run past the box). One entry per template object, at its first occurrence.
struct RelatorioCorte {
    enum class Sentido : quint8 { Largura, Altura };

    Sentido sentido = Sentido::Largura;
    int pagina = 0;         // from 0
    int linhaArquivo = 0;   // of the <text> in the template file
    QString banda;          // "pageHeader", "header", "row"...
    QString texto;          // the whole text, before the ellipsis
    bool fixo = false;      // a caption: the template's own text, not data
    int vezes = 1;          // how many times the object was cut

    QString descricao() const;
};

struct RelatorioItem {
    enum class Tipo : quint8 { Texto, Linha, Retangulo, Imagem, Grafico };

    Tipo tipo = Tipo::Texto;
    bool variaveisDePagina = false;     // text holds the page number / page count markers
    std::optional<RelatorioCorte::Sentido> corte;  // the text does not fit its box
    QString textoInteiro;                          // a cut text before its ellipsis
    QRectF area;
    const RelatorioEstilo* estilo = nullptr;  // owned by the template the document keeps
    const RelatorioObjeto* objeto = nullptr;  // the template object it comes from (none for a zebra fill)
    qreal raio = 0;
    QString texto;
    // The text shaped for drawing when the page goes straight to paper (not kept with documents).
    std::shared_ptr<const RelatorioLinhaFormada> linhaFormada;
    QImage imagem;
    bool nitido = false;  // each pixel a module drawn as a square, sharp at any resolution (QR codes)
    std::shared_ptr<const RelatorioGraficoDados> grafico;
};

struct RelatorioPagina {
    std::vector<RelatorioItem> itens;
};

// The pages of a document, kept compact: a report of thousands of pages holds a few bytes an
// item (texts stored once for all pages, positions as offsets from the template's), and a page
// gets its items back when it is painted or exported.
class RelatorioPaginas {
public:
    RelatorioPaginas();
    ~RelatorioPaginas();
    RelatorioPaginas(const RelatorioPaginas&) = delete;
    RelatorioPaginas& operator=(const RelatorioPaginas&) = delete;

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // A page as it was laid out, without the shaped glyphs (the painter shapes again).
    void guardar(const RelatorioPagina& pagina);
    RelatorioPagina pagina(std::size_t indice) const;

private:
    struct Dados;
    std::unique_ptr<Dados> m;
};

struct RelatorioDocumento {
    // Stand-ins for [Page] and [TotalPages], replaced when a page is painted.
    static constexpr QChar marcaPagina = QChar(0xE000);
    static constexpr QChar marcaTotalPaginas = QChar(0xE001);

    // `texto` with the page markers replaced by page `indice` (from 0) of `total` (0: not yet known).
    static QString numerar(QString texto, int indice, int total)
    {
        return texto.replace(marcaPagina, QString::number(indice + 1))
            .replace(marcaTotalPaginas, total > 0 ? QString::number(total) : QStringLiteral("…"));
    }

    QString titulo;
    QPageLayout pagina;
    RelatorioPaginas paginas;
    std::vector<RelatorioCorte> cortes;
    std::shared_ptr<const RelatorioModelo> modelo;
};
