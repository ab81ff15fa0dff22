/*
 * A named dataset that ties together its statement (m_consulta), its field list (m_campos), its
 * fetched rows and position (m_cursor), its pending edit (m_edicao) and its writer (m_gravador),
 * and reports every change through Qt signals that views follow. open fetches and moves to row 0.
 * Navigation first calls checkBrowse, so a pending edit is posted before the current row moves.
 * Reads go through valueAt, which prefers the edit buffer, computes lookups and completes narrowed
 * rows. append, edit, post, cancel and remove move between Browse, Insert and Edit; a write
 * conflict reloads the row and throws. A detail follows its master's signals and re-fetches with
 * the master's value.
 */
#include "Dataset.h"

#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "NomesPorChave.h"
#include "SqlRunner.h"

#include <algorithm>

namespace {

const QString ChangedElsewhere = QStringLiteral(
    "Este registro foi alterado em outra estação. Os dados foram recarregados; confira e salve novamente.");

DatabaseError noSuchField(const QString& name, const QString& dataset)
{
    return DatabaseError(QStringLiteral("Campo \"%1\" não encontrado em %2.").arg(name, dataset));
}

DatabaseError readOnlyError(const QString& dataset)
{
    return DatabaseError(QStringLiteral("O conjunto de dados %1 é somente leitura.").arg(dataset));
}

}  // namespace

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    // The findRow indexes map key text to row numbers, so every signal that changes rows drops
    // them.
    const auto invalidate = [this] { m_cursor.invalidateIndexes(); };
    connect(this, &Dataset::rowsReset, this, invalidate);
    connect(this, &Dataset::rowChanged, this, invalidate);
    connect(this, &Dataset::rowInserted, this, invalidate);
    connect(this, &Dataset::rowRemoved, this, invalidate);
}

Dataset::~Dataset() = default;

void Dataset::setConnectionName(const QString& connectionName)
{
    m_consulta.setConnectionName(connectionName);
}

void Dataset::setSql(const QString& sql)
{
    m_consulta.setSql(sql);
}

void Dataset::setDesignSql(const QString& sql)
{
    m_consulta.setDesignSql(sql);
}

void Dataset::setTableName(const QString& table)
{
    // Going through the design SQL keeps SELECT * FROM table, which effectiveSql can narrow for a
    // list.
    setDesignSql(QStringLiteral("SELECT * FROM ") + table);
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    m_consulta.setParam(name, value);
}

void Dataset::setUpdateTable(const QString& table, const QString& keyField)
{
    m_consulta.setUpdateTable(table, keyField);
}

// Both values come from source(): the explicit update table, or else the first FROM table with the
// catalogue key.
QString Dataset::updateTable() const { return m_consulta.source().table; }
QString Dataset::keyField() const { return m_consulta.source().key; }

void Dataset::setFieldInfo(const FieldInfo& field)
{
    m_campos.declare(field);
}

void Dataset::addLookupField(const LookupField& lookup)
{
    m_campos.addLookup(lookup);
    // Changes in the lookup source are re-announced here as rowsReset, so views redraw the
    // looked-up text; nothing is sent while this dataset is closed or empty.
    if (lookup.lookupDataset) {
        // A lookup column changes when its source does.
        const auto changed = [this] {
            if (isActive() && !isEmpty())
                emit rowsReset();
        };
        connect(lookup.lookupDataset, &Dataset::rowsReset, this, changed);
        connect(lookup.lookupDataset, &Dataset::rowChanged, this, changed);
        connect(lookup.lookupDataset, &Dataset::rowRemoved, this, changed);
    }
}

void Dataset::setMasterSource(Dataset* master, const QString& masterField, const QString& detailField)
{
    // Every connection from the old master to this dataset is dropped before the new master is
    // linked.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterField = masterField;
    m_consulta.setDetailField(detailField);
    if (!master)
        return;
    connect(master, &Dataset::currentRowChanged, this, &Dataset::masterMoved);
    connect(master, &Dataset::rowsReset, this, &Dataset::masterMoved);
    connect(master, &Dataset::rowChanged, this, [this](int row) {
        // A master's row change counts only for its current row and only once the master is back
        // in Browse, so values still being typed there do not re-read the detail.
        if (m_master && row == m_master->recNo() && m_master->state() == State::Browse)
            masterMoved();
    });
}

