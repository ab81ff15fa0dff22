/*
 * Describes the employee search to the generic JanelaPesquisa base and supplies the employee hooks
 * the base calls. descricaoFuncionarios gives the search fields, grid columns, permission names
 * and settings prefix, and the constructor passes it to the base together with a fresh employees
 * dataset definition. abrirEditor puts the search's own rows into insert or edit state and runs
 * the modal employee editor over them. verificarExclusao stops a deletion by showing why and
 * throwing SilentAbort, and textosExclusao gives the texts of the deletion dialogs.
 */
#include "TformModuloFuncionariosPesquisa.h"

#include "Acao.h"
#include "Dataset.h"
#include "Globais.h"
#include "RelatoriosCadastros.h"
#include "DefinicaoDataset.h"
#include "TformModuloFuncionariosCadastro.h"

DescricaoPesquisa TformModuloFuncionariosPesquisa::descricaoFuncionarios()
{
    using C = CondicaoPesquisa;
    using E = EntradaPesquisa;
    DescricaoPesquisa d;
    d.nomeJanela = QStringLiteral("formModuloFuncionariosPesquisa");
    d.legenda = QStringLiteral(".:: Funcionários Pesquisa ::.");
    d.tabela = QStringLiteral("FUNCIONARIOS");
    d.colunaNome = QStringLiteral("FUN_NOME");
    // Each item pairs a caption with a column, a comparison (Igual for exact, Contem for
    // containing) and how the typed text is read; the marital-status item also carries the fixed
    // choices offered.
    d.itens = {
        itemPesquisa(QStringLiteral("CÓDIGO"), QStringLiteral("FUN_CODIGO"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("NOME"), QStringLiteral("FUN_NOME"), C::Contem),
        itemPesquisa(QStringLiteral("SEXO"), QStringLiteral("FUN_SEXO"), C::Contem),
        itemPesquisa(QStringLiteral("ESTADO CIVIL"), QStringLiteral("FUN_CIVIL"), C::Contem, E::Livre,
                     {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"), QStringLiteral("SEPARADO(A)"),
                      QStringLiteral("DIVORCIADO(A)"), QStringLiteral("VIÚVO(A)"), QStringLiteral("OUTRO")}),
        itemChave(QStringLiteral("CPF"), QStringLiteral("FUN_DOC_FIN"), E::Digitos),
        itemPesquisa(QStringLiteral("IDENTIDADE"), QStringLiteral("FUN_DOC_ID"), C::Igual),
        // An exact date, not the day and month of any year.
        itemPesquisa(QStringLiteral("DT. NASCIMENTO"), QStringLiteral("FUN_NASCIMENTO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("TELEFONE"), QStringLiteral("FUN_TELEFONE"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("FAX"), QStringLiteral("FUN_FAX"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("CELULAR"), QStringLiteral("FUN_CELULAR"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("E-MAIL"), QStringLiteral("FUN_EMAIL"), C::Contem, E::Minusculas),
        itemPesquisa(QStringLiteral("DT. CADASTRO"), QStringLiteral("FUN_CADASTRO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("DT. ALTERAÇÃO"), QStringLiteral("FUN_ALTERACAO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("LOGADOURO"), QStringLiteral("FUN_LOGADOURO"), C::Contem),
        itemPesquisa(QStringLiteral("BAIRRO"), QStringLiteral("FUN_BAIRRO"), C::Contem),
        itemPesquisa(QStringLiteral("CEP"), QStringLiteral("FUN_CEP"), C::Igual, E::Digitos),
        itemPesquisa(QStringLiteral("CIDADE"), QStringLiteral("FUN_CIDADE"), C::Contem),
        itemPesquisa(QStringLiteral("ESTADO"), QStringLiteral("FUN_ESTADO"), C::Contem),
        itemPesquisa(QStringLiteral("PAÍS"), QStringLiteral("FUN_PAIS"), C::Contem),
        itemPesquisa(QStringLiteral("FUNÇÃO"), QStringLiteral("FUN_FUNCAO"), C::Contem),
        itemPesquisa(QStringLiteral("SALÁRIO"), QStringLiteral("FUN_SALARIO"), C::Igual, E::Dinheiro),
        itemPesquisa(QStringLiteral("DT. ADMISSÃO"), QStringLiteral("FUN_ADMISSAO"), C::Igual, E::Data),
        itemPesquisa(QStringLiteral("CARTEIRA DE TRABALHO"), QStringLiteral("FUN_CARTEIRA"), C::Igual),
        itemPesquisa(QStringLiteral("NÚMERO DO PIS"), QStringLiteral("FUN_PIS"), C::Igual),
    };
    // Both defaults name an item by its caption, not by its column.
    d.campoPadrao = QStringLiteral("NOME");
    d.ordemPadrao = QStringLiteral("NOME");
    // The grid shows every searchable column in the order of d.itens, so adding an item also adds
    // a grid column.
    for (const ItemPesquisa& item : d.itens)
        d.colunasGrade << item.coluna;
    d.permissaoPesquisar = QStringLiteral("PesquisarFuncionarios");
    d.permissaoCadastrar = QStringLiteral("CadastrarFuncionarios");
    d.permissaoExcluir = QStringLiteral("ExcluirFuncionarios");
    d.prefixoConfig = QStringLiteral("formFuncionariosPesquisa");
    d.enterNaGrade = DescricaoPesquisa::EnterNaGrade::DuploClique;
    d.recursos.menuDeContexto = false;
    return d;
}

TformModuloFuncionariosPesquisa::TformModuloFuncionariosPesquisa(QWidget* parent, bool modoPesquisa)
    : JanelaPesquisa(descricaoFuncionarios(), DefinicaoDataset::funcionarios(nullptr), nullptr, parent)
{
    // Set after the base constructor has run, so anything the base does while being constructed
    // still sees the member's default.
    ModoPesquisa = modoPesquisa;
    // Only the simplified list has an action; the detailed list and the full sheet are registered
    // without one.
    adicionarRelatorio(QStringLiteral("Lista Simplificada..."),
                       [this] {
                           // The report receives the search's current dataset under the name
                           // "Funcionarios", so it lists the rows the search holds at that moment.
                           mostrarRelatorioCadastro(QStringLiteral("relatorios\\modulo\\FuncionariosLista.fr3"),
                                                    {{QStringLiteral("Funcionarios"), dados()}});
                       });
    adicionarRelatorio(QStringLiteral("Lista Detalhada..."), nullptr, false);
    adicionarRelatorio(QStringLiteral("Ficha Completa.."), nullptr, false);
}

void TformModuloFuncionariosPesquisa::abrirEditor(bool novo)
{
    // The editor is built over the search's own dataset before that dataset is put into insert or
    // edit state.
    TformModuloFuncionariosCadastro editor(this, dados());
    if (novo)
        TformModuloFuncionariosCadastro::novoFuncionario(*dados());
    else
        TformModuloFuncionariosCadastro::editarFuncionario(*dados());
    // exec blocks until the editor closes; the editor is destroyed when this method returns.
    editor.exec();
}

void TformModuloFuncionariosPesquisa::verificarExclusao()
{
    // An empty or non-numeric code reads as 0, which matches neither of the refusals below.
    const int codigo = dados()->value(QStringLiteral("FUN_CODIGO")).toInt();
    // Employee 1 can never be deleted, only edited.
    if (codigo == 1) {
        mensagem(QStringLiteral("Não é possível excluir o funcionario 1. Você pode alterar os dados clicando em Editar!"),
                 QMessageBox::Warning);
        throw SilentAbort{};
    }
    // The employee who is logged in cannot delete their own row.
    if (codigo == Globais::CodigoFuncionarioLogado) {
        mensagem(QStringLiteral("Não é possível excluir o funcionário que está usando o programa!"), QMessageBox::Warning);
        throw SilentAbort{};
    }
    // Every row that names the employee by code only keeps the employee.
    const struct {
        const char* sql;
        const char* texto;
    } ligados[] = {
        {"SELECT FIRST 1 REC_CODIGO FROM RECEBER WHERE REC_FUNCIONARIO = :codigo", "contas a receber relacionadas"},
        {"SELECT FIRST 1 CAIXA_CODIGO FROM CAIXA WHERE CAIXA_FUNCIONARIO = :codigo", "lançamentos no caixa relacionados"},
        {"SELECT FIRST 1 FPAG_CODIGO FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_FUNCIONARIO = :codigo",
         "pagamentos de funcionários relacionados"},
        {"SELECT FIRST 1 ATE_CODIGO FROM ATENDIMENTOS WHERE ATE_PROFISSIONAL = :codigo", "atendimentos relacionados"},
        {"SELECT FIRST 1 HAGE_CODIGO FROM HORARIOS_AGENDADOS WHERE HAG_PROFISSIONAL = :codigo",
         "horários agendados relacionados"},
    };
    // The queries run in the listed order. For example, an employee with appointments but no other
    // linked rows reaches the last entry, and the message built there reads "Não é possível
    // excluir porque existem horários agendados relacionados!".
    for (const auto& l : ligados)
        recusarSeHouver(QString::fromUtf8(l.sql), codigo,
                        QStringLiteral("Não é possível excluir porque existem ") + QString::fromUtf8(l.texto)
                            + QLatin1Char('!'));
}

TextosExclusao TformModuloFuncionariosPesquisa::textosExclusao() const
{
    // The texts are, in order: the confirmation question, the dialog title, the success message
    // and the failure message.
    return {QStringLiteral("Tem certeza que deseja excluir este funcionário?"), QStringLiteral("Mensagem"),
            QStringLiteral("Funcionário excluído com sucesso!"), QStringLiteral("Erro ao excluir funcionário.")};
}
