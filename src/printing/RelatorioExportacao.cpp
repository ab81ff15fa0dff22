/*
 * Writes a prepared report out as CSV, XLSX, HTML, PNG or plain text. CSV and XLSX take tables of
 * cells. Planilha lays the list rows, group header and footer lines, and totals onto sheets
 * through libxlsxwriter, with SUM or SUBTOTAL formulas over the rows they total. HTML, PNG and
 * text read each page back from RelatorioPaginas and place its items by millimetres: HTML as
 * absolutely positioned elements, PNG by painting through RelatorioPintura, and text by snapping
 * text pieces to a grid of character columns and lines. CSV, HTML, PNG and text go through
 * QSaveFile and raise RelatorioErro when a write fails.
 */
#include "RelatorioExportacao.h"

#include "Dinheiro.h"
#include "RelatorioErro.h"
#include "RelatorioGrafico.h"
#include "RelatorioPintura.h"
#include "RelatorioQrCode.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace {

// Millimetres in an inch.
constexpr qreal mmPorPolegada = 25.4;

RelatorioErro erroDeGravacao(const QString& caminho)
{
    return RelatorioErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(caminho));
}

void gravar(const QString& caminho, const QByteArray& conteudo)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was. A short write also counts as a failure.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw erroDeGravacao(caminho);
}

