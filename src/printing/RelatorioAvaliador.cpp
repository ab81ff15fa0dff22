/*
 * Evaluates report expressions against the program's datasets. Each named source becomes a Fonte
 * holding its dataset, an optional master-detail link and a row cursor, and avaliar() walks the
 * expression tree into typed RelatorioValor values. Field reads go through linhaDe(), which
 * prefers the row being printed (f.linha), then the row found through the link, then the dataset's
 * current row. Aggregates step f.linha over a range of rows and restore it afterwards. Field
 * indices, parsed variables, pictures and formatted texts are cached per evaluator, and datasets
 * moved to read pictures go back to their original rows in the destructor.
 */
#include "RelatorioAvaliador.h"

#include "AppFolder.h"
#include "Dataset.h"
#include "FuncoesMoeda.h"
#include "FuncoesTexto.h"
#include "PixBrCode.h"
#include "RelatorioDocumento.h"
#include "RelatorioErro.h"
#include "RelatorioMontagem.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

using Tipo = RelatorioExpressao::Tipo;
using Valor = RelatorioValor;

// Money wins over every other kind; two whole operands stay Integer except under division;
// anything else is Decimal. Example: Integer * BigInt gives Integer, Integer / Integer gives
// Decimal.
FieldKind tipoDaConta(const Valor& a, const Valor& b, const QString& op)
{
    if (a.tipo == FieldKind::Money || b.tipo == FieldKind::Money)
        return FieldKind::Money;
    const bool inteiros = (a.tipo == FieldKind::Integer || a.tipo == FieldKind::BigInt)
                          && (b.tipo == FieldKind::Integer || b.tipo == FieldKind::BigInt);
    return inteiros && op != QLatin1String("/") ? FieldKind::Integer : FieldKind::Decimal;
}

Valor binaria(const QString& op, const Valor& a, const Valor& b)
{
    // Blank values count as numbers here, so a blank plus 5 adds rather than joins texts.
    const bool numeros = (a.numerico() || a.v.isNull()) && (b.numerico() || b.v.isNull());
    // A + with any operand that is neither a number nor blank joins the displayed texts of both
    // sides.
    if (op == QLatin1String("+") && !numeros)
        return {textoDoValor(a, {}) + textoDoValor(b, {}), FieldKind::Text};
    if (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/")) {
        const double x = a.numero();
        const double y = b.numero();
        double r = 0;
        if (op == QLatin1String("+"))
            r = x + y;
        else if (op == QLatin1String("-"))
            r = x - y;
        else if (op == QLatin1String("*"))
            r = x * y;
        else
            r = y == 0 ? 0 : x / y;  // a blank divisor prints as zero, not as infinity
        const FieldKind tipo = tipoDaConta(a, b, op);
        // Amounts add and subtract in cents, so 150,00 - 89,90 is 60,10 and not a hair less.
        if (tipo == FieldKind::Money && (op == QLatin1String("+") || op == QLatin1String("-"))) {
            try {
                // When a conversion to cents throws, the double result already in r is kept.
                const Dinheiro ca = Dinheiro::deDouble(x);
                const Dinheiro cb = Dinheiro::deDouble(y);
                r = (op == QLatin1String("+") ? ca + cb : ca - cb).toDouble();
            } catch (const std::exception&) {
            }
        }
        return {r, tipo};
    }
    // A blank date or text compares as unknown: only "<>" holds.
    if (!numeros && (a.v.isNull() || b.v.isNull()))
        return {op == QLatin1String("<>"), FieldKind::Text};
    // Numbers compare by value, two dates by day, and anything else by the displayed text with
    // QString::compare, which is case-sensitive.
    int comparacao = 0;
    if (numeros) {
        comparacao = a.numero() < b.numero() ? -1 : (a.numero() > b.numero() ? 1 : 0);
    } else if (a.v.typeId() == QMetaType::QDate && b.v.typeId() == QMetaType::QDate) {
        comparacao = a.v.toDate() < b.v.toDate() ? -1 : (a.v.toDate() > b.v.toDate() ? 1 : 0);
    } else {
        comparacao = textoDoValor(a, {}).compare(textoDoValor(b, {}));
    }
    bool r = false;
    if (op == QLatin1String("="))
        r = comparacao == 0;
    else if (op == QLatin1String("<>"))
        r = comparacao != 0;
    else if (op == QLatin1String("<"))
        r = comparacao < 0;
    else if (op == QLatin1String("<="))
        r = comparacao <= 0;
    else if (op == QLatin1String(">"))
        r = comparacao > 0;
    else
        r = comparacao >= 0;
    // Comparisons yield a Bool variant typed Text; IIF recognises it through its Bool check.
    return {r, FieldKind::Text};
}

}  // namespace

