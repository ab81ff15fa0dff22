/*
 * Builds the modal employee editor over a given dataset, or over formBanco->qFuncionarios when
 * none is given, and adds employee-specific rules to the shared form handling. A password is
 * demanded only while none is stored. An e-mail is demanded for "save and new" and for employee 1,
 * unless the default password remains. Names must be unique whatever their case. The typed
 * password is hashed into FUN_SENHA at save and cleared afterwards, and after a new employee is
 * saved the editor may offer to set permissions. naSenha builds an editor that owns a one-employee
 * dataset and opens on the password box.
 */
#include "TformModuloFuncionariosCadastro.h"

#include "Acao.h"
#include "CaixaAlta.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "FuncoesTexto.h"
#include "MessageService.h"
#include "Permissoes.h"
#include "SenhaFuncionario.h"
#include "SenhaHash.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString cCodigo = QStringLiteral("FUN_CODIGO");
const QString cNome = QStringLiteral("FUN_NOME");
const QString cSenha = QStringLiteral("FUN_SENHA");
const QString cEmail = QStringLiteral("FUN_EMAIL");
const QString cCadastro = QStringLiteral("FUN_CADASTRO");
const QString cAlteracao = QStringLiteral("FUN_ALTERACAO");

// No nickname column, unlike suppliers, so ligarNome below gets no nickname box.
TabelaCadastro tabelaFuncionarios()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("FUNCIONARIOS");
    t.campoCodigo = cCodigo;
    t.campoNome = cNome;
    t.campoDocumento = QStringLiteral("FUN_DOC_FIN");
    t.campoAlteracao = cAlteracao;
    return t;
}

}  // namespace

TformModuloFuncionariosCadastro::TformModuloFuncionariosCadastro(QWidget* parent, Dataset* funcionarios)
    : EditorCadastro(funcionarios ? funcionarios : formBanco->qFuncionarios, tabelaFuncionarios(),
                     {QStringLiteral("Preencha o campo \"Nome do Funcionário\"."),
                      QStringLiteral("Erro ao incluir novo funcionario.")},
                     parent)
{
    montarJanela(QStringLiteral("formModuloFuncionariosCadastro"), QStringLiteral(".:: Cadastro de Funcionários ::."),
                 montarPrincipal());

    ligarNome(ed_nome, nullptr, nullptr, {});
    ligarDocumento(ed_doc_fin, nullptr, false, RegraDocumento::SoCpf);
    // The job title and the salary take their defaults from the two settings keys named here.
    padraoDaConfig(ed_funcao, QStringLiteral("FUN_FUNCAO"), QStringLiteral("formFuncionariosCadastro_FUNCAO"));
    padraoDaConfig(ed_salario, QStringLiteral("FUN_SALARIO"), QStringLiteral("formFuncionariosCadastro_SALARIO"));
    // Entering the admission box while it is empty fills it with today's date.
    padraoAoEntrar(ed_admissao, QStringLiteral("FUN_ADMISSAO"),
                   [this] { gravarValor(QStringLiteral("FUN_ADMISSAO"), QDate::currentDate()); });
    connect(ChecaBloqueado, &QCheckBox::clicked, this, [this](bool marcado) {
        // The warning is shown only for a check made while the window is visible, and unchecking
        // never warns.
        if (marcado && isVisible())
            aviso(QStringLiteral("ATENÇÃO: Se bloquear este funcionario, ele não poderá mais entrar até que seja "
                                 "desbloqueado!"));
    });
    // The password only while none is stored; the e-mail, to recover it, as the login needs it.
    exigir(ed_senha, [this] { return ed_senha->text().isEmpty() && dataset()->text(cSenha).isEmpty(); });
    exigir(ed_email, [this] {
        // Example: employee 1 whose password will remain the default needs no e-mail. With any
        // other password, employee 1 needs a valid one.
        const bool precisaEmail = !senhaPadraoDepois() && (salvandoENovo() || dataset()->value(cCodigo).toInt() == 1);
        return precisaEmail && !funcaoVerificarEmail(dataset()->text(cEmail));
    }, QStringLiteral("E-mail / Login (um e-mail válido, para recuperar a senha)"));
    // F4 saves as F5 does.
    adicionarTecla(Qt::Key_F4, [this] {
        bntSalvarCadastro->setFocus(Qt::OtherFocusReason);
        salvar();
    });
    concluirMontagem();
}