// Windows programs read the accents right with the byte-order mark.
QByteArray utf8ComMarca(const QString& texto)
{
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

QString campoCsv(const QString& texto)
{
    // A field is quoted only when it holds the separator, a quote or a line break, and quotes
    // inside it are doubled: Ana "A" becomes "Ana ""A""".
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n')))
        return texto;
    QString t = texto;
    return QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString textoDoItem(const RelatorioItem& item, int indice, int total)
{
    // Only items carrying page markers need the page number put in.
    return item.variaveisDePagina ? RelatorioDocumento::numerar(item.texto, indice, total) : item.texto;
}

// --- spreadsheet ---------------------------------------------------------------------------

class Planilha {
public:
    explicit Planilha(const QString& caminho) : m_caminho(caminho)
    {
        // A null workbook means the file could not be set up.
        m_livro = workbook_new(QFile::encodeName(caminho).constData());
        if (!m_livro)
            throw erroDeGravacao(caminho);
    }

    ~Planilha()
    {
        if (m_livro)
            workbook_close(m_livro);  // only after a failure: the file is left unfinished
    }

    void escrever(const QList<RelatorioTabela>& tabelas, const QString& titulo)
    {
        QByteArray tituloUtf8 = titulo.toUtf8();
        lxw_doc_properties propriedades{};
        propriedades.title = tituloUtf8.data();
        workbook_set_properties(m_livro, &propriedades);

        // The first list on a tab named by the report, the others on tabs of their own titles.
        QSet<QString> usadas;
        // At least one sheet is made: with no tables, value(0) gives an empty table, so the
        // workbook still has a tab named by the report.
        for (qsizetype i = 0; i < std::max<qsizetype>(tabelas.size(), 1); ++i) {
            const RelatorioTabela tabela = tabelas.value(i);
            QString nome = nomeDaAba(i == 0 || tabela.titulo.isEmpty() ? titulo : tabela.titulo);
            // Names are compared without regard to case. On a clash the name is cut to 27
            // characters so that a suffix such as " (2)" still fits in 31.
            for (int n = 2; usadas.contains(nome.toLower()); ++n)
                nome = nome.left(27) + QStringLiteral(" (%1)").arg(n);
            usadas.insert(nome.toLower());
            const QByteArray aba = nome.toUtf8();
            lxw_worksheet* folha = workbook_add_worksheet(m_livro, aba.constData());
            if (!folha)
                folha = workbook_add_worksheet(m_livro, nullptr);
            escreverAba(folha, tabela);
        }

        // Closing is what writes the file, so its error is checked here. m_livro is cleared so the
        // destructor does not close it again.
        const lxw_error erro = workbook_close(m_livro);
        m_livro = nullptr;
        if (erro != LXW_NO_ERROR)
            throw erroDeGravacao(m_caminho);
    }

private:
    void escreverAba(lxw_worksheet* folha, const RelatorioTabela& tabela)
    {
        QList<int> larguras;
        const auto medir = [&larguras](int c, const RelatorioCelula& celula) {
            while (larguras.size() <= c)
                larguras.append(0);
            larguras[c] = std::max(larguras[c], int(celula.texto.size()));
        };
        const int linhas = int(tabela.linhas.size());
        // The first line of a table is its column titles, written in bold on sheet row 0.
        if (linhas > 0) {
            const QList<RelatorioCelula>& titulos = tabela.linhas.front();
            for (int c = 0; c < titulos.size(); ++c) {
                medir(c, titulos[c]);
                escreverTexto(folha, 0, c, titulos[c].texto, formato(QString(), true));
            }
        }
        // Maps list rows to sheet rows, leaving room for the group lines printed among them.
        const Disposicao disposicao(tabela);
        for (int r = 1; r < linhas; ++r) {
            const QList<RelatorioCelula>& linha = tabela.linhas[r];
            for (int c = 0; c < linha.size(); ++c) {
                medir(c, linha[c]);
                escreverCelula(folha, disposicao.daLinha(r), c, linha[c], false);
            }
        }
        // Set for each sheet before any total is written, since the formula choice depends on it.
        m_subtotais = !tabela.grupos.isEmpty();
        QSet<int> somadas;  // columns some total sums
        const auto anotarSomadas = [&somadas](const QList<RelatorioCelula>& linha) {
            for (int c = 0; c < linha.size(); ++c) {
                if (linha[c].somaDaColuna)
                    somadas.insert(c);
            }
        };
        // Gathers every column that some total line or group line sums.
        for (const QList<RelatorioCelula>& linha : tabela.totais)
            anotarSomadas(linha);
        for (const RelatorioLinhaDeGrupo& grupo : tabela.grupos)
            anotarSomadas(grupo.celulas);
        for (int g = 0; g < tabela.grupos.size(); ++g) {
            const RelatorioLinhaDeGrupo& grupo = tabela.grupos[g];
            // Any other number a group line shows under a summed column (its key, a count) goes
            // as text, so the sums over the column do not add it in.
            QList<RelatorioCelula> celulas = grupo.celulas;
            for (int c = 0; c < celulas.size(); ++c) {
                if (somadas.contains(c) && !celulas[c].somaDaColuna)
                    celulas[c].valor = QVariant();
            }
            // A group's sums cover the sheet rows of its first and last list rows.
            escreverTotais(folha, disposicao.doGrupo(g), celulas, disposicao.daLinha(grupo.primeira), disposicao.daLinha(grupo.ultima));
        }
        // The totals after a blank line, so the list stays a block of its own (sorting, filters).
        for (int t = 0; t < tabela.totais.size(); ++t)
            escreverTotais(folha, disposicao.fimDaLista() + 2 + t, tabela.totais[t], 1, disposicao.fimDaLista());
        for (int c = 0; c < larguras.size(); ++c)
            worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), std::clamp(larguras[c] * 1.1 + 2, 6.0, 60.0), nullptr);
        if (linhas > 0)
            worksheet_freeze_panes(folha, 1, 0);
    }

    // Where each line of the list goes on the sheet (0-based rows): the title row, then the rows
    // with their groups' header lines before and footer lines after them, as printed.
    class Disposicao {
    public:
        // Groups are taken in the order given and only the next one is checked, so tabela.grupos
        // has to be in print order. For example, rows 1 and 2 with a header starting at 1 and a
        // footer ending at 2 give: header 1, rows 2 and 3, footer 4, and an end of 4.
        explicit Disposicao(const RelatorioTabela& tabela)
        {
            const int linhas = int(tabela.linhas.size());
            m_linhas.resize(std::max(linhas, 1));
            m_grupos.resize(tabela.grupos.size());
            int proxima = 1;
            int g = 0;
            const auto gruposAte = [&](auto condicao) {
                while (g < tabela.grupos.size() && condicao(tabela.grupos[g]))
                    m_grupos[g++] = proxima++;
            };
            for (int r = 1; r < linhas; ++r) {
                gruposAte([r](const RelatorioLinhaDeGrupo& l) { return !l.rodape && l.primeira == r; });
                m_linhas[r] = proxima++;
                gruposAte([r](const RelatorioLinhaDeGrupo& l) { return l.rodape && l.ultima == r; });
            }
            // With no data rows this is 0, the title row.
            m_fim = proxima - 1;
        }

        // value() gives 0 for an index outside the list.
        int daLinha(int r) const { return m_linhas.value(r); }
        int doGrupo(int g) const { return m_grupos.value(g); }
        int fimDaLista() const { return m_fim; }  // last row of the list, its groups included

    private:
        QList<int> m_linhas;
        QList<int> m_grupos;
        int m_fim = 0;
    };

    // Sheet names: at most 31 characters, none of []:*?/\.
    static QString nomeDaAba(const QString& titulo)
    {
        QString nome = titulo;
        nome.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
        // Trimmed again after the cut, since the 31st character may be a blank.
        nome = nome.trimmed().left(31).trimmed();
        return nome.isEmpty() ? QStringLiteral("Relatório") : nome;
    }

    // Formats by number format and weight; null for a plain cell.
    lxw_format* formato(const QString& numeros, bool negrito = false)
    {
        if (numeros.isEmpty() && !negrito)
            return nullptr;
        // A newline separates the boldness from the number format in the cache key, so each
        // combination is added to the workbook once.
        const QString chave = numeros + (negrito ? QStringLiteral("\n1") : QString());
        auto it = m_formatos.find(chave);
        if (it == m_formatos.end()) {
            lxw_format* f = workbook_add_format(m_livro);
            if (!numeros.isEmpty())
                format_set_num_format(f, numeros.toUtf8().constData());
            if (negrito)
                format_set_bold(f);
            it = m_formatos.insert(chave, f);
        }
        return *it;
    }

    static void escreverTexto(lxw_worksheet* folha, int r, int c, const QString& texto, lxw_format* f)
    {
        // An empty text leaves the cell blank rather than writing an empty string.
        if (!texto.isEmpty())
            worksheet_write_string(folha, lxw_row_t(r), lxw_col_t(c), texto.toUtf8().constData(), f);
    }

    // The number format a cell shows its value with, as the page shows it.
    static QString numerosDe(const RelatorioCelula& celula)
    {
        // A format set on the cell wins over the one its kind would give.
        if (!celula.formato.isEmpty())
            return celula.formato;
        switch (celula.tipo) {
        case FieldKind::Money:
            // The minus after the currency sign, as on the printed page: "R$ -89,90".
            return QStringLiteral("\"R$ \"0.00;\"R$ -\"0.00");
        case FieldKind::Decimal:
        case FieldKind::Real:
            return QStringLiteral("0.00");
        case FieldKind::Date:
            // Day before month, as the page prints dates.
            return QStringLiteral("dd/mm/yyyy");
        case FieldKind::DateTime:
            return QStringLiteral("dd/mm/yyyy hh:mm");
        case FieldKind::Time:
            return QStringLiteral("hh:mm");
        default:
            return {};
        }
    }

    // Amounts go from their cents: the double nearest the two-decimal amount.
    static double numero(const RelatorioCelula& celula)
    {
        if (celula.tipo == FieldKind::Money)
            return celula.valor.value<Dinheiro>().toDouble();
        return celula.valor.toDouble();
    }

    // A line of totals of the rows from `de` to `ate` (sheet rows), in bold. Once groups print
    // subtotals among the rows, sums are SUBTOTAL(9, ...), which a spreadsheet adds up leaving out
    // the other subtotals in the range, so a grand total does not count the groups twice.
    void escreverTotais(lxw_worksheet* folha, int r, const QList<RelatorioCelula>& linha, int de, int ate)
    {
        for (int c = 0; c < linha.size(); ++c) {
            const RelatorioCelula& celula = linha[c];
            // A cell with neither text nor value is skipped.
            if (celula.texto.isEmpty() && !celula.valor.isValid())
                continue;
            // Cells that are not sums, or a range with no rows (ate before de, as in a list
            // without rows), are written as plain bold cells.
            if (!celula.somaDaColuna || ate < de) {
                escreverCelula(folha, r, c, celula, true);
                continue;
            }
            char coluna[8];
            lxw_col_to_name(coluna, lxw_col_t(c), false);
            // Sheet rows are 1-based in formulas: column index 2 with rows 1 to 9 gives C2:C10.
            const QString faixa = QStringLiteral("%1%2:%1%3").arg(QLatin1String(coluna)).arg(de + 1).arg(ate + 1);
            const QString formula = m_subtotais ? QStringLiteral("=SUBTOTAL(9,%1)").arg(faixa) : QStringLiteral("=SUM(%1)").arg(faixa);
            // The formula is stored with the value already worked out, so viewers that do not
            // recalculate still show the total.
            worksheet_write_formula_num(folha, lxw_row_t(r), lxw_col_t(c), formula.toUtf8().constData(),
                                        formato(numerosDe(celula), true), numero(celula));
        }
    }

    void escreverCelula(lxw_worksheet* folha, int r, int c, const RelatorioCelula& celula, bool negrito)
    {
        // Without a valid value the cell shows its text.
        if (!celula.valor.isValid()) {
            escreverTexto(folha, r, c, celula.texto, formato(QString(), negrito));
            return;
        }
        const auto linha = lxw_row_t(r);
        const auto coluna = lxw_col_t(c);
        lxw_format* f = formato(numerosDe(celula), negrito);
        switch (celula.tipo) {
        case FieldKind::Money:
        case FieldKind::Decimal:
        case FieldKind::Real:
        case FieldKind::Integer:
        case FieldKind::BigInt:
            worksheet_write_number(folha, linha, coluna, numero(celula), f);
            return;
        case FieldKind::Date:
        case FieldKind::DateTime:
        case FieldKind::Time: {
            // A time-only value gets a null date. Date fields are left at 0 where there is no
            // date, and date cells are written at midnight.
            const QDateTime momento = celula.valor.typeId() == QMetaType::QTime ? QDateTime(QDate(), celula.valor.toTime())
                                                                                 : celula.valor.toDateTime();
            const QDate d = celula.tipo == FieldKind::Time ? QDate() : momento.date();
            const QTime t = celula.tipo == FieldKind::Date ? QTime(0, 0) : momento.time();
            lxw_datetime valor{d.isValid() ? d.year() : 0, d.isValid() ? d.month() : 0, d.isValid() ? d.day() : 0,
                               t.hour(), t.minute(), double(t.second())};
            worksheet_write_datetime(folha, linha, coluna, &valor, f);
            return;
        }
        default:
            escreverTexto(folha, r, c, celula.texto, formato(QString(), negrito));
        }
    }

    QString m_caminho;
    lxw_workbook* m_livro = nullptr;
    QHash<QString, lxw_format*> m_formatos;
    bool m_subtotais = false;  // groups print subtotals among the rows
};