QVariant Dataset::masterValue() const
{
    // An inactive or empty master gives a null value, and the detail's "field = null" condition
    // then selects no rows.
    if (!m_master || !m_master->isActive() || m_master->isEmpty())
        return {};
    return m_master->value(m_masterField);
}

void Dataset::masterMoved()
{
    // Skipped while this dataset is editing, so the edit buffer keeps the row it belongs to.
    if (!isActive() || state() != State::Browse)
        return;
    // Windows stay usable even when the re-read fails; the next move tries again.
    try {
        fetch();
        // Forced, so currentRowChanged fires even when the position number did not change.
        setCurrent(isEmpty() ? -1 : 0, true);
        m_cursor.bof = true;
        m_cursor.eof = isEmpty();
        emit rowsReset();
        emit currentRowChanged(m_cursor.current);
    } catch (const DatabaseError&) {
        // After a failed re-read, the detail shows no rows but stays in Browse.
        m_cursor.rows().clear();
        m_cursor.current = -1;
        emit rowsReset();
    }
}

// ---------------------------------------------------------------------------------------
// Reading

QStringList Dataset::alsoReadWithRows() const
{
    // The sort field and each lookup's key field are read even by a list, so sorting and lookups
    // need no row completion. An empty sort field matches no column.
    QStringList names{m_sortField};
    for (const LookupField& l : m_campos.lookups())
        names << l.keyField;
    return names;
}

void Dataset::fetch()
{
    QStringList catalogueFields;
    // The master pointer converts to bool: a dataset with a master is a detail.
    const QString sql = m_consulta.effectiveSql(m_master, alsoReadWithRows(), &catalogueFields);
    m_cursor.open(sql, m_consulta.paramsWithMaster(m_master, masterValue()), catalogueFields, m_sortField);
    // A chosen order survives re-reading.
    if (!m_sortField.isEmpty() && hasField(m_sortField))
        sortRows(fieldIndex(m_sortField), m_sortOrder);
}

void Dataset::fetchMore(int rows)
{
    readPacket(rows, true);
}

void Dataset::readPacket(int rows, bool notify)
{
    LinhasDataset more = m_cursor.readMore(rows);
    if (more.empty())
        return;
    // Example: with 500 rows read and 300 more arriving, views hear rowsAboutToBeAppended(500,
    // 799).
    const int first = fetchedCount();
    // refresh passes false because it follows with rowsReset.
    if (notify)
        emit rowsAboutToBeAppended(first, first + more.size() - 1);
    m_cursor.append(std::move(more));
    if (notify)
        emit rowsAppended();
}

void Dataset::fetchAll() const
{
    // Reading the rest changes no row already read: a logically const operation.
    if (m_cursor.hasPending())
        const_cast<Dataset*>(this)->fetchMore(0);
}

int Dataset::recordCount() const
{
    // The whole pending result is read first, so this may query the database.
    fetchAll();
    return fetchedCount();
}

void Dataset::open()
{
    if (isActive())
        return;
    // Names cached by key are forgotten, so lookups read fresh values after opening.
    esquecerNomesLidos();
    fetch();
    m_edicao.setState(State::Browse);
    m_cursor.current = isEmpty() ? -1 : 0;
    m_cursor.bof = true;
    m_cursor.eof = isEmpty();
    emit rowsReset();
    emit stateChanged();
    emit currentRowChanged(m_cursor.current);
}

void Dataset::close()
{
    if (!isActive())
        return;
    // The pending result is ended and the field list cleared, so the next open resolves the fields
    // again.
    m_cursor.release();
    m_edicao.end(State::Inactive);
    m_cursor.rows().clear();
    m_campos.clear();
    m_cursor.current = -1;
    m_cursor.bof = m_cursor.eof = true;
    emit rowsReset();
    emit stateChanged();
    emit currentRowChanged(-1);
}

