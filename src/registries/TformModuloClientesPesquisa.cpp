/*
 * Builds the client search window on JanelaPesquisa. descricaoClientes gives it the search fields,
 * grid columns, permissions and group filter, and the constructors pair it with a client dataset
 * tied to a group list of its own. The window opens TformModuloClientesCadastro on its own rows
 * rather than on formBanco->qClientes, checks for receivables before a delete, and offers three
 * list reports. Its popup menu also gets two privacy actions: export to JSON, and anonymize. The
 * receivables report uses a second read-only dataset, qClientesReceber, whose SQL and parameters
 * are copied from the search rows on every run.
 */
#include "TformModuloClientesPesquisa.h"

#include "Acao.h"
#include "AnonimizacaoCliente.h"
#include "ArquivoExportado.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "ExportacaoCliente.h"
#include "FileDialogService.h"
#include "FieldInfo.h"
#include "Globais.h"
#include "MessageService.h"
#include "QueryFunctions.h"
#include "RelatoriosCadastros.h"
#include "SchemaCatalogue.h"
#include "TformModuloClientesCadastro.h"
#include "TformModuloPedirSenha.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Kept in this order as the suggestions of the ESTADO CIVIL search item.
const QString estadosCivis[] = {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"), QStringLiteral("SEPARADO(A)"),
                                QStringLiteral("DIVORCIADO(A)"), QStringLiteral("VIÚVO(A)"), QStringLiteral("OUTRO")};

// Each client's open balance is the sum of REC_VR_TOTAL minus REC_VR_RECEBIDO over its RECEBER
// rows. SQL SUM gives NULL for a client with no receivables. The same text is appended both in
// qClientesReceber's design SQL and by sqlReceber.
const QString colunaReceber =
    QStringLiteral("(SELECT SUM(REC_VR_TOTAL-REC_VR_RECEBIDO) FROM RECEBER WHERE REC_CLIENTE = CLI_CODIGO) AS RECEBER");

}  // namespace