// --- HTML ----------------------------------------------------------------------------------

QString mm(qreal valor)
{
    // Two decimals with the unit, as CSS lengths.
    return QString::number(valor, 'f', 2) + QStringLiteral("mm");
}

QString cor(const QColor& c)
{
    // #rrggbb; any transparency is dropped.
    return c.name(QColor::HexRgb);
}

QString pngBase64(const QImage& imagem)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    // The picture is embedded in the page as a data URI, so the HTML file needs no other files.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString posicao(const QRectF& area)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(mm(area.x()), mm(area.y()), mm(area.width()), mm(area.height()));
}

QString bordas(const RelatorioEstilo& e)
{
    QString css;
    // Borders thinner than 0.1 mm are drawn at 0.1 mm; all four sides share the same line.
    const QString linha = mm(std::max<qreal>(0.1, e.espessuraBorda)) + QStringLiteral(" solid ") + cor(e.corBorda) + QLatin1Char(';');
    if (e.bordas & RelatorioEstilo::Esquerda)
        css += QStringLiteral("border-left:") + linha;
    if (e.bordas & RelatorioEstilo::Topo)
        css += QStringLiteral("border-top:") + linha;
    if (e.bordas & RelatorioEstilo::Direita)
        css += QStringLiteral("border-right:") + linha;
    if (e.bordas & RelatorioEstilo::Base)
        css += QStringLiteral("border-bottom:") + linha;
    if (e.fundo.isValid())
        css += QStringLiteral("background:") + cor(e.fundo) + QLatin1Char(';');
    return css;
}

