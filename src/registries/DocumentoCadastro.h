#pragma once

#include <QString>

class LinhaCadastro;
class QColor;
class QLabel;
class QLineEdit;
class QWidget;

// The CPF/CNPJ box and its label. Entering leaves the digits; leaving checks and formats a
// CPF or CNPJ; with the duplicate control the label shows "DUPLICADO." when another row holds
// the document, and the saves refuse it (hidden button btnVerificarDuplicidade) unless the
// local settings accept duplicates. The column is stored as digits only.
class DocumentoCadastro {
public:
    // SoCpf: a masked CPF box; only eleven digits are checked, nothing is formatted or labelled.
    enum class Regra { CpfOuCnpj, SoCpf };

    DocumentoCadastro(LinhaCadastro& linha, const QString& tituloMensagem);

    void ligar(QWidget* janela, QLineEdit* caixa, QLabel* rotulo, bool controlarDuplicidade, Regra regra);
    QLineEdit* caixa() const { return m_caixa; }

    void entrada();
    void saida();
    // The saves repeat the exit's check; throws SilentAbort when the document is refused.
    void verificar();
    // Before a post: the column becomes digits only, then the duplicate check when controlled.
    void prepararGravacao();
    // Throws SilentAbort, after saying so, when another row holds the document.
    void verificarDuplicidade();
    // The label as a new row starts.
    void limparMarca();

    // The column's digits (empty when there is none).
    QString digitos() const;
    // Another row holds the document (whether that is accepted is the save's rule).
    bool duplicado() const;

private:
    struct Problema {
        QString aviso;  // empty: the document is acceptable
        bool selecionar = false;
    };
    Problema problema(const QString& texto) const;
    void marcar(const QString& texto, const QColor& cor);
    void aviso(const QString& texto) const;

    LinhaCadastro& m_linha;
    QString m_titulo;
    QLineEdit* m_caixa = nullptr;
    QLabel* m_rotulo = nullptr;
    bool m_controlarDuplicidade = false;
    Regra m_regra = Regra::CpfOuCnpj;
};
