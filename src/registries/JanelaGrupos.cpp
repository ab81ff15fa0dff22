/*
 * A dialog for browsing, searching and maintaining the group table named in DescricaoGrupos,
 * optionally used to pick a group. The grid and the code and name boxes are bound to the m_grupos
 * dataset, which the dialog reparents to itself. Searches reopen that dataset with new SQL. Add,
 * edit, save, delete and cancel move the dataset between insert, edit and browse, while emEdicao
 * switches the buttons. A save or delete sets m_alterados, so closing refreshes the shared
 * dataset. done always drops a pending insert or edit before the dialog closes.
 */
#include "JanelaGrupos.h"

#include "Acao.h"
#include "ConfigPesquisa.h"
#include "ConsultaPesquisa.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "Permissoes.h"
#include "TformBanco.h"
#include "ValidadorCaixa.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The combo texts double as keys: the current text decides the column searched, the match
// condition and whether typed keys are limited to digits.
const QString campoCodigoTexto = QStringLiteral("CÓDIGO");
const QString campoNomeTexto = QStringLiteral("NOME");
const QString textoNenhumResultado = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

}  // namespace

JanelaGrupos::JanelaGrupos(const DescricaoGrupos& descricao, Dataset* grupos, Dataset* compartilhados, QWidget* parent)
    : PrimeiraExibicao(parent), m_descricao(descricao), m_grupos(grupos), m_compartilhados(compartilhados)
{
    // Reparented so it is destroyed with the dialog; the shared dataset is not reparented.
    m_grupos->setParent(this);
    setObjectName(descricao.nomeJanela);
    setWindowTitle(descricao.legenda);
    montarTela();
    ligarLista();
    InputStyle::manterEnter(TextoPesquisa);
    InputStyle::aplicar(this);
    TextoPesquisa->installEventFilter(this);
    // Starts in browse mode, with nome disabled and only add, edit and delete enabled.
    voltarAoRepouso();
    bntSalvar->setEnabled(false);
}

JanelaGrupos::~JanelaGrupos() = default;

