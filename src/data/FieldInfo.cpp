/*
 * Describes fields and turns their values into text and back. fromColumn builds a FieldInfo from a
 * catalogue ColumnDef, and displayText and editText format a value by its kind. parseEditText
 * reads typed text, and coerce converts any value a program sets. Both throw DatabaseError with a
 * Portuguese message naming the field when the value does not fit. Money goes through Dinheiro,
 * scaled decimals are bounded by limit(), and text is checked for control characters through
 * Win1252.
 */
#include "FieldInfo.h"

#include "DatabaseError.h"
#include "Dinheiro.h"
#include "FuncoesMoeda.h"
#include "Win1252.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>
#include <type_traits>


// Date, time, text, memo and picture kinds are not numeric.
bool FieldInfo::isNumeric() const
{
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt:
    case FieldKind::Decimal:
    case FieldKind::Money:
    case FieldKind::Real:
        return true;
    default:
        return false;
    }
}

// Money with no parsed scale counts as 2 decimals. With precision 15, Money gives 10^13 and
// DECIMAL(15,4) gives 10^11. A non-money field with scale −1 gives 0, which means no bound.
double FieldInfo::limit() const
{
    const int decimals = scale < 0 && kind == FieldKind::Money ? 2 : scale;
    return decimals < 0 ? 0.0 : std::pow(10.0, precision - decimals);
}

