/*
 * Writes a PDF 1.4 file straight to a QIODevice while pages are being drawn. The constructor
 * reserves the catalog, page tree and shared resources objects so that every page can refer to
 * them before they exist. Each page runs comecarPagina, then the drawing calls that append
 * operators to m_conteudo in device units with y down, then terminarPagina, which writes the
 * compressed content stream and the page object at once. A cached graphics state (m_estado) avoids
 * repeating colour, alpha and width operators, and glyphs are batched into BT/TJ text arrays.
 * concluir() writes the fonts, the resources, the page tree, info, catalog and cross-reference
 * table, using the offsets recorded for each reserved object.
 */
#include "RelatorioPdf.h"

#include "RelatorioPdfFonte.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QIODevice>
#include <QImage>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// With the 1/1200 in dots named below, this is 0.06 points per dot.
constexpr qreal pontosPorUnidade = 72.0 / RelatorioPdf::resolucao;
constexpr qreal kappa = 0.5522847498;  // control points of a quarter circle as a cubic Bézier

// A number with at most `casas` decimals, short: "12", "12.5", "-0.25".
void numero(QByteArray& saida, qreal valor, int casas = 2)
{
    // Any `casas` other than 3 gives two decimals.
    const qint64 escala = casas == 3 ? 1000 : 100;
    // Rounding happens before the sign test, so -0.001 becomes 0 and is written with no minus
    // sign.
    qint64 v = std::llround(valor * qreal(escala));
    if (v < 0) {
        saida.append('-');
        v = -v;
    }
    char digitos[24];
    int n = 0;
    qint64 inteiro = v / escala;
    do {
        digitos[n++] = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro > 0);
    while (n > 0)
        saida.append(digitos[--n]);
    qint64 fracao = v % escala;
    // Trailing zeros are never written: 12.5 with two decimals is v=1250, integer part 12,
    // fraction 50, giving "12" then "." and "5".
    if (fracao == 0)
        return;
    saida.append('.');
    for (qint64 d = escala / 10; d > 0 && fracao > 0; d /= 10) {
        saida.append(char('0' + fracao / d));
        fracao %= d;
    }
}

void numeros(QByteArray& saida, std::initializer_list<qreal> valores)
{
    for (const qreal v : valores) {
        numero(saida, v);
        saida.append(' ');
    }
}

void cor(QByteArray& saida, const QColor& c, const char* operador)
{
    numero(saida, c.redF(), 3);
    saida.append(' ');
    numero(saida, c.greenF(), 3);
    saida.append(' ');
    numero(saida, c.blueF(), 3);
    saida.append(' ');
    saida.append(operador);
    saida.append('\n');
}

// A text string as a PDF writes one for any reader: UTF-16 with its byte order mark, in hex.
QByteArray textoPdf(const QString& texto)
{
    QByteArray s("<FEFF");
    for (const QChar c : texto)
        hexaPdf(s, c.unicode());
    return s + '>';
}

QByteArray comprimido(const QByteArray& dados)
{
    // qCompress puts a 4-byte length in front of the zlib stream; dropping it leaves the data that
    // /FlateDecode expects.
    return qCompress(dados, 1).mid(4);  // the zlib stream, without Qt's length prefix
}

}  // namespace

struct RelatorioPdf::Fonte {
    std::optional<RelatorioPdfFonte> dados;  // none: a face that cannot be embedded, drawn as outlines
    int objeto = 0;
    int recurso = -1;  // /F<n>
};

