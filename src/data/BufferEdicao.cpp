#include "BufferEdicao.h"

#include "DatabaseError.h"
#include "Win1252.h"

// The edited row's values replace the old ones, and earlier change marks and box refusals are
// dropped, so nothing carries over from a previous edit.
void BufferEdicao::begin(EstadoDataset state, int row, const LinhaValores& values)
{
    m_values = values;
    m_modified.clear();
    m_inputErrors.clear();
    m_row = row;
    m_state = state;
}

void BufferEdicao::end(EstadoDataset state)
{
    m_modified.clear();
    m_inputErrors.clear();
    m_values.clear();
    m_row = -1;
    m_state = state;
}

void BufferEdicao::set(int field, const QVariant& value)
{
    m_values[field] = value;
    // A new value supersedes whatever text its box refused before.
    m_inputErrors.remove(field);
    m_modified.insert(field);
}

void BufferEdicao::checkInput() const
{
    // QHash order is arbitrary: the refusal thrown is not necessarily that of the lowest field
    // index.
    if (!m_inputErrors.isEmpty())
        throw DatabaseError(m_inputErrors.cbegin().value());
}

void BufferEdicao::checkValues(const QList<FieldInfo>& fields, const QString& key) const
{
    for (int f = 0; f < int(fields.size()); ++f) {
        const FieldInfo& field = fields[f];
        // Lookup fields and fields outside the update table are never written, so they are not
        // checked.
        if (field.lookup || !field.inTable)
            continue;
        const QVariant& v = m_values.value(f);
        const bool empty = v.isNull() || !v.isValid();
        // The key column may be empty; the name comparison ignores case.
        if (field.required && empty && field.name.compare(key, Qt::CaseInsensitive) != 0)
            throw DatabaseError(QStringLiteral("O campo \"%1\" precisa ser preenchido.").arg(field.title()));
        if (empty || v.typeId() != QMetaType::QString)
            continue;
        Win1252::check(v, field.title());
        // The limit counts QString characters (UTF-16 units), and only Text fields with a positive
        // size are limited.
        if (field.kind == FieldKind::Text && field.size > 0 && v.toString().size() > field.size)
            throw DatabaseError(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.")
                                    .arg(field.title())
                                    .arg(field.size));
    }
}
