#include "DataBinder.h"

#include "Dataset.h"
#include "DatabaseError.h"
#include "FiltroTeclasValor.h"
#include "MarcaRecusa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

#include <algorithm>

DataBinder::DataBinder(Dataset* dataset, QObject* parent) : QObject(parent), m_dataset(dataset)
{
    connect(dataset, &Dataset::currentRowChanged, this, &DataBinder::refresh);
    connect(dataset, &Dataset::rowsReset, this, &DataBinder::refresh);
    connect(dataset, &Dataset::stateChanged, this, &DataBinder::refresh);
    connect(dataset, &Dataset::fieldChanged, this, [this](const QString& name) {
        for (const Binding& b : std::as_const(m_bindings))
            if (b.widget && b.field.compare(name, Qt::CaseInsensitive) == 0 && !m_showing) {
                m_showing = true;
                b.show();
                m_showing = false;
            }
    });
}

Dataset* DataBinder::dataset() const
{
    return m_dataset;
}

QString DataBinder::inputMask(const QString& editMask, bool* saveLiterals)
{
    if (editMask.isEmpty()) {
        if (saveLiterals)
            *saveLiterals = true;
        return {};
    }
    const QStringList parts = editMask.split(QLatin1Char(';'));
    if (saveLiterals)
        *saveLiterals = parts.value(1, QStringLiteral("1")) != QLatin1String("0");
    const QString blank = parts.value(2, QStringLiteral("_"));
    return parts.value(0) + QLatin1Char(';') + (blank.isEmpty() ? QStringLiteral(" ") : blank.left(1));
}

namespace {

// What `text` typed in `edit` stores: in upper case when the box types so, without the mask's
// blanks (and literals, when the field keeps none).
QString typedValue(const FieldInfo& info, const QLineEdit* edit, const QString& text)
{
    bool saveLiterals = true;
    const QString mask = DataBinder::inputMask(info.editMask, &saveLiterals);
    QString value = text;
    if (edit->property(DataBinder::upperCaseProperty).toBool())
        value = value.toUpper().left(edit->maxLength());
    if (!mask.isEmpty()) {
        // Keep only what was typed when the stored value has no literals.
        value.remove(QLatin1Char('_'));
        if (!saveLiterals) {
            QString typed;
            for (QChar c : value)
                if (c.isLetterOrNumber())
                    typed += c;
            value = typed;
        }
        // A mask with nothing typed is an empty value.
        if (std::none_of(value.cbegin(), value.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            value.clear();
    }
    return value;
}

}  // namespace

bool DataBinder::ready(const QString& field) const
{
    return m_dataset && m_dataset->isActive() && m_dataset->hasField(field) && m_dataset->recNo() >= 0;
}

void DataBinder::add(QWidget* widget, const QString& field, std::function<void()> show)
{
    m_bindings << Binding{widget, field, std::move(show)};
    m_showing = true;
    m_bindings.last().show();
    m_showing = false;
}

void DataBinder::refresh()
{
    if (m_showing)
        return;
    m_showing = true;
    for (const Binding& b : std::as_const(m_bindings))
        if (b.widget)
            b.show();
    m_showing = false;
}

void DataBinder::write(const QString& field, const QVariant& value)
{
    if (m_showing || !ready(field))
        return;
    // Entering edit mode must not repaint the widget being typed into.
    m_showing = true;
    try {
        if (m_dataset->state() == Dataset::State::Browse)
            m_dataset->edit();
        m_dataset->setValue(field, value);
        m_showing = false;
    } catch (const DatabaseError& e) {
        m_showing = false;
        refuse(field, e.message());
        emit valueRefused(e.message());
    }
}

void DataBinder::refuse(const QString& field, const QString& message)
{
    // The box shows what the user typed, not the value kept: saving must not pass silently.
    m_showing = true;
    try {
        if (m_dataset->state() == Dataset::State::Browse)
            m_dataset->edit();
        m_dataset->setInputError(field, message);
    } catch (const DatabaseError&) {
        // A dataset that cannot be edited keeps its values anyway.
    }
    m_showing = false;
}

void DataBinder::bind(QLineEdit* edit, const QString& field)
{
    edit->setProperty("dataField", field);
    const auto configure = [this, edit, field] {
        if (!m_dataset || !m_dataset->hasField(field))
            return;
        const FieldInfo& info = m_dataset->field(field);
        if (info.kind == FieldKind::Text && info.size > 0)
            edit->setMaxLength(info.size);
        // A money field is typed as every money box is.
        if (info.kind == FieldKind::Money && !FiltroTeclasValor::da(edit))
            FiltroTeclasValor::instalar(edit, FiltroTeclasValor::Modo::ComSinal, FiltroTeclasValor::Ponto::Aceito);
        // Leaving a box whose text is no value of the field opens no message (valueRefused
        // is for keys refused while typing): it marks the box, named as the field, and the
        // window refuses it when saving.
        if (info.kind != FieldKind::Text && info.kind != FieldKind::Memo)
            MarcaRecusa::vigiar(edit, [this, edit, field](const QString& text) {
                if (!ready(field))
                    return QString();
                const FieldInfo& campo = m_dataset->field(field);
                try {
                    FieldFormat::parseEditText(campo, typedValue(campo, edit, text));
                    return QString();
                } catch (const DatabaseError& e) {
                    return e.message();
                }
            });
        edit->setReadOnly(info.readOnly || info.lookup);
        const QString mask = inputMask(info.editMask);
        if (edit->inputMask() != mask)
            edit->setInputMask(mask);
    };
    add(edit, field, [this, edit, field, configure] {
        configure();
        edit->setText(ready(field) ? FieldFormat::editText(m_dataset->field(field), m_dataset->value(field)) : QString());
    });
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString& text) {
        if (!ready(field))
            return;
        const FieldInfo& info = m_dataset->field(field);
        const QString value = typedValue(info, edit, text);
        if (info.kind == FieldKind::Text || info.kind == FieldKind::Memo) {
            write(field, value);
            return;
        }
        try {
            write(field, FieldFormat::parseEditText(info, value));
        } catch (const DatabaseError& e) {
            // Half-typed numbers and dates are stored when they become valid; until then
            // the row cannot be posted.
            refuse(field, e.message());
        }
    });
}