DescricaoPesquisa TformModuloClientesPesquisa::descricaoClientes()
{
    using C = CondicaoPesquisa;
    using E = EntradaPesquisa;
    DescricaoPesquisa d;
    d.nomeJanela = QStringLiteral("formModuloClientesPesquisa");
    d.legenda = QStringLiteral(".:: Clientes :: Pesquisa ::.");
    d.tabela = QStringLiteral("CLIENTES");
    d.colunaNome = QStringLiteral("CLI_NOME");
    // Turns the fixed array into a list so it can be passed to itemPesquisa.
    const QStringList civil(std::begin(estadosCivis), std::end(estadosCivis));
    const QStringList casa{QStringLiteral("PRÓPRIA"), QStringLiteral("ALUGADA"), QStringLiteral("REPÚBLICA"),
                           QStringLiteral("PARENTES")};
    // Each entry gives the label the user picks, the column searched, how the value is compared
    // and how the input is typed. For example, CÓDIGO compares CLI_CODIGO for equality with digits
    // only.
    d.itens = {
        itemPesquisa(QStringLiteral("CÓDIGO"), QStringLiteral("CLI_CODIGO"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("CLI_NOME"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("APELIDO/FANTASIA"), QStringLiteral("CLI_APELIDO"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("SEXO"), QStringLiteral("CLI_SEXO"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("ESTADO CIVIL"), QStringLiteral("CLI_CIVIL"), C::Contem, E::Livre, civil),
        itemChave(QStringLiteral("CPF/CNPJ"), QStringLiteral("CLI_DOC_FIN"), E::Digitos),
        itemPesquisa(QStringLiteral("ID/IE"), QStringLiteral("CLI_DOC_ID"), C::Igual, E::Livre),
        itemPesquisa(QStringLiteral("DT. NASCIMENTO"), QStringLiteral("CLI_NASCIMENTO"), C::DiaEMes, E::Data),
        itemChave(QStringLiteral("TELEFONE"), QStringLiteral("CLI_TELEFONE"), E::Digitos),
        itemPesquisa(QStringLiteral("FAX"), QStringLiteral("CLI_FAX"), C::Igual, E::Digitos),
        itemChave(QStringLiteral("CELULAR"), QStringLiteral("CLI_CELULAR"), E::Digitos),
        itemPesquisa(QStringLiteral("E-MAIL"), QStringLiteral("CLI_EMAIL"), C::Contem, E::Minusculas),
        itemPesquisa(QStringLiteral("TIPO DE CASA"), QStringLiteral("CLI_CASA"), C::Contem, E::Livre, casa),
        itemPesquisa(QStringLiteral("PROFISSÃO"), QStringLiteral("CLI_PROFISSAO"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("EMPRESA"), QStringLiteral("CLI_EMPRESA"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("SALÁRIO"), QStringLiteral("CLI_SALARIO"), C::Igual, E::Dinheiro),
        itemPesquisa(QStringLiteral("LIMITE DE CRÉDITO"), QStringLiteral("CLI_LIMITE"), C::Igual, E::Dinheiro),
        itemPesquisa(QStringLiteral("DT. CADASTRO"), QStringLiteral("CLI_CADASTRO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("DT. ALTERAÇÃO"), QStringLiteral("CLI_ALTERACAO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("LOGADOURO"), QStringLiteral("CLI_LOGADOURO"), C::Igual, E::Livre),
        itemPesquisa(QStringLiteral("BAIRRO"), QStringLiteral("CLI_BAIRRO"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("CEP"), QStringLiteral("CLI_CEP"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("CIDADE"), QStringLiteral("CLI_CIDADE"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("ESTADO"), QStringLiteral("CLI_ESTADO"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("PAÍS"), QStringLiteral("CLI_PAIS"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("NOME DO PAI"), QStringLiteral("CLI_PAI"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("NOME DA MÃE"), QStringLiteral("CLI_MAE"), C::Contem, E::Livre),
        itemPesquisa(QStringLiteral("CONJUGUE"), QStringLiteral("CLI_CONJUGUE"), C::Contem, E::Livre),
    };
    // GRUPO is added after the list with soOrdenacao set, so it comes last among the items.
    ItemPesquisa grupo = itemPesquisa(QStringLiteral("GRUPO"), QStringLiteral("CLI_GRUPO"), C::Igual);
    grupo.soOrdenacao = true;
    d.itens << grupo;
    // Must equal one of the labels above word for word. Here it matches the second item.
    d.campoPadrao = QStringLiteral("NOME/RAZÃO SOCIAL");
    // GRUPO_NOME appears where the items use CLI_GRUPO, so the grid shows the group's name rather
    // than its code.
    d.colunasGrade = {
        "CLI_CODIGO",   "CLI_NOME",      "CLI_APELIDO",  "CLI_SEXO",        "CLI_CIVIL",  "CLI_DOC_FIN", "CLI_DOC_ID",
        "CLI_NASCIMENTO", "CLI_TELEFONE", "CLI_FAX",     "CLI_CELULAR",     "CLI_EMAIL",  "GRUPO_NOME",  "CLI_CASA",
        "CLI_PROFISSAO", "CLI_EMPRESA",  "CLI_SALARIO",  "CLI_LIMITE",      "CLI_CADASTRO", "CLI_ALTERACAO",
        "CLI_LOGADOURO", "CLI_NUMERO",   "CLI_COMPLEMENTO", "CLI_BAIRRO",   "CLI_CEP",    "CLI_CIDADE",  "CLI_ESTADO",
        "CLI_PAIS",     "CLI_PAI",       "CLI_MAE",      "CLI_CONJUGUE",
    };
    d.permissaoPesquisar = QStringLiteral("PesquisarClientes");
    d.permissaoCadastrar = QStringLiteral("CadastrarClientes");
    d.permissaoExcluir = QStringLiteral("ExcluirClientes");
    d.prefixoConfig = QStringLiteral("formClientesPesquisa");
    // The group table, its id and name columns, and the client column that holds the group id.
    d.grupo = {QStringLiteral("clientes_grupos"), QStringLiteral("CLI_GRUPO_ID"), QStringLiteral("CLI_GRUPO_NOME"),
               QStringLiteral("CLI_GRUPO"), {}};
    return d;
}

// Delegates with a fresh group dataset, then stores the mode and titles. Until this body runs, the
// delegated constructor sees the default values of these members.
TformModuloClientesPesquisa::TformModuloClientesPesquisa(QWidget* parent, bool modoPesquisa, QString tituloTabela,
                                                         QString tituloTabelaPlural)
    : TformModuloClientesPesquisa(DefinicaoDataset::clientesGrupo(nullptr), parent)
{
    ModoPesquisa = modoPesquisa;
    TituloTabela = std::move(tituloTabela);
    TituloTabelaPlural = std::move(tituloTabelaPlural);
}

// The same grupos dataset goes both into the client dataset definition and into JanelaPesquisa, so
// both work from one group list.
TformModuloClientesPesquisa::TformModuloClientesPesquisa(Dataset* grupos, QWidget* parent)
    : JanelaPesquisa(descricaoClientes(), DefinicaoDataset::clientes(nullptr, grupos), grupos, parent)
{
    qClientesReceber = new Dataset(QStringLiteral("qClientesReceber"), this);
    qClientesReceber->setConnectionName(ConnectionNames::Banco);
    // Design SQL is "SELECT CLIENTES.*," plus the RECEBER subquery, read only. The RECEBER field
    // is described as money, labelled "A Receber" and read-only.
    qClientesReceber->setDesignSql(QStringLiteral("SELECT CLIENTES.*,") + colunaReceber + QStringLiteral(" FROM CLIENTES "));
    qClientesReceber->setReadOnly(true);
    FieldInfo receber;
    receber.name = QStringLiteral("RECEBER");
    receber.kind = FieldKind::Money;
    receber.label = QStringLiteral("A Receber");
    receber.readOnly = true;
    qClientesReceber->setFieldInfo(receber);

    // The first three reports each call a member of this class. The last two are registered with
    // no action.
    adicionarRelatorio(QStringLiteral("Lista Simplificada..."), [this] { relatorioLista(); });
    adicionarRelatorio(QStringLiteral("Lista Simplificada com Endereços..."), [this] { relatorioListaEndereco(); });
    adicionarRelatorio(QStringLiteral("Lista de Contas a Receber..."), [this] { relatorioReceber(); });
    adicionarRelatorio(QStringLiteral("Lista Detalhada..."), nullptr, false);
    adicionarRelatorio(QStringLiteral("Ficha Completa.."), nullptr, false);

    // Every time the popup opens, aboutToShow reruns atualizarMenuPrivacidade, so the anonymize
    // item follows whoever is logged in at that moment. The direct call sets it once at
    // construction.
    PopMenu->addSeparator();
    PopMenu->addAction(QStringLiteral("Exportar Dados do Cliente..."), this, &TformModuloClientesPesquisa::exportarDados);
    acaoAnonimizar =
        PopMenu->addAction(QStringLiteral("Anonimizar Cliente..."), this, &TformModuloClientesPesquisa::anonimizarCliente);
    connect(PopMenu, &QMenu::aboutToShow, this, &TformModuloClientesPesquisa::atualizarMenuPrivacidade);
    atualizarMenuPrivacidade();
}

TformModuloClientesPesquisa::~TformModuloClientesPesquisa() = default;

QString TformModuloClientesPesquisa::titulo() const
{
    // An empty title falls back to "Cliente".
    return TituloTabela.isEmpty() ? QStringLiteral("Cliente") : TituloTabela;
}

QString TformModuloClientesPesquisa::tituloPlural() const
{
    // With both titles empty this gives "Cliente" plus "s", that is "Clientes".
    return TituloTabelaPlural.isEmpty() ? titulo() + QLatin1Char('s') : TituloTabelaPlural;
}

QString TformModuloClientesPesquisa::legendaAoMostrar() const
{
    // With the default titles this gives ".:: " + NomePrograma + " :: Clientes -> Pesquisa ::.".
    return QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: ") + tituloPlural()
           + QStringLiteral(" -> Pesquisa ::.");
}

void TformModuloClientesPesquisa::abrirEditor(bool novo)
{
    // The editor is built on dados(), this search's rows, before the row is put into insert or
    // edit state.
    TformModuloClientesCadastro editor(titulo(), this, dados());
    if (novo)
        TformModuloClientesCadastro::novoCliente(*dados());
    else
        TformModuloClientesCadastro::editarCliente(*dados());
    // "Save and new" is offered only for a new client, and not when the window runs in search
    // mode.
    editor.mostrarSalvarNovo(novo && !ModoPesquisa);
    editor.exec();
}

void TformModuloClientesPesquisa::verificarExclusao()
{
    // Any receivable of the client, settled or not, keeps the client.
    recusarSeHouver(QStringLiteral("SELECT FIRST 1 REC_CODIGO FROM RECEBER WHERE REC_CLIENTE = :codigo"),
                    dados()->value(QStringLiteral("CLI_CODIGO")),
                    QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!"));
}

TextosExclusao TformModuloClientesPesquisa::textosExclusao() const
{
    // In order: the question, its caption, the success text and the error text. With the default
    // title the question reads "Tem certeza que deseja excluir este Cliente?".
    return {QStringLiteral("Tem certeza que deseja excluir este ") + titulo() + QLatin1Char('?'),
            QStringLiteral("Confirmar Exclusão"), titulo() + QStringLiteral(" excluído com sucesso!"),
            QStringLiteral("Erro ao excluir ") + titulo() + QLatin1Char('.')};
}

// --- privacy -------------------------------------------------------------------------------------

namespace {

// Shown by both privacy actions when the grid has no rows.
const QString nenhumResultado = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

}  // namespace

void TformModuloClientesPesquisa::atualizarMenuPrivacidade()
{
    // Only employee code 1 sees the anonymize action. The export action stays visible for
    // everyone.
    acaoAnonimizar->setVisible(Globais::CodigoFuncionarioLogado == 1);
}

void TformModuloClientesPesquisa::exportarDados()
{
    // The work goes through Acao::executar, together with the error text and caption to use if it
    // fails.
    Acao::executar([this] { fazerExportarDados(); }, QStringLiteral("Erro ao exportar os dados do ") + titulo() + QLatin1Char('.'),
                   QStringLiteral("Mensagem"));
}

void TformModuloClientesPesquisa::fazerExportarDados()
{
    // Checked first, because CLI_CODIGO is read from the current row just below.
    if (dados()->isEmpty()) {
        mensagem(nenhumResultado, QMessageBox::Information);
        return;
    }
    const int codigo = dados()->value(QStringLiteral("CLI_CODIGO")).toInt();
    const QString arquivo = FileDialogService::salvarArquivo(
        this, QStringLiteral("Exportar Dados do Cliente"), ArquivoExportado::sugestao(ExportacaoCliente::nomeArquivo(codigo)),
        QStringLiteral("Arquivo JSON (*.json)"));
    // An empty path means the dialog was cancelled, and nothing is built or written.
    if (arquivo.isEmpty())
        return;
    // The JSON is built only after a path is chosen, and is stamped with the current time.
    const QByteArray json = ExportacaoCliente::json(codigo, QDateTime::currentDateTime());
    QSaveFile saida(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A failed
    // open, a short write or a failed commit therefore leaves any earlier file at that path as it
    // was. errorString() gives the reason to report.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(json) != json.size() || !saida.commit()) {
        MessageService::show(QStringLiteral("Mensagem"),
                             Acao::textoErroTecnico(QStringLiteral("Não foi possível gravar o arquivo ")
                                                        + QDir::toNativeSeparators(arquivo) + QLatin1Char('.'),
                                                    saida.errorString()),
                             QMessageBox::Critical);
        return;
    }
    ArquivoExportado::confirmar(QStringLiteral("Mensagem"), QStringLiteral("Dados do ") + titulo() + QStringLiteral(" exportados para"),
                                arquivo);
}

void TformModuloClientesPesquisa::anonimizarCliente()
{
    Acao::executar([this] { fazerAnonimizarCliente(); }, QStringLiteral("Erro ao anonimizar ") + titulo() + QLatin1Char('.'),
                   QStringLiteral("Mensagem"));
}

void TformModuloClientesPesquisa::fazerAnonimizarCliente()
{
    // Repeats the visibility rule of atualizarMenuPrivacidade, so the work itself refuses any
    // other employee code.
    if (Globais::CodigoFuncionarioLogado != 1) {
        mensagem(QStringLiteral("Você não tem permissão para executar esta ação."), QMessageBox::Warning);
        return;
    }
    if (dados()->isEmpty()) {
        mensagem(nenhumResultado, QMessageBox::Information);
        return;
    }
    // The code and name are taken from the current row before any dialog opens.
    const int codigo = dados()->value(QStringLiteral("CLI_CODIGO")).toInt();
    const QString nome = dados()->text(QStringLiteral("CLI_NOME"));
    TformModuloPedirSenha senha(this);
    // Stops unless the password dialog sets autorizado.
    senha.exec();
    if (!senha.autorizado)
        return;
    // The default button is No, and any answer other than Yes stops here.
    if (MessageService::show(QStringLiteral("Confirmar Anonimização"), AnonimizacaoCliente::textoConfirmacao(nome),
                             QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    AnonimizacaoCliente::anonimizar(codigo, QDate::currentDate());
    // Refreshed so the grid shows the anonymized row.
    dados()->refresh();
    mensagem(titulo() + QStringLiteral(" anonimizado com sucesso!"), QMessageBox::Information);
}

// --- reports --------------------------------------------------------------------------------------

QString TformModuloClientesPesquisa::sqlReceber(const QString& sqlClientes)
{
    // The client columns without the photo, which the list does not print.
    QStringList colunas;
    // Collects every CLIENTES column in the schema catalogue except Picture columns, each prefixed
    // with "CLIENTES.".
    if (const TableDef* tabela = SchemaCatalogue::findTable(SchemaDatabase::Main, u"CLIENTES"))
        for (const ColumnDef& c : tabela->columns)
            if (c.kind != FieldKind::Picture)
                colunas << QStringLiteral("CLIENTES.") + QString::fromLatin1(c.name);
    // Matches "SELECT" followed by whitespace and "*", in any letter case. It is compiled once and
    // reused across calls.
    static const QRegularExpression selectTudo(QStringLiteral(R"(SELECT\s+\*)"), QRegularExpression::CaseInsensitiveOption);
    // A copy is needed because replace() changes the string in place and sqlClientes is const. For
    // example, "SELECT * FROM CLIENTES WHERE ..." becomes "SELECT CLIENTES.CLI_CODIGO,...,(SELECT
    // SUM(...)) AS RECEBER FROM CLIENTES WHERE ...".
    QString sql = sqlClientes;
    return sql.replace(selectTudo, QStringLiteral("SELECT ") + colunas.join(QLatin1Char(',')) + QLatin1Char(',') + colunaReceber);
}

void TformModuloClientesPesquisa::relatorioLista()
{
    // The report gets the search rows as they stand, under the name "Clientes".
    mostrarRelatorioCadastro(QStringLiteral("relatorios\\modulo\\ClientesLista.fr3"), {{QStringLiteral("Clientes"), dados()}});
}

void TformModuloClientesPesquisa::relatorioListaEndereco()
{
    mostrarRelatorioCadastro(QStringLiteral("relatorios\\modulo\\ClientesListaEndereco.fr3"),
                             {{QStringLiteral("Clientes"), dados()}});
}

void TformModuloClientesPesquisa::relatorioReceber()
{
    // Closed before its SQL is changed. clearParams then drops the parameters of an earlier run
    // before the search's current ones are copied, so the report covers the same filter as the
    // grid.
    qClientesReceber->close();
    qClientesReceber->setSql(sqlReceber(dados()->sql()));
    qClientesReceber->clearParams();
    const QVariantMap parametros = dados()->params();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        qClientesReceber->setParam(it.key(), it.value());
    qClientesReceber->open();
    // The report reads the refreshed dataset under the name "fastClientesReceber".
    mostrarRelatorioCadastro(QStringLiteral("relatorios\\modulo\\ClientesReceber.fr3"),
                             {{QStringLiteral("fastClientesReceber"), qClientesReceber}});
}
