#pragma once

#include "RelatorioAvaliador.h"
#include "RelatorioDocumento.h"
#include "RelatorioMedidas.h"

#include <QHash>

#include <unordered_map>
#include <vector>

// Turns a band of the template into what it shows on the row being printed: texts worked out
// and measured against their boxes, pictures, codes and charts, in band coordinates.
class RelatorioBandas {
public:
    // `guardarLinhas`: texts keep their shaped glyphs for drawing (pages painted and let go).
    RelatorioBandas(RelatorioAvaliador& avaliador, qreal largura, bool guardarLinhas)
        : m_avaliador(avaliador), m_largura(largura), m_guardarLinhas(guardarLinhas)
    {
    }

    // Fills `itens` with the band's objects; returns the band's height.
    qreal preparar(const RelatorioBanda& b, std::vector<RelatorioItem>& itens, bool zebra);
    // Only the height the band takes on this row: works out just what stretches it.
    qreal altura(const RelatorioBanda& b);
    // Marks a text that does not fit its box; a single line too wide ends in an ellipsis.
    void medir(RelatorioItem& item);
    // The band element ("row", "pageFooter"...) a text object was placed in.
    QString banda(const RelatorioObjeto* o) const { return m_bandas.value(o); }

private:
    qreal alturaEsticada(const RelatorioObjeto& o, const QString& texto);
    void qrCode(const RelatorioObjeto& o, const RelatorioBanda& b, std::vector<RelatorioItem>& itens);
    std::shared_ptr<const RelatorioGraficoDados> grafico(const RelatorioGraficoModelo& g);

    RelatorioAvaliador& m_avaliador;
    qreal m_largura;
    bool m_guardarLinhas;
    RelatorioMedidas m_medidas;
    std::unordered_map<QString, QImage> m_codigos;  // QR codes by content
    QHash<const RelatorioObjeto*, QString> m_bandas;
};
