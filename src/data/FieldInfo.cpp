#include "FieldInfo.h"

#include "DatabaseError.h"
#include "FuncoesMoeda.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>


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
    return f;
}

namespace FieldFormat {

namespace {

const QLocale& brazil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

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
    if (format.compare(QLatin1String("hh:mm"), Qt::CaseInsensitive) == 0)
        return t.toString(QStringLiteral("HH:mm"));
    return t.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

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

QVariant parseEditText(const FieldInfo& field, const QString& rawText)
{
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return {};
    const auto refuse = [&field, &rawText](const char* what) -> QVariant {
        throw DatabaseError(QStringLiteral("'%1' não é %2 válido para o campo \"%3\".")
                                .arg(rawText, QString::fromUtf8(what), field.title()));
    };
    bool ok = false;
    switch (field.kind) {
    case FieldKind::Integer: {
        const int v = text.toInt(&ok);
        return ok ? QVariant(v) : refuse("um número inteiro");
    }
    case FieldKind::BigInt: {
        const qlonglong v = text.toLongLong(&ok);
        return ok ? QVariant(v) : refuse("um número inteiro");
    }
    case FieldKind::Money:
    case FieldKind::Decimal:
    case FieldKind::Real: {
        QString t = text;
        t.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
        t = t.trimmed();
        double v = brazil().toDouble(t, &ok);
        if (!ok)
            v = QLocale::c().toDouble(t, &ok);
        return ok ? QVariant(v) : refuse("um valor");
    }
    case FieldKind::Date: {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : refuse("uma data");
    }
    case FieldKind::Time: {
        QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(text, QStringLiteral("HH:mm"));
        return t.isValid() ? QVariant(t) : refuse("uma hora");
    }
    case FieldKind::DateTime: {
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm"));
        return dt.isValid() ? QVariant(dt) : refuse("uma data e hora");
    }
    default:
        return rawText;
    }
}

}  // namespace FieldFormat
