#pragma once

#include "RelatorioExpressao.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A report template in memory: page setup, bands and their objects. Lengths are millimetres,
// object positions relative to their band. The file format is described in
// resources/relatorios/FORMATO.md.

// The program's own font (shipped in the app folder), so reports measure the same on every machine.
inline constexpr const char* familiaPadraoRelatorio = "Tahoma";

struct RelatorioEstilo {
    enum Borda { Esquerda = 1, Topo = 2, Direita = 4, Base = 8 };

    QFont fonte;
    QColor cor = Qt::black;
    QColor fundo;                       // invalid: no fill
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool quebra = false;                // word wrap
    int bordas = 0;
    qreal espessuraBorda = 0.2;
    QColor corBorda = Qt::black;
    qreal margem = 0.8;                 // inner padding, left and right
};

struct RelatorioGraficoModelo {
    struct Serie {
        QString rotulo;
        std::shared_ptr<const RelatorioExpressao> valor;
        QColor cor;
    };
    QString dataset;
    std::shared_ptr<const RelatorioExpressao> categoria;
    std::vector<Serie> series;
    QString titulo;
};

struct RelatorioObjeto {
    enum class Tipo { Texto, Linha, Retangulo, Imagem, Grafico, QrCode };

    Tipo tipo = Tipo::Texto;
    QRectF area;
    RelatorioEstilo estilo;
    int linhaArquivo = 0;               // where the object is written in the template file
    // text; the content of a QR code
    RelatorioTexto texto;
    QString formato;                    // "money", "0.00", "00000", "dd/MM/yyyy"...; empty: the field's own
    QString coluna;                     // text of a row band without column titles: its column's title in a spreadsheet
    bool estica = false;                // grows downwards to show all its wrapped lines
    // line (from the top-left to the bottom-right corner of `area`) and rectangle
    qreal raio = 0;
    // image
    QString dataset;
    QString campo;
    QString arquivo;                    // fallback file in the app folder
    // QR code: the caption printed under the code (only when there is a code)
    QString legenda;
    // chart
    std::shared_ptr<const RelatorioGraficoModelo> grafico;
};

struct RelatorioBanda {
    QString nome;                       // the band's element: "pageHeader", "header", "row"...
    qreal altura = 0;
    bool estica = false;                // grows with its stretching objects
    bool repetir = false;               // headers: printed again at the top of every new page
    std::optional<RelatorioEstilo> zebra;  // data rows: fill of every second row
    std::vector<RelatorioObjeto> objetos;
};

struct RelatorioGrupo {
    std::shared_ptr<const RelatorioExpressao> chave;
    QString titulo;  // the title of the key's column in a spreadsheet or CSV ("Data")
    std::optional<RelatorioBanda> cabecalho;
    std::optional<RelatorioBanda> rodape;
};

// One data loop: a row band per row of a report dataset, with its headers, groups, footers and
// the detail loops printed under each row.
struct RelatorioSecao {
    QString dataset;
    QString titulo;  // the spreadsheet tab of a list after the first (else its dataset's name)
    std::optional<RelatorioBanda> cabecalho;
    std::optional<RelatorioBanda> linha;
    std::optional<RelatorioBanda> rodape;
    std::optional<RelatorioBanda> vazio;  // printed instead of the rows when there are none
    std::vector<RelatorioGrupo> grupos;  // outermost first
    std::vector<RelatorioSecao> detalhes;

    // Exported to a spreadsheet and CSV: it has column titles, or its row texts name their columns.
    bool temLista() const;
    bool colunasNaLinha() const;
};

// Fields of `dataset` are read from its row whose `chave` equals `campo` of the row being
// printed in `origem` (a client's data beside each receivable).
struct RelatorioVinculo {
    QString dataset;
    QString chave;
    QString origem;
    QString campo;
};

struct RelatorioModelo {
    QString titulo;
    QPageSize::PageSizeId tamanho = QPageSize::A4;
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QMarginsF margens{10, 10, 10, 10};

    std::optional<RelatorioBanda> cabecalhoPagina;
    std::optional<RelatorioBanda> tituloRelatorio;
    std::optional<RelatorioBanda> rodapePagina;
    std::optional<RelatorioBanda> resumo;
    std::vector<RelatorioSecao> secoes;
    std::vector<RelatorioVinculo> vinculos;
    QStringList variaveis;  // declared report variables (blank until the program sets them)

    QPageLayout layoutPagina() const;

    // Reads a template file; throws RelatorioErro when it is missing or damaged.
    static std::shared_ptr<const RelatorioModelo> carregar(const QString& caminho);
    static std::shared_ptr<const RelatorioModelo> ler(const QByteArray& conteudo, const QString& nomeArquivo);
};
