#pragma once

#include <QDialog>
#include <QString>

// "Dúvidas/Sugestões/Críticas/Elogios": the maker's contact form, opened in the user's browser.
class TformModuloContato : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloContato(QWidget* parent = nullptr);

    // The form's address for this program ("programa" carries its name, encoded).
    static QString enderecoFormulario();
};