void Dataset::refresh()
{
    ensureActive("atualizar");
    // A pending edit is posted first; if the post throws, the refresh does not happen.
    checkBrowse();
    const QString key = keyField();
    // The current row's key value is remembered so the same record can be found again after the
    // re-read.
    const QVariant keyValue = (!key.isEmpty() && hasField(key) && m_cursor.current >= 0) ? value(key) : QVariant();
    const int oldRow = m_cursor.current;
    esquecerNomesLidos();
    fetch();
    // Read on only as far as the old row: refreshing a large result stays cheap.
    const LinhasDataset& rows = m_cursor.rows();
    int row = -1;
    if (!keyValue.isNull()) {
        const int k = fieldIndex(key);
        const QString wanted = textoChave(keyValue);
        for (int r = 0; row < 0; ++r) {
            if (r >= rows.size()) {
                if (!m_cursor.hasPending())
                    break;
                // Views hear of these rows with the reset below.
                readPacket(std::max(packetRecords(), oldRow + 1 - rows.size()), false);
                continue;
            }
            if (textoChave(rows.value(r, k)) == wanted)
                row = r;
        }
    }
    // When the key is gone or unknown, the old position is kept, clamped to the rows now present:
    // old row 10 with 4 rows gives row 3.
    if (row < 0)
        row = rows.empty() ? -1 : std::clamp(oldRow, 0, rows.size() - 1);
    m_cursor.current = row;
    m_cursor.bof = row <= 0;
    m_cursor.eof = rows.empty();
    emit rowsReset();
    emit currentRowChanged(row);
}

void Dataset::execSql()
{
    QSqlDatabase db = m_consulta.database();
    if (db.isValid() && !db.isOpen())
        Connections::open(db);
    // Runs the plain sql() with the stored parameters, not effectiveSql, so no master condition or
    // column narrowing applies.
    SqlRunner::execute(db, m_consulta.sql(), m_consulta.params());
}

// ---------------------------------------------------------------------------------------
// Navigation

void Dataset::ensureActive(const char* action) const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Não é possível %1: o conjunto de dados %2 está fechado.")
                                .arg(QString::fromUtf8(action), objectName()));
}

void Dataset::checkBrowse()
{
    // Posting may throw, which stops the navigation that called this.
    if (m_edicao.editing())
        post();
}

void Dataset::setCurrent(int row, bool force)
{
    // No signal is sent when the row is unchanged, unless force is set.
    if (row == m_cursor.current && !force)
        return;
    m_cursor.current = row;
    emit currentRowChanged(row);
}

void Dataset::setState(State state)
{
    if (m_edicao.state() == state)
        return;
    m_edicao.setState(state);
    emit stateChanged();
}

void Dataset::first()
{
    ensureActive("navegar");
    checkBrowse();
    m_cursor.bof = true;
    m_cursor.eof = isEmpty();
    setCurrent(isEmpty() ? -1 : 0);
}

void Dataset::last()
{
    ensureActive("navegar");
    checkBrowse();
    // The whole result is read, so the last row really is the final one.
    fetchAll();
    m_cursor.eof = true;
    m_cursor.bof = isEmpty();
    setCurrent(fetchedCount() - 1);
}

void Dataset::next()
{
    ensureActive("navegar");
    checkBrowse();
    // At the end of the rows read so far, one more packet is requested; eof is set only when none
    // arrived.
    if (recNo() + 1 >= fetchedCount())
        fetchMore(packetRecords());
    if (recNo() + 1 < fetchedCount()) {
        m_cursor.bof = false;
        m_cursor.eof = false;
        setCurrent(recNo() + 1);
    } else {
        m_cursor.eof = true;
    }
}

void Dataset::prior()
{
    ensureActive("navegar");
    checkBrowse();
    if (recNo() > 0) {
        m_cursor.bof = false;
        m_cursor.eof = false;
        setCurrent(recNo() - 1);
    } else {
        m_cursor.bof = true;
    }
}