void JanelaGrupos::montarTela()
{
    resize(520, 460);
    auto* raiz = new QVBoxLayout(this);

    auto* busca = new QHBoxLayout;
    ComboCampo = new QComboBox(this);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    ComboCampo->addItems({campoCodigoTexto, campoNomeTexto});
    // Searching by name is the initial choice.
    ComboCampo->setCurrentIndex(1);
    ComboCampo->setAccessibleName(QStringLiteral("Pesquisar pelo campo"));
    TextoPesquisa = new QLineEdit(this);
    TextoPesquisa->setObjectName(QStringLiteral("TextoPesquisa"));
    TextoPesquisa->setPlaceholderText(QStringLiteral("Digite os critérios da sua busca..."));
    TextoPesquisa->setToolTip(TextoPesquisa->placeholderText());
    TextoPesquisa->setAccessibleName(QStringLiteral("Texto da pesquisa"));
    TextoPesquisa->setValidator(new ValidadorCaixa(ValidadorCaixa::Letras::Maiusculas, TextoPesquisa));
    bntPesquisar = novoBotao(QStringLiteral("bntPesquisar"), QStringLiteral("Pesquisar..."), this);
    busca->addWidget(ComboCampo);
    busca->addWidget(TextoPesquisa, 1);
    busca->addWidget(bntPesquisar);
    raiz->addLayout(busca);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Grupos"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(DBGrid1, 1);

    auto* campos = new QGridLayout;
    codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->setReadOnly(true);
    // The code box is read-only and takes focus only by click, so Tab skips it.
    codigo->setFocusPolicy(Qt::ClickFocus);
    codigo->setMaximumWidth(90);
    nome = new QLineEdit(this);
    nome->setObjectName(QStringLiteral("nome"));
    auto* rotuloCodigo = new QLabel(QStringLiteral("Código"), this);
    auto* rotuloNome = new QLabel(m_descricao.rotuloNome, this);
    campos->addWidget(rotuloCodigo, 0, 0);
    campos->addWidget(rotuloNome, 0, 1);
    campos->addWidget(codigo, 1, 0);
    campos->addWidget(nome, 1, 1);
    InputStyle::ligarRotulo(rotuloCodigo, codigo);
    InputStyle::ligarRotulo(rotuloNome, nome);
    raiz->addLayout(campos);

    LinhaBotoes botoes(this);
    auto botao = [&](const QString& objeto, const QString& texto, void (JanelaGrupos::*acao)()) {
        QPushButton* b = botoes.botao(objeto, texto);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    bntAdicionar = botao(QStringLiteral("bntAdicionar"), QStringLiteral("Adicionar"), &JanelaGrupos::adicionar);
    bntEditar = botao(QStringLiteral("bntEditar"), QStringLiteral("Editar"), &JanelaGrupos::editar);
    bntExcluir = botao(QStringLiteral("bntExcluir"), QStringLiteral("Excluir"), &JanelaGrupos::excluir);
    bntSalvar = botao(QStringLiteral("bntSalvar"), QStringLiteral("Salvar"), &JanelaGrupos::salvar);
    bntCancelar = botao(QStringLiteral("bntCancelar"), QStringLiteral("Cancelar"), &JanelaGrupos::cancelar);
    botoes.separar(1);
    bntSelecionar = botao(QStringLiteral("bntSelecionar"), QStringLiteral("Selecionar"), &JanelaGrupos::selecionar);
    bntSelecionar->setAccessibleDescription(QStringLiteral("Escolhe o grupo marcado na lista e fecha a janela"));
    // Hidden until paraEscolher(true) turns on picking mode.
    bntSelecionar->hide();
    raiz->addLayout(botoes.layout());

    connect(bntPesquisar, &QPushButton::clicked, this, &JanelaGrupos::pesquisar);
    // Choosing a field clears the text, since text typed for one field may not suit the other.
    connect(ComboCampo, &QComboBox::activated, this, [this] {
        TextoPesquisa->clear();
        TextoPesquisa->setFocus();
    });
    // Salvar is enabled only by an actual edit of the name during add or edit; done relies on that
    // to decide whether to ask before dropping changes.
    connect(nome, &QLineEdit::textEdited, this, [this] {
        if (m_editando)
            bntSalvar->setEnabled(true);
    });
}

// The list follows the dataset; a click moves the dataset only while no row is being edited, so
// that picking a row never posts a pending edit.
void JanelaGrupos::ligarLista()
{
    m_modelo = new DatasetModel(m_grupos, this);
    m_modelo->setColumns({m_descricao.campoCodigo, m_descricao.campoNome});
    DBGrid1->setModel(m_modelo);
    m_binder = new DataBinder(m_grupos, this);
    m_binder->bind(codigo, m_descricao.campoCodigo);
    m_binder->bind(nome, m_descricao.campoNome);

    // Puts the grid on the dataset's row when the two differ. Because of that check, the grid's
    // own currentRowChanged, raised by setCurrentIndex, returns at once instead of moving the
    // dataset again.
    const auto mostrarAtual = [this] {
        const int linha = m_grupos ? m_grupos->recNo() : -1;
        if (linha >= 0 && linha < m_modelo->rowCount() && DBGrid1->currentIndex().row() != linha)
            DBGrid1->setCurrentIndex(m_modelo->index(linha, 0));
    };
    connect(m_grupos, &Dataset::currentRowChanged, this, mostrarAtual);
    // After a reopen or refresh the model's rows are new, so the current row has to be shown
    // again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, mostrarAtual);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, mostrarAtual](const QModelIndex& atual) {
                if (!atual.isValid() || !m_grupos || atual.row() == m_grupos->recNo())
                    return;
                // While a row is inserted or edited the dataset stays put. The queued call moves
                // the grid back to the dataset's row after this selection change has finished.
                if (m_grupos->state() != Dataset::State::Browse) {
                    QMetaObject::invokeMethod(this, mostrarAtual, Qt::QueuedConnection);
                    return;
                }
                Acao::executar([this, &atual] { m_grupos->setRecNo(atual.row()); });
            });
    // Any click, also in plain browsing, leads to the selection question in escolher.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& indice) { escolher(indice.row()); });
}

// --- showing ----------------------------------------------------------------------------------

