/*
 * Builds the drawable items of one template band for the row the evaluator is on. preparar walks
 * the band's objects in order: it asks RelatorioAvaliador for texts, pictures and chart data,
 * measures texts through RelatorioMedidas, and grows the band when stretching texts need more
 * room. Items come out in band coordinates, with an optional zebra fill placed first so it lies
 * beneath the rest. Texts that are cut or carry page markers are recorded with their band's name
 * in m_bandas. QR images are cached by content in m_codigos from row to row.
 */
#include "RelatorioBandas.h"

#include "RelatorioQrCode.h"

#include <algorithm>
#include <cmath>

qreal RelatorioBandas::preparar(const RelatorioBanda& b, std::vector<RelatorioItem>& itens, bool zebra)
{
    // The caller's vector is reused from band to band, so whatever the last band left in it goes
    // first.
    itens.clear();
    // One slot more than the objects, for the zebra fill.
    itens.reserve(b.objetos.size() + 1);
    // The fill goes first so it sits at index 0 and is drawn under everything; its real area is
    // only set at the end, once the band's final height is known.
    if (zebra && b.zebra) {
        RelatorioItem fundo;
        fundo.tipo = RelatorioItem::Tipo::Retangulo;
        fundo.estilo = &*b.zebra;
        itens.push_back(fundo);
    }
    // Starts at the template height and only grows.
    qreal altura = b.altura;
    for (const RelatorioObjeto& o : b.objetos) {
        RelatorioItem item;
        item.area = o.area;
        item.estilo = &o.estilo;
        item.objeto = &o;
        switch (o.tipo) {
        case RelatorioObjeto::Tipo::Texto:
            item.tipo = RelatorioItem::Tipo::Texto;
            item.texto = m_avaliador.avaliarTexto(o);
            item.variaveisDePagina = item.texto.contains(RelatorioDocumento::marcaPagina)
                                     || item.texto.contains(RelatorioDocumento::marcaTotalPaginas);
            if (o.estica) {
                item.area.setHeight(alturaEsticada(o, item.texto));
                // The band ends at the lowest stretched text. For example, a band 10 mm tall with
                // a text at y 4 that needs 12 mm reaches 16 mm.
                altura = std::max(altura, item.area.bottom());
            }
            // Page numbers are known once every page is laid out (see RelatorioPaginacao).
            if (!item.variaveisDePagina)
                medir(item);
            // Kept so the band's name can be reported with a cut text or replaced page markers
            // later.
            if (item.corte || item.variaveisDePagina)
                m_bandas.insert(&o, b.nome);
            break;
        case RelatorioObjeto::Tipo::Linha:
            item.tipo = RelatorioItem::Tipo::Linha;
            break;
        case RelatorioObjeto::Tipo::Retangulo:
            item.tipo = RelatorioItem::Tipo::Retangulo;
            item.raio = o.raio;
            break;
        case RelatorioObjeto::Tipo::Imagem:
            item.tipo = RelatorioItem::Tipo::Imagem;
            item.imagem = m_avaliador.imagem(o);
            // A missing picture leaves no item at all; continue skips the push below.
            if (item.imagem.isNull())
                continue;
            break;
        case RelatorioObjeto::Tipo::Grafico:
            item.tipo = RelatorioItem::Tipo::Grafico;
            item.grafico = grafico(*o.grafico);
            break;
        case RelatorioObjeto::Tipo::QrCode:
            // qrCode pushes its own items (the code and its caption), so the empty item here is
            // not added.
            qrCode(o, b, itens);
            continue;
        }
        itens.push_back(std::move(item));
    }
    // Nothing moves unless a text grew the band and the band is marked to stretch.
    if (altura > b.altura && b.estica) {
        // Cells that reach the band's bottom follow it down, so frames and fills stay aligned.
        for (RelatorioItem& item : itens) {
            // The 0.01 mm tolerance absorbs rounding in the stored areas. Lines are left alone
            // because their area holds the two end points, and moving only the bottom one would
            // slant them.
            if (item.tipo != RelatorioItem::Tipo::Linha && std::abs(item.area.bottom() - b.altura) < 0.01)
                item.area.setBottom(altura);
        }
    }
    if (zebra && b.zebra)
        itens.front().area = QRectF(0, 0, m_largura, altura);
    return altura;
}

qreal RelatorioBandas::alturaEsticada(const RelatorioObjeto& o, const QString& texto)
{
    // Never less than the box drawn in the template: a short text keeps its box, and a long one
    // gets the measured height.
    return std::max(o.area.height(), m_medidas.alturaNecessaria(o.estilo, o.area.width(), texto));
}

// Gives the same height preparar would reach, but works out and measures only stretching texts.
// There are no cuts, pictures or charts, so a caller can test whether a band fits before building
// it.
qreal RelatorioBandas::altura(const RelatorioBanda& b)
{
    qreal altura = b.altura;
    for (const RelatorioObjeto& o : b.objetos) {
        if (o.tipo == RelatorioObjeto::Tipo::Texto && o.estica)
            altura = std::max(altura, o.area.y() + alturaEsticada(o, m_avaliador.avaliarTexto(o)));
    }
    return altura;
}

