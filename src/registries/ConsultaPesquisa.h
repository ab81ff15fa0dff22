#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The SQL of the registry search windows, built from a fixed list of items: column names come
// only from that list, everything the user typed or picked travels as a bound parameter.

// How the search text is compared with the item's column.
enum class CondicaoPesquisa {
    Contem,   // the column contains the text
    Igual,    // the column equals the text (dates: the picked date)
    DiaEMes,  // a date column falls on the picked day and month, of any year
};

// What the search box accepts while the item is chosen.
enum class EntradaPesquisa {
    Livre,       // every character
    Digitos,     // 0-9 and Backspace
    Dinheiro,    // digits, Backspace, "." while no ",", "+" and "-" at the start
    Minusculas,  // every character, the box in lower case
    Data,        // the date picker replaces the box
};

// One item of the field and order choosers.
struct ItemPesquisa {
    QString texto;   // caption in the choosers ("NOME/RAZÃO SOCIAL")
    QString coluna;  // column of the table ("CLI_NOME")
    CondicaoPesquisa condicao = CondicaoPesquisa::Contem;
    EntradaPesquisa entrada = EntradaPesquisa::Livre;
    QStringList sugestoes;     // drop-down list of the search box
    bool soOrdenacao = false;  // offered by the order chooser only
    QString textoConfig;       // how the settings dialog spells it, when that differs
    // An equality on it finds one row or a few through its index: such a search is ordered by
    // it first, so the planner reads those rows instead of walking another order's index end to
    // end. The table's key is always so (see Pesquisa::ordemDaPesquisa).
    bool chave = false;
};

inline ItemPesquisa itemPesquisa(const QString& texto, const QString& coluna, CondicaoPesquisa condicao,
                                 EntradaPesquisa entrada = EntradaPesquisa::Livre, const QStringList& sugestoes = {})
{
    ItemPesquisa item;
    item.texto = texto;
    item.coluna = coluna;
    item.condicao = condicao;
    item.entrada = entrada;
    item.sugestoes = sugestoes;
    return item;
}

// An item whose equality search goes through the column's index (see `ItemPesquisa::chave`).
inline ItemPesquisa itemChave(const QString& texto, const QString& coluna, EntradaPesquisa entrada = EntradaPesquisa::Livre)
{
    ItemPesquisa item = itemPesquisa(texto, coluna, CondicaoPesquisa::Igual, entrada);
    item.chave = true;
    return item;
}

// A statement and its bound values.
struct ConsultaPesquisa {
    QString sql;
    QVariantMap parametros;
};

namespace Pesquisa {

// The condition piece of a search, beginning with a blank or a parenthesis, for the search
// text `texto` (dates as yyyy-mm-dd) or, for the day and month, the picked `data`. Values that cannot be a value of the column (a
// code beyond the integer range, an amount that is not a number) give a condition no row meets.
ConsultaPesquisa condicao(const ItemPesquisa& item, const QString& texto, const QDate& data);

// " ORDER BY " + column + " " + direction; empty when no item is chosen.
QString ordem(const ItemPesquisa* item, bool descendente);

// The order of a search on `item` of `tabela`: the chosen order (`escolhida`, may be null); but
// an equality on a `chave` item or on the table's key is ordered by the item first, then by the
// chosen order, so rows sharing the value keep the order the user chose.
QString ordemDaPesquisa(const QString& tabela, const ItemPesquisa& item, const ItemPesquisa* escolhida, bool descendente);

// "SELECT * FROM " + tabela + " WHERE" + the condition + the group piece + the order piece.
// `colunaGrupo` empty or `grupo` null: no group piece.
ConsultaPesquisa pesquisa(const QString& tabela, const ItemPesquisa& item, const QString& texto, const QDate& data,
                          const QString& colunaGrupo, const QVariant& grupo, const QString& pedacoOrdem);

// All rows of one group, by `colunaNome` ascending.
ConsultaPesquisa somenteGrupo(const QString& tabela, const QString& colunaGrupo, const QVariant& grupo,
                              const QString& colunaNome);

// "SELECT * FROM " + tabela + " " + the order piece.
ConsultaPesquisa todos(const QString& tabela, const QString& pedacoOrdem);

// May the search box take character `c` typed with the caret at `cursor` of `texto`?
// Backspace is "\b".
bool caractereAceito(EntradaPesquisa entrada, const QString& texto, int cursor, QChar c);

}  // namespace Pesquisa
