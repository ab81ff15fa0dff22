#include "RelatorioListaTabela.h"

#include "Dinheiro.h"
#include "FieldInfo.h"
#include "RelatorioPercurso.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using Tipo = RelatorioExpressao::Tipo;

// A date or time format written with digits only ("dd/MM/yyyy", "HH:mm") as a spreadsheet
// writes it; empty for names of months and weekdays or anything else.
QString formatoDePlanilha(const QString& formato)
{
    static const QRegularExpression digitos(QStringLiteral("^(d{1,2}|M{1,2}|yy|yyyy|H{1,2}|h{1,2}|m{1,2}|s{1,2}|[/:. -])+$"));
    if (!digitos.match(formato).hasMatch())
        return {};
    QString f = formato;
    return f.replace(QLatin1Char('H'), QLatin1Char('h')).replace(QLatin1Char('M'), QLatin1Char('m'));
}

std::vector<const RelatorioObjeto*> textosEmOrdem(const RelatorioBanda& b)
{
    std::vector<const RelatorioObjeto*> textos;
    for (const RelatorioObjeto& o : b.objetos) {
        if (o.tipo == RelatorioObjeto::Tipo::Texto)
            textos.push_back(&o);
    }
    std::stable_sort(textos.begin(), textos.end(),
                     [](const RelatorioObjeto* a, const RelatorioObjeto* b) { return a->area.x() < b->area.x(); });
    return textos;
}

bool mesmaExpressao(const RelatorioExpressao& a, const RelatorioExpressao& b)
{
    if (a.tipo != b.tipo || a.numero != b.numero || a.texto != b.texto || a.filhos.size() != b.filhos.size()
        || a.dataset.compare(b.dataset, Qt::CaseInsensitive) != 0 || a.campo.compare(b.campo, Qt::CaseInsensitive) != 0)
        return false;
    for (std::size_t i = 0; i < a.filhos.size(); ++i) {
        if (!mesmaExpressao(*a.filhos[i], *b.filhos[i]))
            return false;
    }
    return true;
}

// The column whose row shows exactly what `e` sums, or -1.
int colunaSomada(const RelatorioExpressao& e, const std::vector<const RelatorioObjeto*>& colunas)
{
    if (e.tipo != Tipo::Funcao || e.texto != QLatin1String("SUM") || e.filhos.size() != 1)
        return -1;
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        const auto& trechos = colunas[k]->texto.trechos;
        if (trechos.size() == 1 && trechos.front().expressao && mesmaExpressao(*trechos.front().expressao, *e.filhos.front()))
            return int(k);
    }
    return -1;
}

// The column under which the text of `o` stands: where it starts, ends or centres by its alignment.
int colunaDoTexto(const RelatorioObjeto& o, const std::vector<const RelatorioObjeto*>& colunas)
{
    const Qt::Alignment h = o.estilo.alinhamento & Qt::AlignHorizontal_Mask;
    const qreal x = h == Qt::AlignRight ? o.area.right() - 0.01 : h == Qt::AlignHCenter ? o.area.center().x() : o.area.left() + 0.01;
    int melhor = 0;
    for (std::size_t k = 0; k < colunas.size(); ++k) {
        if (colunas[k]->area.left() <= x)
            melhor = int(k);
    }
    return melhor;
}

}  // namespace

RelatorioTabela RelatorioListaTabela::montar()
{
    const RelatorioModelo& modelo = m_avaliador.modelo();
    const auto it = std::find_if(modelo.secoes.begin(), modelo.secoes.end(), [](const RelatorioSecao& s) { return s.temLista(); });
    if (it == modelo.secoes.end())
        return {};
    return montar(*it, true);
}

QList<RelatorioTabela> RelatorioListaTabela::todas()
{
    QList<RelatorioTabela> listas;
    for (const RelatorioSecao& s : m_avaliador.modelo().secoes) {
        if (!s.temLista())
            continue;
        listas.append(montar(s, listas.isEmpty()));
        if (listas.size() > 1)
            listas.last().titulo = s.titulo.isEmpty() ? s.dataset : s.titulo;
    }
    return listas;
}

