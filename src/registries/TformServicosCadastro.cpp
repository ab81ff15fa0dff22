/*
 * Builds the modal editor of one service row. The constructor lays out the page through
 * montarPrincipal, binds each box to a SERVICOS column through the binder, and registers defaults
 * that fill the group, the tax and commission percentages and the sale price when a box is
 * entered. The group combo reads its own list, m_grupos, which abrirGrupos reloads after the group
 * window closes. novoServico and editarServico are static, so a search can put its own dataset
 * into insert or edit before the editor opens on it; iniciarNovoRegistro takes the same insert
 * path for "save and new".
 */
#include "TformServicosCadastro.h"

#include "DataBinder.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "Globais.h"
#include "PadroesCadastro.h"
#include "RegrasCadastro.h"
#include "TformBancoExclusivo.h"
#include "TformServicosGrupos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString cCodigo = QStringLiteral("SER_CODIGO");
const QString cNome = QStringLiteral("SER_NOME");
const QString cGrupo = QStringLiteral("SER_GRUPO");
const QString cCusto = QStringLiteral("SER_P_CUSTO");
const QString cPreco = QStringLiteral("SER_PRECO");
const QString cCadastro = QStringLiteral("SER_CADASTRO");
const QString cAlteracao = QStringLiteral("SER_ALTERACAO");

// The table description handed to EditorCadastro: the SERVICOS table and the columns that hold the
// code, the name and the change date.
TabelaCadastro tabelaServicos()
{
    TabelaCadastro t;
    t.tabela = QStringLiteral("SERVICOS");
    t.campoCodigo = cCodigo;
    t.campoNome = cNome;
    t.campoAlteracao = cAlteracao;
    return t;
}

}  // namespace

// A null `servicos` falls back to the shared formBancoExclusivo->qServicos. The three texts are
// the empty-name warning, the insert failure and the message title.
TformServicosCadastro::TformServicosCadastro(QWidget* parent, Dataset* servicos)
    : EditorCadastro(servicos ? servicos : formBancoExclusivo->qServicos, tabelaServicos(),
                     {QStringLiteral("Informe o nome do serviço."), QStringLiteral("Erro ao incluir novo servico."),
                      Globais::NomePrograma + QStringLiteral(" - Mensagem")},
                     parent)
{
    // m_grupos must exist before montarPrincipal runs, because the group combo is bound to it
    // there.
    m_grupos = DefinicaoDataset::servicosGrupos(this);
    try {
        m_grupos->open();
    } catch (...) {
        // Without groups the list stays empty; the rest of the window works.
    }
    montarJanela(QStringLiteral("formServicosCadastro"), QStringLiteral(".:: ") + Globais::NomePrograma + QStringLiteral(" :: Cadastro de Serviços ::."),
                 montarPrincipal());
    setLegendasBotoes(QStringLiteral("Salvar Cadastro"), QStringLiteral("Salvar Cadastro e Cadastrar Novo"));
    ligarNome(ed_nome, nullptr, nullptr, {});
    // Each entry ties a percentage box and its column to a settings key. For example, ed_iss fills
    // SER_I_ISS from the key "formServicosCadastro_ISS".
    const struct {
        QLineEdit* caixa;
        const char* campo;
        const char* chave;
    } percentuais[] = {{ed_iss, "SER_I_ISS", "ISS"},
                       {ed_ipi, "SER_I_IPI", "IPI"},
                       {ed_outros, "SER_I_OUTROS", "OUTROS_IMPOSTOS"},
                       {ed_comissao, "SER_COMISSAO", "COMISSAO"}};
    for (const auto& p : percentuais)
        padraoDaConfig(p.caixa, QLatin1String(p.campo), QStringLiteral("formServicosCadastro_") + QLatin1String(p.chave));
    // Entering the combo applies the same group default that novoServico applies to a new row.
    padraoAoEntrar(ed_grupo, cGrupo, [this] { padraoGrupo(*dataset()); });
    // The sale price: the cost with the markup of the settings.
    padraoAoEntrar(ed_preco_venda, cPreco, [this] {
        // SER_P_CUSTO is read when the price box is entered, so a cost typed after that moment
        // does not change the suggested price. The markup comes from the setting
        // "formServicosCadastro_PRECO_VENDA".
        gravarDinheiro(cPreco, funcaoPrecoComMargem(dinheiro(cCusto),
                                                    PadroesCadastro::ler(QStringLiteral("formServicosCadastro_PRECO_VENDA"))));
    });
    // Runs last, after every box and default has been registered.
    concluirMontagem();
}

