/*
 * Builds the modal supplier editor over the dataset the caller passes, or over
 * formBanco->qFornecedores when none is given. The constructor lays out the form, then links the
 * name and nickname boxes with their checkbox, and the document box with its label. The static
 * helpers put the row into insert or edit state with its date columns before the caller runs exec.
 * Inside the window, iniciarNovoRegistro appends a further row, and aoGravar reports the result
 * under the saved name.
 */
#include "TformModuloFornecedoresCadastro.h"

#include "DataBinder.h"
#include "Dataset.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Column names shared by the table description, the date stamps and the static helpers, so they
// all write the same columns.
const QString cNome = QStringLiteral("FOR_NOME");
const QString cCadastro = QStringLiteral("FOR_CADASTRO");
const QString cAlteracao = QStringLiteral("FOR_ALTERACAO");

// Unlike the company table, this one has a code, a nickname and a change-date column, which the
// base editor uses for new rows and the edit stamp.
TabelaCadastro tabelaFornecedores()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("FORNECEDORES");
    t.campoCodigo = QStringLiteral("FOR_CODIGO");
    t.campoNome = cNome;
    t.campoApelido = QStringLiteral("FOR_APELIDO");
    t.campoDocumento = QStringLiteral("FOR_DOC_FIN");
    t.campoAlteracao = cAlteracao;
    return t;
}

}  // namespace

// A null dataset falls back to the shared supplier query. The two texts are the missing-name
// warning and the error for a failed insert.
TformModuloFornecedoresCadastro::TformModuloFornecedoresCadastro(QWidget* parent, Dataset* fornecedores)
    : EditorCadastro(fornecedores ? fornecedores : formBanco->qFornecedores, tabelaFornecedores(),
                     {QStringLiteral("Informe ao menos o campo \"Razão Social / Nome\"."),
                      QStringLiteral("Erro ao incluir novo fornecedor.")},
                     parent)
{
    montarJanela(QStringLiteral("formModuloFornecedoresCadastro"), QStringLiteral(".:: Cadastro de Fornecedores ::."),
                 montarPrincipal());

    // The checkbox and the settings name are passed together with the two name boxes.
    ligarNome(ed_nome, ed_fantasia, checaApelidoMesmoNome, QStringLiteral("formModuloFornecedoresCadastroMesmoNome"));
    ligarDocumento(ed_doc_fin, rotuloDocumento, true);
    concluirMontagem();
}

QWidget* TformModuloFornecedoresCadastro::montarPrincipal()
{
    auto* pagina = new QWidget(this);
    Formulario f(pagina);

    ed_codigo = caixaTexto(QStringLiteral("ed_codigo"), QStringLiteral("FOR_CODIGO"), Caixa::Livre);
    // The code is shown but cannot be typed.
    ed_codigo->setEnabled(false);
    f.por(ed_codigo, QStringLiteral("Código"));
    ed_nome = caixaTexto(QStringLiteral("ed_nome"), cNome);
    f.por(ed_nome, QStringLiteral("Razão Social / Nome"), 3);
    ed_fantasia = caixaTexto(QStringLiteral("ed_fantasia"), QStringLiteral("FOR_APELIDO"));
    f.por(ed_fantasia, QStringLiteral("Nome Fantasia / Apelido"), 2);
    checaApelidoMesmoNome = new QCheckBox(QStringLiteral("Sempre a mesma razão social?"), pagina);
    checaApelidoMesmoNome->setObjectName(QStringLiteral("checaApelidoMesmoNome"));
    f.junto(checaApelidoMesmoNome);

    f.novaLinha();
    ed_doc_fin = caixaTexto(QStringLiteral("ed_doc_fin"), QStringLiteral("FOR_DOC_FIN"));
    f.por(ed_doc_fin, QStringLiteral("CNPJ/CPF"), 2);
    rotuloDocumento = new QLabel(pagina);
    rotuloDocumento->setObjectName(QStringLiteral("Label1"));
    f.junto(rotuloDocumento);
    ed_doc_id = caixaTexto(QStringLiteral("ed_doc_id"), QStringLiteral("FOR_DOC_ID"));
    f.por(ed_doc_id, QStringLiteral("IE/ID"));
    ed_telefone = caixaTexto(QStringLiteral("ed_telefone"), QStringLiteral("FOR_TELEFONE"), Caixa::Livre);
    f.por(ed_telefone, QStringLiteral("Telefone"));
    ed_fax = caixaTexto(QStringLiteral("ed_fax"), QStringLiteral("FOR_FAX"), Caixa::Livre);
    f.por(ed_fax, QStringLiteral("Fax/outros"));
    ed_celular = caixaTexto(QStringLiteral("ed_celular"), QStringLiteral("FOR_CELULAR"), Caixa::Livre);
    f.por(ed_celular, QStringLiteral("Celular"));

    f.novaLinha();
    ed_email = caixaTexto(QStringLiteral("ed_email"), QStringLiteral("FOR_EMAIL"), Caixa::Minusculas);
    f.por(ed_email, QStringLiteral("Email"), 3);
    // The address boxes are all created with the FOR_ column prefix and then placed one by one
    // across the next rows.
    endereco = caixasEndereco(QStringLiteral("FOR_"), QStringLiteral("formFornecedoresCadastro"));
    f.por(endereco.logadouro, QStringLiteral("Logradouro"), 3);
    f.por(endereco.numero, QStringLiteral("Número"));

    f.novaLinha();
    f.por(endereco.complemento, QStringLiteral("Complemento"));
    f.por(endereco.bairro, QStringLiteral("Bairro"), 2);
    f.por(endereco.cep, QStringLiteral("CEP"));
    f.por(endereco.cidade, QStringLiteral("Cidade"), 2);
    f.por(endereco.estado, QStringLiteral("Estado"));

    f.novaLinha();
    f.por(endereco.pais, QStringLiteral("País"), 2);
    datasDoRegistro(f, cCadastro, QStringLiteral("Dt. Cadastro"));
    checaativo = new QCheckBox(QStringLiteral("BLOQUEAR?"), pagina);
    checaativo->setObjectName(QStringLiteral("checaativo"));
    // The check maps to one of the two stored values, 0 or 1, of FOR_STATUS.
    binder()->bind(checaativo, QStringLiteral("FOR_STATUS"), 0, 1);
    f.junto(checaativo);

    ed_obs = observacoes(f, QStringLiteral("FOR_OBS"), 7);
    f.colunasIguais();
    // Set on the window itself rather than on the page.
    setMinimumWidth(820);
    return pagina;
}

void TformModuloFornecedoresCadastro::aoGravar()
{
    notificarGravacao(dataset()->text(cNome), QStringLiteral("Fornecedor cadastrado com sucesso!"),
                      QStringLiteral("Dados do fornecedor atualizados com sucesso!"));
}

// Appends a fresh row in the open window and stamps its registration column with the current time,
// then returns focus to the name box.
void TformModuloFornecedoresCadastro::iniciarNovoRegistro()
{
    dataset()->append();
    gravarAgora(*dataset(), cCadastro);
    ed_nome->setFocus(Qt::OtherFocusReason);
}

// Thin wrappers that pass this table's date columns to the base helpers. The caller uses them on
// the row before exec.
void TformModuloFornecedoresCadastro::novoFornecedor(Dataset& fornecedores)
{
    incluirDatado(fornecedores, cCadastro, cAlteracao);
}

void TformModuloFornecedoresCadastro::editarFornecedor(Dataset& fornecedores)
{
    editarDatado(fornecedores, cAlteracao);
}