void Dataset::setRecNo(int row)
{
    ensureActive("navegar");
    // Packets are read until the row exists or nothing is pending. An out-of-range row, or the row
    // already current, changes nothing and posts nothing.
    while (row >= fetchedCount() && canFetchMore())
        fetchMore(std::max(packetRecords(), row + 1 - fetchedCount()));
    if (row < 0 || row >= fetchedCount() || row == recNo())
        return;
    checkBrowse();
    m_cursor.bof = m_cursor.eof = false;
    setCurrent(row);
}

bool Dataset::locate(const QString& name, const QVariant& wanted, LocateOptions options)
{
    ensureActive("localizar");
    const int f = fieldIndex(name);
    if (f < 0)
        throw noSuchField(name, objectName());
    // Every row is read, and key texts are compared either as a prefix (PartialKey) or in full,
    // with the chosen case rule.
    fetchAll();
    const Qt::CaseSensitivity cs = options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString target = textoChave(wanted);
    for (int row = 0; row < fetchedCount(); ++row) {
        const QString candidate = textoChave(valueAt(row, f));
        const bool match = options.testFlag(PartialKey) ? candidate.startsWith(target, cs)
                                                        : candidate.compare(target, cs) == 0;
        // A null row value never matches a non-null wanted value, whatever their texts, so empty
        // fields are not mistaken for hits.
        if (match && !(valueAt(row, f).isNull() && !wanted.isNull())) {
            checkBrowse();
            m_cursor.bof = m_cursor.eof = false;
            setCurrent(row);
            return true;
        }
    }
    return false;
}

int Dataset::findRow(const QString& name, const QVariant& wanted) const
{
    const int f = fieldIndex(name);
    // A null or invalid wanted value returns -1 without reading further rows.
    if (f < 0 || wanted.isNull() || !wanted.isValid())
        return -1;
    fetchAll();
    return m_cursor.findRow(f, wanted, [this, f](int row) { return valueAt(row, f); });
}

// ---------------------------------------------------------------------------------------
// Fields

int Dataset::fieldIndex(const QString& name) const
{
    return m_campos.indexOf(name);
}

const FieldInfo& Dataset::field(const QString& name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw noSuchField(name, objectName());
    return m_campos.at(f);
}

namespace {

// A value read by key in the field's kind, as the registry's dataset would have given it.
QVariant porChaveNoTipo(const FieldInfo& f, const QVariant& lido)
{
    // When coercion refuses the value, the raw value read by key is returned instead of an error.
    try {
        return FieldFormat::coerce(f, lido);
    } catch (const DatabaseError&) {
        return lido;
    }
}

}  // namespace

QVariant Dataset::lookupValue(const FieldInfo& f, int row) const
{
    const LookupField* l = m_campos.lookupOf(f.name);
    const bool origemAberta = l && l->lookupDataset && l->lookupDataset->isActive();
    // Without an open source dataset and without a by-key reader, the lookup is null.
    if (!origemAberta && !(l && l->porChave))
        return {};
    const int keyIndex = fieldIndex(l->keyField);
    if (keyIndex < 0)
        return {};
    // For the row being edited, the key comes from the edit buffer, so the looked-up text follows
    // what is typed.
    const QVariant key = m_edicao.holds(row) ? m_edicao.value(keyIndex) : valueAt(row, keyIndex);
    // A source left on another window's search may lack the key.
    const int found = origemAberta ? l->lookupDataset->findRow(l->lookupKey, key) : -1;
    // Falls back to the by-key reader when one exists; otherwise the lookup is null.
    if (found < 0)
        return l->porChave ? porChaveNoTipo(f, l->porChave->valor(key)) : QVariant();
    // If the result field is unknown, its index is -1 and valueAt returns null.
    return l->lookupDataset->valueAt(found, l->lookupDataset->fieldIndex(l->resultField));
}

void Dataset::esquecerNomesLidos()
{
    for (const LookupField& l : m_campos.lookups())
        if (l.porChave)
            l.porChave->esquecer();
}