QWidget* TformServicosCadastro::montarPrincipal()
{
    auto* pagina = new QWidget(this);
    Formulario f(pagina);
    caixaCodigo(f);
    ed_nome = caixaTexto(QStringLiteral("ed_nome"), cNome);
    f.por(ed_nome, QStringLiteral("Nome do Serviço"), 4);

    f.novaLinha();
    ed_grupo = new QComboBox(pagina);
    ed_grupo->setObjectName(QStringLiteral("ed_grupo"));
    // The combo lists SER_GRUPO_NOME from m_grupos and stores the matching SER_GRUPO_ID in the
    // row's SER_GRUPO.
    binder()->bindLookup(ed_grupo, cGrupo, m_grupos, QStringLiteral("SER_GRUPO_ID"),
                         QStringLiteral("SER_GRUPO_NOME"));
    f.por(ed_grupo, QStringLiteral("Grupo/Categoria"), 2);
    iconeDeLista(f, QStringLiteral("Image3"), QStringLiteral("Grupos de serviços"), [this] { abrirGrupos(); });
    ed_preco_custo = caixaTexto(QStringLiteral("ed_preco_custo"), cCusto, Caixa::Livre);
    f.por(ed_preco_custo, QStringLiteral("Preço de custo"));
    ed_preco_venda = caixaTexto(QStringLiteral("ed_preco_venda"), cPreco, Caixa::Livre);
    f.por(ed_preco_venda, QStringLiteral("Preço de venda"));

    f.novaLinha();
    ed_iss = caixaTexto(QStringLiteral("ed_iss"), QStringLiteral("SER_I_ISS"), Caixa::Livre);
    f.por(ed_iss, QStringLiteral("ISS (%)"));
    ed_ipi = caixaTexto(QStringLiteral("ed_ipi"), QStringLiteral("SER_I_IPI"), Caixa::Livre);
    f.por(ed_ipi, QStringLiteral("IPI (%)"));
    ed_outros = caixaTexto(QStringLiteral("ed_outros"), QStringLiteral("SER_I_OUTROS"), Caixa::Livre);
    f.por(ed_outros, QStringLiteral("Outros Impostos (%)"));
    ed_comissao = caixaTexto(QStringLiteral("ed_comissao"), QStringLiteral("SER_COMISSAO"), Caixa::Livre);
    f.por(ed_comissao, QStringLiteral("Comissão por Vendas (%)"));

    f.novaLinha();
    datasDoRegistro(f, cCadastro, QStringLiteral("Dt. de Cadastro"));
    // Bound to SER_STATUS (checked 1, unchecked 0) but hidden, so in this window the status is set
    // only by novoServico, which writes 1.
    ATIVO = new QCheckBox(QStringLiteral("Ativo"), pagina);
    ATIVO->setObjectName(QStringLiteral("ATIVO"));
    binder()->bind(ATIVO, QStringLiteral("SER_STATUS"), 1, 0);
    ATIVO->setVisible(false);
    // A hidden button. Its click applies the group default to the current row, just as entering
    // the combo does.
    auto* bntPadraoGrupo = new QPushButton(pagina);
    bntPadraoGrupo->setObjectName(QStringLiteral("bntPadraoGrupo"));
    bntPadraoGrupo->setVisible(false);
    connect(bntPadraoGrupo, &QPushButton::clicked, this, [this] { padraoGrupo(*dataset()); });
    f.colunasIguais();
    setMinimumWidth(640);
    return pagina;
}

void TformServicosCadastro::padraoGrupo(Dataset& servicos)
{
    // Writes into SER_GRUPO the code stored under the setting "formServicosCadastro_GRUPO".
    codigoPadrao(servicos, cGrupo, QStringLiteral("formServicosCadastro_GRUPO"));
}

void TformServicosCadastro::abrirGrupos()
{
    const std::optional<EscolhaPesquisa> grupo = TformServicosGrupos::escolherGrupo(this);
    // When no group is picked, SER_GRUPO is set to null rather than left as it was.
    gravarValor(cGrupo, grupo ? QVariant(grupo->codigo) : QVariant());
    // The window may have added or renamed groups.
    m_grupos->close();
    m_grupos->open();
}

void TformServicosCadastro::aoGravar()
{
    informacao(QStringLiteral("Serviço salvo com sucesso!"));
}

void TformServicosCadastro::iniciarNovoRegistro()
{
    // Uses the same static insert path as the searches. The focus then goes to the name, because a
    // row without a name is refused with "Informe o nome do serviço.".
    novoServico(*dataset());
    ed_nome->setFocus(Qt::OtherFocusReason);
}

void TformServicosCadastro::novoServico(Dataset& servicos)
{
    incluirDatado(servicos, cCadastro, cAlteracao);
    // Every new service starts active; the hidden ATIVO box shows the same value.
    servicos.setValue(QStringLiteral("SER_STATUS"), 1);
    padraoGrupo(servicos);
}

void TformServicosCadastro::editarServico(Dataset& servicos)
{
    editarDatado(servicos, cAlteracao);
}
