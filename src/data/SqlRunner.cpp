#include "SqlRunner.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "SchemaCatalogue.h"
#include "Win1252.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>

#include <algorithm>

namespace SqlRunner {

namespace {

// The column each named parameter is written to or compared with, as far as the statement
// shows it: "COL = :p" (SET and WHERE alike) and an INSERT's column list against its VALUES.
QHash<QString, QString> columnsOfParameters(const QString& sql)
{
    QHash<QString, QString> columns;
    static const QRegularExpression comparison(QStringLiteral(R"((\w+)\s*(?:=|\bIS\s+NOT\s+DISTINCT\s+FROM)\s*:(\w+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (auto it = comparison.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        columns.insert(m.captured(2).toLower(), m.captured(1));
    }
    static const QRegularExpression insert(
        QStringLiteral(R"(\bINSERT\s+INTO\s+\w+\s*\(([^)]*)\)\s*VALUES\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    if (m.hasMatch()) {
        const QStringList names = m.captured(1).split(QLatin1Char(','));
        const QStringList values = m.captured(2).split(QLatin1Char(','));
        for (qsizetype i = 0; names.size() == values.size() && i < names.size(); ++i)
            if (const QString v = values[i].trimmed(); v.startsWith(QLatin1Char(':')))
                columns.insert(v.mid(1).toLower(), names[i].trimmed());
    }
    return columns;
}

QString textTooLong(const QString& label, int size)
{
    return QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(label).arg(size);
}

bool dateInRange(const QDate& date)
{
    return date.isValid() && date >= QDate(1, 1, 1) && date <= QDate(9999, 12, 31);
}

// Whether parameter `name` first appears after the statement's first WHERE (`where`, -1 when
// none): a value only compared with, maybe one read back from the row, is not checked as one
// written.
bool onlyCompared(const QString& sql, qsizetype where, const QString& name)
{
    if (where < 0)
        return false;
    const QString placeholder = QLatin1Char(':') + name;
    for (qsizetype at = sql.indexOf(placeholder, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(placeholder, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + placeholder.size();
        if (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_'))
            continue;
        return at > where;
    }
    return false;
}

// What the database accepts in the column a parameter goes to, refused in Portuguese naming it
// before the engine refuses in its own words.
void checkParameter(const QVariant& value, const QString& name, const QString& column, bool written)
{
    if (value.isNull() || !value.isValid())
        return;  // a typed null (no date yet) binds as NULL
    const ColumnDef* def = column.isEmpty() ? nullptr : SchemaCatalogue::findColumn(SchemaDatabase::Main, column);
    const QString label = def && *def->label ? QString::fromUtf8(def->label) : column.isEmpty() ? name : column;
    switch (value.typeId()) {
    case QMetaType::QString: {
        Win1252::check(value, label);
        if (!written)
            break;
        const QString text = value.toString();
        // A parameter of no known column may be a memo: it keeps its line breaks.
        Win1252::checkControlCharacters(text, label, !def || def->kind != FieldKind::Text);
        if (def && def->kind == FieldKind::Text && def->size > 0 && text.size() > def->size)
            throw DatabaseError(textTooLong(label, def->size));
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        if (!dateInRange(date))
            throw DatabaseError(
                QStringLiteral("O campo \"%1\" aceita datas de 01/01/0001 a 31/12/9999.").arg(label));
        break;
    }
    default:
        break;
    }
}

// The engine's refusal of a text longer than its column, in Portuguese naming the parameter.
void refuseTruncation(const QSqlQuery& query, const DatabaseError& error)
{
    if (!error.technical().contains(QLatin1String("string right truncation")))
        return;
    static const QRegularExpression expected(QStringLiteral(R"(expected length (\d+))"));
    const int size = expected.match(error.technical()).captured(1).toInt();
    // Bound values come one per placeholder, in the order the statement names them.
    static const QRegularExpression placeholder(QStringLiteral(R"((?<![\w:]):(\w+))"));
    QStringList names;
    for (auto it = placeholder.globalMatch(query.lastQuery()); it.hasNext();)
        names << it.next().captured(1);
    const QVariantList values = query.boundValues();
    for (qsizetype i = 0; size > 0 && i < values.size() && i < names.size(); ++i)
        if (values[i].typeId() == QMetaType::QString && values[i].toString().size() > size)
            throw DatabaseError(textTooLong(names[i], size), error.kind(), error.technical());
    throw DatabaseError(size > 0 ? QStringLiteral("Um texto passa do tamanho aceito pelo banco de dados (no máximo %1 "
                                                  "caracteres).").arg(size)
                                 : QStringLiteral("Um texto passa do tamanho aceito pelo banco de dados."),
                        error.kind(), error.technical());
}

}  // namespace

QSqlQuery prepare(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    if (!db.isValid())
        throw DatabaseError(QStringLiteral("Conexão com o banco de dados não configurada."));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError::fromSql(query.lastError());
    const bool firebird = Connections::isFirebird(db);
    // Only text and dates have anything to check; most statements bind neither.
    const bool checked = firebird && std::any_of(params.cbegin(), params.cend(), [](const QVariant& v) {
        const int type = v.typeId();
        return !v.isNull() && (type == QMetaType::QString || type == QMetaType::QDate || type == QMetaType::QDateTime);
    });
    static const QRegularExpression whereClause(QStringLiteral(R"(\bWHERE\b)"), QRegularExpression::CaseInsensitiveOption);
    const qsizetype where = checked ? sql.indexOf(whereClause) : -1;
    const QHash<QString, QString> columns = checked ? columnsOfParameters(sql) : QHash<QString, QString>();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (checked) {
            const QString bare = it.key().startsWith(QLatin1Char(':')) ? it.key().mid(1) : it.key();
            checkParameter(it.value(), bare, columns.value(bare.toLower()), !onlyCompared(sql, where, bare));
        }
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        query.bindValue(name, it.value());
    }
    return query;
}

void exec(QSqlQuery& query)
{
    if (!query.exec()) {
        const DatabaseError error = DatabaseError::fromSql(query.lastError());
        refuseTruncation(query, error);
        throw error;
    }
}

void execute(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = prepare(db, sql, params);
    exec(query);
    query.finish();
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = prepare(db, sql, params);
    exec(query);
    QVariant value;
    if (query.next())
        value = query.value(0);
    query.finish();
    return value;
}

QString toText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return value.toString();
    }
}

}  // namespace SqlRunner
