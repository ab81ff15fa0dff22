#pragma once

#include <QString>

class LinhaCadastro;
class QCheckBox;
class QLineEdit;

// The name box (leaving it warns about a new row with an existing name), the nickname box
// (entered empty, it takes the name without company-type forms) and the "same name" box, which
// copies the name into the nickname and is remembered in a settings key.
class NomeCadastro {
public:
    NomeCadastro(LinhaCadastro& linha, const QString& tituloMensagem);

    void ligar(QLineEdit* nome, QLineEdit* apelido, QCheckBox* mesmoNome, const QString& chaveMesmoNome);
    QLineEdit* caixaNome() const { return m_nome; }
    QLineEdit* caixaApelido() const { return m_apelido; }
    bool mesmoNomeMarcado() const;

    // As the window shows: the "same name" box as the settings left it.
    void lerMesmoNome();
    void saidaNome();
    void entradaApelido();
    // A nickname copied from the name looks like a read-only box, unless it has the focus.
    void pintarApelido();

private:
    void mesmoNomeAplicado(bool marcado);

    LinhaCadastro& m_linha;
    QString m_titulo;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_apelido = nullptr;
    QCheckBox* m_mesmoNome = nullptr;
    QString m_chaveMesmoNome;
};
