#pragma once

#include "RelatorioModelo.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A prepared report: what each page shows, in millimetres from the paper's top-left corner.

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

struct RelatorioItem {
    enum class Tipo : quint8 { Texto, Linha, Retangulo, Imagem, Grafico };

    Tipo tipo = Tipo::Texto;
    bool variaveisDePagina = false;     // text holds the page number / page count markers
    QRectF area;
    const RelatorioEstilo* estilo = nullptr;  // owned by the template the document keeps
    qreal raio = 0;
    QString texto;
    QImage imagem;
    std::shared_ptr<const RelatorioGraficoDados> grafico;
};

struct RelatorioPagina {
    std::vector<RelatorioItem> itens;
};

struct RelatorioDocumento {
    // Stand-ins for [Page] and [TotalPages], replaced when a page is painted.
    static constexpr QChar marcaPagina = QChar(0xE000);
    static constexpr QChar marcaTotalPaginas = QChar(0xE001);

    QString titulo;
    QPageLayout pagina;
    std::vector<RelatorioPagina> paginas;
    std::shared_ptr<const RelatorioModelo> modelo;
};
