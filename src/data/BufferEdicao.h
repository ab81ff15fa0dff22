#pragma once

#include "FieldInfo.h"
#include "LinhasDataset.h"

#include <QHash>
#include <QSet>
#include <QString>

enum class EstadoDataset { Inactive, Browse, Edit, Insert };

// The state of a dataset and, while a row is edited or inserted, the values being edited:
// which of them changed and which boxes hold text that is no value of their field.
class BufferEdicao {
public:
    EstadoDataset state() const { return m_state; }
    void setState(EstadoDataset state) { m_state = state; }
    bool editing() const { return m_state == EstadoDataset::Edit || m_state == EstadoDataset::Insert; }
    // The row edited, or -1.
    int row() const { return m_row; }
    // True when `row` is the row being edited: its values are this buffer's.
    bool holds(int row) const { return row == m_row && editing(); }

    // Starts editing (Edit) or inserting (Insert) `row` with `values`.
    void begin(EstadoDataset state, int row, const LinhaValores& values);
    // Forgets the edit; the state becomes `state` (Browse after an edit, Inactive on close).
    void end(EstadoDataset state);

    const LinhaValores& values() const { return m_values; }
    QVariant value(int field) const { return m_values.value(field); }
    // A value edited: marked as changed, any refusal of the field's box cleared.
    void set(int field, const QVariant& value);
    // A value read for the edited row (a picture), not a change.
    void keep(int field, const QVariant& value) { m_values[field] = value; }
    bool isModified() const { return !m_modified.isEmpty(); }
    bool isModified(int field) const { return m_modified.contains(field); }
    const QSet<int>& modified() const { return m_modified; }

    void setInputError(int field, const QString& message) { m_inputErrors.insert(field, message); }
    void clearInputError(int field) { m_inputErrors.remove(field); }
    // Throws the first refusal of a box, if any.
    void checkInput() const;
    // Throws what `fields` cannot hold of the values: a required one empty (but `key`, which
    // the server fills), text beyond the column's size or outside its character set.
    void checkValues(const QList<FieldInfo>& fields, const QString& key) const;

private:
    EstadoDataset m_state = EstadoDataset::Inactive;
    LinhaValores m_values;
    QSet<int> m_modified;
    QHash<int, QString> m_inputErrors;  // field index -> refusal
    int m_row = -1;
};
