/*
 * Writes a dataset's rows back to its source table: insert, update and delete, plus drawing keys
 * in advance and sorting row indices. The source table, key and database come from the
 * ConsultaDataset, and field metadata and value conversion come from the CamposDataset. On
 * Firebird, an update or delete only matches the row while it still holds the values this
 * workstation read. If no row is written, or the engine refuses with an update conflict or
 * deadlock, the result is a ConflitoGravacao carrying the row's current values. Keys drawn from a
 * table's generator are kept in m_drawnKeys, so an insert whose commit answer was lost can later
 * be recognised and written over instead of duplicated.
 */
#include "GravadorDataset.h"

#include "CamposDataset.h"
#include "ConnectionSettings.h"
#include "ConsultaDataset.h"
#include "DatabaseError.h"
#include "Dinheiro.h"
#include "FrameworkSchema.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace {

// Null and invalid count as the same empty value and equal only each other. Otherwise the values
// must give the same textoChave and have the same type or a convertible one.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn;
    return textoChave(a) == textoChave(b) && (a.typeId() == b.typeId() || a.canConvert(b.metaType()));
}

bool refusedByAnotherWrite(const DatabaseError& e)
{
    return e.kind() == DatabaseErrorKind::UpdateConflict || e.kind() == DatabaseErrorKind::Deadlock;
}

// Runs the write of the row with `key`; a refusal by the engine or, when guarded, no row
// written where the row still exists is a conflict. `written`: a row was written.
std::optional<ConflitoGravacao> write(const GravadorDataset& writer, const QSqlDatabase& db, const QString& sql,
                                      const QVariantMap& params, const QVariant& key, bool guarded, bool& written)
{
    // The affected count is taken before finish() releases the query.
    int affected = 0;
    try {
        QSqlQuery query = SqlRunner::prepare(db, sql, params);
        SqlRunner::exec(query);
        affected = query.numRowsAffected();
        query.finish();
    } catch (const DatabaseError& e) {
        // Another workstation committed a change of this row while the statement ran.
        if (guarded && refusedByAnotherWrite(e))
            return ConflitoGravacao{writer.readRowByKey(key), e.technical()};
        throw;
    }
    written = affected > 0;
    // Zero rows with the row still present means its values changed since they were read. A row
    // that is gone returns no conflict with `written` false, and the caller decides what to do.
    if (!written && guarded) {
        LinhaValores current = writer.readRowByKey(key);
        if (!current.isEmpty())
            return ConflitoGravacao{std::move(current), {}};
    }
    return std::nullopt;
}

}  // namespace

GravadorDataset::GravadorDataset(const QObject& owner, const ConsultaDataset& consulta, const CamposDataset& campos)
    : m_owner(owner), m_consulta(consulta), m_campos(campos)
{
}

QString GravadorDataset::name() const
{
    return m_owner.objectName();
}

// Lists only fetched fields that belong to the table, so a reread row fills the same columns the
// dataset fetched; negative indices are skipped.
QString GravadorDataset::selectListForReread() const
{
    QStringList columns;
    for (int f : m_campos.fetched())
        if (f >= 0 && m_campos.at(f).inTable)
            columns << m_campos.at(f).name;
    return columns.join(QStringLiteral(", "));
}

// Returns an empty LinhaValores when no row has the key. Otherwise the row is sized to every
// field, and only the columns returned are filled, converted the same way as fetched values.
LinhaValores GravadorDataset::readRowByKey(const QVariant& key) const
{
    QSqlQuery query = m_consulta.prepareSelect(m_consulta.selectByKey(selectListForReread()), {{QStringLiteral("k"), key}});
    SqlRunner::exec(query);
    LinhaValores row;
    if (query.next()) {
        const QSqlRecord record = query.record();
        row = LinhaValores(m_campos.count());
        for (int c = 0; c < record.count(); ++c) {
            const int f = m_campos.indexOf(record.fieldName(c));
            if (f >= 0)
                row[f] = m_campos.convertFetched(f, query.value(c));
        }
    }
    query.finish();
    return row;
}

// Gives a generator name such as GEN_CAIXA_ID only for a Firebird source whose table is in the
// Main catalogue, whose key is a dataset field matching the catalogue's key column in any case,
// and whose key is an integer. Every other case returns empty.
QString GravadorDataset::keyGenerator() const
{
    const OrigemDataset src = m_consulta.source();
    if (src.table.isEmpty() || src.key.isEmpty() || m_campos.indexOf(src.key) < 0 || !Connections::isFirebird(m_consulta.database()))
        return {};
    const TableDef* table = SchemaCatalogue::findTable(SchemaDatabase::Main, src.table);
    if (!table || src.key.compare(QLatin1String(table->keyColumn), Qt::CaseInsensitive) != 0
        || !FrameworkSchema::hasCodeGenerator(*table))
        return {};
    return FrameworkSchema::generatorName(*table);
}

