/*
 * Turns report expressions into trees of RelatorioExpressao nodes by recursive descent, and splits
 * report texts into literal pieces and bracketed expressions. Precedence runs from one comparison,
 * through left-associative sums and products, down to unary minus and primaries. Analisador shares
 * one cursor over the source across every level, and aceitar skips spaces before each match. Any
 * error throws RelatorioErro with the 1-based position where parsing stopped.
 * RelatorioTexto::analisar finds each bracket pair and hands its inside to
 * RelatorioExpressao::analisar.
 */
#include "RelatorioExpressao.h"

#include "RelatorioErro.h"

#include <algorithm>

namespace {

using Ptr = std::unique_ptr<RelatorioExpressao>;

// Holds a reference to the source rather than a copy, so an Analisador must not outlive the string
// it was built with.
class Analisador {
public:
    explicit Analisador(const QString& fonte) : m_fonte(fonte) {}

    // Anything left after the expression other than spaces is an error: "1 2" stops at the '2',
    // reported as position 3.
    Ptr analisarTudo()
    {
        Ptr e = comparacao();
        espacos();
        if (m_pos < m_fonte.size())
            falhar(QStringLiteral("caractere inesperado '%1'").arg(m_fonte.at(m_pos)));
        return e;
    }

private:
    [[noreturn]] void falhar(const QString& motivo) const
    {
        throw RelatorioErro(QStringLiteral("Expressão inválida \"%1\" (posição %2): %3.").arg(m_fonte).arg(m_pos + 1).arg(motivo));
    }

    void espacos()
    {
        while (m_pos < m_fonte.size() && m_fonte.at(m_pos).isSpace())
            ++m_pos;
    }

    // Consumes the symbol only when it matches, so a failed try leaves the cursor after the
    // skipped spaces and lets the caller try the next symbol.
    bool aceitar(QStringView simbolo)
    {
        espacos();
        if (QStringView(m_fonte).mid(m_pos).startsWith(simbolo)) {
            m_pos += simbolo.size();
            return true;
        }
        return false;
    }

    static Ptr binaria(const QString& op, Ptr a, Ptr b)
    {
        auto e = std::make_unique<RelatorioExpressao>();
        e->tipo = RelatorioExpressao::Tipo::Binaria;
        e->texto = op;
        e->filhos.push_back(std::move(a));
        e->filhos.push_back(std::move(b));
        return e;
    }

    // At most one comparison is taken, so "a<b<c" leaves "<c" unread and analisarTudo rejects it.
    // If "<" were tried before "<=", "a<=b" would take "<" and then fail on "=".
    Ptr comparacao()
    {
        Ptr a = soma();
        // Two-character operators first.
        for (const char16_t* op : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
            if (aceitar(QStringView(op)))
                return binaria(QString::fromUtf16(op), std::move(a), soma());
        }
        return a;
    }

    // Left-associative: "8-3-2" builds ((8-3)-2), which is 3, not 8-(3-2).
    Ptr soma()
    {
        Ptr a = produto();
        for (;;) {
            if (aceitar(u"+"))
                a = binaria(QStringLiteral("+"), std::move(a), produto());
            else if (aceitar(u"-"))
                a = binaria(QStringLiteral("-"), std::move(a), produto());
            else
                return a;
        }
    }

    // Binds tighter than soma, so "1+2*3" becomes 1+(2*3).
    Ptr produto()
    {
        Ptr a = unaria();
        for (;;) {
            if (aceitar(u"*"))
                a = binaria(QStringLiteral("*"), std::move(a), unaria());
            else if (aceitar(u"/"))
                a = binaria(QStringLiteral("/"), std::move(a), unaria());
            else
                return a;
        }
    }

    // Recurses for each minus, so "--2" nests two Negativo nodes. It binds tighter than products:
    // "-a*b" is (-a)*b.
    Ptr unaria()
    {
        if (aceitar(u"-")) {
            auto e = std::make_unique<RelatorioExpressao>();
            e->tipo = RelatorioExpressao::Tipo::Negativo;
            e->filhos.push_back(unaria());
            return e;
        }
        return primaria();
    }

    // Accepts '#' as a name character so variables such as "PAGE#" read as one name. It returns an
    // empty string when the cursor is on no such character.
    QString identificador()
    {
        espacos();
        const qsizetype inicio = m_pos;
        while (m_pos < m_fonte.size()
               && (m_fonte.at(m_pos).isLetterOrNumber() || m_fonte.at(m_pos) == QLatin1Char('_') || m_fonte.at(m_pos) == QLatin1Char('#')))
            ++m_pos;
        return m_fonte.mid(inicio, m_pos - inicio);
    }

