#pragma once

#include <QAbstractScrollArea>

#include <memory>

struct RelatorioDocumento;

// The pages of a prepared report one below the other, painted only where they show, so a report
// of thousands of pages opens as fast as one of a single page. The document may still be growing
// (see atualizar()).
class VisualizacaoPaginas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VisualizacaoPaginas(QWidget* parent = nullptr);

    // `totalConhecido`: every page is there, so page counts print as numbers.
    void setDocumento(std::shared_ptr<const RelatorioDocumento> documento, bool totalConhecido);
    // The document got pages (or its count became known).
    void atualizar(bool totalConhecido);

    int paginas() const;
    // The page gone to, or at the middle of the view after scrolling; from 1.
    int paginaAtual() const;
    void irParaPagina(int pagina);

    void aproximar();
    void afastar();
    void ajustarLargura();
    void ajustarPagina();

signals:
    void paginaAtualMudou();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Ajuste { Nenhum, Largura, Pagina };

    QSizeF tamanhoPaginaMm() const;
    QSize tamanhoPagina() const;  // on screen, at the zoom
    int alturaComEspaco() const;
    void aplicarZoom(qreal fator);
    void atualizarBarras();
    void rolarPara(int pagina);

    std::shared_ptr<const RelatorioDocumento> m_documento;
    bool m_totalConhecido = false;
    qreal m_pixelsPorMm = 3;
    Ajuste m_ajuste = Ajuste::Largura;
    int m_atual = 1;
    bool m_rolando = false;  // scrolled by the program, not the user
};
