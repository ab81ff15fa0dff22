/*
 * Builds the PDF pieces for one TrueType face: a font program holding only the glyphs used, the
 * widths array, the ToUnicode CMap, the descriptor metrics and the subset's name. usar() is the
 * only method that records glyphs, in m_larguras, and programa(), larguras() and paraUnicode() all
 * read that record, so they should be called once every glyph of the document has gone through
 * usar(). Tables are read from the face and parsed with the bounds-checked big-endian readers at
 * the top; the subset is then put back together by arquivoSfnt().
 */
#include "RelatorioPdfFonte.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Reads outside the table give 0 rather than failing, so a short or missing table reads as zeros.
quint16 be16(const QByteArray& d, qsizetype i)
{
    if (i < 0 || i + 2 > d.size())
        return 0;
    return quint16((quint8(d[i]) << 8) | quint8(d[i + 1]));
}

qint16 be16s(const QByteArray& d, qsizetype i) { return qint16(be16(d, i)); }

// Built from two 16-bit reads, so an out-of-range half reads as 0 like be16().
quint32 be32(const QByteArray& d, qsizetype i) { return (quint32(be16(d, i)) << 16) | be16(d, i + 2); }

void poe16(QByteArray& d, quint16 v)
{
    d.append(char(v >> 8));
    d.append(char(v & 0xFF));
}

void poe32(QByteArray& d, quint32 v)
{
    poe16(d, quint16(v >> 16));
    poe16(d, quint16(v & 0xFFFF));
}

// Overwrites two bytes in place; the caller must pass an index already inside `d`.
void troca16(QByteArray& d, qsizetype i, quint16 v)
{
    d[i] = char(v >> 8);
    d[i + 1] = char(v & 0xFF);
}

// The TrueType table checksum: the sum of the data as big-endian 32-bit words, the last word
// padded with zero bytes, wrapping modulo 2^32.
quint32 somaTabela(const QByteArray& d)
{
    quint32 soma = 0;
    for (qsizetype i = 0; i < d.size(); i += 4) {
        quint32 palavra = 0;
        for (int k = 0; k < 4; ++k)
            palavra = (palavra << 8) | (i + k < d.size() ? quint8(d[i + k]) : 0);
        soma += palavra;
    }
    return soma;
}

// A font file from its tables (sorted by tag, as the format asks).
QByteArray arquivoSfnt(quint32 versao, std::map<QByteArray, QByteArray> tabelas)
{
    // The directory's search fields come from the largest power of two not above the table count:
    // with 11 tables, potencia is 8 and expoente 3, so searchRange is 128 and rangeShift is 176 -
    // 128 = 48.
    const auto quantas = quint16(tabelas.size());
    quint16 potencia = 1;
    quint16 expoente = 0;
    while (potencia * 2 <= quantas) {
        potencia *= 2;
        ++expoente;
    }
    QByteArray saida;
    poe32(saida, versao);
    poe16(saida, quantas);
    poe16(saida, quint16(potencia * 16));
    poe16(saida, expoente);
    poe16(saida, quint16(quantas * 16 - potencia * 16));
    // Table data starts after the 12-byte header and one 16-byte directory entry per table.
    quint32 posicao = quint32(12 + 16 * quantas);
    for (const auto& [tag, dados] : tabelas) {
        saida.append(tag);
        poe32(saida, somaTabela(dados));
        poe32(saida, posicao);
        poe32(saida, quint32(dados.size()));
        // Each table's offset is rounded up to a multiple of 4, matching the padding the second
        // loop appends.
        posicao += quint32((dados.size() + 3) & ~qsizetype(3));
    }
    for (const auto& [tag, dados] : tabelas) {
        saida.append(dados);
        saida.append(QByteArray((4 - dados.size() % 4) % 4, '\0'));
    }
    return saida;
}

