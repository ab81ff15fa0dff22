/*
 * Turns a report template, given as XML bytes or a file path, into a RelatorioModelo that later
 * code only reads. RelatorioModelo::carregar opens the file and RelatorioModelo::ler parses it
 * into a QDomDocument. Leitor then walks the root's children in document order, filling page
 * setup, styles, variables, lookups, page bands and data sections. Named styles are stored as they
 * are met, so an element can only use a style written above it. Every problem, whether XML syntax,
 * an unknown element or a bad attribute, ends in a thrown RelatorioErro that names the file and
 * the line.
 */
#include "RelatorioModelo.h"

#include "RelatorioErro.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Builds the model from one parsed document. It keeps the file name for error messages and the
// named styles read so far, which later style references are resolved against.
class Leitor {
public:
    explicit Leitor(const QString& arquivo) : m_arquivo(arquivo) {}

    // Children are handled strictly in order: a <style> with an existing name replaces the earlier
    // one in the hash, and a second band of the same kind overwrites the first. Each <data> adds
    // one more top-level section. Any other tag aborts the whole read.
    std::shared_ptr<RelatorioModelo> ler(const QDomElement& raiz)
    {
        if (raiz.tagName() != QLatin1String("report"))
            falhar(raiz, QStringLiteral("o elemento principal deve ser <report>"));
        auto modelo = std::make_shared<RelatorioModelo>();
        modelo->titulo = raiz.attribute(QStringLiteral("title"));
        lerPagina(raiz, *modelo);
        for (QDomElement e = raiz.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName();
            if (tag == QLatin1String("style"))
                m_estilos.insert(e.attribute(QStringLiteral("name")), estilo(e));
            else if (tag == QLatin1String("variable"))
                modelo->variaveis.append(obrigatorio(e, "name"));
            else if (tag == QLatin1String("lookup"))
                modelo->vinculos.push_back({obrigatorio(e, "dataset"), obrigatorio(e, "key"), obrigatorio(e, "from"),
                                            obrigatorio(e, "field")});
            else if (tag == QLatin1String("pageHeader"))
                modelo->cabecalhoPagina = banda(e);
            else if (tag == QLatin1String("reportTitle"))
                modelo->tituloRelatorio = banda(e);
            else if (tag == QLatin1String("pageFooter"))
                modelo->rodapePagina = banda(e);
            else if (tag == QLatin1String("summary"))
                modelo->resumo = banda(e);
            else if (tag == QLatin1String("data"))
                modelo->secoes.push_back(secao(e));
            else
                falhar(e, QStringLiteral("elemento desconhecido <%1>").arg(tag));
        }
        return modelo;
    }

private:
    // Never returns: it throws, so callers may treat the code after it as unreachable. The line
    // number is the one QDomNode kept for the offending element.
    [[noreturn]] void falhar(const QDomNode& no, const QString& motivo) const
    {
        throw RelatorioErro(QStringLiteral("O arquivo de relatório \"%1\" está danificado: %2 (linha %3).")
                                .arg(m_arquivo, motivo)
                                .arg(no.lineNumber()));
    }

    // An attribute written as an empty string counts as missing, e.g. dataset="" fails just like
    // no dataset at all.
    QString obrigatorio(const QDomElement& e, const char* nome) const
    {
        const QString valor = e.attribute(QLatin1String(nome));
        if (valor.isEmpty())
            falhar(e, QStringLiteral("<%1> sem o atributo %2").arg(e.tagName(), QLatin1String(nome)));
        return valor;
    }

    // An absent attribute gives `padrao`. A present one must parse as a double and be zero or
    // more: "-1", "abc" and "" all fail, and "0" passes.
    qreal numero(const QDomElement& e, const char* nome, qreal padrao) const
    {
        if (!e.hasAttribute(QLatin1String(nome)))
            return padrao;
        bool ok = false;
        const qreal v = e.attribute(QLatin1String(nome)).toDouble(&ok);
        if (!ok || v < 0)
            falhar(e, QStringLiteral("valor inválido no atributo %1").arg(QLatin1String(nome)));
        return v;
    }