QString estiloDoTexto(const RelatorioEstilo& e)
{
    // Font size in points; the style's margin becomes the left and right padding.
    QString css = QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;color:%3;padding:0 %4;")
                      .arg(e.fonte.family())
                      .arg(e.fonte.pointSizeF())
                      .arg(cor(e.cor), mm(e.margem));
    if (e.fonte.bold())
        css += QStringLiteral("font-weight:bold;");
    if (e.fonte.italic())
        css += QStringLiteral("font-style:italic;");
    if (e.fonte.underline())
        css += QStringLiteral("text-decoration:underline;");
    const Qt::Alignment v = e.alinhamento & Qt::AlignVertical_Mask;
    // Text boxes are flex containers (class t in html()), so vertical alignment goes through
    // align-items, and anything but top or bottom is centred.
    css += QStringLiteral("align-items:%1;").arg(v == Qt::AlignTop ? QStringLiteral("flex-start")
                                                 : v == Qt::AlignBottom ? QStringLiteral("flex-end")
                                                                        : QStringLiteral("center"));
    const Qt::Alignment h = e.alinhamento & Qt::AlignHorizontal_Mask;
    css += QStringLiteral("text-align:%1;").arg(h == Qt::AlignRight     ? QStringLiteral("right")
                                                : h == Qt::AlignHCenter ? QStringLiteral("center")
                                                : h == Qt::AlignJustify ? QStringLiteral("justify")
                                                                        : QStringLiteral("left"));
    // Wrapping only when the style breaks lines; pre keeps blanks and line breaks as they are.
    css += e.quebra ? QStringLiteral("white-space:pre-wrap;") : QStringLiteral("white-space:pre;");
    return css + bordas(e);
}