QString textoDoValor(const RelatorioValor& valor, const QString& formato)
{
    // Invalid and null values both print as empty, whatever the format.
    if (!valor.v.isValid() || valor.v.isNull())
        return {};
    if (!formato.isEmpty()) {
        // "money" goes through funcaoMoeda, "0.00" gives two decimals with a comma (12.5 gives
        // "12,50"), and a format made only of zeros pads the number rounded to an integer; other
        // formats are used as date or time patterns, and a value of another type falls through to
        // the default display.
        if (formato == QLatin1String("money"))
            return funcaoMoeda(valor.numero());
        if (formato == QLatin1String("0.00"))
            return QString::number(valor.numero(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        if (formato.count(QLatin1Char('0')) == formato.size())
            return FieldFormat::padded(formato, qRound64(valor.numero()));
        // Month and weekday names in Portuguese.
        static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        if (valor.v.typeId() == QMetaType::QDate)
            return brasil.toString(valor.v.toDate(), formato);
        if (valor.v.typeId() == QMetaType::QDateTime)
            return brasil.toString(valor.v.toDateTime(), formato);
        if (valor.v.typeId() == QMetaType::QTime)
            return brasil.toString(valor.v.toTime(), formato);
    }
    // With field metadata the field's own display rules apply; otherwise booleans print Sim or Não
    // and other values by their kind alone.
    if (valor.campo)
        return FieldFormat::displayText(*valor.campo, valor.v);
    if (valor.v.typeId() == QMetaType::Bool)
        return valor.v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    FieldInfo f;
    f.kind = valor.tipo;
    return FieldFormat::displayText(f, valor.v);
}


RelatorioAvaliador::RelatorioAvaliador(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes)
    : m_modelo(modelo), m_variaveis(fontes.variaveis)
{
    // Every registered dataset becomes a Fonte under its lower-case key, named as it was
    // registered.
    for (auto it = fontes.datasets.constBegin(); it != fontes.datasets.constEnd(); ++it)
        m_fontes.emplace(it.key(), Fonte{fontes.nomes.value(it.key(), it.key()), it.value()});
    // Links are applied next; fonte() throws when a link names a dataset that was not registered,
    // so such a template fails before anything is evaluated.
    for (const RelatorioVinculo& v : m_modelo->vinculos) {
        Fonte& destino = fonte(v.dataset);
        destino.vinculo = &v;
        destino.origem = &fonte(v.origem);
    }
}

RelatorioAvaliador::~RelatorioAvaliador()
{
    // Windows rely on the current rows they left; put back the ones moved.
    for (auto& [nome, f] : m_fontes) {
        // Only datasets this evaluator moved and that are still open are restored; an original row
        // beyond the current record count is left alone, and errors are swallowed so the
        // destructor does not throw.
        if (!f.moveu || !f.ds || !f.ds->isActive())
            continue;
        try {
            if (f.posicaoOriginal >= 0 && f.posicaoOriginal < f.ds->recordCount())
                f.ds->setRecNo(f.posicaoOriginal);
        } catch (...) {
        }
    }
}

RelatorioAvaliador::Fonte& RelatorioAvaliador::fonte(const QString& nome)
{
    // Keys are lower-case, so dataset names in a template match regardless of case.
    const auto it = m_fontes.find(nome.toLower());
    if (it == m_fontes.end())
        throw RelatorioErro(QStringLiteral("O relatório usa o conjunto de dados \"%1\", que não existe.").arg(nome));
    return it->second;
}

bool RelatorioAvaliador::ativo(const Fonte& f)
{
    return f.ds && f.ds->isActive();
}

int RelatorioAvaliador::quantidade(const Fonte& f)
{
    return ativo(f) ? f.ds->recordCount() : 0;
}

int RelatorioAvaliador::linhaDe(const Fonte& f)
{
    // A non-negative f.linha means the layout or an aggregate is stepping through this source
    // explicitly.
    if (f.linha >= 0)
        return f.linha;
    // The link holds while its origin is being printed; elsewhere the current row counts.
    if (f.vinculo && ativo(f) && ativo(*f.origem) && f.origem->linha >= 0) {
        const int r = f.origem->linha;
        const int campo = indiceCampo(*f.origem, f.vinculo->campo);
        const QVariant chave = f.origem->ds->valueAt(r, campo);
        return chave.isNull() ? -1 : f.ds->findRow(f.vinculo->chave, chave);
    }
    // An inactive dataset has no row, given as -1.
    return ativo(f) ? f.ds->recNo() : -1;
}

int RelatorioAvaliador::indiceCampo(const Fonte& f, const QString& campo)
{
    const int i = f.ds->fieldIndex(campo);
    if (i < 0)
        throw RelatorioErro(QStringLiteral("O campo \"%1\" não existe no conjunto de dados \"%2\".").arg(campo, f.nome));
    return i;
}

void RelatorioAvaliador::mover(Fonte& f, int r)
{
    // Only the first move is recorded, so posicaoOriginal is the row the dataset had before this
    // evaluator touched it.
    if (f.ds->recNo() == r)
        return;
    if (!f.moveu) {
        f.moveu = true;
        f.posicaoOriginal = f.ds->recNo();
    }
    f.ds->setRecNo(r);
}

Valor RelatorioAvaliador::avaliar(const RelatorioExpressao& e)
{
    switch (e.tipo) {
    case Tipo::Numero:
        // A literal with no fractional part is typed Integer: 3 is Integer, 2.5 is Decimal.
        return {e.numero, std::floor(e.numero) == e.numero ? FieldKind::Integer : FieldKind::Decimal};
    case Tipo::Texto:
        return {e.texto, FieldKind::Text};
    case Tipo::Campo:
        return campo(e);
    case Tipo::Variavel:
        return variavel(e.texto);
    case Tipo::Negativo: {
        Valor v = avaliar(*e.filhos.front());
        // Negating a non-number yields a Decimal.
        return {-v.numero(), v.numerico() ? v.tipo : FieldKind::Decimal};
    }
    case Tipo::Binaria:
        return binaria(e.texto, avaliar(*e.filhos[0]), avaliar(*e.filhos[1]));
    case Tipo::Funcao:
        return funcao(e);
    }
    return {};
}

Valor RelatorioAvaliador::campo(const RelatorioExpressao& e)
{
    // Cached per expression node: -2 marks an index not looked up yet, and fonte() throws on first
    // use when the dataset is unknown.
    auto cache = m_campos.find(&e);
    if (cache == m_campos.end())
        cache = m_campos.emplace(&e, std::pair<Fonte*, int>{&fonte(e.dataset), -2}).first;
    Fonte& f = *cache->second.first;
    if (!ativo(f))
        return {};
    int& indice = cache->second.second;
    // Inside OPCIONAL a missing field gives an empty value instead of throwing; the index stays
    // -2, so the check is repeated on each call.
    if (indice == -2 && m_opcional > 0 && !f.ds->hasField(e.campo))
        return {};
    if (indice == -2)
        indice = indiceCampo(f, e.campo);
    const FieldInfo& info = f.ds->fieldAt(indice);
    const int r = linhaDe(f);
    // With no row the value still carries the field's kind and info, so formatting treats a blank
    // amount as money.
    if (r < 0)
        return {QVariant(), info.kind, &info};
    return {f.ds->valueAt(r, indice), info.kind, &info};
}

Valor RelatorioAvaliador::variavel(const QString& nome)
{
    const QString n = nome.toLower();
    // Page and total-pages give the marker characters of RelatorioDocumento rather than numbers,
    // since the page count is not known while evaluating.
    if (n == QLatin1String("page") || n == QLatin1String("page#"))
        return {QString(RelatorioDocumento::marcaPagina), FieldKind::Text};
    if (n == QLatin1String("totalpages") || n == QLatin1String("totalpages#"))
        return {QString(RelatorioDocumento::marcaTotalPaginas), FieldKind::Text};
    if (n == QLatin1String("date"))
        return {QDate::currentDate(), FieldKind::Date};
    if (n == QLatin1String("time"))
        return {QTime::currentTime().toString(QStringLiteral("HH:mm")), FieldKind::Text};
    // The line number comes from the evaluator's numeroLinha.
    if (n == QLatin1String("line") || n == QLatin1String("line#"))
        return {numeroLinha, FieldKind::Integer};
    if (n == QLatin1String("reporttitle"))
        return {m_modelo->titulo, FieldKind::Text};
    // Template variables are parsed once and cached, a blank one as a null expression, so it
    // prints nothing and is not parsed again; a parse error is rethrown naming the variable.
    auto it = m_expressoesVariaveis.find(n);
    if (it == m_expressoesVariaveis.end()) {
        const QString texto = m_variaveis.value(n);
        std::shared_ptr<const RelatorioExpressao> e;
        if (!texto.trimmed().isEmpty()) {
            try {
                e = RelatorioExpressao::analisar(texto);
            } catch (const RelatorioErro& erro) {
                throw RelatorioErro(QStringLiteral("A variável \"%1\" do relatório não é uma expressão válida. %2").arg(nome, erro.mensagem()));
            }
        }
        it = m_expressoesVariaveis.emplace(n, e).first;
    }
    if (!it->second)
        return {};
    return avaliar(*it->second);
}

Valor RelatorioAvaliador::funcao(const RelatorioExpressao& e)
{
    const QString& nome = e.texto;
    if (nome == QLatin1String("IIF")) {
        const Valor c = avaliar(*e.filhos[0]);
        // The condition is true for a Bool true, or otherwise for a nonzero number.
        const bool verdade = c.v.typeId() == QMetaType::Bool ? c.v.toBool() : c.numero() != 0;
        return avaliar(*e.filhos[verdade ? 1 : 2]);
    }
    if (nome == QLatin1String("UPPER"))
        return {textoDoValor(avaliar(*e.filhos[0]), {}).toUpper(), FieldKind::Text};
    if (nome == QLatin1String("EXTENSO"))
        return {funcaoMoedaExtenso(avaliar(*e.filhos[0]).numero()), FieldKind::Text};
    if (nome == QLatin1String("TELEFONE")) {
        const QString numeros = funcaoSoNumeros(textoDoValor(avaliar(*e.filhos[0]), {}));
        // Fewer than three digits are printed as they are rather than formatted as a phone number.
        return {numeros.size() < 3 ? numeros : funcaoFormatarTelefone(numeros), FieldKind::Text};
    }
    if (nome == QLatin1String("CEP")) {
        const QString n = funcaoSoNumeros(textoDoValor(avaliar(*e.filhos[0]), {}));
        // Eight digits become "12.345-678"; anything else prints as its digits only.
        return {n.size() == 8 ? n.left(2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('-') + n.mid(5) : n, FieldKind::Text};
    }
    if (nome == QLatin1String("FORMATAR")) {
        const Valor v = avaliar(*e.filhos[0]);
        // The second argument is evaluated as text and used as the format.
        return {textoDoValor(v, textoDoValor(avaliar(*e.filhos[1]), {})), FieldKind::Text};
    }
    // Addresses and contacts leave no stray separators or labels when parts are blank.
    if (nome == QLatin1String("JUNTAR")) {
        const QString separador = textoDoValor(avaliar(*e.filhos[0]), {});
        QStringList partes;
        // Parts are trimmed and blank ones dropped: JUNTAR(", ", "Rua A", "", "10") gives "Rua A,
        // 10".
        for (std::size_t i = 1; i < e.filhos.size(); ++i) {
            const QString parte = textoDoValor(avaliar(*e.filhos[i]), {}).trimmed();
            if (!parte.isEmpty())
                partes.append(parte);
        }
        return {partes.join(separador), FieldKind::Text};
    }
    if (nome == QLatin1String("ROTULO")) {
        // ROTULO(prefix, value[, suffix]) is empty when the value is blank; ROTULO("Tel: ",
        // "1234") gives "Tel: 1234".
        const QString valor = textoDoValor(avaliar(*e.filhos[1]), {}).trimmed();
        if (valor.isEmpty())
            return {QString(), FieldKind::Text};
        const QString depois = e.filhos.size() > 2 ? textoDoValor(avaliar(*e.filhos[2]), {}) : QString();
        return {textoDoValor(avaliar(*e.filhos[0]), {}) + valor + depois, FieldKind::Text};
    }
    if (nome == QLatin1String("PIX"))
        return {cobrancaPix(e), FieldKind::Text};
    if (nome == QLatin1String("OPCIONAL")) {
        // A counter rather than a flag, so nested OPCIONAL calls keep missing fields optional
        // until the outermost one returns.
        ++m_opcional;
        const Valor v = avaliar(*e.filhos[0]);
        --m_opcional;
        return v;
    }
    // Any other function name is treated as an aggregate.
    return agregado(e);
}

QString RelatorioAvaliador::cobrancaPix(const RelatorioExpressao& e)
{
    // Arguments are key, name, city, amount and an optional reference; a blank amount leaves
    // c.valor unset.
    const auto texto = [&](std::size_t i) { return textoDoValor(avaliar(*e.filhos[i]), {}); };
    CobrancaPix c;
    c.chave = texto(0);
    c.nome = texto(1);
    c.cidade = texto(2);
    const Valor valor = avaliar(*e.filhos[3]);
    if (valor.v.isValid() && !valor.v.isNull()) {
        try {
            c.valor = Dinheiro::deVariant(valor.v);
        } catch (const std::exception&) {
            return {};  // no amount that can be charged: no code
        }
    }
    if (e.filhos.size() > 4)
        c.referencia = texto(4);
    return Pix::payload(c);
}

// What an expression of fields amounts to without looking at a row, so a total over no rows
// still prints as money: money when a money field is added or subtracted in it.
FieldKind RelatorioAvaliador::tipoDosCampos(const RelatorioExpressao& e)
{
    // A field's kind comes from campo(), which reads it from the metadata even with no rows;
    // products and quotients are not inspected and count as Decimal.
    if (e.tipo == Tipo::Campo)
        return campo(e).tipo;
    const bool somaOuNegativo = e.tipo == Tipo::Negativo
                                || (e.tipo == Tipo::Binaria && (e.texto == QLatin1String("+") || e.texto == QLatin1String("-")));
    if (somaOuNegativo) {
        for (const auto& filho : e.filhos)
            if (tipoDosCampos(*filho) == FieldKind::Money)
                return FieldKind::Money;
    }
    return FieldKind::Decimal;
}

// SUM, MIN, MAX, AVG and COUNT over the rows of one dataset: the rows of the group being
// printed when the band belongs to a group of that dataset, else all its rows.
Valor RelatorioAvaliador::agregado(const RelatorioExpressao& e)
{
    const QString& nome = e.texto;
    // The aggregate runs over the first dataset named in its argument; with none it throws.
    const QString nomeDataset = e.primeiroDataset();
    if (nomeDataset.isEmpty())
        throw RelatorioErro(QStringLiteral("%1 precisa de um campo de um conjunto de dados.").arg(nome));
    Fonte& f = fonte(nomeDataset);
    int inicio = 0;
    int fim = quantidade(f);
    // faixa narrows the rows to the group being printed only when that group is over this same
    // dataset.
    if (faixa && faixa->fonte == &f) {
        inicio = faixa->inicio;
        fim = faixa->fim;
    }
    if (nome == QLatin1String("COUNT"))
        return {fim - inicio, FieldKind::Integer};

    const RelatorioExpressao& argumento = *e.filhos.front();
    // A provisional type; for an argument that is not a plain field it is replaced by the type of
    // the first non-null value.
    FieldKind tipo = tipoDosCampos(argumento);
    // The printing row is saved and restored, so an aggregate inside a band leaves the band's row
    // as it was.
    const int guardada = f.linha;
    double total = 0;
    Dinheiro soma;  // money adds up in cents
    int contados = 0;
    for (int r = inicio; r < fim; ++r) {
        f.linha = r;
        const Valor v = avaliar(argumento);
        // Null values are skipped and count toward neither AVG nor MIN and MAX.
        if (v.v.isNull())
            continue;
        if (argumento.tipo != Tipo::Campo && contados == 0)
            tipo = v.numerico() ? v.tipo : FieldKind::Decimal;
        const double x = v.numero();
        if (nome == QLatin1String("MIN"))
            total = contados == 0 ? x : std::min(total, x);
        else if (nome == QLatin1String("MAX"))
            total = contados == 0 ? x : std::max(total, x);
        else if (tipo == FieldKind::Money)
            soma += Dinheiro::deDouble(x);
        else
            total += x;
        ++contados;
    }
    f.linha = guardada;
    // Money SUM and AVG take the total in cents rather than the double sum.
    if (tipo == FieldKind::Money && (nome == QLatin1String("SUM") || nome == QLatin1String("AVG")))
        total = soma.toDouble();
    if (nome == QLatin1String("AVG")) {
        if (contados == 0)
            return {QVariant(), tipo};
        // An average of integers is Decimal: 1, 2 and 2 give 1.666…
        return {total / contados, tipo == FieldKind::Integer ? FieldKind::Decimal : tipo};
    }
    // MIN and MAX over no values are blank; SUM over none is zero in the worked-out type, so an
    // empty money total still prints as money.
    if ((nome == QLatin1String("MIN") || nome == QLatin1String("MAX")) && contados == 0)
        return {QVariant(), tipo};
    return {total, tipo};
}

QString RelatorioAvaliador::avaliarTexto(const RelatorioObjeto& o)
{
    // A lone literal is returned as it is and a lone field goes through the per-object cache;
    // anything else joins literals and values formatted with the object's format.
    if (o.texto.trechos.size() == 1 && !o.texto.trechos.front().expressao)
        return o.texto.trechos.front().literal;
    if (o.texto.trechos.size() == 1 && o.texto.trechos.front().expressao->tipo == Tipo::Campo)
        return textoDoCampo(o, avaliar(*o.texto.trechos.front().expressao));
    QString texto;
    for (const RelatorioTexto::Trecho& t : o.texto.trechos)
        texto += t.expressao ? textoDoValor(avaliar(*t.expressao), o.formato) : t.literal;
    return texto;
}

// A list prints the same amounts and dates row after row: each object remembers the texts of
// the ones it met lately. Both print from the number (or the day) alone, whatever the format.
QString RelatorioAvaliador::textoDoCampo(const RelatorioObjeto& o, const RelatorioValor& v)
{
    // Money is keyed by the bits of its double and a date by its Julian day; other kinds are
    // formatted on every call.
    quint64 chave = 0;
    if (v.tipo == FieldKind::Money && !v.v.isNull() && v.v.isValid())
        chave = std::bit_cast<quint64>(v.numero());
    else if (v.tipo == FieldKind::Date && v.v.typeId() == QMetaType::QDate && v.v.toDate().isValid())
        chave = quint64(v.v.toDate().toJulianDay());
    else
        return textoDoValor(v, o.formato);
    auto& textos = m_textosDosCampos[&o];
    if (const auto it = textos.find(chave); it != textos.end())
        return it->second;
    // Each object keeps at most 1024 texts and forgets them all when that is reached.
    if (textos.size() >= 1024)
        textos.clear();
    return textos.emplace(chave, textoDoValor(v, o.formato)).first->second;
}

QImage RelatorioAvaliador::imagem(const RelatorioObjeto& o)
{
    if (!o.campo.isEmpty()) {
        Fonte& f = fonte(o.dataset);
        if (ativo(f) && f.ds->hasField(o.campo)) {
            const int r = linhaDe(f);
            // Pictures are cached by dataset, field and row; a negative row, or a dataset being
            // edited on another row, caches a null image, and the object's file is used instead.
            const QString chave = f.nome + QLatin1Char('/') + o.campo + QLatin1Char('/') + QString::number(r);
            auto it = m_imagens.find(chave);
            if (it == m_imagens.end()) {
                QImage img;
                // Pictures are read for the current row only; move there when the dataset is browsing.
                if (r >= 0 && (r == f.ds->recNo() || f.ds->state() == Dataset::State::Browse)) {
                    mover(f, r);
                    img = QImage::fromData(f.ds->picture(o.campo));
                }
                it = m_imagens.emplace(chave, img).first;
            }
            if (!it->second.isNull())
                return it->second;
        }
    }
    if (o.arquivo.isEmpty())
        return {};
    auto it = m_imagens.find(o.arquivo);
    // File pictures load once per path from the app folder; a missing file caches a null image.
    if (it == m_imagens.end())
        it = m_imagens.emplace(o.arquivo, QImage(AppFolder::filePath(o.arquivo))).first;
    return it->second;
}

// A square code at the top of the box, centred, with its caption below; nothing at all when
