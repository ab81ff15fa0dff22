#pragma once

#include <QByteArray>
#include <QRawFont>

#include <vector>

// A font face as a PDF embeds it: the glyphs a document used, their widths, the characters
// they stand for (so text can be searched and copied) and the font program. A TrueType face
// goes as a subset holding only the glyphs used, with their numbers unchanged; a face with
// other outlines goes whole.
class RelatorioPdfFonte {
public:
    explicit RelatorioPdfFonte(const QRawFont& fonte);

    const QRawFont& fonte() const { return m_fonte; }
    // Width of a glyph in thousandths of the font size, as the font's widths array says it;
    // marks the glyph as used.
    int usar(quint32 glifo);

    bool trueType() const { return m_trueType; }
    QByteArray nome() const { return m_nome; }   // PostScript-like, with the subset tag
    QByteArray programa() const;                  // the font file
    QByteArray larguras() const;                  // the /W array
    QByteArray paraUnicode() const;               // the ToUnicode CMap
    QByteArray descritor() const;                 // the descriptor's metrics (no /FontFile entry)

private:
    QByteArray tabela(const char* tag) const;
    QByteArray subconjunto() const;

    QRawFont m_fonte;
    QRawFont m_milesimos;  // the face at 1000 px: metrics in thousandths of an em
    bool m_trueType = false;
    QByteArray m_nome;
    std::vector<int> m_larguras;  // by glyph; -1 while unused
};