// A code's modules as vector squares on white, one module a unit (the box is square).
QString modulosEmSvg(const RelatorioItem& item)
{
    // The viewBox is one unit per pixel, and each pixel is one module.
    const int lado = item.imagem.width();
    QString caminho;
    for (const QRect& r : modulosEscuros(item.imagem))
        caminho += QStringLiteral("M%1 %2h%3v1h-%3z").arg(r.x()).arg(r.y()).arg(r.width());
    return QStringLiteral("<svg class=\"i\" style=\"%1\" viewBox=\"0 0 %2 %2\" shape-rendering=\"crispEdges\">"
                          "<rect width=\"%2\" height=\"%2\" fill=\"#fff\"/><path d=\"%3\" fill=\"#000\"/></svg>\n")
        .arg(posicao(item.area))
        .arg(lado)
        .arg(caminho);
}

QString itemEmHtml(const RelatorioItem& item, int indice, int total)
{
    switch (item.tipo) {
    case RelatorioItem::Tipo::Texto:
        return QStringLiteral("<div class=\"t\" style=\"%1%2\"><span>%3</span></div>\n")
            .arg(posicao(item.area), estiloDoTexto(*item.estilo), textoDoItem(item, indice, total).toHtmlEscaped());
    case RelatorioItem::Tipo::Retangulo:
        return QStringLiteral("<div class=\"r\" style=\"%1%2border-radius:%3;\"></div>\n")
            .arg(posicao(item.area), bordas(*item.estilo), mm(item.raio));
    case RelatorioItem::Tipo::Linha: {
        // A small drawing around the line, so it keeps its place among the other objects.
        const RelatorioEstilo& e = *item.estilo;
        const qreal largura = std::max<qreal>(0.1, e.espessuraBorda);
        // The box is grown by the stroke width on every side so the stroke is not clipped, and the
        // viewBox matches it in millimetres. A 0.3 mm line from (10, 20) to (60, 20) gets a box at
        // (9.7, 19.7), 50.6 by 0.6, with ends at (0.3, 0.3) and (50.3, 0.3).
        const QRectF caixa = item.area.normalized().adjusted(-largura, -largura, largura, largura);
        const QPointF a = item.area.topLeft() - caixa.topLeft();
        const QPointF b = item.area.bottomRight() - caixa.topLeft();
        return QStringLiteral("<svg class=\"l\" style=\"%1\" viewBox=\"0 0 %2 %3\"><line x1=\"%4\" y1=\"%5\" x2=\"%6\" y2=\"%7\" "
                              "stroke=\"%8\" stroke-width=\"%9\"/></svg>\n")
            .arg(posicao(caixa))
            .arg(caixa.width())
            .arg(caixa.height())
            .arg(a.x())
            .arg(a.y())
            .arg(b.x())
            .arg(b.y())
            .arg(cor(e.corBorda))
            .arg(largura);
    }
    case RelatorioItem::Tipo::Imagem:
        // Codes go as vector squares so they stay sharp at any zoom or print size.
        if (item.nitido)
            return modulosEmSvg(item);
        return QStringLiteral("<img class=\"i\" style=\"%1\" src=\"%2\" alt=\"\">\n").arg(posicao(item.area), pngBase64(item.imagem));
    case RelatorioItem::Tipo::Grafico: {
        // Charts are drawn to a picture at 200 dpi, about 7.87 px per mm, so an 80 mm wide chart
        // is 630 px wide. The transparent background lets the page show through.
        constexpr qreal pontos = 200;
        const qreal pxPorMm = pontos / mmPorPolegada;
        QImage imagem(qCeil(item.area.width() * pxPorMm), qCeil(item.area.height() * pxPorMm), QImage::Format_ARGB32);
        imagem.setDotsPerMeterX(qRound(pontos / 0.0254));
        imagem.setDotsPerMeterY(qRound(pontos / 0.0254));
        imagem.fill(Qt::transparent);
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The chart is painted in pixels and given the pixels-per-millimetre scale.
        RelatorioGrafico::pintar(p, QRectF(0, 0, imagem.width(), imagem.height()), *item.grafico, pxPorMm);
        p.end();
        return QStringLiteral("<img class=\"i\" style=\"%1\" src=\"%2\" alt=\"\">\n").arg(posicao(item.area), pngBase64(imagem));
    }
    }
    return {};
}