FieldInfo FieldInfo::fromColumn(const ColumnDef& column)
{
    FieldInfo f;
    f.name = QString::fromLatin1(column.name);
    f.kind = column.kind;
    f.size = column.size;
    f.label = QString::fromUtf8(column.label);
    f.displayFormat = QString::fromUtf8(column.displayFormat);
    f.editMask = QString::fromUtf8(column.editMask);
    f.required = column.required;
    // Money starts at 2 decimals, so it has a scale even when its SQL type does not match the
    // pattern below.
    if (f.kind == FieldKind::Money)
        f.scale = 2;
    // The pattern is case-insensitive and reads the precision and scale of a leading DECIMAL or
    // NUMERIC type. Only Money and Decimal fields take them: "numeric(18, 4)" gives precision 18
    // and scale 4.
    static const QRegularExpression decimalRe(QStringLiteral(R"re(^\s*(?:DECIMAL|NUMERIC)\s*\(\s*(\d+)\s*,\s*(\d+)\s*\))re"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = decimalRe.match(QString::fromLatin1(column.sqlType));
    if (m.hasMatch() && (f.kind == FieldKind::Money || f.kind == FieldKind::Decimal)) {
        f.precision = m.captured(1).toInt();
        f.scale = m.captured(2).toInt();
    }
    return f;
}

namespace FieldFormat {

namespace {

// Formats with 6 fixed decimals, then strips trailing zeros and the point. So 2.5 becomes
// "2.500000", then "2.5", then "2,5", and 3.0 becomes "3". A tiny negative number that ends as
// "-0" is shown as "0".
QString generalNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString timeText(const QTime& t, const QString& format)
{
    // Only an hh:mm format, in any case, drops the seconds. Any other format, including an empty
    // one, gives HH:mm:ss.
    if (format.compare(QLatin1String("hh:mm"), Qt::CaseInsensitive) == 0)
        return t.toString(QStringLiteral("HH:mm"));
    return t.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

// The width is the length of the format, so "00000" with 42 gives "00042". The sign goes before
// the zeros, so −42 gives "-00042". Longer numbers are not cut.
QString padded(const QString& format, qlonglong value)
{
    const int width = int(format.size());
    if (value < 0)
        return QLatin1Char('-') + QString::number(-value).rightJustified(width, QLatin1Char('0'));
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString displayText(const FieldInfo& field, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (field.kind) {
    case FieldKind::Integer:
    case FieldKind::BigInt:
        // Only a format made entirely of '0' characters pads the number; any other integer format
        // is ignored.
        if (!field.displayFormat.isEmpty() && field.displayFormat.count(QLatin1Char('0')) == field.displayFormat.size())
            return padded(field.displayFormat, value.toLongLong());
        return QString::number(value.toLongLong());
    case FieldKind::Money:
        return funcaoMoeda(value.toDouble());
    case FieldKind::Decimal:
    case FieldKind::Real:
        return generalNumber(value.toDouble());
    case FieldKind::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::Time:
        return timeText(value.toTime(), field.displayFormat);
    case FieldKind::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case FieldKind::Picture:
        return {};
    case FieldKind::Memo:
    case FieldKind::Text:
        break;
    }
    // Text held as bytes is read as UTF-8.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QString editText(const FieldInfo& field, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (field.kind) {
    case FieldKind::Money:
        // mid(3) drops the first three characters, the "R$ " prefix, leaving "4567,50".
        return funcaoMoeda(value.toDouble()).mid(3);
    case FieldKind::Integer:
    case FieldKind::BigInt:
        return QString::number(value.toLongLong());
    case FieldKind::Time:
        return timeText(value.toTime(), field.displayFormat);
    default:
        return displayText(field, value);
    }
}

namespace {

[[noreturn]] void refuse(const FieldInfo& field, const QString& text, const char* what)
{
    throw DatabaseError(QStringLiteral("'%1' não é %2 para o campo \"%3\".")
                            .arg(text, QString::fromUtf8(what), field.title()));
}

[[noreturn]] void beyondLimit(const FieldInfo& field, const QString& text)
{
    if (field.kind == FieldKind::Money)
        throw DatabaseError(Dinheiro::mensagemForaDoLimite(text, field.title()));
    throw DatabaseError(QStringLiteral("O valor '%1' passa do limite do campo \"%2\" (menos de %3).")
                            .arg(text, field.title(), QString::number(field.limit(), 'f', 0)));
}

// A number the column can hold: finite, inside a scaled decimal's range; money in whole cents.
QVariant checkedNumber(const FieldInfo& field, double value, const QString& text)
{
    // The checks run in this order: finiteness, then the field's limit (skipped when it is 0),
    // then for money whether the cents fit the column. Money at 1e13 fails at the limit.
    if (!std::isfinite(value))
        refuse(field, text, "um valor válido");
    if (field.limit() > 0 && std::fabs(value) >= field.limit())
        beyondLimit(field, text);
    if (field.kind != FieldKind::Money)
        return value;
    const Dinheiro cents = Dinheiro::deDouble(value);
    if (!cents.cabeNaColuna())
        beyondLimit(field, text);
    return cents.toDouble();
}

// Digits with one optional decimal separator (comma or point, as in money text) and sign.
// Exponents, "inf" and "nan" are no amounts anyone types.
double plainNumber(const FieldInfo& field, const QString& text)
{
    static const QRegularExpression plain(QStringLiteral(R"re(^[+-]?(\d+([.,]\d*)?|[.,]\d+)$)re"));
    QString t = text;
    t.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    t = t.trimmed();
    if (!plain.match(t).hasMatch())
        refuse(field, text, "um valor válido");
    return t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The first of the edit formats (or the ISO form) that reads `text` as a date or time.
template <typename T>
QVariant parseTemporal(const FieldInfo& field, const QString& text, std::initializer_list<const char*> formats,
                       const char* what)
{
    // The formats are tried in order, so the time "10:30" fails HH:mm:ss and then matches HH:mm.
    // ISO is the last resort, with milliseconds allowed for times and date-times.
    for (const char* format : formats) {
        const T value = T::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    const T iso = T::fromString(text, std::is_same_v<T, QDate> ? Qt::ISODate : Qt::ISODateWithMs);
    if (!iso.isValid())
        refuse(field, text, what);
    return iso;
}

void checkControlCharacters(const FieldInfo& field, const QString& text)
{
    Win1252::checkControlCharacters(text, field.title(), field.kind == FieldKind::Memo);
}

}  // namespace

QVariant parseEditText(const FieldInfo& field, const QString& rawText)
{
    // The trimmed text is what gets parsed, but messages, and the value stored for Text and Memo,
    // use rawText with its spaces kept.
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    switch (field.kind) {
    case FieldKind::Integer: {
        // toInt fails both for non-digits and for numbers outside the int range.
        const int v = text.toInt(&ok);
        if (!ok)
            refuse(field, rawText, "um número inteiro válido");
        return v;
    }
    case FieldKind::BigInt: {
        const qlonglong v = text.toLongLong(&ok);
        if (!ok)
            refuse(field, rawText, "um número inteiro válido");
        return v;
    }
    case FieldKind::Money:
        try {
            // daCaixa parses and bounds money itself. Its DinheiroInvalido is rethrown as
            // DatabaseError, the type the header declares.
            return Dinheiro::daCaixa(rawText, field.title()).toDouble();
        } catch (const DinheiroInvalido& e) {
            throw DatabaseError(e.mensagem());
        }
    case FieldKind::Decimal:
    case FieldKind::Real:
        // The error messages quote the text as it was typed.
        return checkedNumber(field, plainNumber(field, rawText), rawText);
    case FieldKind::Date:
        return parseTemporal<QDate>(field, text, {"dd/MM/yyyy"}, "uma data válida");
    case FieldKind::Time:
        return parseTemporal<QTime>(field, text, {"HH:mm:ss", "HH:mm"}, "uma hora válida");
    case FieldKind::DateTime:
        return parseTemporal<QDateTime>(field, text, {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"},
                                        "uma data e hora válida");
    case FieldKind::Text:
    case FieldKind::Memo:
        checkControlCharacters(field, rawText);
        return rawText;
    case FieldKind::Picture:
        break;
    }
    // A picture field gets the raw text back unchanged.
    return rawText;
}

QVariant coerce(const FieldInfo& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // A string for a non-text kind is parsed. Money is first tried as C-form decimal text
    // ("-1234.50"). If that gives nothing, the edit-text rules apply, so "1234,50" and "R$
    // 1234,50" also work.
    const bool textual = value.typeId() == QMetaType::QString;
    if (textual && field.kind != FieldKind::Text && field.kind != FieldKind::Memo) {
        const QString text = value.toString();
        // Money text in C form, as the database and other programs write it, is exact.
        if (field.kind == FieldKind::Money)
            if (const std::optional<Dinheiro> d = Dinheiro::deTextoDecimal(text))
                return checkedNumber(field, d->toDouble(), text);
        return parseEditText(field, text);
    }
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        if (textual)
            checkControlCharacters(field, value.toString());
        return value;
    case FieldKind::Integer:
    case FieldKind::BigInt: {
        // A floating value must be whole and within range: 3.0 gives 3, and 3.5 is refused.
        // BigInt's bound of 9.2e18 stays below LLONG_MAX (about 9.22e18), so the cast to qlonglong
        // is in range. Non-floating values pass unchanged.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            const double max = field.kind == FieldKind::Integer ? double(std::numeric_limits<int>::max())
                                                                : 9.2e18;
            if (!std::isfinite(d) || std::fabs(d) > max || d != std::trunc(d))
                refuse(field, QString::number(d, 'g', 17), "um número inteiro válido");
            return field.kind == FieldKind::Integer ? QVariant(int(d)) : QVariant(qlonglong(d));
        }
        return value;
    }
    case FieldKind::Money:
    case FieldKind::Decimal:
    case FieldKind::Real: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            refuse(field, value.toString(), "um valor válido");
        // A Dinheiro value appears in messages as its own text, and any other value with 17
        // significant digits, which is enough to show a double exactly.
        const QString shown = value.metaType() == QMetaType::fromType<Dinheiro>() ? value.toString()
                                                                                  : QString::number(d, 'g', 17);
        return checkedNumber(field, d, shown);
    }
    case FieldKind::Date:
        // A date-time keeps only its date. Going the other way, a date becomes a date-time at the
        // start of that day in local time.
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        if (!value.toDate().isValid())
            refuse(field, value.toString(), "uma data válida");
        return value.toDate();
    case FieldKind::DateTime:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().startOfDay();
        if (!value.toDateTime().isValid())
            refuse(field, value.toString(), "uma data e hora válida");
        return value.toDateTime();
    case FieldKind::Time:
        if (!value.toTime().isValid())
            refuse(field, value.toString(), "uma hora válida");
        return value.toTime();
    // Pictures, and any kind not listed above, are returned as given.
    case FieldKind::Picture:
        break;
    }
    return value;
}

}  // namespace FieldFormat