void JanelaGrupos::aoMostrar()
{
    TextoPesquisa->setFocus();
    // Without search permission the dialog is rejected by a queued call, so the rejection runs
    // after the dialog has finished showing and not inside it.
    if (!funcaoVerificarPermissao(m_descricao.permissaoPesquisar)) {
        mensagem(textoSemPermissao(m_descricao.permissaoPesquisar), QMessageBox::Warning);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    carregarTudo();
    // The first row becomes current, so the boxes show a record at once.
    m_grupos->first();
    bntSalvar->setEnabled(false);
    // A stored field that is not the name text falls back to the code text.
    if (const auto campo = lerConfigPesquisa(m_descricao.chaveConfig))
        ComboCampo->setCurrentText(*campo == campoNomeTexto ? campoNomeTexto : campoCodigoTexto);
}

// --- search -----------------------------------------------------------------------------------

void JanelaGrupos::fazerPesquisa()
{
    const QString texto = TextoPesquisa->text();
    // An empty search is refused with a message; it never reloads the whole table.
    if (texto.isEmpty()) {
        mensagem(QStringLiteral("Você tem que digitar algo no campo de pesquisa!"), QMessageBox::Information);
        TextoPesquisa->setFocus();
        return;
    }
    const bool porNome = ComboCampo->currentText() == campoNomeTexto;
    const QString coluna = porNome ? m_descricao.campoNome : m_descricao.campoCodigo;
    // By name the match is a containment and by code an equality; the result is ordered by the
    // searched column.
    const ConsultaPesquisa c = Pesquisa::pesquisa(
        m_descricao.tabela,
        itemPesquisa(ComboCampo->currentText(), coluna, porNome ? CondicaoPesquisa::Contem : CondicaoPesquisa::Igual),
        texto, {}, {}, {}, QStringLiteral(" ORDER BY ") + coluna);
    // Any pending insert or edit is dropped first. The dataset then reopens with the search's SQL,
    // and its earlier parameters are cleared.
    cancelarPendente();
    m_grupos->close();
    m_grupos->setSql(c.sql);
    m_grupos->clearParams();
    for (auto it = c.parametros.cbegin(); it != c.parametros.cend(); ++it)
        m_grupos->setParam(it.key(), it.value());
    m_grupos->open();
    voltarAoRepouso();
}

void JanelaGrupos::carregarTudo()
{
    m_grupos->close();
    // The whole table, ordered by name or by code as the description chooses, with no parameters
    // left over from a search.
    m_grupos->setSql(QStringLiteral("SELECT * FROM ") + m_descricao.tabela + QStringLiteral(" ORDER BY ")
                     + (m_descricao.primeiraCargaPorNome ? m_descricao.campoNome : m_descricao.campoCodigo));
    m_grupos->clearParams();
    m_grupos->open();
}

void JanelaGrupos::releCompartilhados()
{
    // The group names of the search grids come from there; its text and current row stay.
    if (m_alterados && m_compartilhados && m_compartilhados->isActive()
        && m_compartilhados->state() == Dataset::State::Browse)
        m_compartilhados->refresh();
}

void JanelaGrupos::pesquisar()
{
    Acao::executar([this] { fazerPesquisa(); });
}

bool JanelaGrupos::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses in the search box are intercepted; everything else gets QDialog's handling.
    if (objeto != TextoPesquisa || evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Enter or Return runs the search, and the key is consumed here.
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        pesquisar();
        return true;
    }
    // The code field takes digits only.
    if (ComboCampo->currentText() != campoCodigoTexto || tecla->text().isEmpty() || tecla->key() == Qt::Key_Tab
        || tecla->key() == Qt::Key_Backtab || tecla->key() == Qt::Key_Escape)
        return false;
    // Returning true swallows the key: a character that caractereAceito rejects for a digits-only
    // entry at the cursor never reaches the box.
    return !Pesquisa::caractereAceito(EntradaPesquisa::Digitos, TextoPesquisa->text(), TextoPesquisa->cursorPosition(),
                                      tecla->text().at(0));
}

// --- states -----------------------------------------------------------------------------------