// The glyphs a composite glyph is built from.
void componentes(const QByteArray& glifo, std::vector<quint32>& pendentes)
{
    // A simple glyph, or one too short for its 10-byte header, has no components; a negative
    // contour count at offset 0 marks a composite.
    if (glifo.size() < 10 || be16s(glifo, 0) >= 0)
        return;
    qsizetype i = 10;
    constexpr quint16 argumentosEmPalavras = 0x0001, escala = 0x0008, maisComponentes = 0x0020, escalaXY = 0x0040, matriz = 0x0080;
    quint16 flags = 0;
    do {
        if (i + 4 > glifo.size())
            return;
        flags = be16(glifo, i);
        // Each component record starts with its flags and then its glyph number; the number is
        // queued so programa() keeps that glyph too.
        pendentes.push_back(be16(glifo, i + 2));
        // Skips flags, glyph number and the two arguments (two bytes each, or two words each when
        // argumentosEmPalavras is set), then the scale, x/y scale or 2x2 matrix that follows.
        i += 4 + ((flags & argumentosEmPalavras) ? 4 : 2);
        if (flags & escala)
            i += 2;
        else if (flags & escalaXY)
            i += 4;
        else if (flags & matriz)
            i += 8;
    } while (flags & maisComponentes);
}

// The characters reports print: Latin letters with their accents, punctuation, currency and a
// few symbols; ligatures stand for the letters they join.
QString caracteresCandidatos()
{
    QString s;
    const std::pair<char16_t, char16_t> faixas[] = {
        {0x0020, 0x007E}, {0x00A0, 0x024F}, {0x02B0, 0x02FF}, {0x0370, 0x03FF}, {0x2000, 0x206F}, {0x20A0, 0x20CF},
        {0x2100, 0x215F}, {0x2190, 0x21FF}, {0x2200, 0x22FF}, {0x2500, 0x25FF}, {0x2600, 0x27BF}, {0xFB00, 0xFB06},
    };
    for (const auto& [de, ate] : faixas) {
        for (char16_t c = de; c <= ate; ++c)
            s.append(QChar(c));
    }
    return s;
}

// Rounds to a whole number, so metrics go into the descriptor as integers.
QByteArray numeroTexto(qreal v) { return QByteArray::number(qRound(v)); }

}  // namespace

// Always writes four uppercase digits, e.g. 0x00E9 gives "00E9".
void hexaPdf(QByteArray& saida, quint16 valor)
{
    static const char digitos[] = "0123456789ABCDEF";
    saida.append(digitos[(valor >> 12) & 0xF]);
    saida.append(digitos[(valor >> 8) & 0xF]);
    saida.append(digitos[(valor >> 4) & 0xF]);
    saida.append(digitos[valor & 0xF]);
}

// m_milesimos is the same face at a pixel size of 1000, so its advances and metrics come out in
// thousandths of the font size as PDF widths expect.
RelatorioPdfFonte::RelatorioPdfFonte(const QRawFont& fonte) : m_fonte(fonte), m_milesimos(fonte)
{
    m_milesimos.setPixelSize(1000);
    QByteArray base;
    // Keeps only ASCII letters and digits of family plus style, e.g. "Minha Fonte" and "Bold" give
    // "MinhaFonteBold".
    for (const QChar c : fonte.familyName() + fonte.styleName()) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            base.append(char(c.unicode()));
    }
    if (base.isEmpty())
        base = "Fonte";
    // A subset's name starts with six capitals of its own.
    QByteArray marca;
    // The six-letter tag comes from hashing family, style and weight, so the same face gets the
    // same tag within a run; each letter is one base-26 digit of the hash.
    size_t h = qHash(fonte.familyName()) ^ (qHash(fonte.styleName()) << 1) ^ size_t(fonte.weight());
    for (int i = 0; i < 6; ++i, h /= 26)
        marca.append(char('A' + h % 26));
    m_nome = marca + '+' + base;
}