QVariant Dataset::valueAt(int row, int f) const
{
    if (row < 0 || row >= fetchedCount() || f < 0 || f >= m_campos.count())
        return {};
    // The order is lookup first, then the edit buffer, then the stored row, which is completed
    // first when it is narrower than the field.
    if (m_campos.at(f).lookup)
        return lookupValue(m_campos.at(f), row);
    if (m_edicao.holds(row))
        return m_edicao.value(f);
    if (f >= m_cursor.rows().width(row))
        m_cursor.completeRow(row);
    return m_cursor.rows().value(row, f);
}

QString Dataset::displayTextAt(int row, int f) const
{
    if (f < 0 || f >= m_campos.count())
        return {};
    return FieldFormat::displayText(m_campos.at(f), valueAt(row, f));
}

QVariant Dataset::value(const QString& name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw noSuchField(name, objectName());
    return valueAt(recNo(), f);
}

bool Dataset::isNull(const QString& name) const
{
    const QVariant v = value(name);
    // Both a null and an invalid variant count as empty.
    return v.isNull() || !v.isValid();
}

QString Dataset::text(const QString& name) const
{
    return SqlRunner::toText(value(name));
}

QString Dataset::displayText(const QString& name) const
{
    return FieldFormat::displayText(field(name), value(name));
}

void Dataset::setValue(const QString& name, const QVariant& newValue)
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw noSuchField(name, objectName());
    if (!m_edicao.editing())
        throw DatabaseError(QStringLiteral("O conjunto de dados %1 não está em edição.").arg(objectName()));
    const FieldInfo& field = m_campos.at(f);
    if (field.lookup || field.readOnly)
        throw DatabaseError(QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(field.title()));
    QVariant v = newValue;
    // An empty string typed into a field that is neither text nor memo is stored as null.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && field.kind != FieldKind::Text
        && field.kind != FieldKind::Memo)
        v = QVariant();
    // coerce may throw for a value that does not fit the field; in that case nothing is stored and
    // no signal fires.
    m_edicao.set(f, FieldFormat::coerce(field, v));
    emit fieldChanged(field.name);
    emit rowChanged(m_edicao.row());
}

Dinheiro Dataset::money(const QString& name) const
{
    try {
        // A value Dinheiro cannot read is reported as a DatabaseError that names the field's
        // title.
        return Dinheiro::deVariant(value(name));
    } catch (const std::invalid_argument&) {
        throw DatabaseError(QStringLiteral("O campo \"%1\" não tem um valor em dinheiro.").arg(field(name).title()));
    }
}

void Dataset::setInputError(const QString& name, const QString& message)
{
    const int f = fieldIndex(name);
    // Ignored for an unknown field or when no edit is open.
    if (f >= 0 && m_edicao.editing())
        m_edicao.setInputError(f, message);
}

void Dataset::clearInputError(const QString& name)
{
    m_edicao.clearInputError(fieldIndex(name));
}

QByteArray Dataset::picture(const QString& name)
{
    const int f = fieldIndex(name);
    const int row = recNo();
    if (f < 0 || row < 0)
        return {};
    // A picture changed in the edit, or any picture of a row being inserted, comes from the edit
    // buffer.
    if (m_edicao.holds(row) && (m_edicao.isModified(f) || state() == State::Insert))
        return m_edicao.value(f).toByteArray();
    m_cursor.completeRow(row);
    LinhasDataset& rows = m_cursor.rows();
    const QVariant cached = rows.value(row, f);
    // A non-null cached value, or a field that was read with the rows, needs no further query.
    if (!cached.isNull() || m_campos.isFetched(f))
        return cached.toByteArray();
    const OrigemDataset src = m_consulta.source();
    if (src.key.isEmpty() || fieldIndex(src.key) < 0)
        return {};
    const QVariant bytes = SqlRunner::scalar(m_consulta.database(),
                                             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(m_campos.at(f).name, src.table, src.key),
                                             {{QStringLiteral("k"), rows.value(row, fieldIndex(src.key))}});
    // A missing picture is cached as an empty QByteArray rather than null, so it is not queried
    // again.
    rows.setValue(row, f, bytes.isNull() ? QVariant(QByteArray()) : bytes);
    if (m_edicao.holds(row))
        m_edicao.keep(f, rows.value(row, f));
    return bytes.toByteArray();
}

// ---------------------------------------------------------------------------------------
// Editing