void DataBinder::bind(QPlainTextEdit* memo, const QString& field)
{
    add(memo, field, [this, memo, field] {
        const QString text = ready(field) ? m_dataset->text(field) : QString();
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    });
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] {
        if (!m_showing && ready(field) && m_dataset->text(field) != memo->toPlainText())
            write(field, memo->toPlainText());
    });
}

void DataBinder::bind(QCheckBox* box, const QString& field, const QVariant& checkedValue, const QVariant& uncheckedValue)
{
    add(box, field, [this, box, field, checkedValue] {
        const bool on = ready(field) && !m_dataset->isNull(field)
                        && m_dataset->text(field) == checkedValue.toString();
        box->setChecked(on);
    });
    connect(box, &QCheckBox::clicked, this, [this, field, checkedValue, uncheckedValue](bool checked) {
        write(field, checked ? checkedValue : uncheckedValue);
    });
}

void DataBinder::bind(QComboBox* combo, const QString& field)
{
    add(combo, field, [this, combo, field] {
        const QString text = ready(field) ? m_dataset->text(field) : QString();
        // An editable box takes the text as it stands; looking it up would read a deferred list.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    });
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        write(field, combo->itemText(index));
    });
    if (combo->isEditable())
        // The box's text, not the signal's: a box that upper-cases its typing sets its text
        // inside the edit, and the edit's own change signal then still carries the typed text.
        connect(combo, &QComboBox::editTextChanged, this, [this, combo, field] { write(field, combo->currentText()); });
}

void DataBinder::bindLookup(QComboBox* combo, const QString& field, Dataset* listSource, const QString& keyField,
                            const QString& listField)
{
    const auto fill = [combo, listSource, keyField, listField] {
        const QSignalBlocker block(combo);
        combo->clear();
        if (!listSource->isActive())
            return;
        const int k = listSource->fieldIndex(keyField);
        const int l = listSource->fieldIndex(listField);
        for (int row = 0; row < listSource->recordCount(); ++row)
            combo->addItem(listSource->displayTextAt(row, l), listSource->valueAt(row, k));
    };
    fill();
    add(combo, field, [this, combo, field] {
        const QSignalBlocker block(combo);
        if (!ready(field) || m_dataset->isNull(field)) {
            combo->setCurrentIndex(-1);
            return;
        }
        const QString key = m_dataset->text(field);
        int found = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString() == key)
                found = i;
        combo->setCurrentIndex(found);
    });
    connect(listSource, &Dataset::rowsReset, this, [this, fill] {
        fill();
        refresh();
    });
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        write(field, combo->itemData(index));
    });
}

void DataBinder::bind(QDateEdit* edit, const QString& field)
{
    // The minimum date stands for "no date" and shows blank.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setMinimumDate(QDate(1752, 9, 14));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    add(edit, field, [this, edit, field] {
        const QSignalBlocker block(edit);
        const QVariant v = ready(field) ? m_dataset->value(field) : QVariant();
        edit->setDate(v.isNull() ? edit->minimumDate() : v.toDate());
    });
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, field](QDate date) {
        write(field, date == edit->minimumDate() ? QVariant() : QVariant(date));
    });
}

void DataBinder::bindPicture(QLabel* label, const QString& field)
{
    add(label, field, [this, label, field] {
        QPixmap pixmap;
        if (ready(field)) {
            const QByteArray bytes = m_dataset->picture(field);
            if (!bytes.isEmpty())
                pixmap.loadFromData(bytes);
        }
        if (pixmap.isNull())
            label->clear();
        else
            label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
}
