#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QGlyphRun;
class QIODevice;
class QImage;
class RelatorioPdfFonte;

// A PDF written as it goes for what reports draw: texts from glyphs already shaped, fills,
// lines, rounded rectangles and pictures. Each page goes to the device when it ends; fonts
// (embedded, searchable) and the page tree follow at the end. Drawing units are dots of
// 1/1200 inch from the page's top-left corner, y growing downwards.
class RelatorioPdf {
public:
    static constexpr qreal resolucao = 1200;

    RelatorioPdf(QIODevice& saida, const QString& titulo, const QString& criador);
    ~RelatorioPdf();

    void comecarPagina(const QSizeF& pontos);
    void terminarPagina();
    // Writes what comes after the pages; false when anything failed to be written.
    bool concluir();

    void preencher(const QRectF& r, const QColor& cor);
    void linha(const QPointF& a, const QPointF& b, qreal espessura, const QColor& cor);
    // Fill (when `fundo` is valid) and outline (when `borda` is valid) of a rounded rectangle.
    void retanguloArredondado(const QRectF& r, qreal raioX, qreal raioY, const QColor& fundo, qreal espessura, const QColor& borda);
    // Rectangles filled as one shape, with no seams where they meet.
    void preencherRetangulos(const QList<QRectF>& retangulos, const QColor& cor);
    // Glyphs of a face that cannot be embedded are filled as outlines.
    void glifos(const QGlyphRun& run, const QPointF& origem, const QColor& cor);
    void imagem(const QImage& imagem, const QRectF& alvo);
    // Until soltarRecorte(), only what falls inside `r` shows.
    void recortar(const QRectF& r);
    void soltarRecorte();

private:
    struct Fonte;

    int reservar();
    void escrever(const QByteArray& bytes);
    // A dictionary, with a stream (compressed) when `fluxo` is not null.
    void escreverObjeto(int numero, const QByteArray& dicionario, const QByteArray& fluxo = {});
    Fonte& fonteDe(const QRawFont& raw);
    void corPreenchimento(const QColor& cor);
    void corTraco(const QColor& cor);
    void alfa(int alfa, bool traco);
    void fecharArrayTexto();
    void fecharTexto();
    void esquecerEstado();
    void escreverFonte(Fonte& f);
    void contornos(const QGlyphRun& run, const QPointF& origem, const QColor& cor);

    QIODevice& m_saida;
    QString m_titulo;
    QString m_criador;
    qint64 m_posicao = 0;
    bool m_falhou = false;
    std::vector<qint64> m_deslocamentos;  // by object number - 1
    std::vector<int> m_paginas;
    const int m_catalogo;
    const int m_arvore;
    const int m_recursos;

    QByteArray m_conteudo;  // the page being drawn
    qreal m_alturaPagina = 0;
    QSizeF m_tamanhoPagina;

    // Graphics state as last written, so that repeats are left out.
    struct Estado {
        QRgb preenchimento = 0;
        bool temPreenchimento = false;
        QRgb traco = 0;
        bool temTraco = false;
        int alfaPreenchimento = 255;
        int alfaTraco = 255;
        qreal espessura = -1;
    };
    Estado m_estado;
    Estado m_estadoSalvo;  // before the clip's q

    // Text object under way.
    bool m_emTexto = false;
    bool m_arrayAberto = false;
    bool m_hexAberto = false;
    int m_fonteTexto = -1;
    qreal m_tamanhoTexto = 0;
    qreal m_yTexto = 0;
    qreal m_xCaneta = 0;

    std::vector<std::unique_ptr<Fonte>> m_fontes;
    QHash<QString, int> m_fontePorFace;
    QRawFont m_ultimaRaw;
    int m_ultimaFonte = -1;
    int m_recursosFonte = 0;
    QHash<qint64, std::pair<int, int>> m_imagens;  // by cache key: resource index, object
    std::map<std::pair<int, bool>, int> m_estadosAlfa;  // (alpha, stroke) -> resource index
};