// --- plain text ----------------------------------------------------------------------------

constexpr qreal mmPorColuna = 1.9;

// One line of text placed on the page's grid of character columns.
struct Pedaco {
    qreal centro = 0;  // mm from the top of the page
    int coluna = 0;
    QString texto;
};

// `texto` broken at blanks into lines of at most `colunas` characters.
QStringList quebrarEmLinhas(const QString& texto, int colunas)
{
    QStringList linhas;
    for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
        QString linha;
        // Blank runs collapse, because empty words are skipped. A word longer than a line stays
        // whole on a line of its own.
        for (const QString& palavra : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // With 10 columns, "conta de luz paga" becomes "conta de" and "luz paga", since 8 + 1
            // + 3 > 10.
            if (!linha.isEmpty() && linha.size() + 1 + palavra.size() > colunas) {
                linhas.append(linha);
                linha.clear();
            }
            linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
        }
        // Each paragraph ends its line, so an empty paragraph gives an empty line.
        linhas.append(linha);
    }
    return linhas;
}

void pedacosDoTexto(const RelatorioItem& item, const QString& texto, qreal esquerda, std::vector<Pedaco>& pedacos)
{
    const RelatorioEstilo& e = *item.estilo;
    // x is measured from the page margin, and the style's inner margins are taken off both sides.
    const QRectF area = item.area.translated(-esquerda, 0).adjusted(e.margem, 0, -e.margem, 0);
    // Wrapping width in columns of 1.9 mm, at least one.
    const QStringList linhas = e.quebra ? quebrarEmLinhas(texto, std::max(1, int(area.width() / mmPorColuna)))
                                        : texto.split(QLatin1Char('\n'));
    // Point size turned into millimetres, times 1.2 for line spacing: 10 pt gives about 4.23 mm.
    const qreal alturaLinha = e.fonte.pointSizeF() * mmPorPolegada / 72 * 1.2;
    const qreal altura = alturaLinha * linhas.size();
    const Qt::Alignment v = e.alinhamento & Qt::AlignVertical_Mask;
    // The block of lines is placed at the top, at the bottom or centred, as the style aligns it.
    const qreal topo = v == Qt::AlignTop ? area.top() : v == Qt::AlignBottom ? area.bottom() - altura : area.center().y() - altura / 2;
    const Qt::Alignment h = e.alinhamento & Qt::AlignHorizontal_Mask;
    for (int k = 0; k < linhas.size(); ++k) {
        const QString linha = linhas[k].trimmed();
        // A blank line is dropped but keeps its place, since k still counts it.
        if (linha.isEmpty())
            continue;
        int coluna = qRound(area.left() / mmPorColuna);
        if (h == Qt::AlignRight)
            coluna = qRound(area.right() / mmPorColuna) - int(linha.size());
        else if (h == Qt::AlignHCenter)
            coluna = qRound(area.center().x() / mmPorColuna) - int(linha.size()) / 2;
        // Each line's middle is half a line down its slot, and columns never go below 0.
        pedacos.push_back({topo + (k + 0.5) * alturaLinha, std::max(0, coluna), linha});
    }
}

