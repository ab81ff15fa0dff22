#pragma once

#include "EditorCadastro.h"

#include <QStringList>

class Dataset;
class PainelResumoCliente;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The modal editor of one client row of formBanco->qClientes.
//
// The opener puts qClientes into insert state (novoCliente) or edit state (editarCliente)
// before or after creating the window, calls mostrarSalvarNovo(true) in browse mode, runs
// exec() and then refreshes qClientes. The window leaves qClientes in browse state: posted
// by a save, cancelled by Cancelar, Esc or closing (fechar() tells which).
//
//     TformModuloClientesCadastro editor(TituloTabela, this);
//     TformModuloClientesCadastro::novoCliente(*formBanco->qClientes);
//     editor.mostrarSalvarNovo(!ModoPesquisa);
//     editor.exec();
class TformModuloClientesCadastro : public EditorCadastro {
    Q_OBJECT
public:
    // tituloTabela: the singular noun of the caption and messages; empty means "Cliente".
    // `clientes`: the rows edited (a search's own); null: formBanco->qClientes.
    explicit TformModuloClientesCadastro(const QString& tituloTabela = {}, QWidget* parent = nullptr,
                                         Dataset* clientes = nullptr);
    ~TformModuloClientesCadastro() override;

    // A new client row: insert, CLI_CADASTRO and CLI_ALTERACAO now, CLI_NACIONALIDADE "BRASILEIRA".
    static void novoCliente(Dataset& clientes);
    // The current client row into edit state with CLI_ALTERACAO now.
    static void editarCliente(Dataset& clientes);

    // The 108 suggestions of the profession box, in list order.
    static const QStringList& profissoes();

protected:
    void aoGravar() override;
    void antesDeGravarENovo() override;
    void iniciarNovoRegistro() override;
    void aoCancelar() override;
    // The "Resumo" page is computed for a client already saved.
    void aoMostrarCadastro() override;

private:
    QWidget* montarPrincipal();
    void montarIdentificacao(Formulario& f);
    void montarContato(Formulario& f);
    void montarTrabalho(Formulario& f);
    void montarEndereco(Formulario& f);
    void montarFamilia(Formulario& f);
    void montarFoto(Formulario& f);
    QWidget* montarObservacoes();
    void ligarPadroes();
    void abrirGrupos();
    void padraoGrupo();
    void limitePadrao();

    QString TituloTabela;

    QTabWidget* paginas = nullptr;
    QLineEdit* ed_codigo = nullptr;
    QLineEdit* ed_nome = nullptr;
    QLineEdit* ed_fantasia = nullptr;
    QComboBox* ed_sexo = nullptr;
    QComboBox* ed_civil = nullptr;
    QLineEdit* ed_doc_fin = nullptr;
    QLineEdit* ed_doc_id = nullptr;
    QLineEdit* ed_nascimento = nullptr;
    QLineEdit* ed_telefone = nullptr;
    QLineEdit* ed_fax = nullptr;
    QLineEdit* ed_celular = nullptr;
    QLineEdit* ed_email = nullptr;
    QLineEdit* ed_consentimento = nullptr;
    QComboBox* ed_grupo = nullptr;
    Dataset* m_grupos = nullptr;  // the group list of ed_grupo, the editor's own
    QComboBox* ed_casa = nullptr;
    QComboBox* ed_profissao = nullptr;
    QLineEdit* ed_empresa = nullptr;
    QLineEdit* ed_salario = nullptr;
    QLineEdit* ed_limite = nullptr;
    QLineEdit* ed_data_cadastro = nullptr;
    QLineEdit* ed_data_alteracao = nullptr;
    QLineEdit* ed_logadouro = nullptr;
    QLineEdit* ed_numero = nullptr;
    QLineEdit* ed_complemento = nullptr;
    QLineEdit* ed_bairro = nullptr;
    QLineEdit* ed_cep = nullptr;
    QLineEdit* ed_cidade = nullptr;
    QComboBox* ed_estado = nullptr;
    QLineEdit* ed_pais = nullptr;
    QLineEdit* ed_nome_pai = nullptr;
    QLineEdit* ed_nome_mae = nullptr;
    QLineEdit* ed_conjugue = nullptr;
    QComboBox* edNacionalidade = nullptr;
    QLineEdit* edNaturalidade = nullptr;
    QCheckBox* checaativo = nullptr;
    QLabel* foto = nullptr;
    QLabel* rotuloFoto = nullptr;
    QCheckBox* checaApelidoMesmoNome = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* ed_obs = nullptr;
    PainelResumoCliente* resumo = nullptr;
    QPushButton* bntPadraoGrupo = nullptr;
};