// Draws the next generator value and remembers it so insert can tell its own keys apart. A null
// result is not remembered.
QVariant GravadorDataset::drawKey() const
{
    const QString generator = keyGenerator();
    if (generator.isEmpty())
        return {};
    const QSqlDatabase db = m_consulta.database();
    try {
        const QVariant key = SqlRunner::scalar(db, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator));
        if (!key.isNull())
            m_drawnKeys.insert(key.toLongLong());
        return key;
    } catch (const DatabaseError& e) {
        // Losing the connection is passed on. Any other failure leaves the key empty for the
        // trigger to fill.
        if (e.kind() == DatabaseErrorKind::ConnectionLost)
            throw;
        return {};  // a database without the generator: the insert trigger gives the key
    }
}

LinhaValores GravadorDataset::insert(const LinhaValores& values) const
{
    const OrigemDataset src = m_consulta.source();
    if (src.table.isEmpty())
        throw DatabaseError(QStringLiteral("Não é possível gravar em %1: tabela não definida.").arg(name()));
    QSqlDatabase db = m_consulta.database();
    const bool firebird = Connections::isFirebird(db);
    // k is -1 when the source has no key, and then no RETURNING clause or reread is done.
    const int k = src.key.isEmpty() ? -1 : m_campos.indexOf(src.key);
    const QVariant presetKey = k >= 0 ? values.value(k) : QVariant();
    // Only a key drawn here can be a row this workstation sent before.
    const bool keyed = !presetKey.isNull() && presetKey.isValid() && m_drawnKeys.contains(presetKey.toLongLong());
    // A remembered key whose row already exists means an earlier insert did commit. The differing
    // editable fields go through a guarded update against the stored values, and the key is
    // forgotten first so it is not matched again.
    if (keyed) {
        // Stored already by a save whose answer was lost with the connection: written over, not twice.
        const LinhaValores stored = readRowByKey(presetKey);
        if (!stored.isEmpty()) {
            QSet<int> differing;
            for (int f = 0; f < m_campos.count(); ++f) {
                const FieldInfo& field = m_campos.at(f);
                if (f != k && m_campos.isFetched(f) && field.inTable && !field.lookup && !field.readOnly
                    && !sameValue(stored.value(f), values.value(f)))
                    differing.insert(f);
            }
            m_drawnKeys.remove(presetKey.toLongLong());
            if (const auto conflict = update(stored, values, differing))
                return conflict->current.isEmpty() ? stored : conflict->current;
            LinhaValores now = readRowByKey(presetKey);
            return now.isEmpty() ? values : now;
        }
    }
    QStringList columns, placeholders;
    QVariantMap params;
    for (int f = 0; f < m_campos.count(); ++f) {
        const FieldInfo& field = m_campos.at(f);
        const QVariant& v = values.value(f);
        // Null values are left out so column defaults and the insert trigger fill them. A
        // read-only key is sent only when it was drawn here, so the row gets that key.
        if (field.lookup || !field.inTable || (field.readOnly && !(keyed && f == k)) || v.isNull() || !v.isValid())
            continue;
        const QString p = QStringLiteral("p%1").arg(f);
        columns << field.name;
        placeholders << QLatin1Char(':') + p;
        params.insert(p, bindable(f, v, firebird));
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(src.table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    // With nothing to bind, the row is created from defaults alone.
    if (columns.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(src.table);
    if (k >= 0)
        sql += QStringLiteral(" RETURNING ") + src.key;

    QVariant key;
    try {
        QSqlQuery query = SqlRunner::prepare(db, sql, params);
        SqlRunner::exec(query);
        if (k >= 0 && query.next())
            key = query.value(0);
    } catch (const DatabaseError& e) {
        // The commit's answer was lost with the connection: the row is looked for by its key
        // (the connection is taken again for it), and written only when it is not there.
        if (!keyed || !e.commitUncertain())
            throw;
        key = presetKey;
        if (readRowByKey(presetKey).isEmpty()) {
            QSqlQuery query = SqlRunner::prepare(db, sql, params);
            SqlRunner::exec(query);
        }
    }

    // The key is forgotten once the insert has gone through, so a later insert with it is not
    // mistaken for a resend.
    if (keyed)
        m_drawnKeys.remove(presetKey.toLongLong());
    // Starts from the values sent. When a key came back, every fetched table field is replaced
    // from the reread row, so values set by the server show. If the reread finds nothing, the
    // values sent are kept.
    LinhaValores stored = values;
    if (k >= 0 && !key.isNull()) {
        stored[k] = m_campos.convertFetched(k, key);
        const LinhaValores reread = readRowByKey(key);
        if (!reread.isEmpty()) {
            for (int f = 0; f < m_campos.count(); ++f)
                if (m_campos.isFetched(f) && m_campos.at(f).inTable)
                    stored[f] = reread[f];
        }
    }
    return stored;
}

QVariant GravadorDataset::bindable(int f, const QVariant& value, bool firebird) const
{
    // Money goes to Firebird as exact cents, whatever the driver makes of doubles.
    if (firebird && m_campos.at(f).kind == FieldKind::Money && !value.isNull() && value.isValid())
        return QVariant::fromValue(Dinheiro::deVariant(value));
    return value;
}

// `modified` holds field indices. It returns nullopt when nothing is written or the write
// succeeded, and a conflict when the row changed elsewhere.
std::optional<ConflitoGravacao> GravadorDataset::update(const LinhaValores& read, const LinhaValores& values,
                                                        const QSet<int>& modified) const
{
    if (modified.isEmpty())
        return std::nullopt;
    const OrigemDataset src = m_consulta.source();
    const int k = src.key.isEmpty() ? -1 : m_campos.indexOf(src.key);
    if (src.table.isEmpty() || k < 0)
        throw DatabaseError(QStringLiteral("Não é possível gravar em %1: tabela ou chave não definida.").arg(name()));
    QSqlDatabase db = m_consulta.database();
    // Rows shared by workstations are written only over the values this one read; the
    // scratch SQLite files belong to one workstation.
    const bool guarded = Connections::isFirebird(db);
    QStringList sets;
    QStringList conditions;
    QVariantMap params;
    QList<int> changed(modified.cbegin(), modified.cend());
    // Sorted so the SET list and parameter order follow field order, not the set's hash order.
    std::sort(changed.begin(), changed.end());
    for (int f : changed) {
        const FieldInfo& field = m_campos.at(f);
        if (field.lookup || !field.inTable || field.readOnly)
            continue;
        // A picture marked modified is always written, since comparing it by value is not relied
        // on.
        if (sameValue(values.value(f), read.value(f)) && field.kind != FieldKind::Picture)
            continue;
        const QString p = QStringLiteral("p%1").arg(f);
        sets << field.name + QStringLiteral(" = :") + p;
        params.insert(p, bindable(f, values.value(f), guarded));
        // A picture never read is not compared: this workstation has no value of it.
        if (!guarded || (field.kind == FieldKind::Picture && read.value(f).isNull() && !m_campos.isFetched(f)))
            continue;
        conditions << unchangedCondition(f, read.value(f), params);
    }
    if (sets.isEmpty())
        return std::nullopt;
    const QVariant key = read.value(k);
    params.insert(QStringLiteral("old_key"), key);
    // The key condition uses the key as read, so the row matched is the one the edit started from.
    conditions.prepend(src.key + QStringLiteral(" = :old_key"));
    bool written = false;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(src.table, sets.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND ")));
    if (auto conflict = write(*this, db, sql, params, key, guarded, written))
        return conflict;
    // No conflict and no row written means the key matched nothing: the row is gone.
    if (!written)
        throw DatabaseError(QStringLiteral("O registro não foi encontrado no banco de dados; "
                                           "ele pode ter sido excluído em outra estação."));
    return std::nullopt;
}

// Returns a conflict when the row changed since it was read. A row already gone returns nullopt
// with nothing deleted.
std::optional<ConflitoGravacao> GravadorDataset::remove(const LinhaValores& read) const
{
    const OrigemDataset src = m_consulta.source();
    const int k = src.key.isEmpty() ? -1 : m_campos.indexOf(src.key);
    if (src.table.isEmpty() || k < 0)
        throw DatabaseError(QStringLiteral("Não é possível excluir em %1: tabela ou chave não definida.").arg(name()));
    QSqlDatabase db = m_consulta.database();
    const QVariant key = read.value(k);
    QStringList conditions{src.key + QStringLiteral(" = :k")};
    QVariantMap params{{QStringLiteral("k"), key}};
    // As a post does, a delete on a shared database goes only where the row still holds the
    // values read: another workstation's committed edit is never discarded unseen.
    const bool guarded = Connections::isFirebird(db);
    if (guarded)
        for (int f : m_campos.fetched()) {
            if (f < 0)
                continue;
            const FieldInfo& field = m_campos.at(f);
            if (field.lookup || !field.inTable || field.kind == FieldKind::Picture)
                continue;
            conditions << unchangedCondition(f, read.value(f), params);
        }
    bool written = false;
    return write(*this, db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(src.table, conditions.join(QStringLiteral(" AND "))),
                 params, key, guarded, written);
}

// Old values bind under "o" names, so they never clash with the "p" names of the SET values. A
// null old value binds nothing.
QString GravadorDataset::unchangedCondition(int f, const QVariant& old, QVariantMap& params) const
{
    const FieldInfo& field = m_campos.at(f);
    const QString o = QStringLiteral("o%1").arg(f);
    if (old.isNull() || !old.isValid())
        return field.name + QStringLiteral(" IS NULL");
    if (field.kind == FieldKind::DateTime || field.kind == FieldKind::Time) {
        // Firebird keeps tenths of milliseconds that the value read may have lost.
        if (field.kind == FieldKind::DateTime) {
            params.insert(o + QLatin1Char('a'), old.toDateTime().addMSecs(-1));
            params.insert(o + QLatin1Char('b'), old.toDateTime().addMSecs(1));
        } else {
            // Time bounds are clamped to the day: 00:00:00.000 gives 00:00:00.000 to .001, and
            // 86399999 is 23:59:59.999. For 10:00:00.500 the range is .499 to .501.
            const int ms = old.toTime().msecsSinceStartOfDay();
            params.insert(o + QLatin1Char('a'), QTime::fromMSecsSinceStartOfDay(std::max(ms - 1, 0)));
            params.insert(o + QLatin1Char('b'), QTime::fromMSecsSinceStartOfDay(std::min(ms + 1, 86399999)));
        }
        return QStringLiteral("%1 BETWEEN :%2a AND :%2b").arg(field.name, o);
    }
    params.insert(o, bindable(f, old, true));
    return field.name + QStringLiteral(" IS NOT DISTINCT FROM :") + o;
}

// Returns a permutation of row indices 0..n-1. Nulls go first when ascending and last when
// descending, and the stable sort keeps equal rows in their original order. Ascending values [3,
// null, 1] give [1, 2, 0]; descending gives [0, 2, 1].
std::vector<int> GravadorDataset::order(const FieldInfo& field, Qt::SortOrder sortOrder, int n,
                                        const std::function<QVariant(int)>& valueOf)
{
    std::vector<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    const bool ascending = sortOrder == Qt::AscendingOrder;
    std::vector<bool> nulls(n);
    const auto nullsFirst = [&](int a, int b, bool& decided) {
        // Decided only when exactly one of the two is null. Ascending puts a before b when a is
        // null; descending puts a before b when b is null.
        decided = nulls[a] != nulls[b];
        return ascending ? bool(nulls[a]) : bool(nulls[b]);
    };
    const bool textual = !field.isNumeric() && field.kind != FieldKind::Date && field.kind != FieldKind::Time
                         && field.kind != FieldKind::DateTime;
    if (textual) {
        // Text is compared with Brazilian Portuguese rules, ignoring case but not punctuation. The
        // sort keys are built once per row instead of once per comparison.
        QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setIgnorePunctuation(false);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (int r = 0; r < n; ++r) {
            const QVariant v = valueOf(r);
            nulls[r] = v.isNull();
            keys.push_back(collator.sortKey(SqlRunner::toText(v)));
        }
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
            bool decided = false;
            const bool first = nullsFirst(a, b, decided);
            if (decided)
                return first;
            const int c = keys[a].compare(keys[b]);
            return ascending ? c < 0 : c > 0;
        });
    } else {
        std::vector<double> keys(n);
        for (int r = 0; r < n; ++r) {
            const QVariant v = valueOf(r);
            nulls[r] = v.isNull();
            // Dates sort by Julian day, times by milliseconds since midnight, date-times by
            // milliseconds since the epoch, and everything else by its double value.
            switch (field.kind) {
            case FieldKind::Date: keys[r] = double(v.toDate().toJulianDay()); break;
            case FieldKind::Time: keys[r] = double(v.toTime().msecsSinceStartOfDay()); break;
            case FieldKind::DateTime: keys[r] = double(v.toDateTime().toMSecsSinceEpoch()); break;
            default: keys[r] = v.toDouble(); break;
            }
        }
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
            bool decided = false;
            const bool first = nullsFirst(a, b, decided);
            if (decided)
                return first;
            return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    }
    return perm;
}