RelatorioTabela RelatorioListaTabela::montar(const RelatorioSecao& s, bool comResumo)
{
    RelatorioTabela t;
    const RelatorioModelo& modelo = m_avaliador.modelo();
    if (s.colunasNaLinha())
        return porColunasDaLinha(s);
    const std::vector<const RelatorioObjeto*> colunas = s.linha ? textosEmOrdem(*s.linha) : textosEmOrdem(*s.cabecalho);
    // The page prints a group's key only in the group's header: each row ends with the keys
    // of its groups, so a row copied, sorted or imported on its own keeps them (an appointment
    // keeps its date). Keys the row shows already, and fixed ones, add nothing.
    std::vector<const RelatorioGrupo*> chaves;
    for (const RelatorioGrupo& g : s.grupos) {
        const RelatorioExpressao& e = *g.chave;
        const bool fixa = e.tipo == Tipo::Texto || e.tipo == Tipo::Numero;
        const bool naLinha = std::any_of(colunas.begin(), colunas.end(), [&e](const RelatorioObjeto* o) {
            const auto& trechos = o->texto.trechos;
            return trechos.size() == 1 && trechos.front().expressao && mesmaExpressao(*trechos.front().expressao, e);
        });
        if (!fixa && !naLinha)
            chaves.push_back(&g);
    }
    QList<RelatorioCelula> titulos = titulosDoCabecalho(*s.cabecalho);
    // The keys stand after every column, titled or not.
    const qsizetype largura = std::max(titulos.size(), qsizetype(colunas.size()));
    titulos.resize(chaves.empty() ? titulos.size() : largura);
    for (const RelatorioGrupo* g : chaves) {
        RelatorioCelula c;
        c.texto = g->titulo;
        titulos.append(c);
    }
    t.linhas.append(titulos);
    // Rows of the list start at index 1, after the header texts.
    const auto linhasDoGrupo = [&](const std::optional<RelatorioBanda>& banda, const RelatorioAvaliador::Faixa& faixa, bool rodape) {
        if (!banda)
            return;
        m_avaliador.faixa = faixa;
        for (QList<RelatorioCelula>& celulas : totaisDaBanda(*banda, colunas))
            t.grupos.append({faixa.inicio + 1, faixa.fim, rodape, std::move(celulas)});
        m_avaliador.faixa.reset();
    };
    RelatorioPercurso percurso(m_avaliador, s, false);
    percurso.tudo([&](std::size_t g, const RelatorioAvaliador::Faixa& faixa) { linhasDoGrupo(s.grupos[g].cabecalho, faixa, false); },
                  [&](int r) {
                      m_avaliador.numeroLinha = r + 1;
                      QList<RelatorioCelula> linha = textosDaBanda(*s.linha);
                      if (!chaves.empty())
                          linha.resize(largura);
                      for (const RelatorioGrupo* g : chaves)
                          linha.append(celula(*g->chave, QString()));
                      t.linhas.append(linha);
                  },
                  [&](std::size_t g, const RelatorioAvaliador::Faixa& faixa) { linhasDoGrupo(s.grupos[g].rodape, faixa, true); });
    percurso.fonte().linha = -1;
    if (s.rodape)
        t.totais += totaisDaBanda(*s.rodape, colunas);
    if (modelo.resumo && comResumo)
        t.totais += totaisDaBanda(*modelo.resumo, colunas);
    return t;
}

// A list whose row band is a card of labelled values (an attendance: "Cliente: ...", "Total: ...")
// rather than columns under titles: the texts that name a column, in the template's order, each
// titled so and holding only its value.
RelatorioTabela RelatorioListaTabela::porColunasDaLinha(const RelatorioSecao& s)
{
    RelatorioTabela t;
    std::vector<const RelatorioObjeto*> colunas;
    QList<RelatorioCelula> titulos;
    for (const RelatorioObjeto& o : s.linha->objetos) {
        if (o.tipo != RelatorioObjeto::Tipo::Texto || o.coluna.isEmpty())
            continue;
        colunas.push_back(&o);
        RelatorioCelula c;
        c.texto = o.coluna;
        titulos.append(c);
    }
    t.linhas.append(titulos);
    RelatorioPercurso percurso(m_avaliador, s, false);
    percurso.tudo([](std::size_t, const RelatorioAvaliador::Faixa&) {},
                  [&](int r) {
                      m_avaliador.numeroLinha = r + 1;
                      QList<RelatorioCelula> linha;
                      for (const RelatorioObjeto* o : colunas)
                          linha.append(valorDoTexto(*o));
                      t.linhas.append(linha);
                  },
                  [](std::size_t, const RelatorioAvaliador::Faixa&) {});
    percurso.fonte().linha = -1;
    return t;
}