void JanelaGrupos::emEdicao(bool editando)
{
    // m_editando tells whether nome is open for typing, and both the textEdited handler and done
    // read it. Salvar is always disabled here and comes back only when the name is edited.
    m_editando = editando;
    bntAdicionar->setEnabled(!editando);
    bntEditar->setEnabled(!editando);
    bntExcluir->setEnabled(!editando);
    bntSalvar->setEnabled(false);
    bntCancelar->setEnabled(editando);
    nome->setEnabled(editando);
    if (editando)
        nome->setFocus();
}

void JanelaGrupos::voltarAoRepouso()
{
    emEdicao(false);
}

void JanelaGrupos::cancelarPendente()
{
    // Only the Insert and Edit states are cancelled; a browsing or closed dataset is left as it
    // is.
    if (m_grupos && (m_grupos->state() == Dataset::State::Insert || m_grupos->state() == Dataset::State::Edit))
        m_grupos->cancel();
}

bool JanelaGrupos::semLinhas() const
{
    // Also true for a null or closed dataset, so callers can skip recNo and value.
    return !m_grupos || !m_grupos->isActive() || m_grupos->isEmpty();
}

void JanelaGrupos::avisarSemLinhas()
{
    TextoPesquisa->setFocus();
    mensagem(textoNenhumResultado, QMessageBox::Information);
}

void JanelaGrupos::mensagem(const QString& texto, QMessageBox::Icon icone) const
{
    MessageService::show(m_descricao.tituloMensagem, texto, icone);
}

QVariant JanelaGrupos::grupoAtual() const
{
    // Null when there are no rows or no current row; escolha turns that into nullopt.
    if (semLinhas() || m_grupos->recNo() < 0)
        return {};
    return m_grupos->value(m_descricao.campoCodigo);
}

std::optional<EscolhaPesquisa> JanelaGrupos::escolha() const
{
    if (grupoAtual().isNull())
        return std::nullopt;
    return EscolhaPesquisa::daLinha(*m_grupos, m_descricao.campoCodigo, m_descricao.campoNome);
}

// --- records ----------------------------------------------------------------------------------

void JanelaGrupos::adicionar()
{
    Acao::executar([this] {
        exigirPermissao(m_descricao.permissaoCadastrar, m_descricao.tituloMensagem);
        try {
            // A closed dataset, for example after a failed load, is opened before the append.
            if (!m_grupos->isActive())
                m_grupos->open();
            m_grupos->append();
        } catch (const std::exception&) {
            mensagem(QStringLiteral("Não foi possível adicionar mais um registro!"), QMessageBox::Critical);
            return;
        }
        emEdicao(true);
    });
}

void JanelaGrupos::editar()
{
    Acao::executar([this] {
        exigirPermissao(m_descricao.permissaoCadastrar, m_descricao.tituloMensagem);
        if (semLinhas()) {
            avisarSemLinhas();
            return;
        }
        try {
            m_grupos->edit();
        } catch (const std::exception&) {
            mensagem(QStringLiteral("Não foi possível colocar os dados em edição!"), QMessageBox::Critical);
            return;
        }
        emEdicao(true);
    });
}

void JanelaGrupos::salvar()
{
    Acao::executar([this] {
        exigirPermissao(m_descricao.permissaoCadastrar, m_descricao.tituloMensagem);
        try {
            m_grupos->post();
            // Set as soon as post succeeds, so a refresh that then fails still makes done refresh
            // the shared dataset.
            m_alterados = true;
            m_grupos->refresh();
        } catch (const std::exception&) {
            mensagem(QStringLiteral("Descuple o transtorno, mas houve um erro ao tentar salvar!\r\r"
                                    "**** Verifique se os campos estão preenchidos corretamene\r\r"
                                    "**** Verifique se realmente algum dado foi modificado\r\r"
                                    "**** Verifique também a sua conexão com o Banco de Dados"),
                     QMessageBox::Information);
            // On failure the buttons stay as in editing, so the user can correct and save again or
            // cancel.
            return;
        }
        nome->setEnabled(false);
        mensagem(QStringLiteral("Dados salvos com sucesso!"), QMessageBox::Information);
        TextoPesquisa->setFocus();
        voltarAoRepouso();
    });
}