void RelatorioBandas::medir(RelatorioItem& item)
{
    const RelatorioEstilo& e = *item.estilo;
    const qreal largura = item.area.width();
    // A single line is shaped once: measured here and, for pages going straight to paper, drawn.
    auto linha = item.texto.isEmpty() ? nullptr : m_medidas.linhaUnica(e, item.texto);
    // When no shaped line comes back, the width test works on the text itself.
    const bool cabe = linha ? RelatorioMedidas::cabeNaLargura(e, largura, *linha) : m_medidas.cabeNaLargura(e, largura, item.texto);
    if (!cabe) {
        item.corte = RelatorioCorte::Sentido::Largura;
        item.textoInteiro = item.texto;
        // Only a shaped single line is shortened. Texts with page markers stay whole, because
        // their length changes once the markers are replaced.
        if (linha && !item.variaveisDePagina) {
            // The shortened text differs from what was shaped, so it is shaped again when lines
            // are kept.
            item.texto = m_medidas.cortar(e, largura, item.texto);
            if (m_guardarLinhas)
                item.linhaFormada = m_medidas.linhaUnica(e, item.texto);
        }
    } else if (!item.objeto->estica && !m_medidas.cabeNaAltura(e, item.area.size(), item.texto)) {
        item.corte = RelatorioCorte::Sentido::Altura;
        item.textoInteiro = item.texto;
    } else if (m_guardarLinhas && !item.variaveisDePagina) {
        // Reuses the line already shaped for the width test when there is one.
        item.linhaFormada = linha ? std::move(linha) : m_medidas.linhaUnica(e, item.texto);
    }
}

void RelatorioBandas::qrCode(const RelatorioObjeto& o, const RelatorioBanda& b, std::vector<RelatorioItem>& itens)
{
    const QString conteudo = m_avaliador.avaliarTexto(o);
    // Blank content draws neither the code nor its caption.
    if (conteudo.trimmed().isEmpty())
        return;
    auto it = m_codigos.find(conteudo);
    if (it == m_codigos.end())
        it = m_codigos.emplace(conteudo, imagemQrCode(conteudo, 1)).first;
    if (it->second.isNull())
        return;
    const qreal alturaLegenda = o.legenda.isEmpty() ? 0 : m_medidas.alturaNecessaria(o.estilo, o.area.width(), o.legenda);
    // The code is square and takes what is left above the caption. A 40×30 mm box with a 6 mm
    // caption gives a 24 mm side.
    const qreal lado = std::min(o.area.width(), o.area.height() - alturaLegenda);
    if (lado <= 0)
        return;
    RelatorioItem codigo;
    codigo.tipo = RelatorioItem::Tipo::Imagem;
    codigo.estilo = &o.estilo;
    codigo.objeto = &o;
    // Centred across the box and aligned to its top. In the 40 mm wide example the code starts 8
    // mm in.
    codigo.area = QRectF(o.area.x() + (o.area.width() - lado) / 2, o.area.y(), lado, lado);
    codigo.imagem = it->second;
    codigo.nitido = true;
    itens.push_back(std::move(codigo));
    if (o.legenda.isEmpty())
        return;
    RelatorioItem legenda;
    legenda.tipo = RelatorioItem::Tipo::Texto;
    legenda.estilo = &o.estilo;
    legenda.objeto = &o;
    legenda.texto = o.legenda;
    // The caption gets all the height below the code, which can be more than its measured height.
    legenda.area = QRectF(o.area.x(), o.area.y() + lado, o.area.width(), o.area.height() - lado);
    // The caption is measured like any text, and it is recorded in m_bandas when it is cut.
    medir(legenda);
    if (legenda.corte)
        m_bandas.insert(&o, b.nome);
    itens.push_back(std::move(legenda));
}

// Sums the chart's series over every row of its dataset, grouped by category in the order
// categories first appear. For example, rows A, B, A with values 1, 2, 3 give categories A and B
// with 4 and 2.
std::shared_ptr<const RelatorioGraficoDados> RelatorioBandas::grafico(const RelatorioGraficoModelo& g)
{
    auto dados = std::make_shared<RelatorioGraficoDados>();
    dados->titulo = g.titulo;
    for (const auto& s : g.series)
        dados->series.push_back({s.rotulo, s.cor, {}});
    RelatorioAvaliador::Fonte& f = m_avaliador.fonte(g.dataset);
    const int n = RelatorioAvaliador::quantidade(f);
    // Rows are walked by setting the Fonte's row, which field reads follow. The row being printed
    // is put back at the end.
    const int guardada = f.linha;
    QHash<QString, int> posicao;
    for (int r = 0; r < n; ++r) {
        f.linha = r;
        QString categoria = textoDoValor(m_avaliador.avaliar(*g.categoria), {}).trimmed();
        if (categoria.isEmpty())
            categoria = QStringLiteral("(sem descrição)");
        int i = posicao.value(categoria, -1);
        if (i < 0) {
            i = int(dados->categorias.size());
            posicao.insert(categoria, i);
            dados->categorias.append(categoria);
            // Each new category adds a zero to every series, so all series stay as long as the
            // category list.
            for (auto& s : dados->series)
                s.valores.append(0.0);
        }
        for (std::size_t k = 0; k < g.series.size(); ++k)
            dados->series[k].valores[i] += m_avaliador.avaliar(*g.series[k].valor).numero();
    }
    f.linha = guardada;
    return dados;
}