    // Only the exact lowercase words are accepted; "True", "1" or "yes" fail instead of falling
    // back to the default.
    bool logico(const QDomElement& e, const char* nome, bool padrao) const
    {
        if (!e.hasAttribute(QLatin1String(nome)))
            return padrao;
        const QString v = e.attribute(QLatin1String(nome));
        if (v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("false"))
            return false;
        falhar(e, QStringLiteral("o atributo %1 deve ser true ou false").arg(QLatin1String(nome)));
    }

    // "none" yields an invalid QColor, which the style treats as no fill or colour. Any other text
    // must be a colour QColor::fromString understands, such as a name or #RRGGBB.
    QColor cor(const QDomElement& e, const char* nome, const QColor& padrao) const
    {
        if (!e.hasAttribute(QLatin1String(nome)))
            return padrao;
        const QString v = e.attribute(QLatin1String(nome));
        if (v == QLatin1String("none"))
            return {};
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            falhar(e, QStringLiteral("cor inválida \"%1\"").arg(v));
        return c;
    }

    // Rethrows an expression syntax error through falhar, so the message gains the file name and
    // this element's line.
    std::shared_ptr<const RelatorioExpressao> expressao(const QDomElement& e, const QString& fonte) const
    {
        try {
            return RelatorioExpressao::analisar(fonte);
        } catch (const RelatorioErro& erro) {
            falhar(e, erro.mensagem());
        }
    }