// The value a labelled text shows: "Total: [x]" and [ROTULO('Total: ', x)] are x.
RelatorioCelula RelatorioListaTabela::valorDoTexto(const RelatorioObjeto& o)
{
    const auto& trechos = o.texto.trechos;
    const bool rotuloEValor = trechos.size() == 2 && !trechos[0].expressao && trechos[1].expressao;
    const RelatorioExpressao* e = rotuloEValor ? trechos[1].expressao.get()
                                  : trechos.size() == 1 && trechos.front().expressao ? trechos.front().expressao.get()
                                                                                     : nullptr;
    if (!e)
        return celula(o);
    if (e->tipo == Tipo::Funcao && e->texto == QLatin1String("ROTULO") && e->filhos.size() >= 2)
        e = e->filhos[1].get();
    return celula(*e, o.formato);
}

RelatorioCelula RelatorioListaTabela::celula(const RelatorioObjeto& o)
{
    const auto& trechos = o.texto.trechos;
    if (trechos.size() != 1 || !trechos.front().expressao) {
        RelatorioCelula c;
        c.texto = m_avaliador.avaliarTexto(o).simplified();
        return c;
    }
    return celula(*trechos.front().expressao, o.formato);
}

// The cell of one expression printed with `formato`: its value when it shows a single
// number, amount, date or time, else only its text.
RelatorioCelula RelatorioListaTabela::celula(const RelatorioExpressao& expressao, QString formato)
{
    RelatorioCelula c;
    const RelatorioExpressao* e = &expressao;
    // FORMATAR(value, 'HH:mm') of a date or time is that value shown so.
    if (formato.isEmpty() && e->tipo == Tipo::Funcao && e->texto == QLatin1String("FORMATAR") && e->filhos.size() == 2
        && e->filhos[1]->tipo == Tipo::Texto) {
        formato = e->filhos[1]->texto;
        e = e->filhos[0].get();
    }
    const RelatorioValor v = m_avaliador.avaliar(*e);
    c.texto = textoDoValor(v, formato).simplified();
    if (!v.v.isValid() || v.v.isNull())
        return c;
    const bool data = v.tipo == FieldKind::Date || v.tipo == FieldKind::Time || v.tipo == FieldKind::DateTime;
    if (!v.numerico() && !data)
        return c;
    // Codes padded with zeros stay text as printed ("00001"), so a lookup by code finds them.
    const auto preenchido = [](const QString& f) { return f.size() > 1 && f.count(QLatin1Char('0')) == f.size(); };
    const QString deCampo = v.campo && v.campo->kind == v.tipo ? v.campo->displayFormat : QString();
    if (preenchido(formato) || (formato.isEmpty() && preenchido(deCampo)))
        return c;
    c.tipo = v.tipo;
    if (formato == QLatin1String("money")) {
        c.tipo = FieldKind::Money;
    } else if (formato == QLatin1String("0.00")) {
        c.tipo = FieldKind::Decimal;
    } else if (formato == QLatin1String("0")) {
        if (data)
            return c;
        c.formato = formato;
    } else if (!formato.isEmpty()) {
        c.formato = data ? formatoDePlanilha(formato) : QString();
        if (c.formato.isEmpty())
            return c;  // a date written out in words and the like stays text
    }
    if (c.tipo == FieldKind::Money) {
        try {
            c.valor = QVariant::fromValue(Dinheiro::deVariant(v.v));
        } catch (const std::exception&) {
            c.tipo = FieldKind::Text;
        }
        return c;
    }
    c.valor = v.v;
    return c;
}

QList<RelatorioCelula> RelatorioListaTabela::textosDaBanda(const RelatorioBanda& b)
{
    QList<RelatorioCelula> resultado;
    for (const RelatorioObjeto* o : textosEmOrdem(b))
        resultado.append(celula(*o));
    return resultado;
}