QString paginaEmTexto(const RelatorioDocumento& documento, int indice)
{
    const int total = int(documento.paginas.size());
    // The left margin is taken off so column 0 falls on the margin.
    const qreal esquerda = documento.pagina.margins(QPageLayout::Millimeter).left();
    std::vector<Pedaco> pedacos;
    for (const RelatorioItem& item : documento.paginas.pagina(std::size_t(indice)).itens) {
        if (item.tipo == RelatorioItem::Tipo::Texto)
            pedacosDoTexto(item, textoDoItem(item, indice, total), esquerda, pedacos);
    }
    // The stable sort keeps page order among pieces at the same height.
    std::stable_sort(pedacos.begin(), pedacos.end(), [](const Pedaco& a, const Pedaco& b) { return a.centro < b.centro; });

    // Pieces whose middles are this close share a line; a wide gap keeps one blank line.
    constexpr qreal mesmaLinha = 1.6;
    constexpr qreal linhaEmBranco = 7;
    QStringList linhas;
    std::vector<Pedaco> linha;
    // Far above any page, so the first piece always opens a line.
    qreal centroDaLinha = -1000;
    auto fechar = [&] {
        if (linha.empty())
            return;
        std::stable_sort(linha.begin(), linha.end(), [](const Pedaco& a, const Pedaco& b) { return a.coluna < b.coluna; });
        QString texto;
        for (const Pedaco& p : linha) {
            // A piece is padded out to its column. When earlier text already reaches past that
            // column, a single space separates them instead.
            if (p.coluna > texto.size())
                texto += QString(p.coluna - texto.size(), QLatin1Char(' '));
            else if (!texto.isEmpty())
                texto += QLatin1Char(' ');
            texto += p.texto;
        }
        linhas.append(texto);
        linha.clear();
    };
    for (const Pedaco& p : pedacos) {
        // A piece joins the line when it is within 1.6 mm of that line's first piece, so small
        // steps do not add up. With middles at 10, 11, 15 and 30 mm, 10 and 11 share a line, 15
        // starts another, and 30 starts a third after a blank line.
        if (p.centro - centroDaLinha > mesmaLinha) {
            fechar();
            if (!linhas.isEmpty() && p.centro - centroDaLinha > linhaEmBranco)
                linhas.append(QString());
            centroDaLinha = p.centro;
        }
        linha.push_back(p);
    }
    fechar();
    return linhas.join(QLatin1Char('\n'));
}

}  // namespace