void JanelaGrupos::cancelar()
{
    Acao::executar([this] {
        cancelarPendente();
        nome->setEnabled(false);
        TextoPesquisa->setFocus();
        voltarAoRepouso();
    });
}

void JanelaGrupos::fazerExcluir()
{
    exigirPermissao(m_descricao.permissaoExcluir, m_descricao.tituloMensagem);
    if (semLinhas()) {
        avisarSemLinhas();
        return;
    }
    // The membership check uses formBanco's shared query, closed before and after use, and reads
    // at most one member row of this group.
    Dataset& q = *formBanco->qExecuta;
    q.close();
    q.setSql(QStringLiteral("SELECT FIRST 1 ") + m_descricao.colunaMembros + QStringLiteral(" FROM ")
             + m_descricao.tabelaMembros + QStringLiteral(" WHERE ") + m_descricao.colunaMembros
             + QStringLiteral(" = :grupo"));
    q.clearParams();
    q.setParam(QStringLiteral("grupo"), m_grupos->value(m_descricao.campoCodigo));
    q.open();
    const bool temMembros = !q.isEmpty();
    q.close();
    // A group still referenced by any row of the member table is never deleted.
    if (temMembros) {
        mensagem(m_descricao.exclusaoRecusada, QMessageBox::Critical);
        return;
    }
    // No is the default button, so Enter alone does not delete.
    if (MessageService::show(m_descricao.tituloConfirmacao, QStringLiteral("Tem certeza que deseja excluir este registro?"),
                             QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    try {
        m_grupos->remove();
        // Marks the change so that done refreshes the shared dataset.
        m_alterados = true;
    } catch (const std::exception&) {
        mensagem(QStringLiteral("Não foi possível excluir este registro!"), QMessageBox::Critical);
        return;
    }
    nome->setEnabled(false);
    TextoPesquisa->setFocus();
    voltarAoRepouso();
}

void JanelaGrupos::excluir()
{
    Acao::executar([this] { fazerExcluir(); });
}

void JanelaGrupos::escolher(int linha)
{
    Q_UNUSED(linha);  // the list has already moved the dataset there (unless a row is being edited)
    try {
        if (semLinhas()) {
            mensagem(QStringLiteral("Nenhum grupo/categoria foi encontrado, realize uma nova pesquisa!"),
                     QMessageBox::Information);
            TextoPesquisa->setFocus();
            return;
        }
        const QString pergunta = QStringLiteral("Deseja selecionar o grupo/categoria ")
                                 + m_grupos->text(m_descricao.campoNome) + QLatin1Char('?');
        if (MessageService::show(m_descricao.tituloMensagem, pergunta, QMessageBox::Question,
                                 QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            // The choice drops a pending edit without asking again.
            emEdicao(false);
            // close() ends in done(Rejected). m_editando is already false, so done does not ask
            // again, and it then cancels the pending edit.
            close();
        }
    } catch (const std::exception&) {
        mensagem(QStringLiteral("Certifique se realmente há um grupo/categoria selecionado!"), QMessageBox::Critical);
    }
}

void JanelaGrupos::paraEscolher(bool sim)
{
    // Picking mode only shows the Selecionar button; a click on a row asks to pick in either mode.
    bntSelecionar->setVisible(sim);
}

void JanelaGrupos::selecionar()
{
    if (semLinhas()) {
        escolher(-1);  // says there is nothing to choose
        return;
    }
    // The button is the confirmation; a pending edit is dropped as a confirmed click drops it.
    emEdicao(false);
    close();
}

void JanelaGrupos::done(int resultado)
{
    // A name typed and not saved is dropped only after the question; anything else just closes.
    if (resultado == QDialog::Rejected && m_editando && bntSalvar->isEnabled()
        && MessageService::show(m_descricao.tituloMensagem,
                                QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"),
                                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // Closing by any means drops a pending insert or edit.
    try {
        // Errors from dropping the edit or from refreshing the shared dataset are ignored, so the
        // dialog closes regardless.
        cancelarPendente();
        releCompartilhados();
    } catch (const std::exception&) {
    }
    QDialog::done(resultado);
}
