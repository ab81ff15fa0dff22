#include "RelatorioMontagem.h"

#include "AppFolder.h"
#include "Dataset.h"
#include "FuncoesMoeda.h"
#include "FuncoesTexto.h"
#include "PixBrCode.h"
#include "RelatorioErro.h"
#include "RelatorioMedidas.h"
#include "RelatorioQrCode.h"

#include <QDate>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

// Texts cut by their boxes, for whoever writes templates (QT_LOGGING_RULES="velora.relatorio.debug=true").
Q_LOGGING_CATEGORY(lcRelatorio, "velora.relatorio", QtWarningMsg)

namespace {

using Tipo = RelatorioExpressao::Tipo;

// A value while an expression is worked out; `campo` keeps the field's own display format.
struct Valor {
    QVariant v;
    FieldKind tipo = FieldKind::Text;
    const FieldInfo* campo = nullptr;

    bool numerico() const
    {
        return tipo == FieldKind::Integer || tipo == FieldKind::BigInt || tipo == FieldKind::Decimal || tipo == FieldKind::Money
               || tipo == FieldKind::Real;
    }
    double numero() const { return v.isNull() ? 0.0 : v.toDouble(); }
};

QString textoDoValor(const Valor& valor, const QString& formato)
{
    if (!valor.v.isValid() || valor.v.isNull())
        return {};
    if (!formato.isEmpty()) {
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
    if (valor.campo)
        return FieldFormat::displayText(*valor.campo, valor.v);
    if (valor.v.typeId() == QMetaType::Bool)
        return valor.v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    FieldInfo f;
    f.kind = valor.tipo;
    return FieldFormat::displayText(f, valor.v);
}

class Montador {
public:
    Montador(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes)
        : m_modelo(modelo), m_variaveis(fontes.variaveis)
    {
        for (auto it = fontes.datasets.constBegin(); it != fontes.datasets.constEnd(); ++it)
            m_fontes.emplace(it.key(), Fonte{fontes.nomes.value(it.key(), it.key()), it.value()});
        for (const RelatorioVinculo& v : m_modelo->vinculos) {
            Fonte& destino = fonte(v.dataset);
            destino.vinculo = &v;
            destino.origem = &fonte(v.origem);
        }
    }

    ~Montador()
    {
        // Windows rely on the current rows they left; put back the ones moved.
        for (auto& [nome, f] : m_fontes) {
            if (!f.moveu || !f.ds || !f.ds->isActive())
                continue;
            try {
                if (f.posicaoOriginal >= 0 && f.posicaoOriginal < f.ds->recordCount())
                    f.ds->setRecNo(f.posicaoOriginal);
            } catch (...) {
            }
        }
    }

    std::unique_ptr<RelatorioDocumento> montar(const QPageLayout& pagina)
    {
        m_doc = std::make_unique<RelatorioDocumento>();
        m_doc->titulo = m_modelo->titulo;
        m_doc->pagina = pagina;
        m_doc->modelo = m_modelo;
        const QRectF papel = pagina.fullRect(QPageLayout::Millimeter);
        const QMarginsF margens = pagina.margins(QPageLayout::Millimeter);
        m_esquerda = margens.left();
        m_topo = margens.top();
        m_largura = papel.width() - margens.left() - margens.right();
        m_baseRodape = papel.height() - margens.bottom();
        m_limite = m_baseRodape - (m_modelo->rodapePagina ? m_modelo->rodapePagina->altura : 0);

        novaPagina();
        if (m_modelo->tituloRelatorio)
            colocar(*m_modelo->tituloRelatorio);
        for (const RelatorioSecao& s : m_modelo->secoes)
            executarSecao(s);
        if (m_modelo->resumo)
            colocar(*m_modelo->resumo);
        fecharPagina();
        numeracao();
        return std::move(m_doc);
    }

    RelatorioTabela tabela()
    {
        RelatorioTabela t;
        const auto it = std::find_if(m_modelo->secoes.begin(), m_modelo->secoes.end(),
                                     [](const RelatorioSecao& s) { return s.cabecalho.has_value(); });
        if (it == m_modelo->secoes.end())
            return t;
        const RelatorioSecao& s = *it;
        t.linhas.append(textosDaBanda(*s.cabecalho));
        const std::vector<const RelatorioObjeto*> colunas = s.linha ? textosEmOrdem(*s.linha) : textosEmOrdem(*s.cabecalho);
        // Rows of the list start at index 1, after the header texts.
        const auto linhasDoGrupo = [&](const std::optional<RelatorioBanda>& banda, const Faixa& faixa, bool rodape) {
            if (!banda)
                return;
            m_faixa = faixa;
            for (QList<RelatorioCelula>& celulas : totaisDaBanda(*banda, colunas))
                t.grupos.append({faixa.inicio + 1, faixa.fim, rodape, std::move(celulas)});
            m_faixa.reset();
        };
        Fonte& f = fonte(s.dataset);
        percorrer(
            s, f, false, [&](std::size_t g, const Faixa& faixa) { linhasDoGrupo(s.grupos[g].cabecalho, faixa, false); },
            [&](int r) {
                m_numeroLinha = r + 1;
                t.linhas.append(textosDaBanda(*s.linha));
            },
            [&](std::size_t g, const Faixa& faixa) { linhasDoGrupo(s.grupos[g].rodape, faixa, true); });
        f.linha = -1;
        if (s.rodape)
            t.totais += totaisDaBanda(*s.rodape, colunas);
        if (m_modelo->resumo)
            t.totais += totaisDaBanda(*m_modelo->resumo, colunas);
        return t;
    }

private:
    struct Fonte {
        QString nome;
        Dataset* ds = nullptr;
        int linha = -1;                 // row being printed; -1: the dataset's current row
        bool moveu = false;
        int posicaoOriginal = -1;
        const RelatorioVinculo* vinculo = nullptr;
        Fonte* origem = nullptr;
    };

    struct Faixa {
        const Fonte* fonte = nullptr;
        int inicio = 0;
        int fim = 0;
    };

    struct Repetido {
        const RelatorioBanda* banda;
        std::optional<Faixa> faixa;
    };

    // --- datasets ---------------------------------------------------------------------------

    Fonte& fonte(const QString& nome)
    {
        const auto it = m_fontes.find(nome.toLower());
        if (it == m_fontes.end())
            throw RelatorioErro(QStringLiteral("O relatório usa o conjunto de dados \"%1\", que não existe.").arg(nome));
        return it->second;
    }

    static bool ativo(const Fonte& f) { return f.ds && f.ds->isActive(); }
    static int quantidade(const Fonte& f) { return ativo(f) ? f.ds->recordCount() : 0; }

    int linhaDe(const Fonte& f)
    {
        if (f.linha >= 0)
            return f.linha;
        // The link holds while its origin is being printed; elsewhere the current row counts.
        if (f.vinculo && ativo(f) && ativo(*f.origem) && f.origem->linha >= 0) {
            const int r = f.origem->linha;
            const int campo = indiceCampo(*f.origem, f.vinculo->campo);
            const QVariant chave = f.origem->ds->valueAt(r, campo);
            return chave.isNull() ? -1 : f.ds->findRow(f.vinculo->chave, chave);
        }
        return ativo(f) ? f.ds->recNo() : -1;
    }

    int indiceCampo(const Fonte& f, const QString& campo)
    {
        const int i = f.ds->fieldIndex(campo);
        if (i < 0)
            throw RelatorioErro(QStringLiteral("O campo \"%1\" não existe no conjunto de dados \"%2\".").arg(campo, f.nome));
        return i;
    }

    void mover(Fonte& f, int r)
    {
        if (f.ds->recNo() == r)
            return;
        if (!f.moveu) {
            f.moveu = true;
            f.posicaoOriginal = f.ds->recNo();
        }
        f.ds->setRecNo(r);
    }

    // --- expressions ------------------------------------------------------------------------

    Valor avaliar(const RelatorioExpressao& e)
    {
        switch (e.tipo) {
        case Tipo::Numero:
            return {e.numero, std::floor(e.numero) == e.numero ? FieldKind::Integer : FieldKind::Decimal};
        case Tipo::Texto:
            return {e.texto, FieldKind::Text};
        case Tipo::Campo:
            return campo(e);
        case Tipo::Variavel:
            return variavel(e.texto);
        case Tipo::Negativo: {
            Valor v = avaliar(*e.filhos.front());
            return {-v.numero(), v.numerico() ? v.tipo : FieldKind::Decimal};
        }
        case Tipo::Binaria:
            return binaria(e.texto, avaliar(*e.filhos[0]), avaliar(*e.filhos[1]));
        case Tipo::Funcao:
            return funcao(e);
        }
        return {};
    }

    Valor campo(const RelatorioExpressao& e)
    {
        auto cache = m_campos.find(&e);
        if (cache == m_campos.end())
            cache = m_campos.emplace(&e, std::pair<Fonte*, int>{&fonte(e.dataset), -2}).first;
        Fonte& f = *cache->second.first;
        if (!ativo(f))
            return {};
        int& indice = cache->second.second;
        if (indice == -2 && m_opcional > 0 && !f.ds->hasField(e.campo))
            return {};
        if (indice == -2)
            indice = indiceCampo(f, e.campo);
        const FieldInfo& info = f.ds->fieldAt(indice);
        const int r = linhaDe(f);
        if (r < 0)
            return {QVariant(), info.kind, &info};
        return {f.ds->valueAt(r, indice), info.kind, &info};
    }

    Valor variavel(const QString& nome)
    {
        const QString n = nome.toLower();
        if (n == QLatin1String("page") || n == QLatin1String("page#"))
            return {QString(RelatorioDocumento::marcaPagina), FieldKind::Text};
        if (n == QLatin1String("totalpages") || n == QLatin1String("totalpages#"))
            return {QString(RelatorioDocumento::marcaTotalPaginas), FieldKind::Text};
        if (n == QLatin1String("date"))
            return {QDate::currentDate(), FieldKind::Date};
        if (n == QLatin1String("time"))
            return {QTime::currentTime().toString(QStringLiteral("HH:mm")), FieldKind::Text};
        if (n == QLatin1String("line") || n == QLatin1String("line#"))
            return {m_numeroLinha, FieldKind::Integer};
        if (n == QLatin1String("reporttitle"))
            return {m_modelo->titulo, FieldKind::Text};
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

    static FieldKind tipoDaConta(const Valor& a, const Valor& b, const QString& op)
    {
        if (a.tipo == FieldKind::Money || b.tipo == FieldKind::Money)
            return FieldKind::Money;
        const bool inteiros = (a.tipo == FieldKind::Integer || a.tipo == FieldKind::BigInt)
                              && (b.tipo == FieldKind::Integer || b.tipo == FieldKind::BigInt);
        return inteiros && op != QLatin1String("/") ? FieldKind::Integer : FieldKind::Decimal;
    }

    static Valor binaria(const QString& op, const Valor& a, const Valor& b)
    {
        const bool numeros = (a.numerico() || a.v.isNull()) && (b.numerico() || b.v.isNull());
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
        return {r, FieldKind::Text};
    }

    Valor funcao(const RelatorioExpressao& e)
    {
        const QString& nome = e.texto;
        if (nome == QLatin1String("IIF")) {
            const Valor c = avaliar(*e.filhos[0]);
            const bool verdade = c.v.typeId() == QMetaType::Bool ? c.v.toBool() : c.numero() != 0;
            return avaliar(*e.filhos[verdade ? 1 : 2]);
        }
        if (nome == QLatin1String("UPPER"))
            return {textoDoValor(avaliar(*e.filhos[0]), {}).toUpper(), FieldKind::Text};
        if (nome == QLatin1String("EXTENSO"))
            return {funcaoMoedaExtenso(avaliar(*e.filhos[0]).numero()), FieldKind::Text};
        if (nome == QLatin1String("TELEFONE")) {
            const QString numeros = funcaoSoNumeros(textoDoValor(avaliar(*e.filhos[0]), {}));
            return {numeros.size() < 3 ? numeros : funcaoFormatarTelefone(numeros), FieldKind::Text};
        }
        if (nome == QLatin1String("CEP")) {
            const QString n = funcaoSoNumeros(textoDoValor(avaliar(*e.filhos[0]), {}));
            return {n.size() == 8 ? n.left(2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('-') + n.mid(5) : n, FieldKind::Text};
        }
        if (nome == QLatin1String("FORMATAR")) {
            const Valor v = avaliar(*e.filhos[0]);
            return {textoDoValor(v, textoDoValor(avaliar(*e.filhos[1]), {})), FieldKind::Text};
        }
        // Addresses and contacts leave no stray separators or labels when parts are blank.
        if (nome == QLatin1String("JUNTAR")) {
            const QString separador = textoDoValor(avaliar(*e.filhos[0]), {});
            QStringList partes;
            for (std::size_t i = 1; i < e.filhos.size(); ++i) {
                const QString parte = textoDoValor(avaliar(*e.filhos[i]), {}).trimmed();
                if (!parte.isEmpty())
                    partes.append(parte);
            }
            return {partes.join(separador), FieldKind::Text};
        }
        if (nome == QLatin1String("ROTULO")) {
            const QString valor = textoDoValor(avaliar(*e.filhos[1]), {}).trimmed();
            if (valor.isEmpty())
                return {QString(), FieldKind::Text};
            const QString depois = e.filhos.size() > 2 ? textoDoValor(avaliar(*e.filhos[2]), {}) : QString();
            return {textoDoValor(avaliar(*e.filhos[0]), {}) + valor + depois, FieldKind::Text};
        }
        if (nome == QLatin1String("PIX"))
            return {cobrancaPix(e), FieldKind::Text};
        if (nome == QLatin1String("OPCIONAL")) {
            ++m_opcional;
            const Valor v = avaliar(*e.filhos[0]);
            --m_opcional;
            return v;
        }
        return agregado(e);
    }

    QString cobrancaPix(const RelatorioExpressao& e)
    {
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
    FieldKind tipoDosCampos(const RelatorioExpressao& e)
    {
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
    Valor agregado(const RelatorioExpressao& e)
    {
        const QString& nome = e.texto;
        const QString nomeDataset = e.primeiroDataset();
        if (nomeDataset.isEmpty())
            throw RelatorioErro(QStringLiteral("%1 precisa de um campo de um conjunto de dados.").arg(nome));
        Fonte& f = fonte(nomeDataset);
        int inicio = 0;
        int fim = quantidade(f);
        if (m_faixa && m_faixa->fonte == &f) {
            inicio = m_faixa->inicio;
            fim = m_faixa->fim;
        }
        if (nome == QLatin1String("COUNT"))
            return {fim - inicio, FieldKind::Integer};

        const RelatorioExpressao& argumento = *e.filhos.front();
        FieldKind tipo = tipoDosCampos(argumento);
        const int guardada = f.linha;
        double total = 0;
        Dinheiro soma;  // money adds up in cents
        int contados = 0;
        for (int r = inicio; r < fim; ++r) {
            f.linha = r;
            const Valor v = avaliar(argumento);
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
        if (tipo == FieldKind::Money && (nome == QLatin1String("SUM") || nome == QLatin1String("AVG")))
            total = soma.toDouble();
        if (nome == QLatin1String("AVG")) {
            if (contados == 0)
                return {QVariant(), tipo};
            return {total / contados, tipo == FieldKind::Integer ? FieldKind::Decimal : tipo};
        }
        if ((nome == QLatin1String("MIN") || nome == QLatin1String("MAX")) && contados == 0)
            return {QVariant(), tipo};
        return {total, tipo};
    }

    QString avaliarTexto(const RelatorioObjeto& o)
    {
        if (o.texto.trechos.size() == 1 && !o.texto.trechos.front().expressao)
            return o.texto.trechos.front().literal;
        QString texto;
        for (const RelatorioTexto::Trecho& t : o.texto.trechos)
            texto += t.expressao ? textoDoValor(avaliar(*t.expressao), o.formato) : t.literal;
        return texto;
    }

    RelatorioCelula celula(const RelatorioObjeto& o)
    {
        const auto& trechos = o.texto.trechos;
        if (trechos.size() != 1 || !trechos.front().expressao) {
            RelatorioCelula c;
            c.texto = avaliarTexto(o).simplified();
            return c;
        }
        return celula(*trechos.front().expressao, o.formato);
    }

    // The cell of one expression printed with `formato`: its value when it shows a single
    // number, amount, date or time, else only its text.
    RelatorioCelula celula(const RelatorioExpressao& expressao, QString formato)
    {
        RelatorioCelula c;
        const RelatorioExpressao* e = &expressao;
        // FORMATAR(value, 'HH:mm') of a date or time is that value shown so.
        if (formato.isEmpty() && e->tipo == Tipo::Funcao && e->texto == QLatin1String("FORMATAR") && e->filhos.size() == 2
            && e->filhos[1]->tipo == Tipo::Texto) {
            formato = e->filhos[1]->texto;
            e = e->filhos[0].get();
        }
        const Valor v = avaliar(*e);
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

    // A date or time format written with digits only ("dd/MM/yyyy", "HH:mm") as a spreadsheet
    // writes it; empty for names of months and weekdays or anything else.
    static QString formatoDePlanilha(const QString& formato)
    {
        static const QRegularExpression digitos(QStringLiteral("^(d{1,2}|M{1,2}|yy|yyyy|H{1,2}|h{1,2}|m{1,2}|s{1,2}|[/:. -])+$"));
        if (!digitos.match(formato).hasMatch())
            return {};
        QString f = formato;
        return f.replace(QLatin1Char('H'), QLatin1Char('h')).replace(QLatin1Char('M'), QLatin1Char('m'));
    }

    static std::vector<const RelatorioObjeto*> textosEmOrdem(const RelatorioBanda& b)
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

    QList<RelatorioCelula> textosDaBanda(const RelatorioBanda& b)
    {
        QList<RelatorioCelula> resultado;
        for (const RelatorioObjeto* o : textosEmOrdem(b))
            resultado.append(celula(*o));
        return resultado;
    }

    // --- totals under the list ---------------------------------------------------------------

    static bool mesmaExpressao(const RelatorioExpressao& a, const RelatorioExpressao& b)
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
    static int colunaSomada(const RelatorioExpressao& e, const std::vector<const RelatorioObjeto*>& colunas)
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
    static int colunaDoTexto(const RelatorioObjeto& o, const std::vector<const RelatorioObjeto*>& colunas)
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

    // The band's texts as lines of cells: texts whose middles are this close share a line; a
    // text "label: [value]" becomes the label and its value beside it.
    QList<QList<RelatorioCelula>> totaisDaBanda(const RelatorioBanda& b, const std::vector<const RelatorioObjeto*>& colunas)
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

    QList<RelatorioCelula> linhaDeTotais(const std::vector<const RelatorioObjeto*>& linha, const std::vector<const RelatorioObjeto*>& colunas)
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

    // --- objects ----------------------------------------------------------------------------

    QImage imagem(const RelatorioObjeto& o)
    {
        if (!o.campo.isEmpty()) {
            Fonte& f = fonte(o.dataset);
            if (ativo(f) && f.ds->hasField(o.campo)) {
                const int r = linhaDe(f);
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
        if (it == m_imagens.end())
            it = m_imagens.emplace(o.arquivo, QImage(AppFolder::filePath(o.arquivo))).first;
        return it->second;
    }

    // A square code at the top of the box, centred, with its caption below; nothing at all when
    // the content is blank or too long for a code.
    void qrCode(const RelatorioObjeto& o, const RelatorioBanda& b, std::vector<RelatorioItem>& itens)
    {
        const QString conteudo = avaliarTexto(o);
        if (conteudo.trimmed().isEmpty())
            return;
        auto it = m_codigos.find(conteudo);
        if (it == m_codigos.end())
            it = m_codigos.emplace(conteudo, imagemQrCode(conteudo, 1)).first;
        if (it->second.isNull())
            return;
        const qreal alturaLegenda = o.legenda.isEmpty() ? 0 : m_medidas.alturaNecessaria(o.estilo, o.area.width(), o.legenda);
        const qreal lado = std::min(o.area.width(), o.area.height() - alturaLegenda);
        if (lado <= 0)
            return;
        RelatorioItem codigo;
        codigo.tipo = RelatorioItem::Tipo::Imagem;
        codigo.estilo = &o.estilo;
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
        legenda.area = QRectF(o.area.x(), o.area.y() + lado, o.area.width(), o.area.height() - lado);
        medir(legenda);
        if (legenda.corte)
            m_bandas.insert(&o, b.nome);
        itens.push_back(std::move(legenda));
    }

    std::shared_ptr<const RelatorioGraficoDados> grafico(const RelatorioGraficoModelo& g)
    {
        auto dados = std::make_shared<RelatorioGraficoDados>();
        dados->titulo = g.titulo;
        for (const auto& s : g.series)
            dados->series.push_back({s.rotulo, s.cor, {}});
        Fonte& f = fonte(g.dataset);
        const int n = quantidade(f);
        const int guardada = f.linha;
        QHash<QString, int> posicao;
        for (int r = 0; r < n; ++r) {
            f.linha = r;
            QString categoria = textoDoValor(avaliar(*g.categoria), {}).trimmed();
            if (categoria.isEmpty())
                categoria = QStringLiteral("(sem descrição)");
            int i = posicao.value(categoria, -1);
            if (i < 0) {
                i = int(dados->categorias.size());
                posicao.insert(categoria, i);
                dados->categorias.append(categoria);
                for (auto& s : dados->series)
                    s.valores.append(0.0);
            }
            for (std::size_t k = 0; k < g.series.size(); ++k)
                dados->series[k].valores[i] += avaliar(*g.series[k].valor).numero();
        }
        f.linha = guardada;
        return dados;
    }

    // --- bands and pages --------------------------------------------------------------------

    // Fills `itens` with the band's objects (band coordinates); returns the band's height.
    qreal preparar(const RelatorioBanda& b, std::vector<RelatorioItem>& itens, bool zebra)
    {
        itens.clear();
        itens.reserve(b.objetos.size() + 1);
        if (zebra && b.zebra) {
            RelatorioItem fundo;
            fundo.tipo = RelatorioItem::Tipo::Retangulo;
            fundo.estilo = &*b.zebra;
            itens.push_back(fundo);
        }
        qreal altura = b.altura;
        for (const RelatorioObjeto& o : b.objetos) {
            RelatorioItem item;
            item.area = o.area;
            item.estilo = &o.estilo;
            switch (o.tipo) {
            case RelatorioObjeto::Tipo::Texto:
                item.tipo = RelatorioItem::Tipo::Texto;
                item.objeto = &o;
                item.texto = avaliarTexto(o);
                item.variaveisDePagina = item.texto.contains(RelatorioDocumento::marcaPagina)
                                         || item.texto.contains(RelatorioDocumento::marcaTotalPaginas);
                if (o.estica) {
                    item.area.setHeight(std::max(o.area.height(), m_medidas.alturaNecessaria(o.estilo, o.area.width(), item.texto)));
                    altura = std::max(altura, item.area.bottom());
                }
                // Page numbers are known once every page is laid out (see numeracao()).
                if (!item.variaveisDePagina)
                    medir(item);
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
                item.imagem = imagem(o);
                if (item.imagem.isNull())
                    continue;
                break;
            case RelatorioObjeto::Tipo::Grafico:
                item.tipo = RelatorioItem::Tipo::Grafico;
                item.grafico = grafico(*o.grafico);
                break;
            case RelatorioObjeto::Tipo::QrCode:
                qrCode(o, b, itens);
                continue;
            }
            itens.push_back(std::move(item));
        }
        if (altura > b.altura && b.estica) {
            // Cells that reach the band's bottom follow it down, so frames and fills stay aligned.
            for (RelatorioItem& item : itens) {
                if (item.tipo != RelatorioItem::Tipo::Linha && std::abs(item.area.bottom() - b.altura) < 0.01)
                    item.area.setBottom(altura);
            }
        }
        if (zebra && b.zebra)
            itens.front().area = QRectF(0, 0, m_largura, altura);
        return altura;
    }

    // Marks a text that does not fit its box; a single line too wide ends in an ellipsis.
    void medir(RelatorioItem& item)
    {
        const RelatorioEstilo& e = *item.estilo;
        if (!m_medidas.cabeNaLargura(e, item.area.width(), item.texto)) {
            item.corte = RelatorioCorte::Sentido::Largura;
            item.textoInteiro = item.texto;
            if (!e.quebra && !item.texto.contains(QLatin1Char('\n')) && !item.variaveisDePagina)
                item.texto = m_medidas.cortar(e, item.area.width(), item.texto);
        } else if (!item.objeto->estica && !m_medidas.cabeNaAltura(e, item.area.size(), item.texto)) {
            item.corte = RelatorioCorte::Sentido::Altura;
            item.textoInteiro = item.texto;
        }
    }

    void registrarCorte(const RelatorioItem& item, int pagina)
    {
        const auto [it, novo] = m_cortes.try_emplace(item.objeto, m_doc->cortes.size());
        if (!novo) {
            ++m_doc->cortes[it->second].vezes;
            return;
        }
        RelatorioCorte c;
        c.sentido = *item.corte;
        c.pagina = pagina;
        c.linhaArquivo = item.objeto->linhaArquivo;
        c.banda = m_bandas.value(item.objeto);
        c.texto = item.textoInteiro;
        c.fixo = item.objeto->tipo == RelatorioObjeto::Tipo::QrCode || item.objeto->texto.fixo();
        m_doc->cortes.push_back(c);
        qCDebug(lcRelatorio).noquote() << m_doc->titulo << c.descricao();
    }

    void assentar(std::vector<RelatorioItem>& itens, qreal y)
    {
        auto& destino = m_doc->paginas.back().itens;
        const int pagina = int(m_doc->paginas.size()) - 1;
        for (RelatorioItem& item : itens) {
            item.area.translate(m_esquerda, y);
            if (item.corte)
                registrarCorte(item, pagina);
            destino.push_back(std::move(item));
        }
    }

    // Texts with page numbers, measured with the numbers of their page.
    void numeracao()
    {
        const int total = int(m_doc->paginas.size());
        for (int p = 0; p < total; ++p) {
            for (RelatorioItem& item : m_doc->paginas[std::size_t(p)].itens) {
                if (!item.variaveisDePagina)
                    continue;
                RelatorioItem numerado = item;
                numerado.texto = RelatorioDocumento::numerar(item.texto, p, total);
                medir(numerado);
                if (numerado.corte)
                    registrarCorte(numerado, p);
            }
        }
    }

    // Places a band below the last one, on a new page when it does not fit (together with
    // `seguinte` mm of what must follow it on the same page).
    void colocar(const RelatorioBanda& b, qreal seguinte = 0, bool zebra = false)
    {
        const qreal altura = preparar(b, m_itens, zebra);
        if (m_y + altura + seguinte > m_limite + 0.001 && m_temConteudo) {
            novaPagina();
            preparar(b, m_itens, zebra);  // page-dependent texts of the repeated bands are already placed
        }
        assentar(m_itens, m_y);
        m_y += altura;
        m_temConteudo = true;
    }

    void colocarSemQuebra(const RelatorioBanda& b)
    {
        const qreal altura = preparar(b, m_itens, false);
        assentar(m_itens, m_y);
        m_y += altura;
    }

    void novaPagina()
    {
        if (!m_doc->paginas.empty())
            fecharPagina();
        m_doc->paginas.emplace_back();
        m_y = m_topo;
        m_temConteudo = false;
        if (m_modelo->cabecalhoPagina)
            colocarSemQuebra(*m_modelo->cabecalhoPagina);
        const std::optional<Faixa> faixa = m_faixa;
        for (const Repetido& r : m_repetidos) {
            m_faixa = r.faixa;
            colocarSemQuebra(*r.banda);
        }
        m_faixa = faixa;
    }

    void fecharPagina()
    {
        if (!m_modelo->rodapePagina)
            return;
        std::vector<RelatorioItem> itens;
        preparar(*m_modelo->rodapePagina, itens, false);
        assentar(itens, m_baseRodape - m_modelo->rodapePagina->altura);
    }

    static qreal alturaLinha(const RelatorioSecao& s) { return s.linha ? s.linha->altura : 0; }

    QString chave(const RelatorioGrupo& g) { return textoDoValor(avaliar(*g.chave), {}); }

    using Passo = std::function<void(std::size_t grupo, const Faixa& faixa)>;

    // Goes through the rows of `s` as printed: `abrir` before the first row of each group
    // (outermost first), `linha` for each row, `fechar` after the last row of each group
    // (innermost first), with the dataset on the row concerned. `navegar` moves the dataset too.
    void percorrer(const RelatorioSecao& s, Fonte& f, bool navegar, const Passo& abrir, const std::function<void(int)>& linha,
                   const Passo& fechar)
    {
        const int n = quantidade(f);
        const std::size_t grupos = s.grupos.size();
        std::vector<QString> chaves(grupos);
        std::vector<Faixa> faixas(grupos);
        const auto fecharDesde = [&](std::size_t desde) {
            for (std::size_t g = grupos; g-- > desde;)
                fechar(g, faixas[g]);
        };
        for (int r = 0; r < n; ++r) {
            f.linha = r;
            if (navegar)
                mover(f, r);
            std::size_t mudou = grupos;
            for (std::size_t g = 0; g < grupos; ++g) {
                if (r == 0 || chave(s.grupos[g]) != chaves[g]) {
                    mudou = g;
                    break;
                }
            }
            if (mudou < grupos && r > 0) {
                f.linha = r - 1;
                fecharDesde(mudou);
                f.linha = r;
            }
            for (std::size_t g = mudou; g < grupos; ++g) {
                chaves[g] = chave(s.grupos[g]);
                // The group runs while this key and every outer key stay the same.
                int fim = r + 1;
                for (; fim < n; ++fim) {
                    f.linha = fim;
                    bool igual = true;
                    for (std::size_t k = 0; k <= g && igual; ++k)
                        igual = chave(s.grupos[k]) == chaves[k];
                    if (!igual)
                        break;
                }
                f.linha = r;
                faixas[g] = {&f, r, fim};
                abrir(g, faixas[g]);
            }
            linha(r);
        }
        if (n > 0) {
            f.linha = n - 1;
            fecharDesde(0);
        }
    }

    void executarSecao(const RelatorioSecao& s)
    {
        Fonte& f = fonte(s.dataset);
        const int n = quantidade(f);
        const int numeroGuardado = m_numeroLinha;
        if (n == 0) {
            if (s.vazio) {
                if (s.cabecalho)
                    colocar(*s.cabecalho, s.vazio->altura);
                colocar(*s.vazio);
            }
            return;
        }
        const std::size_t repetidosAntes = m_repetidos.size();
        if (s.cabecalho) {
            colocar(*s.cabecalho, alturaLinha(s));
            if (s.cabecalho->repetir)
                m_repetidos.push_back({&*s.cabecalho, std::nullopt});
        }
        const auto abrirGrupo = [&](std::size_t g, const Faixa& faixa) {
            if (const auto& cab = s.grupos[g].cabecalho) {
                m_faixa = faixa;
                colocar(*cab, alturaLinha(s));
                if (cab->repetir)
                    m_repetidos.push_back({&*cab, faixa});
                m_faixa.reset();
            }
        };
        const auto linha = [&](int r) {
            m_numeroLinha = r + 1;
            colocar(*s.linha, 0, r % 2 == 1);
            for (const RelatorioSecao& d : s.detalhes)
                executarSecao(d);
        };
        const auto fecharGrupo = [&](std::size_t g, const Faixa& faixa) {
            if (!m_repetidos.empty() && s.grupos[g].cabecalho && s.grupos[g].cabecalho->repetir)
                m_repetidos.pop_back();
            if (s.grupos[g].rodape) {
                m_faixa = faixa;
                colocar(*s.grupos[g].rodape);
                m_faixa.reset();
            }
        };
        // Details follow the master's current row, so the master moves along.
        percorrer(s, f, !s.detalhes.empty() && f.ds->state() == Dataset::State::Browse, abrirGrupo, linha, fecharGrupo);
        if (s.rodape)
            colocar(*s.rodape);
        f.linha = -1;
        m_repetidos.resize(repetidosAntes);
        m_numeroLinha = numeroGuardado;
    }

    std::shared_ptr<const RelatorioModelo> m_modelo;
    QHash<QString, QString> m_variaveis;
    std::unordered_map<QString, Fonte> m_fontes;
    std::unordered_map<QString, std::shared_ptr<const RelatorioExpressao>> m_expressoesVariaveis;
    std::unordered_map<const RelatorioExpressao*, std::pair<Fonte*, int>> m_campos;
    std::unordered_map<QString, QImage> m_imagens;
    std::unordered_map<QString, QImage> m_codigos;  // QR codes by content
    std::unordered_map<const RelatorioObjeto*, std::size_t> m_cortes;  // index in m_doc->cortes
    QHash<const RelatorioObjeto*, QString> m_bandas;                    // band element of each text
    RelatorioMedidas m_medidas;

    std::unique_ptr<RelatorioDocumento> m_doc;
    std::vector<RelatorioItem> m_itens;
    std::vector<Repetido> m_repetidos;
    std::optional<Faixa> m_faixa;
    int m_numeroLinha = 0;
    int m_opcional = 0;  // inside OPCIONAL(): missing fields read as blank
    qreal m_esquerda = 0;
    qreal m_topo = 0;
    qreal m_largura = 0;
    qreal m_limite = 0;
    qreal m_baseRodape = 0;
    qreal m_y = 0;
    bool m_temConteudo = false;
};

}  // namespace

QString RelatorioCorte::descricao() const
{
    const QString medida = sentido == Sentido::Largura ? QStringLiteral("largura") : QStringLiteral("altura");
    return QStringLiteral("linha %1 do modelo (<%2>, página %3): \"%4\" não cabe na %5 da caixa%6")
        .arg(linhaArquivo)
        .arg(banda)
        .arg(pagina + 1)
        .arg(texto, medida, vezes > 1 ? QStringLiteral(" (%1 vezes)").arg(vezes) : QString());
}

namespace RelatorioMontagem {

std::unique_ptr<RelatorioDocumento> montar(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes,
                                           const QPageLayout& pagina)
{
    Montador montador(modelo, fontes);
    return montador.montar(pagina);
}

RelatorioTabela tabela(const std::shared_ptr<const RelatorioModelo>& modelo, const RelatorioFontes& fontes)
{
    Montador montador(modelo, fontes);
    return montador.tabela();
}

}  // namespace RelatorioMontagem
