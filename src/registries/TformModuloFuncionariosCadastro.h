#pragma once

#include "EditorCadastro.h"

#include <functional>
#include <memory>

class Dataset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The modal editor of one employee row of formBanco->qFuncionarios. The employees are also the
// program's users: the name opens the login and the password box stores a salted hash of what
// is typed (the stored hash is never shown; an empty box keeps it). Employee 1 cannot be blocked.
class TformModuloFuncionariosCadastro : public EditorCadastro {
    Q_OBJECT
public:
    // `funcionarios`: the rows edited (a search's own); null: formBanco->qFuncionarios.
    explicit TformModuloFuncionariosCadastro(QWidget* parent = nullptr, Dataset* funcionarios = nullptr);

    // A new employee row: insert, FUN_CADASTRO and FUN_ALTERACAO now.
    static void novoFuncionario(Dataset& funcionarios);
    // The current employee row into edit state with FUN_ALTERACAO now.
    static void editarFuncionario(Dataset& funcionarios);
    // The editor on employee `codigo`, in edit state over rows of its own, the focus in the
    // password box (the first day's "Defina a sua senha"). Null when there is no such employee.
    static std::unique_ptr<TformModuloFuncionariosCadastro> naSenha(QWidget* pai, int codigo);

    // The permissions window on one employee; set when the program registers its windows. After
    // a new employee is saved, "Definir permissões agora?" leads there (only for whoever may
    // grant permissions).
    static inline std::function<void(int codigo, const QString& nome)> definirPermissoes;

protected:
    void validar() override;
    void prepararGravacao() override;
    void aoGravar() override;
    void iniciarNovoRegistro() override;
    void novoRegistroFalhou() override;
    void aoMostrarCadastro() override;
    bool temAlteracoes() const override;

private:
    QWidget* montarPrincipal();
    bool senhaPadraoDepois() const;
    void oferecerPermissoes();

    QLineEdit* ed_nome = nullptr;
    QComboBox* ed_sexo = nullptr;
    QComboBox* ed_civil = nullptr;
    QLineEdit* ed_doc_fin = nullptr;
    QLineEdit* ed_doc_id = nullptr;
    QLineEdit* ed_nascimento = nullptr;
    QLineEdit* telefone = nullptr;
    QLineEdit* ed_fax = nullptr;
    QLineEdit* ed_celular = nullptr;
    QLineEdit* ed_email = nullptr;
    CaixasEndereco endereco{};
    QLineEdit* ed_funcao = nullptr;
    QLineEdit* ed_salario = nullptr;
    QLineEdit* ed_admissao = nullptr;
    QLineEdit* ed_carteira = nullptr;
    QLineEdit* ed_pis = nullptr;
    QLineEdit* ed_senha = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    QCheckBox* ChecaBloqueado = nullptr;
    bool m_novo = false;  // the row being saved is a new employee
    bool m_focarSenha = false;  // opened to set the password
};