void Dataset::append()
{
    ensureActive("incluir");
    checkBrowse();
    if (m_readOnly)
        throw readOnlyError(objectName());
    // Every row is read first, so the new row goes after the true last one.
    fetchAll();
    const int row = fetchedCount();
    // The new row is the edited one once the views have it.
    m_edicao.begin(State::Browse, row, LinhaValores(m_campos.count()));
    // A detail's new row starts with the master's value in its detail field.
    if (m_master && hasField(m_consulta.detailField()))
        m_edicao.set(fieldIndex(m_consulta.detailField()), masterValue());
    emit rowAboutToBeInserted(row);
    m_cursor.rows().append(m_edicao.values());
    m_edicao.setState(State::Insert);
    emit rowInserted(row);
    m_cursor.bof = m_cursor.eof = false;
    setCurrent(row);
    emit stateChanged();
    // Called after the state is Insert, so the callback can set values on the new row.
    if (onNewRecord)
        onNewRecord(*this);
}

void Dataset::edit()
{
    ensureActive("alterar");
    // Calling edit while already editing changes nothing.
    if (m_edicao.editing())
        return;
    if (m_readOnly)
        throw readOnlyError(objectName());
    if (recNo() < 0)
        throw DatabaseError(QStringLiteral("Não há registro para alterar."));
    // The row is completed first, so the edit buffer starts with every field.
    m_cursor.completeRow(recNo());
    m_edicao.begin(State::Browse, recNo(), m_cursor.rows().row(recNo()));
    setState(State::Edit);
}

void Dataset::post()
{
    if (!m_edicao.editing())
        return;
    // Input errors stop the post first; beforePost can still throw to abort, and checkValues runs
    // after it.
    m_edicao.checkInput();
    if (beforePost)
        beforePost(*this);
    m_edicao.checkValues(m_campos.all(), keyField());
    const int row = m_edicao.row();
    LinhasDataset& rows = m_cursor.rows();
    if (state() == State::Insert) {
        // The key is drawn first and kept with what was typed: a save whose answer a dropped
        // connection lost is then found by it, never written twice.
        const int k = m_campos.indexOf(keyField());
        if (k >= 0 && m_edicao.value(k).isNull())
            if (const QVariant key = m_gravador.drawKey(); !key.isNull())
                m_edicao.keep(k, m_campos.convertFetched(k, key));
        // The row returned by the insert replaces the edited values.
        rows.setRow(row, m_gravador.insert(m_edicao.values()));
    } else {
        // With nothing modified, the edit ends without a write.
        if (!m_edicao.isModified()) {
            backToBrowse();
            return;
        }
        // The writer gets the stored row, the new values and the modified fields. A conflict
        // throws through refuseChangedRow, so the row below is never overwritten.
        if (const auto conflict = m_gravador.update(rows.row(row), m_edicao.values(), m_edicao.modified()))
            refuseChangedRow(*conflict);
        rows.setRow(row, m_edicao.values());
    }
    backToBrowse();
}

void Dataset::backToBrowse()
{
    // The edit is ended before the signals, so listeners already see Browse.
    const int row = m_edicao.row();
    m_edicao.end(State::Browse);
    emit rowChanged(row);
    emit stateChanged();
}

void Dataset::refuseChangedRow(const ConflitoGravacao& conflict)
{
    if (!conflict.current.isEmpty()) {
        const int row = m_edicao.row();
        LinhaValores values = m_cursor.rows().row(row);
        for (int f = 0; f < m_campos.count(); ++f) {
            if (!m_campos.at(f).inTable)
                continue;
            // Fields read with the rows take the database's current values; deferred pictures are
            // cleared.
            if (m_campos.isFetched(f))
                values[f] = conflict.current[f];
            else if (m_campos.at(f).kind == FieldKind::Picture)
                values[f] = QVariant();  // read again when asked
        }
        // Shrinking to the short width makes completeRow read the list-omitted columns again.
        if (m_campos.shortWidth() > 0)
            values.resize(m_campos.shortWidth());  // the columns a list left out too
        m_cursor.rows().setRow(row, values);
    }
    // The typed values are discarded before the throw.
    backToBrowse();
    throw DatabaseError(ChangedElsewhere, DatabaseErrorKind::UpdateConflict,
                        conflict.technical.isEmpty() ? ChangedElsewhere : conflict.technical);
}

