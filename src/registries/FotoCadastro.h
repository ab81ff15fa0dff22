#pragma once

#include <QString>

class LinhaCadastro;
class QWidget;

// The photo column: a chosen picture file is stored as a JPEG 200 pixels wide.
class FotoCadastro {
public:
    explicit FotoCadastro(LinhaCadastro& linha);

    void ligar(const QString& campo, const QString& filtro);
    // Asks for a picture file; throws when the file is not a picture.
    void escolher(QWidget* janela);

private:
    LinhaCadastro& m_linha;
    QString m_campo;
    QString m_filtro;
};
