#pragma once

#include <QStyledItemDelegate>
#include <QString>

struct FieldInfo;

// How the search grids show documents and phones: the columns hold digits only, people read
// them grouped.
namespace FormatoGrade {

// Does `campo` hold a CPF/CNPJ or a phone number?
bool formata(const FieldInfo& campo);

// The text of `campo` as the grid shows it: CPF 3.3.3-2, CNPJ 2.3.3/4-2, phones
// (AA) NNNN-NNNN or (AA) NNNNN-NNNN; anything else (other lengths, other columns) as it is.
QString texto(const FieldInfo& campo, const QString& texto);

}  // namespace FormatoGrade

// Draws one grid column through FormatoGrade.
class DelegadoFormatoGrade : public QStyledItemDelegate {
public:
    DelegadoFormatoGrade(const FieldInfo& campo, QObject* parent);

    QString displayText(const QVariant& valor, const QLocale& local) const override;

private:
    QString m_nome;
    QString m_mascara;
};