void Dataset::refuseChangedDelete(const ConflitoGravacao& conflict)
{
    if (!conflict.current.isEmpty()) {
        // Unlike an update conflict, the row keeps its width and nothing is cleared; views hear
        // rowChanged.
        LinhaValores values = m_cursor.rows().row(recNo());
        for (int f = 0; f < m_campos.count(); ++f)
            if (m_campos.at(f).inTable && m_campos.isFetched(f))
                values[f] = conflict.current[f];
        m_cursor.rows().setRow(recNo(), values);
        emit rowChanged(recNo());
    }
    throw DatabaseError(ChangedElsewhere, DatabaseErrorKind::UpdateConflict,
                        conflict.technical.isEmpty() ? ChangedElsewhere : conflict.technical);
}

void Dataset::removeRow(int row)
{
    emit rowAboutToBeRemoved(row);
    m_cursor.rows().remove(row);
    emit rowRemoved(row);
}

void Dataset::cancel()
{
    if (state() == State::Insert) {
        const int row = m_edicao.row();
        emit rowAboutToBeRemoved(row);
        m_cursor.rows().remove(row);
        m_edicao.end(State::Browse);
        emit rowRemoved(row);
        m_cursor.current = -1;
        // current is set to -1 first so the forced move always signals. Cancelling an insert at
        // row 5 leaves rows 0 to 4, so the position becomes min(5, 4) = 4.
        setCurrent(isEmpty() ? -1 : std::min(row, fetchedCount() - 1), true);
        m_cursor.eof = isEmpty();
        emit stateChanged();
    } else if (state() == State::Edit) {
        // An edit is simply discarded.
        backToBrowse();
    }
}

void Dataset::remove()
{
    ensureActive("excluir");
    // Deleting a row that is being inserted only cancels it.
    if (state() == State::Insert) {
        cancel();
        return;
    }
    // An edit in progress is dropped, and the stored row is deleted.
    if (state() == State::Edit)
        cancel();
    if (recNo() < 0)
        throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    if (m_readOnly)
        throw readOnlyError(objectName());
    // beforeDelete can throw to stop the delete.
    if (beforeDelete)
        beforeDelete(*this);
    if (const auto conflict = m_gravador.remove(m_cursor.rows().row(recNo())))
        refuseChangedDelete(*conflict);
    const int row = recNo();
    removeRow(row);
    m_cursor.current = -1;
    m_cursor.eof = isEmpty();
    // Deleting the last of 3 rows moves the position to min(2, 1) = 1.
    setCurrent(isEmpty() ? -1 : std::min(row, fetchedCount() - 1), true);
}

// ---------------------------------------------------------------------------------------
// Order

void Dataset::sortBy(const QString& name, Qt::SortOrder order)
{
    ensureActive("ordenar");
    checkBrowse();
    const int f = fieldIndex(name);
    if (f < 0)
        throw noSuchField(name, objectName());
    // The field's own name is stored, so fetch reapplies the same order after re-reading.
    m_sortField = m_campos.at(f).name;
    m_sortOrder = order;
    fetchAll();
    sortRows(f, order);
    emit rowsReset();
    emit currentRowChanged(recNo());
}

void Dataset::sortRows(int f, Qt::SortOrder order)
{
    const std::vector<int> perm =
        GravadorDataset::order(m_campos.at(f), order, fetchedCount(), [this, f](int row) { return valueAt(row, f); });
    int newCurrent = -1;
    // perm[i] is the old row placed at position i, so the current row follows its record: with
    // perm {2, 0, 1}, current 0 becomes 1.
    for (int i = 0; i < int(perm.size()); ++i)
        if (perm[i] == recNo())
            newCurrent = i;
    m_cursor.rows().reorder(perm);
    m_cursor.current = newCurrent;
    m_cursor.invalidateIndexes();
}