QWidget* TformModuloFuncionariosCadastro::montarPrincipal()
{
    auto* pagina = new QWidget(this);
    Formulario f(pagina);
    // The code box is built by the shared caixaCodigo helper rather than here.
    caixaCodigo(f);
    ed_nome = caixaTexto(QStringLiteral("ed_nome"), cNome);
    f.por(ed_nome, QStringLiteral("Nome do Funcionário"), 3);
    ed_sexo = lista(QStringLiteral("ed_sexo"), QStringLiteral("FUN_SEXO"),
                    {QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")}, false);
    f.por(ed_sexo, QStringLiteral("Sexo"));
    ed_civil = lista(QStringLiteral("ed_civil"), QStringLiteral("FUN_CIVIL"),
                     {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"), QStringLiteral("SEPARADO(A)"),
                      QStringLiteral("DIVORCIADO(A)"), QStringLiteral("VIÚVO(A)"), QStringLiteral("OUTRO")},
                     false);
    f.por(ed_civil, QStringLiteral("Estado Civil"));

    f.novaLinha();
    // The CPF mask shows the dots and the hyphen; the column receives the digits.
    ed_doc_fin = caixaTexto(QStringLiteral("ed_doc_fin"), QStringLiteral("FUN_DOC_FIN"), Caixa::Livre);
    f.por(ed_doc_fin, QStringLiteral("CPF"));
    ed_doc_id = caixaTexto(QStringLiteral("ed_doc_id"), QStringLiteral("FUN_DOC_ID"));
    f.por(ed_doc_id, QStringLiteral("Identidade"));
    ed_nascimento = caixaTexto(QStringLiteral("ed_nascimento"), QStringLiteral("FUN_NASCIMENTO"), Caixa::Livre);
    f.por(ed_nascimento, QStringLiteral("Dt. Nascimento"));
    telefone = caixaTexto(QStringLiteral("telefone"), QStringLiteral("FUN_TELEFONE"), Caixa::Livre);
    f.por(telefone, QStringLiteral("Telefone"));
    ed_fax = caixaTexto(QStringLiteral("ed_fax"), QStringLiteral("FUN_FAX"), Caixa::Livre);
    f.por(ed_fax, QStringLiteral("Fax"));
    ed_celular = caixaTexto(QStringLiteral("ed_celular"), QStringLiteral("FUN_CELULAR"), Caixa::Livre);
    f.por(ed_celular, QStringLiteral("Celular"));

    f.novaLinha();
    ed_email = caixaTexto(QStringLiteral("ed_email"), cEmail, Caixa::Minusculas);
    f.por(ed_email, QStringLiteral("E-mail / Login"), 2);
    endereco = caixasEndereco(QStringLiteral("FUN_"), QStringLiteral("formFuncionariosCadastro"));
    f.por(endereco.logadouro, QStringLiteral("Logradouro"), 3);
    f.por(endereco.numero, QStringLiteral("Número"));

    f.novaLinha();
    f.por(endereco.complemento, QStringLiteral("Complemento"));
    f.por(endereco.bairro, QStringLiteral("Bairro"), 2);
    f.por(endereco.cep, QStringLiteral("CEP"));
    f.por(endereco.cidade, QStringLiteral("Cidade"));
    f.por(endereco.estado, QStringLiteral("Estado"));

    f.novaLinha();
    f.por(endereco.pais, QStringLiteral("País"));
    ed_funcao = caixaTexto(QStringLiteral("ed_funcao"), QStringLiteral("FUN_FUNCAO"));
    f.por(ed_funcao, QStringLiteral("Função (na loja)"), 2);
    ed_salario = caixaTexto(QStringLiteral("ed_salario"), QStringLiteral("FUN_SALARIO"), Caixa::Livre);
    f.por(ed_salario, QStringLiteral("Salário"));
    ed_admissao = caixaTexto(QStringLiteral("ed_admissao"), QStringLiteral("FUN_ADMISSAO"), Caixa::Livre);
    f.por(ed_admissao, QStringLiteral("Dt. Admissão"));
    ed_carteira = caixaTexto(QStringLiteral("ed_carteira"), QStringLiteral("FUN_CARTEIRA"));
    f.por(ed_carteira, QStringLiteral("Carteira de Trabalho"));

    f.novaLinha();
    ed_pis = caixaTexto(QStringLiteral("ed_pis"), QStringLiteral("FUN_PIS"));
    f.por(ed_pis, QStringLiteral("Número do PIS"));
    // Write-only: the stored hash is never shown; what is typed replaces it at the save.
    ed_senha = new QLineEdit(pagina);
    ed_senha->setObjectName(QStringLiteral("ed_senha"));
    ed_senha->setEchoMode(QLineEdit::Password);
    funcaoCaixaAlta(ed_senha);
    f.por(ed_senha, QStringLiteral("Senha de Acesso"));
    datasDoRegistro(f, cCadastro, QStringLiteral("Dt. Cadastro"));
    ChecaBloqueado = new QCheckBox(QStringLiteral("Bloqueado?"), pagina);
    ChecaBloqueado->setObjectName(QStringLiteral("ChecaBloqueado"));
    // The check maps to one of the two stored values, 0 or 1, of FUN_STATUS.
    binder()->bind(ChecaBloqueado, QStringLiteral("FUN_STATUS"), 0, 1);
    f.junto(ChecaBloqueado);

    ed_obs = observacoes(f, QStringLiteral("FUN_OBS"), 7);
    f.colunasIguais();
    setMinimumWidth(900);
    return pagina;
}

void TformModuloFuncionariosCadastro::aoMostrarCadastro()
{
    // Employee 1 can never be blocked from this window. m_focarSenha is set only by naSenha.
    ChecaBloqueado->setEnabled(dataset()->value(cCodigo).toInt() != 1);
    if (m_focarSenha)
        ed_senha->setFocus(Qt::OtherFocusReason);
}

// The question is whether the password will be the default after the save. A typed password is
// compared as text; otherwise the stored hash is checked against the default.
bool TformModuloFuncionariosCadastro::senhaPadraoDepois() const
{
    const QString digitada = ed_senha->text();
    if (!digitada.isEmpty())
        return digitada == SenhaPadraoFuncionario();
    return funcaoSenhaConfere(SenhaPadraoFuncionario(), dataset()->text(cSenha));
}

void TformModuloFuncionariosCadastro::validar()
{
    // Name, password and e-mail are asked for together.
    EditorCadastro::validar();
    // The login finds an employee by name, whatever the case: two of the same name could not both log in.
    QString sql = QStringLiteral("SELECT FIRST 1 FUN_CODIGO FROM FUNCIONARIOS WHERE UPPER(FUN_NOME) = UPPER(:nome)");
    QVariantMap parametros{{QStringLiteral("nome"), ed_nome->text().trimmed()}};
    if (!dataset()->isNull(cCodigo)) {
        sql += QStringLiteral(" AND FUN_CODIGO <> :codigo");
        parametros.insert(QStringLiteral("codigo"), dataset()->value(cCodigo));
    }
    // The shared qExecuta query is reused, and it is closed again once the result has been read.
    Dataset& q = *formBanco->qExecuta;
    q.close();
    q.setSql(sql);
    q.clearParams();
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        q.setParam(p.key(), p.value());
    q.open();
    const bool repetido = !q.isEmpty();
    q.close();
    if (repetido) {
        aviso(QStringLiteral("Já existe outro funcionário com este nome. O nome é usado para entrar no programa: "
                             "informe outro."));
        devolverFoco(ed_nome);
        throw SilentAbort{};
    }
}

bool TformModuloFuncionariosCadastro::temAlteracoes() const
{
    // Typing a password counts as a change even though no bound column has changed.
    return !ed_senha->text().isEmpty() || EditorCadastro::temAlteracoes();
}

void TformModuloFuncionariosCadastro::prepararGravacao()
{
    // Read before the save, while the row is still in insert state, because aoGravar needs it
    // after the row has been saved.
    m_novo = dataset()->state() == Dataset::State::Insert;
    EditorCadastro::prepararGravacao();
    // A blank box keeps the stored hash unchanged.
    if (!ed_senha->text().isEmpty())
        gravarValor(cSenha, SenhaHash::gerar(ed_senha->text()));
}

void TformModuloFuncionariosCadastro::aoGravar()
{
    // Cleared so a later save neither hashes the password again nor counts it as a change.
    ed_senha->clear();
    notificarGravacao(dataset()->text(cNome), QStringLiteral("Funcionário cadastrado com sucesso!"),
                      QStringLiteral("Dados do funcionário atualizados com sucesso!"));
    if (m_novo)
        // The employee is saved whatever happens there.
        Acao::executar([this] { oferecerPermissoes(); });
    // Reset here, so only the save that created the row offers permissions.
    m_novo = false;
}

void TformModuloFuncionariosCadastro::oferecerPermissoes()
{
    // A new employee can do nothing until granted; who cannot grant is not asked.
    if (!definirPermissoes || !funcaoVerificarPermissao(QStringLiteral("AcessoTotalAoSistema")))
        return;
    const int codigo = dataset()->value(cCodigo).toInt();
    const QString nome = dataset()->text(cNome);
    // A code of zero or less means the saved row has no usable code, so there is nothing to grant
    // to. The question's default button is Yes.
    if (codigo <= 0
        || MessageService::show(QStringLiteral("Mensagem"),
                                QStringLiteral("Funcionário %1 cadastrado, ainda sem permissão para usar o programa."
                                               "\n\nDefinir permissões agora?").arg(nome),
                                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    definirPermissoes(codigo, nome);
}

// The block checkbox is re-enabled because it may have been disabled while employee 1 was being
// edited. The password box is cleared so the last typed password does not carry over.
void TformModuloFuncionariosCadastro::iniciarNovoRegistro()
{
    dataset()->append();
    gravarAgora(*dataset(), cCadastro);
    ed_senha->clear();
    ChecaBloqueado->setEnabled(true);
    ed_nome->setFocus(Qt::OtherFocusReason);
}

void TformModuloFuncionariosCadastro::novoRegistroFalhou()
{
    // A failed new row closes the editor instead of leaving it open.
    fecharJanela();
}

void TformModuloFuncionariosCadastro::novoFuncionario(Dataset& funcionarios)
{
    incluirDatado(funcionarios, cCadastro, cAlteracao);
}

void TformModuloFuncionariosCadastro::editarFuncionario(Dataset& funcionarios)
{
    editarDatado(funcionarios, cAlteracao);
}

// Returns null when no employee has that code. Otherwise it returns an editor that owns the
// dataset, with the row in edit state and the password box due to take focus when shown.
std::unique_ptr<TformModuloFuncionariosCadastro> TformModuloFuncionariosCadastro::naSenha(QWidget* pai, int codigo)
{
    std::unique_ptr<Dataset> funcionarios(DefinicaoDataset::funcionarios(nullptr));
    funcionarios->setSql(QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE FUN_CODIGO = :codigo"));
    funcionarios->setParam(QStringLiteral("codigo"), codigo);
    funcionarios->open();
    if (funcionarios->isEmpty())
        return nullptr;
    auto editor = std::make_unique<TformModuloFuncionariosCadastro>(pai, funcionarios.get());
    // The editor's children go after the editor itself: the rows outlive its last cancel.
    funcionarios.release()->setParent(editor.get());
    editor->m_focarSenha = true;
    // m_focarSenha is set before the row enters edit state and before any showing, so
    // aoMostrarCadastro sees it.
    editarFuncionario(*editor->dataset());
    return editor;
}