namespace RelatorioExportacao {

void csv(const QList<QList<RelatorioCelula>>& tabela, const QString& caminho)
{
    // Amounts go as plain decimals with a comma ("-89,90"), which spreadsheets read as numbers;
    // the currency goes once, in the column's title.
    const auto dinheiro = [](const RelatorioCelula& c) { return c.tipo == FieldKind::Money && c.valor.typeId() == qMetaTypeId<Dinheiro>(); };
    QSet<int> colunasDeDinheiro;
    // Row 0 is the titles, so the scan starts at row 1.
    for (qsizetype r = 1; r < tabela.size(); ++r) {
        for (qsizetype c = 0; c < tabela[r].size(); ++c) {
            if (dinheiro(tabela[r][c]))
                colunasDeDinheiro.insert(int(c));
        }
    }
    QString texto;
    for (qsizetype r = 0; r < tabela.size(); ++r) {
        QStringList campos;
        for (qsizetype c = 0; c < tabela[r].size(); ++c) {
            const RelatorioCelula& celula = tabela[r][c];
            QString campo = celula.texto;
            // A title gets the currency when any data cell in its column is money.
            if (r == 0 && colunasDeDinheiro.contains(int(c)))
                campo += QStringLiteral(" (R$)");
            else if (r > 0 && dinheiro(celula))
                campo = celula.valor.value<Dinheiro>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
            campos.append(campoCsv(campo));
        }
        // Semicolons between fields and CRLF line ends.
        texto += campos.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    gravar(caminho, utf8ComMarca(texto));
}

void xlsx(const RelatorioTabela& tabela, const QString& titulo, const QString& caminho)
{
    Planilha(caminho).escrever({tabela}, titulo);
}

void xlsx(const QList<RelatorioTabela>& tabelas, const QString& titulo, const QString& caminho)
{
    Planilha(caminho).escrever(tabelas, titulo);
}

void html(const RelatorioDocumento& documento, const QString& caminho)
{
    // The full paper size, since item positions are measured from the paper's corner and not from
    // the margins.
    const QSizeF papel = documento.pagina.fullRect(QPageLayout::Millimeter).size();
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                       "body{background:#e8e8e8;margin:0;padding:8mm 0;}\n"
                       ".pagina{position:relative;overflow:hidden;background:#fff;margin:0 auto 8mm;width:%2;height:%3;"
                       "box-shadow:0 0 2mm rgba(0,0,0,.3);}\n"
                       ".t{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;line-height:1.15;}\n"
                       ".t span{width:100%;overflow:hidden;}\n.r,.l,.i{position:absolute;box-sizing:border-box;}\n.i{object-fit:contain;}\n"
                       "@media print{body{background:none;padding:0;}.pagina{box-shadow:none;margin:0;page-break-after:always;}}\n"
                       "</style>\n</head>\n<body>\n")
                       .arg(documento.titulo.toHtmlEscaped(), mm(papel.width()), mm(papel.height()));
    const int total = int(documento.paginas.size());
    // Pages are read back one at a time while the HTML is built.
    for (int i = 0; i < total; ++i) {
        html += QStringLiteral("<div class=\"pagina\">\n");
        for (const RelatorioItem& item : documento.paginas.pagina(std::size_t(i)).itens)
            html += itemEmHtml(item, i, total);
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    gravar(caminho, html.toUtf8());
}

QStringList png(const RelatorioDocumento& documento, const QString& caminho, int pontosPorPolegada)
{
    const int total = int(documento.paginas.size());
    const QFileInfo info(caminho);
    // The path without its extension, the base for numbered page files.
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    // At least two digits, and enough for the page count: 150 pages give names ending in -001.png.
    const int digitos = std::max(2, int(QString::number(total).size()));
    // Paper size in pixels at the requested resolution.
    const QRect papel = documento.pagina.fullRectPixels(pontosPorPolegada);
    QStringList arquivos;
    for (int i = 0; i < total; ++i) {
        QImage imagem(papel.size(), QImage::Format_RGB32);
        imagem.setDotsPerMeterX(qRound(pontosPorPolegada / 0.0254));
        imagem.setDotsPerMeterY(qRound(pontosPorPolegada / 0.0254));
        imagem.fill(Qt::white);
        QPainter painter(&imagem);
        RelatorioPintura::pintarPagina(painter, documento, i);
        painter.end();
        // A single page keeps the given name.
        const QString arquivo = total == 1 ? caminho : QStringLiteral("%1-%2.png").arg(base).arg(i + 1, digitos, 10, QLatin1Char('0'));
        QSaveFile saida(arquivo);
        // Stops at the first page that cannot be saved; pages saved before it stay on disk.
        if (!saida.open(QIODevice::WriteOnly) || !imagem.save(&saida, "PNG") || !saida.commit())
            throw erroDeGravacao(arquivo);
        arquivos.append(arquivo);
    }
    return arquivos;
}

QStringList paginasEmTexto(const RelatorioDocumento& documento)
{
    QStringList paginas;
    for (int i = 0; i < int(documento.paginas.size()); ++i)
        paginas.append(paginaEmTexto(documento, i));
    return paginas;
}

void texto(const RelatorioDocumento& documento, const QString& caminho)
{
    const QStringList paginas = paginasEmTexto(documento);
    int largura = 0;
    for (const QString& p : paginas) {
        for (const QString& linha : p.split(QLatin1Char('\n')))
            largura = std::max(largura, int(linha.size()));
    }
    // Pages are separated by a row of '=' as wide as the longest line, at least one character.
    QString texto = paginas.join(QLatin1Char('\n') + QString(std::max(1, largura), QLatin1Char('=')) + QLatin1Char('\n')) + QLatin1Char('\n');
    // CRLF line ends in the written file.
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    gravar(caminho, utf8ComMarca(texto));
}

}  // namespace RelatorioExportacao
