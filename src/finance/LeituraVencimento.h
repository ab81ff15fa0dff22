#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

struct LadoConta;

// One comparison of the due date with an SQL value: {"<", "CURRENT_DATE"}, {">=", ":inicio"}.
struct ComparacaoVencimento {
    QString operador;  // "<", "<=", ">=" or ">"
    QString valor;
};

// A register's filter: a condition that stands as written, then comparisons of the due date,
// which the list may write so that the due-date index does not serve them.
struct FiltroContas {
    QString condicao;
    QString colunaVencimento;
    QList<ComparacaoVencimento> vencimento;

    // A condition alone.
    static FiltroContas de(const QString& condicao) { return {condicao, {}, {}}; }
    bool vazio() const { return condicao.isEmpty() && vencimento.isEmpty(); }
    // "condicao AND due op valor ..."; without the index: "due + 0 op valor".
    QString sql(bool indexavel = true) const;
};

// How a register lists what a due-date filter keeps, in the list's order, so that its first rows
// come at once however many accounts the filter keeps. Every form walks the same index of the
// order column, so the rows and their order are those of the plain condition; the forms differ
// in where the walk starts and in whether the due-date index filters it:
//  - walking and testing each account, when the walk meets matches densely;
//  - otherwise through the due-date index, as the engine plans the plain condition.
// Either starts at the first order value an account of those due dates has, found through the
// due-and-issue indexes one due date at a time, when the due dates are few enough.
class LeituraVencimento {
public:
    struct Limites {
        int linhasSondadas = 500;   // accounts of the walk the density probe reads (a first packet)
        int achadasMinimas = 125;   // matches among them that make walking pay
        int datasMaximas = 366;     // due dates visited to find where the walk starts
    };
    enum class Forma { Indice, Caminhada };
    struct Consulta {
        QString condicao;
        QVariantMap params;
        Forma forma = Forma::Indice;
        bool comInicio = false;  // starts at the first order value of the due dates
    };

    explicit LeituraVencimento(const LadoConta& lado);
    LeituraVencimento(const LadoConta& lado, Limites limites);

    // Only the issue date, indexed both ways, is walked; other orders keep the plain condition.
    bool percorre(const QString& colunaOrdem) const;

    // `indexavel` and `caminhada` are the same condition with and without the due-date index;
    // `vencimento` every due comparison in them; `params` their values.
    Consulta escolher(const QString& indexavel, const QString& caminhada, const QList<ComparacaoVencimento>& vencimento,
                      const QVariantMap& params, bool descendente) const;

private:
    QString ordem(bool descendente) const;
    bool densa(const QString& condicao, const QString& inicio, const QVariantMap& params, bool descendente) const;
    std::optional<QDate> inicioCaminhada(const QList<ComparacaoVencimento>& vencimento, const QVariantMap& params,
                                         bool descendente) const;

    QString m_tabela;
    QString m_emissao;
    QString m_vencimento;
    Limites m_limites;
};