    Ptr primaria()
    {
        espacos();
        if (m_pos >= m_fonte.size())
            falhar(QStringLiteral("expressão incompleta"));
        const QChar c = m_fonte.at(m_pos);
        auto e = std::make_unique<RelatorioExpressao>();
        // Parentheses only regroup: the inner node is returned without a wrapper.
        if (c == QLatin1Char('(')) {
            ++m_pos;
            Ptr dentro = comparacao();
            if (!aceitar(u")"))
                falhar(QStringLiteral("falta ')'"));
            return dentro;
        }
        if (c == QLatin1Char('\'')) {
            e->tipo = RelatorioExpressao::Tipo::Texto;
            e->texto = textoEntreApostrofos();
            return e;
        }
        if (c.isDigit()) {
            const qsizetype inicio = m_pos;
            while (m_pos < m_fonte.size() && (m_fonte.at(m_pos).isDigit() || m_fonte.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            bool ok = false;
            e->tipo = RelatorioExpressao::Tipo::Numero;
            e->numero = m_fonte.mid(inicio, m_pos - inicio).toDouble(&ok);
            if (!ok)
                falhar(QStringLiteral("número mal escrito"));
            return e;
        }
        const QString nome = identificador();
        if (nome.isEmpty())
            falhar(QStringLiteral("caractere inesperado '%1'").arg(c));
        // A field reference is dataset."field": vendas."Valor total" gives dataset "vendas" and
        // field "Valor total". The field name runs verbatim up to the next double quote and has no
        // escape.
        if (aceitar(u".")) {
            espacos();
            if (!aceitar(u"\""))
                falhar(QStringLiteral("o nome do campo vai entre aspas"));
            const qsizetype fim = m_fonte.indexOf(QLatin1Char('"'), m_pos);
            if (fim < 0)
                falhar(QStringLiteral("falta fechar as aspas do campo"));
            e->tipo = RelatorioExpressao::Tipo::Campo;
            e->dataset = nome;
            e->campo = m_fonte.mid(m_pos, fim - m_pos);
            m_pos = fim + 1;
            if (e->campo.isEmpty())
                falhar(QStringLiteral("nome de campo vazio"));
            return e;
        }
        // The function name is upper-cased, so "sum(x)" and "SUM(x)" are the same. Empty
        // parentheses give zero arguments, which validarFuncao then judges.
        if (aceitar(u"(")) {
            e->tipo = RelatorioExpressao::Tipo::Funcao;
            e->texto = nome.toUpper();
            if (!aceitar(u")")) {
                do
                    e->filhos.push_back(comparacao());
                while (aceitar(u","));
                if (!aceitar(u")"))
                    falhar(QStringLiteral("falta ')'"));
            }
            validarFuncao(*e);
            return e;
        }
        // Any other name is a variable, kept in its original case.
        e->tipo = RelatorioExpressao::Tipo::Variavel;
        e->texto = nome;
        return e;
    }

    // Called with the cursor on the opening apostrophe. A doubled apostrophe yields one, so
    // 'it''s' reads as it's.
    QString textoEntreApostrofos()
    {
        QString texto;
        ++m_pos;  // opening apostrophe
        for (;;) {
            if (m_pos >= m_fonte.size())
                falhar(QStringLiteral("falta fechar o apóstrofo do texto"));
            const QChar c = m_fonte.at(m_pos++);
            if (c != QLatin1Char('\'')) {
                texto += c;
                continue;
            }
            if (m_pos < m_fonte.size() && m_fonte.at(m_pos) == QLatin1Char('\'')) {
                texto += c;  // doubled apostrophe inside the text
                ++m_pos;
                continue;
            }
            return texto;
        }
    }

    // The exact-count check runs first, so a fixed-arity function gets the "espera N" message.
    // ROTULO with one argument fails "ao menos 2", and PIX with six fails "no máximo 5". Names not
    // in the table are rejected.
    void validarFuncao(const RelatorioExpressao& e) const
    {
        struct Aridade {
            const char* nome;
            int minimo;
            int maximo;  // -1: any number (JUNTAR takes a separator and its parts)
        };
        static constexpr Aridade funcoes[] = {
            {"SUM", 1, 1},      {"MIN", 1, 1}, {"MAX", 1, 1},      {"AVG", 1, 1},      {"COUNT", 1, 1},
            {"IIF", 3, 3},      {"UPPER", 1, 1}, {"EXTENSO", 1, 1}, {"TELEFONE", 1, 1}, {"CEP", 1, 1},
            {"OPCIONAL", 1, 1}, {"FORMATAR", 2, 2}, {"JUNTAR", 2, -1}, {"ROTULO", 2, 3},
            {"PIX", 4, 5}};
        for (const Aridade& f : funcoes) {
            if (e.texto == QLatin1String(f.nome)) {
                const int n = int(e.filhos.size());
                if (f.minimo == f.maximo && n != f.minimo)
                    falhar(QStringLiteral("%1 espera %2 argumento(s)").arg(e.texto).arg(f.minimo));
                if (n < f.minimo)
                    falhar(QStringLiteral("%1 espera ao menos %2 argumentos").arg(e.texto).arg(f.minimo));
                if (f.maximo >= 0 && n > f.maximo)
                    falhar(QStringLiteral("%1 espera no máximo %2 argumentos").arg(e.texto).arg(f.maximo));
                // primeiroDataset relies on this rule to read the dataset name straight from
                // COUNT's only argument.
                if (e.texto == QLatin1String("COUNT") && e.filhos.front()->tipo != RelatorioExpressao::Tipo::Variavel)
                    falhar(QStringLiteral("COUNT espera o nome de um conjunto de dados"));
                return;
            }
        }
        falhar(QStringLiteral("função desconhecida %1").arg(e.texto));
    }

    const QString& m_fonte;
    qsizetype m_pos = 0;
};

}  // namespace

std::unique_ptr<RelatorioExpressao> RelatorioExpressao::analisar(const QString& fonte)
{
    return Analisador(fonte).analisarTudo();
}

// Depth-first and left to right: the first field's dataset, or COUNT's dataset name, wins. The
// result is empty when the tree uses neither.
QString RelatorioExpressao::primeiroDataset() const
{
    if (tipo == Tipo::Campo)
        return dataset;
    if (tipo == Tipo::Funcao && texto == QLatin1String("COUNT"))
        return filhos.front()->texto;
    for (const auto& f : filhos) {
        const QString d = f->primeiroDataset();
        if (!d.isEmpty())
            return d;
    }
    return {};
}

// Matches the page variables in any case and at any depth, so IIF(page=1,'a','b') counts.
bool RelatorioExpressao::usaVariavelDePagina() const
{
    if (tipo == Tipo::Variavel) {
        const QString n = texto.toUpper();
        return n == QLatin1String("PAGE") || n == QLatin1String("PAGE#") || n == QLatin1String("TOTALPAGES")
               || n == QLatin1String("TOTALPAGES#");
    }
    for (const auto& f : filhos) {
        if (f->usaVariavelDePagina())
            return true;
    }
    return false;
}

// "Total: [SUM(v.\"x\")] itens" yields three pieces: the text before, the expression, and the text
// after. Literal pieces carry a null expression. A '[' always opens an expression, since there is
// no escape for it.
RelatorioTexto RelatorioTexto::analisar(const QString& conteudo)
{
    RelatorioTexto resultado;
    qsizetype pos = 0;
    while (pos < conteudo.size()) {
        const qsizetype abre = conteudo.indexOf(QLatin1Char('['), pos);
        if (abre < 0) {
            resultado.trechos.push_back({conteudo.mid(pos), nullptr});
            break;
        }
        if (abre > pos)
            resultado.trechos.push_back({conteudo.mid(pos, abre - pos), nullptr});
        // The closing bracket is the first ']' outside a quoted text or field name.
        qsizetype fecha = -1;
        // Null outside quotes. Inside, it holds the opening quote character, and only that same
        // character closes it, so ']' inside 'a]b' or "x]" is skipped.
        QChar aspa;
        for (qsizetype i = abre + 1; i < conteudo.size(); ++i) {
            const QChar c = conteudo.at(i);
            if (!aspa.isNull()) {
                if (c == aspa)
                    aspa = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                aspa = c;
            } else if (c == QLatin1Char(']')) {
                fecha = i;
                break;
            }
        }
        // An unclosed bracket fails for the whole text, and the message quotes the full content.
        if (fecha < 0)
            throw RelatorioErro(QStringLiteral("Falta fechar o colchete em \"%1\".").arg(conteudo));
        resultado.trechos.push_back({{}, RelatorioExpressao::analisar(conteudo.mid(abre + 1, fecha - abre - 1))});
        pos = fecha + 1;
    }
    return resultado;
}

// True when no piece holds an expression, which includes an empty text with no pieces at all.
bool RelatorioTexto::fixo() const
{
    return std::none_of(trechos.begin(), trechos.end(), [](const Trecho& t) { return bool(t.expressao); });
}