    // Defaults are A4 and portrait. Only A4, A5 and Letter are known sizes, and any orientation
    // other than portrait or landscape fails. Without a margins attribute the model keeps its own
    // margins.
    void lerPagina(const QDomElement& e, RelatorioModelo& modelo) const
    {
        const QString tamanho = e.attribute(QStringLiteral("page"), QStringLiteral("A4"));
        if (tamanho == QLatin1String("A4"))
            modelo.tamanho = QPageSize::A4;
        else if (tamanho == QLatin1String("A5"))
            modelo.tamanho = QPageSize::A5;
        else if (tamanho == QLatin1String("Letter"))
            modelo.tamanho = QPageSize::Letter;
        else
            falhar(e, QStringLiteral("tamanho de página desconhecido \"%1\"").arg(tamanho));
        const QString orientacao = e.attribute(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientacao == QLatin1String("landscape"))
            modelo.orientacao = QPageLayout::Landscape;
        else if (orientacao != QLatin1String("portrait"))
            falhar(e, QStringLiteral("orientação desconhecida \"%1\"").arg(orientacao));
        if (e.hasAttribute(QStringLiteral("margins"))) {
            // Margins are space-separated in the order left, top, right, bottom. "10 10 10" passes
            // the number check but fails the count of four, while "10 x 10 10" fails at "x".
            const QStringList partes = e.attribute(QStringLiteral("margins")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QList<qreal> v;
            for (const QString& p : partes) {
                bool ok = false;
                v.append(p.toDouble(&ok));
                if (!ok)
                    falhar(e, QStringLiteral("margens inválidas"));
            }
            if (v.size() != 4)
                falhar(e, QStringLiteral("margins leva quatro valores: esquerda, topo, direita e base"));
            modelo.margens = QMarginsF(v[0], v[1], v[2], v[3]);
        }
    }

    // A style starts from a named earlier style or, without one, from the program's font at 9 pt.
    // Each attribute present then overrides that one property, and absent ones keep the inherited
    // value. The same routine serves <style> elements and every object, so objects can both name a
    // style and adjust it.
    RelatorioEstilo estilo(const QDomElement& e) const
    {
        RelatorioEstilo s;
        if (e.hasAttribute(QStringLiteral("style"))) {
            const auto it = m_estilos.constFind(e.attribute(QStringLiteral("style")));
            if (it == m_estilos.constEnd())
                falhar(e, QStringLiteral("estilo desconhecido \"%1\"").arg(e.attribute(QStringLiteral("style"))));
            s = *it;
        } else {
            s.fonte = QFont(QLatin1String(familiaPadraoRelatorio));
            s.fonte.setPointSizeF(9);
        }
        // Hinting is turned off on every style, inherited or not, so glyph widths do not depend on
        // the output device.
        s.fonte.setHintingPreference(QFont::PreferNoHinting);
        if (e.hasAttribute(QStringLiteral("font")))
            s.fonte.setFamily(e.attribute(QStringLiteral("font")));
        if (e.hasAttribute(QStringLiteral("size"))) {
            const qreal tamanho = numero(e, "size", 9);
            // numero already rejects negatives; this also rejects zero, so size="0" fails while a
            // missing size keeps the inherited point size.
            if (tamanho <= 0)
                falhar(e, QStringLiteral("tamanho de fonte inválido"));
            s.fonte.setPointSizeF(tamanho);
        }
        s.fonte.setBold(logico(e, "bold", s.fonte.bold()));
        s.fonte.setItalic(logico(e, "italic", s.fonte.italic()));
        s.fonte.setUnderline(logico(e, "underline", s.fonte.underline()));
        s.cor = cor(e, "color", s.cor);
        s.fundo = cor(e, "fill", s.fundo);
        s.corBorda = cor(e, "frameColor", s.corBorda);
        s.espessuraBorda = numero(e, "frameWidth", s.espessuraBorda);
        s.margem = numero(e, "padding", s.margem);
        s.quebra = logico(e, "wrap", s.quebra);
        if (e.hasAttribute(QStringLiteral("align"))) {
            const QString a = e.attribute(QStringLiteral("align"));
            Qt::Alignment h;
            if (a == QLatin1String("left"))
                h = Qt::AlignLeft;
            else if (a == QLatin1String("center"))
                h = Qt::AlignHCenter;
            else if (a == QLatin1String("right"))
                h = Qt::AlignRight;
            else if (a == QLatin1String("justify"))
                h = Qt::AlignJustify;
            else
                falhar(e, QStringLiteral("alinhamento desconhecido \"%1\"").arg(a));
            // Only the horizontal bits are replaced. With the default left|vcenter, align="right"
            // gives right|vcenter.
            s.alinhamento = h | (s.alinhamento & Qt::AlignVertical_Mask);
        }
        if (e.hasAttribute(QStringLiteral("valign"))) {
            const QString a = e.attribute(QStringLiteral("valign"));
            Qt::Alignment v;
            if (a == QLatin1String("top"))
                v = Qt::AlignTop;
            else if (a == QLatin1String("middle"))
                v = Qt::AlignVCenter;
            else if (a == QLatin1String("bottom"))
                v = Qt::AlignBottom;
            else
                falhar(e, QStringLiteral("alinhamento vertical desconhecido \"%1\"").arg(a));
            // The mirror of the align case: valign="top" on a right|vcenter style gives right|top.
            s.alinhamento = v | (s.alinhamento & Qt::AlignHorizontal_Mask);
        }
        if (e.hasAttribute(QStringLiteral("frame"))) {
            // A frame attribute replaces inherited borders rather than adding to them, so
            // frame="none" clears them. Sides may be split by spaces or commas: "left,top" gives
            // 1|2 = 3, and "all" sets all four.
            s.bordas = 0;
            const QStringList lados = e.attribute(QStringLiteral("frame")).split(QRegularExpression(QStringLiteral("[ ,]+")),
                                                                                 Qt::SkipEmptyParts);
            for (const QString& lado : lados) {
                if (lado == QLatin1String("all"))
                    s.bordas = RelatorioEstilo::Esquerda | RelatorioEstilo::Topo | RelatorioEstilo::Direita | RelatorioEstilo::Base;
                else if (lado == QLatin1String("left"))
                    s.bordas |= RelatorioEstilo::Esquerda;
                else if (lado == QLatin1String("top"))
                    s.bordas |= RelatorioEstilo::Topo;
                else if (lado == QLatin1String("right"))
                    s.bordas |= RelatorioEstilo::Direita;
                else if (lado == QLatin1String("bottom"))
                    s.bordas |= RelatorioEstilo::Base;
                else if (lado != QLatin1String("none"))
                    falhar(e, QStringLiteral("lado de borda desconhecido \"%1\"").arg(lado));
            }
        }
        return s;
    }

    // Position and size in millimetres relative to the band. Each is 0 when absent and may not be
    // negative.
    QRectF area(const QDomElement& e) const
    {
        return QRectF(numero(e, "x", 0), numero(e, "y", 0), numero(e, "w", 0), numero(e, "h", 0));
    }

    // The element's text with its [expressions].
    RelatorioTexto conteudo(const QDomElement& e) const
    {
        try {
            return RelatorioTexto::analisar(e.text());
        } catch (const RelatorioErro& erro) {
            falhar(e, erro.mensagem());
        }
    }

    // Every object gets area, file line and style first; the tag then picks the type and its own
    // attributes. Any child of a band that is not one of these six tags fails.
    RelatorioObjeto objeto(const QDomElement& e) const
    {
        RelatorioObjeto o;
        o.area = area(e);
        o.linhaArquivo = e.lineNumber();
        o.estilo = estilo(e);
        const QString tag = e.tagName();
        if (tag == QLatin1String("text")) {
            o.tipo = RelatorioObjeto::Tipo::Texto;
            o.texto = conteudo(e);
            o.formato = e.attribute(QStringLiteral("format"));
            o.coluna = e.attribute(QStringLiteral("column"));
            o.estica = logico(e, "stretch", false);
        } else if (tag == QLatin1String("line")) {
            o.tipo = RelatorioObjeto::Tipo::Linha;
            // A line is drawn with the border colour and width, so its own color and width
            // attributes are stored there, over the style's values.
            o.estilo.corBorda = cor(e, "color", o.estilo.corBorda);
            o.estilo.espessuraBorda = numero(e, "width", o.estilo.espessuraBorda);
        } else if (tag == QLatin1String("rect")) {
            o.tipo = RelatorioObjeto::Tipo::Retangulo;
            o.raio = numero(e, "radius", 0);
        } else if (tag == QLatin1String("image")) {
            o.tipo = RelatorioObjeto::Tipo::Imagem;
            o.dataset = e.attribute(QStringLiteral("dataset"));
            o.campo = e.attribute(QStringLiteral("field"));
            o.arquivo = e.attribute(QStringLiteral("file"));
            // dataset and field must come together, and without them a file is required. So
            // dataset alone fails, file alone passes, and all three pass with file as the
            // fallback.
            if (o.dataset.isEmpty() != o.campo.isEmpty() || (o.campo.isEmpty() && o.arquivo.isEmpty()))
                falhar(e, QStringLiteral("<image> precisa de dataset e field, ou de file"));
        } else if (tag == QLatin1String("qrcode")) {
            o.tipo = RelatorioObjeto::Tipo::QrCode;
            o.texto = conteudo(e);
            o.legenda = e.attribute(QStringLiteral("caption"));
        } else if (tag == QLatin1String("chart")) {
            o.tipo = RelatorioObjeto::Tipo::Grafico;
            o.grafico = grafico(e);
        } else {
            falhar(e, QStringLiteral("objeto desconhecido <%1>").arg(tag));
        }
        return o;
    }

    // dataset and category are required. The element may contain only <series> children and needs
    // at least one.
    std::shared_ptr<const RelatorioGraficoModelo> grafico(const QDomElement& e) const
    {
        auto g = std::make_shared<RelatorioGraficoModelo>();
        g->dataset = obrigatorio(e, "dataset");
        g->categoria = expressao(e, obrigatorio(e, "category"));
        g->titulo = e.attribute(QStringLiteral("title"));
        for (QDomElement s = e.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
            if (s.tagName() != QLatin1String("series"))
                falhar(s, QStringLiteral("<chart> só aceita <series>"));
            // Each series takes its label, a value expression from the element's text, and a
            // colour that defaults to a fixed one.
            g->series.push_back({s.attribute(QStringLiteral("label")), expressao(s, s.text()), cor(s, "color", QColor(0x6B, 0x2D, 0x5C))});
        }
        if (g->series.empty())
            falhar(e, QStringLiteral("<chart> sem nenhuma <series>"));
        return g;
    }

    // The band's name is its tag. Height defaults to 0, and each child element is read as an
    // object in order.
    RelatorioBanda banda(const QDomElement& e) const
    {
        RelatorioBanda b;
        b.nome = e.tagName();
        b.altura = numero(e, "height", 0);
        b.estica = logico(e, "stretch", false);
        b.repetir = logico(e, "repeat", false);
        // The zebra style carries only a fill. zebra="none" still sets the optional, but with an
        // invalid fill.
        if (e.hasAttribute(QStringLiteral("zebra"))) {
            RelatorioEstilo z;
            z.fundo = cor(e, "zebra", {});
            b.zebra = z;
        }
        for (QDomElement o = e.firstChildElement(); !o.isNull(); o = o.nextSiblingElement())
            b.objetos.push_back(objeto(o));
        return b;
    }

    // Nested <data> elements recurse into detalhes, so detail loops can go to any depth. Groups
    // keep document order, which makes the first one written the outermost.
    RelatorioSecao secao(const QDomElement& e) const
    {
        RelatorioSecao s;
        s.dataset = obrigatorio(e, "dataset");
        s.titulo = e.attribute(QStringLiteral("title"));
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            const QString tag = c.tagName();
            if (tag == QLatin1String("header"))
                s.cabecalho = banda(c);
            else if (tag == QLatin1String("row"))
                s.linha = banda(c);
            else if (tag == QLatin1String("footer"))
                s.rodape = banda(c);
            else if (tag == QLatin1String("empty"))
                s.vazio = banda(c);
            else if (tag == QLatin1String("group"))
                s.grupos.push_back(grupo(c));
            else if (tag == QLatin1String("data"))
                s.detalhes.push_back(secao(c));
            else
                falhar(c, QStringLiteral("elemento desconhecido <%1> em <data>").arg(tag));
        }
        // A section without a row band is rejected even if it has a header, footer or empty band.
        if (!s.linha)
            falhar(e, QStringLiteral("<data> sem <row>"));
        return s;
    }