bool RelatorioPdfFonte::embutivel(const QRawFont& fonte)
{
    for (const char* tag : {"head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        if (fonte.fontTable(tag).isEmpty())
            return false;
    }
    return true;
}

QByteArray RelatorioPdfFonte::tabela(const char* tag) const
{
    return m_fonte.fontTable(tag);
}

int RelatorioPdfFonte::usar(quint32 glifo)
{
    // Grows the table on demand; new slots are -1, meaning not used yet.
    if (glifo >= m_larguras.size())
        m_larguras.resize(glifo + 1, -1);
    int& largura = m_larguras[glifo];
    if (largura < 0) {
        QPointF avanco;
        // Asks for design metrics so the width does not depend on hinting at this size.
        m_milesimos.advancesForGlyphIndexes(&glifo, &avanco, 1, QRawFont::UseDesignMetrics);
        largura = std::max(0, qRound(avanco.x()));
    }
    return largura;
}

// The subset keeps every glyph number: unused glyphs stay in loca with zero length, so glyph codes
// written in page content still point at the right outlines.
QByteArray RelatorioPdfFonte::programa() const
{
    QByteArray head = tabela("head");
    const QByteArray loca = tabela("loca");
    const QByteArray glyf = tabela("glyf");
    // numGlyphs from maxp, at byte 4.
    const quint32 total = be16(tabela("maxp"), 4);
    // indexToLocFormat at byte 50 of head: 1 means 32-bit loca offsets, otherwise 16-bit offsets
    // stored halved.
    const bool locaLonga = be16s(head, 50) == 1;
    // Start of glyph `g` in glyf; the end of glyph g is inicio(g + 1).
    const auto inicio = [&](quint32 g) -> qsizetype { return locaLonga ? qsizetype(be32(loca, 4 * g)) : 2 * qsizetype(be16(loca, 2 * g)); };

    std::vector<bool> usado(total, false);
    std::vector<quint32> pendentes{0};  // .notdef always goes
    for (quint32 g = 0; g < m_larguras.size(); ++g) {
        if (m_larguras[g] >= 0)
            pendentes.push_back(g);
    }
    // Depth-first closure over composite glyphs, so every component a used glyph is built from is
    // kept as well.
    while (!pendentes.empty()) {
        const quint32 g = pendentes.back();
        pendentes.pop_back();
        // Numbers beyond numGlyphs are dropped, and the usado check visits each glyph once even
        // when components repeat.
        if (g >= total || usado[g])
            continue;
        usado[g] = true;
        componentes(glyf.mid(inicio(g), inicio(g + 1) - inicio(g)), pendentes);
    }

    QByteArray novoGlyf;
    QByteArray novaLoca;
    for (quint32 g = 0; g < total; ++g) {
        // One loca entry per glyph, written before the glyph's data, so an unused glyph's entry
        // equals the next one's.
        poe32(novaLoca, quint32(novoGlyf.size()));
        if (!usado[g])
            continue;
        const qsizetype de = inicio(g);
        // Clamped so a bad loca cannot read past glyf or give a negative length.
        const qsizetype ate = std::clamp(inicio(g + 1), de, glyf.size());
        novoGlyf.append(glyf.constData() + de, ate - de);
        novoGlyf.append(QByteArray((4 - novoGlyf.size() % 4) % 4, '\0'));
    }
    // loca has numGlyphs + 1 entries; the last marks the end of glyf.
    poe32(novaLoca, quint32(novoGlyf.size()));
    // Bytes 8 to 11 of head hold checkSumAdjustment, zeroed here in both halves.
    troca16(head, 8, 0);
    troca16(head, 10, 0);
    troca16(head, 50, 1);  // long offsets in the new loca

    std::map<QByteArray, QByteArray> tabelas;
    tabelas.emplace("head", head);
    tabelas.emplace("loca", novaLoca);
    tabelas.emplace("glyf", novoGlyf);
    // Optional tables are copied only when the face has them; the map orders all tables by tag for
    // arquivoSfnt().
    for (const char* tag : {"hhea", "hmtx", "maxp", "cvt ", "fpgm", "prep", "OS/2", "cmap"}) {
        QByteArray t = tabela(tag);
        if (!t.isEmpty())
            tabelas.emplace(tag, std::move(t));
    }
    return arquivoSfnt(0x00010000, std::move(tabelas));
}

// Consecutive used glyphs share one run: widths at glyphs 3, 4 and 7 give "[3 [w3 w4 ] 7 [w7 ] ]".
QByteArray RelatorioPdfFonte::larguras() const
{
    QByteArray w("[");
    quint32 g = 0;
    while (g < m_larguras.size()) {
        if (m_larguras[g] < 0) {
            ++g;
            continue;
        }
        w += QByteArray::number(g) + " [";
        for (; g < m_larguras.size() && m_larguras[g] >= 0; ++g)
            w += QByteArray::number(m_larguras[g]) + ' ';
        w += "] ";
    }
    return w + ']';
}

QByteArray RelatorioPdfFonte::paraUnicode() const
{
    const QString candidatos = caracteresCandidatos();
    QList<quint32> glifos(candidatos.size());
    int quantos = int(glifos.size());
    // quantos may come back smaller than the candidate count, hence the bound in the loop below.
    m_fonte.glyphIndexesForChars(candidatos.constData(), int(candidatos.size()), glifos.data(), &quantos);
    std::map<quint32, QString> caracteres;
    for (int i = 0; i < quantos && i < candidatos.size(); ++i) {
        const quint32 g = glifos[i];
        // Glyph 0 means the character is missing; glyphs the document never used are left out;
        // when several characters share a glyph the first candidate wins.
        if (g == 0 || g >= m_larguras.size() || m_larguras[g] < 0 || caracteres.count(g))
            continue;
        const QChar c = candidatos[i];
        const bool ligadura = c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06;
        // A ligature glyph maps to the letters it joins, so U+FB01 is searched and copied as "fi".
        caracteres.emplace(g, ligadura ? c.decomposition() : QString(c));
    }
    QByteArray cmap("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    auto it = caracteres.cbegin();
    while (it != caracteres.cend()) {
        // Each bfchar section carries at most 100 entries: 250 glyphs give sections of 100, 100
        // and 50.
        const auto bloco = std::min<std::size_t>(100, std::size_t(std::distance(it, caracteres.cend())));
        cmap += QByteArray::number(quint64(bloco)) + " beginbfchar\n";
        for (std::size_t k = 0; k < bloco; ++k, ++it) {
            cmap += '<';
            hexaPdf(cmap, quint16(it->first));
            cmap += "> <";
            for (const QChar c : it->second)
                hexaPdf(cmap, c.unicode());
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QByteArray RelatorioPdfFonte::descritor() const
{
    const QByteArray head = tabela("head");
    // Font units to thousandths; unitsPerEm is at byte 18 and a zero is treated as 1. With 2048
    // units, an xMin of -1000 becomes -488.
    const qreal porUnidade = 1000.0 / std::max<quint16>(1, be16(head, 18));
    const bool italico = m_fonte.style() != QFont::StyleNormal;
    // Flag 32 marks a non-symbolic font; 64 is added for the italic flag when the face is not
    // upright.
    QByteArray d = "/Flags " + QByteArray::number(italico ? 32 + 64 : 32);
    // The bounding box is xMin, yMin, xMax, yMax at bytes 36 to 42 of head, signed.
    d += " /FontBBox [" + numeroTexto(be16s(head, 36) * porUnidade) + ' ' + numeroTexto(be16s(head, 38) * porUnidade) + ' '
         + numeroTexto(be16s(head, 40) * porUnidade) + ' ' + numeroTexto(be16s(head, 42) * porUnidade) + ']';
    d += " /ItalicAngle " + QByteArray(italico ? "-12" : "0");
    // Descent is negated because QRawFont reports it as a positive distance below the baseline.
    d += " /Ascent " + numeroTexto(m_milesimos.ascent()) + " /Descent " + numeroTexto(-m_milesimos.descent());
    d += " /CapHeight " + numeroTexto(m_milesimos.capHeight()) + " /StemV 80";
    return d;
}
