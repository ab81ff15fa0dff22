#include "ConsultaPesquisa.h"

#include "SchemaCatalogue.h"

#include <QLocale>

#include <limits>

namespace Pesquisa {

namespace {

const QString parametroTexto = QStringLiteral("texto");

FieldKind tipoDaColuna(const QString& coluna)
{
    const ColumnDef* c = SchemaCatalogue::findColumn(SchemaDatabase::Main, coluna);
    // A column the catalogue does not know is treated as text.
    return c ? c->kind : FieldKind::Text;
}

// The typed text as a value of the column's kind; null when it cannot be one, so that the
// comparison holds for no row (the driver would otherwise cut or zero such values).
QVariant valorDoTipo(FieldKind tipo, const QString& texto, const QDate& data)
{
    bool ok = false;
    switch (tipo) {
    case FieldKind::Integer: {
        // "3000000000" parses as a qlonglong but exceeds the qint32 maximum, so it yields a typed
        // null int and matches no row; "12a" fails to parse and does the same.
        const qlonglong v = texto.trimmed().toLongLong(&ok);
        if (ok && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return QVariant(int(v));
        return QVariant(QMetaType::fromType<int>());
    }
    case FieldKind::BigInt: {
        const qlonglong v = texto.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant(QMetaType::fromType<qlonglong>());
    }
    case FieldKind::Decimal:
    case FieldKind::Money:
    case FieldKind::Real: {
        // The C locale reads "12.50" but not "12,50", which becomes a null double; this matches
        // the Dinheiro entry accepting '.'.
        const double v = QLocale::c().toDouble(texto.trimmed(), &ok);
        return ok ? QVariant(v) : QVariant(QMetaType::fromType<double>());
    }
    case FieldKind::Date:
    case FieldKind::DateTime:
        // Dates use the date parsed by the caller; an invalid one binds a null that matches
        // nothing.
        return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
    default:
        return texto;
    }
}

bool ehTexto(FieldKind tipo)
{
    return tipo == FieldKind::Text || tipo == FieldKind::Memo;
}

// A text parameter takes its own length: a parameter typed after a short column would be cut
// by the driver before the comparison.
QString textoComoParametro(const QString& valor)
{
    // The cast length follows the value: "%ana%" gives CAST(:texto AS VARCHAR(5)), and an empty
    // value still gets length 1.
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(parametroTexto).arg(qMax<qsizetype>(1, valor.size()));
}

bool ehChaveDaTabela(const QString& tabela, const ItemPesquisa& item)
{
    const TableDef* t = SchemaCatalogue::findTable(SchemaDatabase::Main, tabela);
    // Case-insensitive match against the table's key column; an unknown table is never a key.
    return t && item.coluna.compare(QLatin1String(t->keyColumn), Qt::CaseInsensitive) == 0;
}

QString direcao(bool descendente)
{
    return descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
}

}  // namespace

ConsultaPesquisa condicao(const ItemPesquisa& item, const QString& texto, const QDate& data)
{
    ConsultaPesquisa c;
    const FieldKind tipo = tipoDaColuna(item.coluna);
    switch (item.condicao) {
    case CondicaoPesquisa::DiaEMes:
        // %1 appears twice, once for the day and once for the month; an invalid picked date binds
        // nulls to both, and no row matches.
        c.sql = QStringLiteral("((EXTRACT(DAY FROM %1) = :dia) AND (EXTRACT(MONTH FROM %1) = :mes))").arg(item.coluna);
        c.parametros.insert(QStringLiteral("dia"), data.isValid() ? QVariant(data.day()) : QVariant(QMetaType::fromType<int>()));
        c.parametros.insert(QStringLiteral("mes"), data.isValid() ? QVariant(data.month()) : QVariant(QMetaType::fromType<int>()));
        break;
    case CondicaoPesquisa::Contem: {
        // The wildcards surround the typed text, and the cast is sized on the padded pattern, not
        // the bare text.
        const QString padrao = QLatin1Char('%') + texto + QLatin1Char('%');
        c.sql = QLatin1Char(' ') + item.coluna + QStringLiteral(" LIKE ") + textoComoParametro(padrao);
        c.parametros.insert(parametroTexto, padrao);
        break;
    }
    case CondicaoPesquisa::Igual:
        if (ehTexto(tipo)) {
            c.sql = QLatin1Char(' ') + item.coluna + QStringLiteral(" = ") + textoComoParametro(texto);
            c.parametros.insert(parametroTexto, texto);
        } else {
            // A date is compared with the text of the box, where the picker writes yyyy-mm-dd.
            const QDate dia = QDate::fromString(texto.trimmed(), Qt::ISODate);
            // Non-text kinds bind a typed value without a cast; a text that is not an ISO date
            // gives an invalid day.
            c.sql = QLatin1Char(' ') + item.coluna + QStringLiteral(" = :") + parametroTexto;
            c.parametros.insert(parametroTexto, valorDoTipo(tipo, texto, dia));
        }
        break;
    }
    return c;
}

QString ordem(const ItemPesquisa* item, bool descendente)
{
    if (!item)
        return {};
    return QStringLiteral(" ORDER BY ") + item->coluna + direcao(descendente);
}

QString ordemDaPesquisa(const QString& tabela, const ItemPesquisa& item, const ItemPesquisa* escolhida, bool descendente)
{
    const bool chaveDaTabela = ehChaveDaTabela(tabela, item);
    // Example: a Contem search on CLI_NOME takes only the chosen order. An Igual search on the
    // table's key gives just " ORDER BY <key> ASC". An Igual search on a chave item, with CLI_NOME
    // chosen, gives " ORDER BY <item> ASC, CLI_NOME ASC".
    if (item.condicao != CondicaoPesquisa::Igual || !(item.chave || chaveDaTabela))
        return ordem(escolhida, descendente);
    // The item is the same in every row found, so the chosen order decides among them; the
    // key finds one row and needs nothing after it.
    QString sql = ordem(&item, descendente);
    // The chosen column is appended only when it differs from the item's, so a column is never
    // listed twice.
    if (escolhida && escolhida->coluna.compare(item.coluna, Qt::CaseInsensitive) != 0 && !chaveDaTabela)
        sql += QStringLiteral(", ") + escolhida->coluna + direcao(descendente);
    return sql;
}

ConsultaPesquisa pesquisa(const QString& tabela, const ItemPesquisa& item, const QString& texto, const QDate& data,
                          const QString& colunaGrupo, const QVariant& grupo, const QString& pedacoOrdem)
{
    ConsultaPesquisa c = condicao(item, texto, data);
    c.sql = QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE") + c.sql;
    // The group filter needs both a column and a non-null value.
    if (!colunaGrupo.isEmpty() && !grupo.isNull()) {
        c.sql += QStringLiteral(" AND ") + colunaGrupo + QStringLiteral(" = :grupo");
        c.parametros.insert(QStringLiteral("grupo"), grupo);
    }
    c.sql += pedacoOrdem;
    return c;
}

ConsultaPesquisa somenteGrupo(const QString& tabela, const QString& colunaGrupo, const QVariant& grupo,
                              const QString& colunaNome)
{
    ConsultaPesquisa c;
    c.sql = QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE  ") + colunaGrupo
            + QStringLiteral(" = :grupo ORDER BY ") + colunaNome + QStringLiteral(" ASC");
    c.parametros.insert(QStringLiteral("grupo"), grupo);
    return c;
}

ConsultaPesquisa todos(const QString& tabela, const QString& pedacoOrdem)
{
    // With an empty order piece the statement just ends in a blank.
    return {QStringLiteral("SELECT * FROM ") + tabela + QLatin1Char(' ') + pedacoOrdem, {}};
}

bool caractereAceito(EntradaPesquisa entrada, const QString& texto, int cursor, QChar c)
{
    // Backspace counts as a digit here, so it is allowed in both Digitos and Dinheiro.
    const bool digitoOuApagar = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b');
    switch (entrada) {
    case EntradaPesquisa::Digitos:
        return digitoOuApagar;
    case EntradaPesquisa::Dinheiro:
        if (digitoOuApagar)
            return true;
        // A '.' is refused once the text holds a ','; a sign is only taken with the caret at the
        // start.
        if (c == QLatin1Char('.'))
            return !texto.contains(QLatin1Char(','));
        if (c == QLatin1Char('+') || c == QLatin1Char('-'))
            return cursor == 0;
        return false;
    // Livre, Minusculas and Data accept every character.
    default:
        return true;
    }
}

}  // namespace Pesquisa
