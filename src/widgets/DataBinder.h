#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class Dataset;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Makes plain widgets data-aware: each shows one field of the dataset's current row and
// writes the user's changes back, putting the dataset in edit mode on the first change.
class DataBinder : public QObject {
    Q_OBJECT
public:
    explicit DataBinder(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const;

    // Text fields get the field's size as maximum length and its edit mask.
    void bind(QLineEdit* edit, const QString& field);
    void bind(QPlainTextEdit* memo, const QString& field);
    // Stores checkedValue / uncheckedValue (e.g. 1 and 0, "S" and "N").
    void bind(QCheckBox* box, const QString& field, const QVariant& checkedValue, const QVariant& uncheckedValue);
    // Plain combo: the field holds the chosen item's text.
    void bind(QComboBox* combo, const QString& field);
    // Lookup list: items are `listField` of `listSource`; the field stores its `keyField`.
    void bindLookup(QComboBox* combo, const QString& field, Dataset* listSource, const QString& keyField,
                    const QString& listField);
    // Null dates show blank.
    void bind(QDateEdit* edit, const QString& field);
    // Shows the picture bytes of the field, scaled to the label.
    void bindPicture(QLabel* label, const QString& field);

    // Shows the current row in every bound widget.
    void refresh();

    // Line edits that turn typing into upper case carry this property (true). They upper-case
    // in their own textEdited slot, which may run after the binder's: the binder stores what
    // was typed in upper case itself, so the field never keeps a key as typed.
    static constexpr const char* upperCaseProperty = "caixaAlta";

    // Converts a classic edit mask ("(99) 999999999;0;_") to a line-edit input mask and tells
    // whether literals are stored with the value.
    static QString inputMask(const QString& editMask, bool* saveLiterals = nullptr);

signals:
    // A value typed by the user was refused (e.g. a character the database cannot hold);
    // the dataset refuses to post until the box holds a valid value.
    void valueRefused(const QString& message);

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        std::function<void()> show;
    };

    void add(QWidget* widget, const QString& field, std::function<void()> show);
    void write(const QString& field, const QVariant& value);
    void refuse(const QString& field, const QString& message);
    bool ready(const QString& field) const;

    QPointer<Dataset> m_dataset;
    QList<Binding> m_bindings;
    bool m_showing = false;
};