    // key is required. The title falls back to "Grupo" when the attribute is absent.
    RelatorioGrupo grupo(const QDomElement& e) const
    {
        RelatorioGrupo g;
        g.chave = expressao(e, obrigatorio(e, "key"));
        g.titulo = e.attribute(QStringLiteral("title"), QStringLiteral("Grupo"));
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == QLatin1String("header"))
                g.cabecalho = banda(c);
            else if (c.tagName() == QLatin1String("footer"))
                g.rodape = banda(c);
            else
                falhar(c, QStringLiteral("elemento desconhecido <%1> em <group>").arg(c.tagName()));
        }
        return g;
    }

    QString m_arquivo;
    // Filled only by ler; estilo() reads it when a style attribute is resolved.
    QHash<QString, RelatorioEstilo> m_estilos;
};

}  // namespace

// The stored margins are interpreted as millimetres.
QPageLayout RelatorioModelo::layoutPagina() const
{
    return QPageLayout(QPageSize(tamanho), orientacao, margens, QPageLayout::Millimeter);
}

// A missing file is reported with its absolute path. A file that exists but cannot be opened is
// reported with the path as given and the device's error text.
std::shared_ptr<const RelatorioModelo> RelatorioModelo::carregar(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.exists())
        throw RelatorioErro(QStringLiteral("O arquivo de relatório \"%1\" não foi encontrado.").arg(QFileInfo(caminho).absoluteFilePath()));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw RelatorioErro(QStringLiteral("O arquivo de relatório \"%1\" não pôde ser aberto: %2.").arg(caminho, arquivo.errorString()));
    return ler(arquivo.readAll(), caminho);
}

std::shared_ptr<const RelatorioModelo> RelatorioModelo::ler(const QByteArray& conteudo, const QString& nomeArquivo)
{
    QDomDocument documento;
    QString erro;
    int linha = 0;
    int coluna = 0;
    // Syntax errors carry both line and column from the parser, while later semantic errors carry
    // only the element's line.
    if (!documento.setContent(conteudo, &erro, &linha, &coluna))
        throw RelatorioErro(QStringLiteral("O arquivo de relatório \"%1\" está danificado: %2 (linha %3, coluna %4).")
                                .arg(nomeArquivo, erro)
                                .arg(linha)
                                .arg(coluna));
    return Leitor(nomeArquivo).ler(documento.documentElement());
}

// True only for a section without a header whose row has at least one object with a column
// attribute. A section with a header returns false even if its row texts name columns.
bool RelatorioSecao::colunasNaLinha() const
{
    return !cabecalho && linha
           && std::any_of(linha->objetos.begin(), linha->objetos.end(), [](const RelatorioObjeto& o) { return !o.coluna.isEmpty(); });
}

// A section counts as a list either through its header or, lacking one, through row texts that
// name their columns.
bool RelatorioSecao::temLista() const
{
    return cabecalho.has_value() || colunasNaLinha();
}