RelatorioPdf::RelatorioPdf(QIODevice& saida, const QString& titulo, const QString& criador)
    : m_saida(saida), m_titulo(titulo), m_criador(criador), m_catalogo(reservar()), m_arvore(reservar()), m_recursos(reservar())
{
    // The second line is a comment of high bytes that marks the file as binary.
    escrever("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

RelatorioPdf::~RelatorioPdf() = default;

int RelatorioPdf::reservar()
{
    // Object numbers start at 1, so object n's offset sits at index n-1; -1 marks an object not
    // yet written.
    m_deslocamentos.push_back(-1);
    return int(m_deslocamentos.size());
}

void RelatorioPdf::escrever(const QByteArray& bytes)
{
    // After one short write nothing more is written, m_posicao stops, and concluir reports the
    // failure.
    if (m_falhou)
        return;
    if (m_saida.write(bytes) != bytes.size()) {
        m_falhou = true;
        return;
    }
    m_posicao += bytes.size();
}

void RelatorioPdf::escreverObjeto(int numero, const QByteArray& dicionario, const QByteArray& fluxo)
{
    // The offset is taken before the write, so it points at the "n 0 obj" line.
    m_deslocamentos[std::size_t(numero - 1)] = m_posicao;
    const QByteArray inicio = QByteArray::number(numero) + " 0 obj\n<<" + dicionario;
    // A null stream means a plain dictionary object; an empty but non-null one still gets a
    // stream.
    if (fluxo.isNull()) {
        escrever(inicio + ">>\nendobj\n");
        return;
    }
    const QByteArray corpo = comprimido(fluxo);
    escrever(inicio + " /Filter /FlateDecode /Length " + QByteArray::number(corpo.size()) + ">>\nstream\n");
    escrever(corpo);
    escrever("\nendstream\nendobj\n");
}

void RelatorioPdf::comecarPagina(const QSizeF& pontos)
{
    m_tamanhoPagina = pontos;
    m_conteudo.clear();
    m_conteudo.reserve(64 * 1024);
    // Each content stream starts with the PDF default state, so the cached colour, alpha, width
    // and text state must be forgotten.
    esquecerEstado();
    // From dots of 1/1200 in, y down, to the page's points, y up.
    numero(m_conteudo, pontosPorUnidade, 3);
    m_conteudo += " 0 0 ";
    numero(m_conteudo, -pontosPorUnidade, 3);
    m_conteudo += " 0 ";
    numero(m_conteudo, pontos.height());
    m_conteudo += " cm\n";
}

void RelatorioPdf::terminarPagina()
{
    // A text object still open would otherwise be left unclosed at the end of the stream.
    fecharTexto();
    const int conteudo = reservar();
    escreverObjeto(conteudo, QByteArray(), m_conteudo);
    const int pagina = reservar();
    QByteArray d(" /Type /Page /Parent ");
    d += QByteArray::number(m_arvore) + " 0 R /MediaBox [0 0 ";
    numero(d, m_tamanhoPagina.width());
    d += ' ';
    numero(d, m_tamanhoPagina.height());
    // Every page shares the one resources dictionary that concluir writes at the end.
    d += "] /Resources " + QByteArray::number(m_recursos) + " 0 R /Contents " + QByteArray::number(conteudo) + " 0 R ";
    escreverObjeto(pagina, d);
    m_paginas.push_back(pagina);
    m_conteudo = QByteArray();
}

void RelatorioPdf::esquecerEstado()
{
    m_estado = Estado();
    m_emTexto = false;
    m_arrayAberto = false;
    m_hexAberto = false;
    m_fonteTexto = -1;
}

void RelatorioPdf::alfa(int valor, bool traco)
{
    int& atual = traco ? m_estado.alfaTraco : m_estado.alfaPreenchimento;
    if (atual == valor)
        return;
    atual = valor;
    // One ExtGState per (alpha, stroke or fill) pair, numbered in the order first met; concluir
    // writes each as /CA or /ca with value/255.
    const auto [it, novo] = m_estadosAlfa.try_emplace({valor, traco}, int(m_estadosAlfa.size()));
    m_conteudo += "/G" + QByteArray::number(it->second) + " gs\n";
}

void RelatorioPdf::corPreenchimento(const QColor& c)
{
    // A colour operator cannot sit inside a TJ array, so an open array is closed when the fill
    // colour is about to change.
    if (m_arrayAberto && (!m_estado.temPreenchimento || m_estado.preenchimento != c.rgba()))
        fecharArrayTexto();
    if (c.alpha() != m_estado.alfaPreenchimento)
        alfa(c.alpha(), false);
    if (m_estado.temPreenchimento && m_estado.preenchimento == c.rgba())
        return;
    m_estado.temPreenchimento = true;
    m_estado.preenchimento = c.rgba();
    cor(m_conteudo, c, "rg");
}

void RelatorioPdf::corTraco(const QColor& c)
{
    if (c.alpha() != m_estado.alfaTraco)
        alfa(c.alpha(), true);
    if (m_estado.temTraco && m_estado.traco == c.rgba())
        return;
    m_estado.temTraco = true;
    m_estado.traco = c.rgba();
    cor(m_conteudo, c, "RG");
}

void RelatorioPdf::fecharArrayTexto()
{
    if (m_hexAberto)
        m_conteudo += '>';
    if (m_arrayAberto)
        m_conteudo += "]TJ\n";
    m_hexAberto = false;
    m_arrayAberto = false;
}

void RelatorioPdf::fecharTexto()
{
    if (!m_emTexto)
        return;
    fecharArrayTexto();
    m_conteudo += "ET\n";
    m_emTexto = false;
    m_fonteTexto = -1;
}

void RelatorioPdf::preencher(const QRectF& r, const QColor& c)
{
    fecharTexto();
    corPreenchimento(c);
    // Rectangles are given as x, y, width, height in the flipped page space.
    numeros(m_conteudo, {r.x(), r.y(), r.width(), r.height()});
    m_conteudo += "re f\n";
}

void RelatorioPdf::preencherRetangulos(const QList<QRectF>& retangulos, const QColor& c)
{
    if (retangulos.isEmpty())
        return;
    fecharTexto();
    corPreenchimento(c);
    // All rectangles form one path filled by a single f.
    for (const QRectF& r : retangulos) {
        numeros(m_conteudo, {r.x(), r.y(), r.width(), r.height()});
        m_conteudo += "re\n";
    }
    m_conteudo += "f\n";
}

void RelatorioPdf::linha(const QPointF& a, const QPointF& b, qreal espessura, const QColor& c)
{
    fecharTexto();
    corTraco(c);
    // The line width is written only when it differs from the cached one.
    if (espessura != m_estado.espessura) {
        m_estado.espessura = espessura;
        numero(m_conteudo, espessura);
        m_conteudo += " w\n";
    }
    numeros(m_conteudo, {a.x(), a.y()});
    m_conteudo += "m ";
    numeros(m_conteudo, {b.x(), b.y()});
    m_conteudo += "l S\n";
}

void RelatorioPdf::retanguloArredondado(const QRectF& r, qreal raioX, qreal raioY, const QColor& fundo, qreal espessura, const QColor& borda)
{
    if (!fundo.isValid() && !borda.isValid())
        return;
    fecharTexto();
    if (fundo.isValid())
        corPreenchimento(fundo);
    if (borda.isValid()) {
        corTraco(borda);
        if (espessura != m_estado.espessura) {
            m_estado.espessura = espessura;
            numero(m_conteudo, espessura);
            m_conteudo += " w\n";
        }
    }
    // Radii are clamped to half the sides: a 100×40 box with both radii 30 gets rx 30 and ry 20.
    const qreal rx = std::min(raioX, r.width() / 2);
    const qreal ry = std::min(raioY, r.height() / 2);
    const qreal x = r.x(), y = r.y(), d = r.right(), b = r.bottom();
    const qreal kx = rx * kappa, ky = ry * kappa;
    QByteArray& c = m_conteudo;
    // The path starts on the top edge after the left corner and runs clockwise in y-down space,
    // with each corner a cubic whose control points sit kappa·radius from its ends.
    numeros(c, {x + rx, y});
    c += "m ";
    numeros(c, {d - rx, y});
    c += "l ";
    numeros(c, {d - rx + kx, y, d, y + ry - ky, d, y + ry});
    c += "c ";
    numeros(c, {d, b - ry});
    c += "l ";
    numeros(c, {d, b - ry + ky, d - rx + kx, b, d - rx, b});
    c += "c ";
    numeros(c, {x + rx, b});
    c += "l ";
    numeros(c, {x + rx - kx, b, x, b - ry + ky, x, b - ry});
    c += "c ";
    numeros(c, {x, y + ry});
    c += "l ";
    numeros(c, {x, y + ry - ky, x + rx - kx, y, x + rx, y});
    c += "c h ";
    // B fills and strokes, f only fills, S only strokes; with neither colour valid the method has
    // already returned.
    c += fundo.isValid() ? (borda.isValid() ? "B\n" : "f\n") : "S\n";
}

void RelatorioPdf::recortar(const QRectF& r)
{
    fecharTexto();
    m_conteudo += "q ";
    numeros(m_conteudo, {r.x(), r.y(), r.width(), r.height()});
    m_conteudo += "re W n\n";
    // The state is saved after q so that soltarRecorte can match what Q brings back; only one
    // level is kept.
    m_estadoSalvo = m_estado;
}

void RelatorioPdf::soltarRecorte()
{
    fecharTexto();
    m_conteudo += "Q\n";
    m_estado = m_estadoSalvo;  // what the Q brings back
}

RelatorioPdf::Fonte& RelatorioPdf::fonteDe(const QRawFont& raw)
{
    // Fast path: the same raw font as the previous call.
    if (m_ultimaFonte >= 0 && raw == m_ultimaRaw)
        return *m_fontes[std::size_t(m_ultimaFonte)];
    // The same face at another size is the same PDF font.
    const QString face = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') + QString::number(raw.weight())
                         + QLatin1Char('|') + QString::number(int(raw.style()));
    int indice = m_fontePorFace.value(face, -1);
    if (indice < 0) {
        indice = int(m_fontes.size());
        auto fonte = std::make_unique<Fonte>();
        if (RelatorioPdfFonte::embutivel(raw)) {
            fonte->dados.emplace(raw);
            fonte->objeto = reservar();
            // Faces that cannot be embedded get no object and keep recurso -1; glifos draws them
            // as outlines.
            fonte->recurso = m_recursosFonte++;
        }
        m_fontes.push_back(std::move(fonte));
        m_fontePorFace.insert(face, indice);
    }
    m_ultimaRaw = raw;
    m_ultimaFonte = indice;
    return *m_fontes[std::size_t(indice)];
}

void RelatorioPdf::glifos(const QGlyphRun& run, const QPointF& origem, const QColor& c)
{
    const QList<quint32> indices = run.glyphIndexes();
    if (indices.isEmpty())
        return;
    const QRawFont raw = run.rawFont();
    Fonte& fonte = fonteDe(raw);
    if (!fonte.dados) {
        contornos(run, origem, c);
        return;
    }
    const int numeroFonte = fonte.recurso;
    const qreal tamanho = raw.pixelSize();
    // The text object stays open across runs and is closed only by non-text drawing or by the end
    // of the page.
    if (!m_emTexto) {
        m_conteudo += "BT\n";
        m_emTexto = true;
    }
    corPreenchimento(c);
    // Tf is written only when the font or the size changes, and an open TJ array must be closed
    // first.
    if (numeroFonte != m_fonteTexto || tamanho != m_tamanhoTexto) {
        fecharArrayTexto();
        m_fonteTexto = numeroFonte;
        m_tamanhoTexto = tamanho;
        m_conteudo += "/F" + QByteArray::number(numeroFonte) + ' ';
        numero(m_conteudo, tamanho);
        m_conteudo += " Tf\n";
    }
    const QList<QPointF> posicoes = run.positions();
    for (qsizetype i = 0; i < indices.size(); ++i) {
        const qreal x = posicoes[i].x() + origem.x();
        const qreal y = posicoes[i].y() + origem.y();
        // A new text matrix starts when no array is open, the baseline moves by more than 0.005,
        // or the glyph is more than 50 font sizes away from the pen.
        if (!m_arrayAberto || std::abs(y - m_yTexto) > 0.005 || std::abs(x - m_xCaneta) > 50 * tamanho) {
            fecharArrayTexto();
            // The -1 flips the text matrix back against the page's y-down matrix, so glyphs are
            // not drawn upside down.
            m_conteudo += "1 0 0 -1 ";
            numeros(m_conteudo, {x, y});
            m_conteudo += "Tm [";
            m_arrayAberto = true;
            m_yTexto = y;
            m_xCaneta = x;
        } else if (const qint64 ajuste = std::llround((m_xCaneta - x) * 1000 / tamanho); ajuste != 0) {
            if (m_hexAberto)
                m_conteudo += '>';
            m_hexAberto = false;
            m_conteudo += QByteArray::number(ajuste);
            m_xCaneta -= qreal(ajuste) * tamanho / 1000;
        }
        if (!m_hexAberto) {
            m_conteudo += '<';
            m_hexAberto = true;
        }
        // Identity-H with the identity CID map means the 16-bit glyph index itself is the code.
        hexaPdf(m_conteudo, quint16(indices[i]));
        // The pen advances by the value usar returns for the glyph, scaled by size/1000, so that
        // the next glyph's gap can be measured.
        m_xCaneta += fonte.dados->usar(indices[i]) * tamanho / 1000;
    }
}

void RelatorioPdf::contornos(const QGlyphRun& run, const QPointF& origem, const QColor& c)
{
    fecharTexto();
    corPreenchimento(c);
    const QRawFont raw = run.rawFont();
    const QList<quint32> indices = run.glyphIndexes();
    const QList<QPointF> posicoes = run.positions();
    for (qsizetype i = 0; i < indices.size(); ++i) {
        // Each glyph's outline is moved to its position, and the whole run is filled as one path
        // by the single f at the end.
        const QPainterPath caminho = raw.pathForGlyph(indices[i]).translated(origem + posicoes[i]);
        for (int k = 0; k < caminho.elementCount(); ++k) {
            const QPainterPath::Element e = caminho.elementAt(k);
            numeros(m_conteudo, {e.x, e.y});
            if (e.type == QPainterPath::MoveToElement) {
                m_conteudo += "m ";
            } else if (e.type == QPainterPath::LineToElement) {
                m_conteudo += "l ";
            } else if (e.type == QPainterPath::CurveToElement && k + 2 < caminho.elementCount()) {
                for (int n = 1; n <= 2; ++n)
                    numeros(m_conteudo, {caminho.elementAt(k + n).x, caminho.elementAt(k + n).y});
                m_conteudo += "c ";
                k += 2;
            }
        }
    }
    m_conteudo += "f\n";
}

void RelatorioPdf::imagem(const QImage& original, const QRectF& alvo)
{
    if (original.isNull())
        return;
    fecharTexto();
    // Images are keyed by QImage::cacheKey, so the same image drawn again reuses its XObject.
    auto it = m_imagens.find(original.cacheKey());
    if (it == m_imagens.end()) {
        const bool comAlfa = original.hasAlphaChannel();
        const QImage rgb = original.convertToFormat(comAlfa ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        QByteArray cores;
        QByteArray alfas;
        cores.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* linha = reinterpret_cast<const char*>(rgb.constScanLine(y));
            if (!comAlfa) {
                // Rows are copied without the scanline padding, giving exactly width×3 bytes each.
                cores.append(linha, qsizetype(rgb.width()) * 3);
                continue;
            }
            for (int x = 0; x < rgb.width(); ++x) {
                cores.append(linha + 4 * x, 3);
                // With alpha, each RGBA pixel is split into three colour bytes and one alpha byte,
                // which form a separate grey soft mask.
                alfas.append(linha[4 * x + 3]);
            }
        }
        const QByteArray tamanho = " /Width " + QByteArray::number(rgb.width()) + " /Height " + QByteArray::number(rgb.height())
                                   + " /BitsPerComponent 8";
        // Colours smoothed when scaled, as the painter draws them; the mask's edges kept sharp.
        QByteArray d = " /Type /XObject /Subtype /Image" + tamanho + " /Interpolate true /ColorSpace /DeviceRGB";
        if (comAlfa) {
            const int mascara = reservar();
            escreverObjeto(mascara, " /Type /XObject /Subtype /Image" + tamanho + " /ColorSpace /DeviceGray", alfas);
            d += " /SMask " + QByteArray::number(mascara) + " 0 R";
        }
        const int objeto = reservar();
        escreverObjeto(objeto, d, cores);
        it = m_imagens.insert(original.cacheKey(), {int(m_imagens.size()), objeto});
    }
    m_conteudo += "q ";
    // The matrix maps the image's unit square onto the target: width, negative height, and origin
    // at the bottom, so row 0 lands at the top in this y-down space.
    numeros(m_conteudo, {alvo.width(), 0, 0, -alvo.height(), alvo.x(), alvo.bottom()});
    m_conteudo += "cm /I" + QByteArray::number(it->first) + " Do Q\n";
}

void RelatorioPdf::escreverFonte(Fonte& f)
{
    const RelatorioPdfFonte& d = *f.dados;
    const QByteArray programa = d.programa();
    const int arquivo = reservar();
    // /Length1 gives the uncompressed program size, while the stream itself is stored compressed.
    escreverObjeto(arquivo, " /Length1 " + QByteArray::number(programa.size()), programa);
    const int descritor = reservar();
    escreverObjeto(descritor, " /Type /FontDescriptor /FontName /" + d.nome() + ' ' + d.descritor() + " /FontFile2 " + QByteArray::number(arquivo) + " 0 R ");
    const int descendente = reservar();
    escreverObjeto(descendente, " /Type /Font /Subtype /CIDFontType2 /BaseFont /" + d.nome()
                                    + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                                    + QByteArray::number(descritor) + " 0 R /DW 0 /W " + d.larguras() + " /CIDToGIDMap /Identity ");
    const int unicode = reservar();
    escreverObjeto(unicode, QByteArray(), d.paraUnicode());
    // The Type0 font goes into the number reserved in fonteDe, which the pages' /F resources
    // already refer to.
    escreverObjeto(f.objeto, " /Type /Font /Subtype /Type0 /BaseFont /" + d.nome() + " /Encoding /Identity-H /DescendantFonts ["
                                 + QByteArray::number(descendente) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R ");
}

bool RelatorioPdf::concluir()
{
    QByteArray recursos(" /ProcSet [/PDF /Text /ImageC] /Font <<");
    // Fonts are written only now, after every page has drawn its glyphs; faces drawn as outlines
    // have no object.
    for (const auto& f : m_fontes) {
        if (!f->dados)
            continue;
        escreverFonte(*f);
        recursos += " /F" + QByteArray::number(f->recurso) + ' ' + QByteArray::number(f->objeto) + " 0 R";
    }
    recursos += " >> /XObject <<";
    for (auto it = m_imagens.cbegin(); it != m_imagens.cend(); ++it)
        recursos += " /I" + QByteArray::number(it->first) + ' ' + QByteArray::number(it->second) + " 0 R";
    recursos += " >> /ExtGState <<";
    for (const auto& [chave, indice] : m_estadosAlfa) {
        recursos += " /G" + QByteArray::number(indice) + (chave.second ? " << /CA " : " << /ca ");
        numero(recursos, chave.first / 255.0, 3);
        recursos += " >>";
    }
    escreverObjeto(m_recursos, recursos + " >> ");

    QByteArray folhas(" /Type /Pages /Kids [");
    for (const int p : m_paginas)
        folhas += QByteArray::number(p) + " 0 R ";
    // The page tree lists the page objects in the order terminarPagina wrote them.
    escreverObjeto(m_arvore, folhas + "] /Count " + QByteArray::number(qulonglong(m_paginas.size())) + ' ');
    const int info = reservar();
    escreverObjeto(info, " /Title " + textoPdf(m_titulo) + " /Creator " + textoPdf(m_criador) + " /Producer " + textoPdf(m_criador)
                             + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) ");
    escreverObjeto(m_catalogo, QByteArrayLiteral(" /Type /Catalog /Pages ") + QByteArray::number(m_arvore) + " 0 R ");

    const qint64 xref = m_posicao;
    // Entry 0 is the required free head; /Size is the number of reserved objects plus one.
    QByteArray tabela = "xref\n0 " + QByteArray::number(qulonglong(m_deslocamentos.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qint64 deslocamento : m_deslocamentos) {
        char linha[32];
        // Each entry is exactly 20 bytes with a 10-digit offset; an object never written is given
        // offset 0.
        std::snprintf(linha, sizeof linha, "%010lld 00000 n \n", static_cast<long long>(std::max<qint64>(0, deslocamento)));
        tabela += linha;
    }
    tabela += "trailer\n<< /Size " + QByteArray::number(qulonglong(m_deslocamentos.size() + 1)) + " /Root " + QByteArray::number(m_catalogo)
              + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    escrever(tabela);
    return !m_falhou;
}