// The column titles: the texts of the header's last line (a caption above them names the list).
QList<RelatorioCelula> RelatorioListaTabela::titulosDoCabecalho(const RelatorioBanda& b)
{
    const std::vector<const RelatorioObjeto*> textos = textosEmOrdem(b);
    qreal ultima = 0;
    for (const RelatorioObjeto* o : textos)
        ultima = std::max(ultima, o->area.center().y());
    QList<RelatorioCelula> resultado;
    for (const RelatorioObjeto* o : textos) {
        if (ultima - o->area.center().y() <= 1.6)
            resultado.append(celula(*o));
    }
    return resultado;
}

// The band's texts as lines of cells: texts whose middles are this close share a line; a
// text "label: [value]" becomes the label and its value beside it.
QList<QList<RelatorioCelula>> RelatorioListaTabela::totaisDaBanda(const RelatorioBanda& b, const std::vector<const RelatorioObjeto*>& colunas)
{
    std::vector<const RelatorioObjeto*> textos = textosEmOrdem(b);
    std::stable_sort(textos.begin(), textos.end(),
                     [](const RelatorioObjeto* a, const RelatorioObjeto* b) { return a->area.center().y() < b->area.center().y(); });
    constexpr qreal mesmaLinha = 1.6;
    QList<QList<RelatorioCelula>> linhas;
    for (std::size_t i = 0; i < textos.size();) {
        std::size_t fim = i + 1;
        while (fim < textos.size() && textos[fim]->area.center().y() - textos[i]->area.center().y() <= mesmaLinha)
            ++fim;
        std::vector<const RelatorioObjeto*> linha(textos.begin() + std::ptrdiff_t(i), textos.begin() + std::ptrdiff_t(fim));
        std::stable_sort(linha.begin(), linha.end(),
                         [](const RelatorioObjeto* a, const RelatorioObjeto* b) { return a->area.x() < b->area.x(); });
        QList<RelatorioCelula> celulas = linhaDeTotais(linha, colunas);
        if (std::any_of(celulas.begin(), celulas.end(), [](const RelatorioCelula& c) { return !c.texto.isEmpty(); }))
            linhas.append(celulas);
        i = fim;
    }
    return linhas;
}

QList<RelatorioCelula> RelatorioListaTabela::linhaDeTotais(const std::vector<const RelatorioObjeto*>& linha, const std::vector<const RelatorioObjeto*>& colunas)
{
    QList<RelatorioCelula> celulas;
    const auto livre = [&](int k) { return k >= celulas.size() || (celulas[k].texto.isEmpty() && !celulas[k].valor.isValid()); };
    const auto colocar = [&](int k, RelatorioCelula c) {
        while (!livre(k))
            ++k;
        while (celulas.size() <= k)
            celulas.append(RelatorioCelula());
        celulas[k] = std::move(c);
        return k;
    };
    for (const RelatorioObjeto* o : linha) {
        const auto& trechos = o->texto.trechos;
        const bool rotuloEValor = trechos.size() == 2 && !trechos[0].expressao && trechos[1].expressao;
        if (!(trechos.size() == 1 && trechos.front().expressao) && !rotuloEValor) {
            RelatorioCelula c = celula(*o);
            colocar(colunaDoTexto(*o, colunas), std::move(c));
            continue;
        }
        const RelatorioExpressao& e = *trechos.back().expressao;
        RelatorioCelula valor = celula(e, o->formato);
        RelatorioCelula rotulo;
        if (rotuloEValor)
            rotulo.texto = trechos.front().literal.simplified();
        int k = colunaSomada(e, colunas);
        if (k >= 0 && valor.valor.isValid()) {
            valor.somaDaColuna = true;
        } else {
            k = colunaDoTexto(*o, colunas);
            const Qt::Alignment h = o->estilo.alinhamento & Qt::AlignHorizontal_Mask;
            if (!rotulo.texto.isEmpty() && h != Qt::AlignRight) {
                k = colocar(k, std::move(rotulo)) + 1;
                rotulo = RelatorioCelula();
            }
        }
        k = colocar(k, std::move(valor));
        // The label goes to the nearest free column before its value.
        for (int antes = k - 1; !rotulo.texto.isEmpty() && antes >= 0; --antes) {
            if (livre(antes)) {
                colocar(antes, std::move(rotulo));
                break;
            }
        }
    }
    return celulas;
}
