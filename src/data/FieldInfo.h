#pragma once

#include "SchemaCatalogue.h"

#include <QString>
#include <QVariant>

#include <memory>

class Dataset;
class NomesPorChave;

// The client-side description of one field of a dataset.
struct FieldInfo {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;
    QString label;
    QString displayFormat;
    QString editMask;
    bool required = false;
    bool readOnly = false;
    bool lookup = false;   // computed from another dataset; never written
    bool inTable = false;  // belongs to the dataset's update table (written on post)
    // A scaled decimal column (DECIMAL(15,s)): its decimals, 2 for money; -1 when not one.
    int scale = -1;
    int precision = 15;

    QString title() const { return label.isEmpty() ? name : label; }
    bool isNumeric() const;
    // Magnitude at and beyond which a scaled decimal column cannot hold a value; 0 when only
    // finiteness matters.
    double limit() const;
    static FieldInfo fromColumn(const ColumnDef& column);
};

// A field whose value is read from another open dataset (blank while that one is closed).
struct LookupField {
    QString name;          // e.g. GRUPO_NOME
    QString label;
    int size = 0;
    QString keyField;      // field of this dataset holding the code
    Dataset* lookupDataset = nullptr;
    QString lookupKey;     // key field of the lookup dataset
    QString resultField;   // field of the lookup dataset shown
    // Reads the result by key while the lookup dataset is closed or lacks the key.
    std::shared_ptr<NomesPorChave> porChave;
    FieldKind kind = FieldKind::Text;
    QString displayFormat;
    QString editMask;
};

// Display and edit texts of field values, with the program's Brazilian conventions.
namespace FieldFormat {

// What grids and reports show: money "R$ 4567,50", dates dd/MM/yyyy, "00000" padding...
QString displayText(const FieldInfo& field, const QVariant& value);
// What an edit box shows while the value is edited (money "4567,50", no prefix).
QString editText(const FieldInfo& field, const QVariant& value);
// Parses an edit text back into a value of the field's kind; an empty text gives null.
// Throws DatabaseError with a Portuguese message naming the field when the text does not fit
// the kind or the column (money beyond DECIMAL(15,2), numbers in exponent form, no such date).
QVariant parseEditText(const FieldInfo& field, const QString& text);
// A value a program puts in the field, turned into the field's kind: text is read as an edit
// text or in ISO/C form, money is kept in whole cents. Throws DatabaseError, as above, for
// what the column cannot hold, and for control characters in text (memos keep line breaks
// and tabs).
QVariant coerce(const FieldInfo& field, const QVariant& value);
// Applies a zero-padding display format such as "00000" to an integer.
QString padded(const QString& format, qlonglong value);

}  // namespace FieldFormat
