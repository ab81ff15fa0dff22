#pragma once

#include <QByteArray>
#include <QRawFont>

#include <vector>

// A TrueType face as a PDF embeds it: the glyphs a document used, their widths, the characters
// they stand for (so text can be searched and copied) and the font program, a subset holding
// only the glyphs used with their numbers unchanged.
// Four hex digits, as PDF strings and CMaps write glyph and character codes.
void hexaPdf(QByteArray& saida, quint16 valor);

class RelatorioPdfFonte {
public:
    // Whether the face's TrueType tables can be read to embed it (faces with other outlines
    // do not give them).
    static bool embutivel(const QRawFont& fonte);

    explicit RelatorioPdfFonte(const QRawFont& fonte);

    const QRawFont& fonte() const { return m_fonte; }
    // Width of a glyph in thousandths of the font size, as the font's widths array says it;
    // marks the glyph as used.
    int usar(quint32 glifo);

    QByteArray nome() const { return m_nome; }   // PostScript-like, with the subset tag
    QByteArray programa() const;                  // the font file, a subset
    QByteArray larguras() const;                  // the /W array
    QByteArray paraUnicode() const;               // the ToUnicode CMap
    QByteArray descritor() const;                 // the descriptor's metrics (no /FontFile entry)

private:
    QByteArray tabela(const char* tag) const;

    QRawFont m_fonte;
    QRawFont m_milesimos;  // the face at 1000 px: metrics in thousandths of an em
    QByteArray m_nome;
    std::vector<int> m_larguras;  // by glyph; -1 while unused
};
