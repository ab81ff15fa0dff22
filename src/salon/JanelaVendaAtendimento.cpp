/*
 * Builds the sale window for one kind of attendance line, service or product, with every table,
 * column, label and message taken from a DescricaoVenda. Leaving the code box looks the typed code
 * up without a choice, while Enter may open the registry search and then calls adicionar. A record
 * found fills the visible boxes and the hidden code and stock-control boxes through
 * preencherDeValores, and calcularTotalLinha derives the line total. adicionar checks each box,
 * stopping through recusar, writes the line with ItensAtendimento, then refreshes this window's
 * own lines dataset and the list total; aoMostrar picks the attendance those lines belong to.
 */
#include "JanelaVendaAtendimento.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "CaixaAlta.h"
#include "CaixaDinheiro.h"
#include "ControlesAtendimento.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "EventosControles.h"
#include "FiltroTeclasValor.h"
#include "Globais.h"
#include "InputStyle.h"
#include "JanelaCaixa.h"
#include "MessageService.h"
#include "PesquisaSelecao.h"
#include "RegrasAtendimento.h"
#include "SqlRunner.h"
#include "TformBancoExclusivo.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesAtendimento;

JanelaVendaAtendimento::JanelaVendaAtendimento(const DescricaoVenda& descricao, QWidget* parent)
    : JanelaCaixa(parent),
      m_d(descricao),
      m_linhas(DefinicaoDataset::novo(m_d.nomeLinhas, QStringLiteral("SELECT * FROM ") + m_d.tabelaLinhas, this))
{
    setObjectName(m_d.nomeJanela);
    setWindowTitle(m_d.legenda);
    montarTela();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    // The window-wide style is applied first, and then the code box keeps its Enter, so the Enter
    // binding made in montarTela can act on it.
    InputStyle::manterEnter(ed_codigo_barras);
}

JanelaVendaAtendimento::~JanelaVendaAtendimento() = default;

void JanelaVendaAtendimento::montarTela()
{
    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QGridLayout;
    ed_codigo_barras = caixa("ed_codigo_barras", this);
    // Nine digits is the most that always fits an int (999 999 999 < 2 147 483 647), the same
    // limit buscar uses to tell a code from a name.
    if (m_d.codigoSoDigitos && !m_d.aceitaNome)
        ed_codigo_barras->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ed_codigo_barras));
    // An integer code, a name, or PRO_BARRAS.
    ed_codigo_barras->setMaxLength(m_d.aceitaNome ? 100 : m_d.codigoSoDigitos ? 9 : 50);
    if (m_d.aceitaNome) {
        funcaoCaixaAlta(ed_codigo_barras);
        ed_codigo_barras->setPlaceholderText(QStringLiteral("Código ou nome e Enter"));
    }
    imgPesquisar = lupa("imgPesquisar", this);
    ed_nome = caixa("ed_nome", this);
    ed_nome->setReadOnly(true);
    ed_nome->setToolTip(QStringLiteral("Duplo clique para pesquisar"));
    ed_quantidade = caixa("ed_quantidade", this);
    ed_valor_unitario = caixaDinheiro(QStringLiteral("ed_valor_unitario"), this);
    ed_valor_total = caixa("ed_valor_total", this);
    ed_valor_total->setReadOnly(true);
    ed_codigo = caixa("ed_codigo", this);
    ed_codigo->hide();
    // The read-only boxes take focus only by click, so Tab moves from quantity straight to unit
    // value.
    for (QLineEdit* c : {ed_nome, ed_valor_total}) {
        AparenciaCaixa::pintarSomenteLeitura(c, true);
        c->setFocusPolicy(Qt::ClickFocus);
    }
    // The stock-control box exists only when the description names a stock column; otherwise it
    // stays null, which limpar, preencherDeValores and adicionar all test.
    if (!m_d.colunaEstoque.isEmpty()) {
        ed_produto_controle = caixa("ed_produto_controle", this);
        ed_produto_controle->hide();
    }
    FiltroTeclasValor::instalar(ed_quantidade, FiltroTeclasValor::Modo::ComSinal);

    auto* codigo = new QHBoxLayout;
    codigo->setContentsMargins(0, 0, 0, 0);
    codigo->addWidget(ed_codigo_barras);
    codigo->addWidget(imgPesquisar);
    campos->addWidget(rotulo(m_d.rotuloCodigo, ed_codigo_barras, this), 0, 0);
    campos->addLayout(codigo, 1, 0);
    abaixoDoRotulo(campos, 0, 1, QStringLiteral("Nome"), ed_nome);
    abaixoDoRotulo(campos, 0, 2, QStringLiteral("Quantidade"), ed_quantidade);
    abaixoDoRotulo(campos, 0, 3, QStringLiteral("Vr. Unitário"), ed_valor_unitario);
    abaixoDoRotulo(campos, 0, 4, QStringLiteral("Vr. Total"), ed_valor_total);
    campos->setColumnStretch(1, 3);
    campos->setColumnStretch(0, 1);
    raiz->addLayout(campos);

    gradeItens = new QTableView(this);
    gradeItens->setObjectName(QStringLiteral("gradeItens"));
    gradeItens->setAccessibleName(QStringLiteral("Itens do atendimento"));
    // grade gives back the grid's pop-up action, wired to excluirLinha below.
    QAction* excluir = grade(gradeItens, m_linhas, m_d.colunasGrade, "acaoExcluirLinha", m_d.textoExcluir);
    raiz->addWidget(gradeItens, 1);

    auto* barra = new QHBoxLayout;
    auto* rotuloTotal = new QLabel(m_d.rotuloTotal, this);
    edTotalCompra = new QLabel(QStringLiteral("R$ 0,00"), this);
    edTotalCompra->setObjectName(QStringLiteral("edTotalCompra"));
    QFont grande = edTotalCompra->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    edTotalCompra->setFont(grande);
    // The label is sized for a six-digit total, so the bar does not jump as the sum grows.
    edTotalCompra->setMinimumWidth(QFontMetrics(grande).horizontalAdvance(QStringLiteral("R$ 000.000,00")));
    barra->addWidget(rotuloTotal);
    barra->addWidget(edTotalCompra);
    barra->addStretch();
    bntAdicionar = botao(barra, "bntAdicionar", QStringLiteral("Adicionar"));
    bntVoltar = botao(barra, "bntVoltar", QStringLiteral("Voltar"));
    raiz->addLayout(barra);

    using E = EventosControles::Evento;
    m_eventos = new EventosControles(this);
    // Leaving the box looks up without ever opening the search; only Enter may open it and then
    // add.
    m_eventos->ligar(ed_codigo_barras, E::Sair, [this] { buscarCodigo(); });
    m_eventos->ligar(ed_codigo_barras, E::Enter, [this] { enterNoCodigo(); });
    m_eventos->ligar(ed_nome, E::DuploClique, [this] { pesquisar(); });
    m_eventos->ligar(ed_quantidade, E::Sair, [this] { calcularTotalLinha(); });
    m_eventos->ligar(ed_valor_unitario, E::Sair, [this] { calcularTotalLinha(); });
    connect(imgPesquisar, &QToolButton::clicked, this, emAcao([this] { pesquisar(); }));
    connect(bntAdicionar, &QPushButton::clicked, this, emAcao([this] { adicionar(); }));
    // The list total is recomputed before the dialog is accepted.
    connect(bntVoltar, &QPushButton::clicked, this, emAcao([this] {
        calcularTotalLista();
        accept();
    }));
    connect(excluir, &QAction::triggered, this, emAcao([this] { excluirLinha(); }));
    resize(900, 460);
}

void JanelaVendaAtendimento::aoMostrar()
{
    // A dataset set by the opener wins over formBancoExclusivo's; with neither, or with an
    // inactive one, the attendance is 0 and the grid shows that attendance's lines.
    const Dataset* dados = atendimentos ? atendimentos : formBancoExclusivo ? formBancoExclusivo->qAtendimentos : nullptr;
    codigoAtendimento = dados && dados->isActive() ? dados->value(QStringLiteral("ATE_CODIGO")).toInt() : 0;
    reabrirLinhas();
    calcularTotalLinha();
    calcularTotalLista();
    ed_codigo_barras->setFocus(Qt::OtherFocusReason);
}

void JanelaVendaAtendimento::reabrirLinhas()
{
    // Ordered by the line's code column, so the grid lists lines in that code's order.
    reabrirConsulta(*m_linhas,
                    QStringLiteral("SELECT * FROM %1 WHERE %2 = :atendimento ORDER BY %3")
                        .arg(m_d.tabelaLinhas, m_d.colunaAtendimento, m_d.colunaCodigoLinha),
                    {{QStringLiteral("atendimento"), codigoAtendimento}});
}

void JanelaVendaAtendimento::enterNoCodigo()
{
    // As a click on "Adicionar": the code box is left (looked up) first.
    bntAdicionar->setFocus(Qt::OtherFocusReason);
    buscar(true);
    // A name several records share, and the search closed without a choice: nothing to add.
    if (m_buscaAbriuPesquisa && ed_codigo->text().isEmpty()) {
        ed_codigo_barras->setFocus(Qt::OtherFocusReason);
        return;
    }
    // When nothing was found, ed_codigo is normally empty and adicionar refuses with the
    // description's "no item" message.
    adicionar();
}

void JanelaVendaAtendimento::buscarCodigo()
{
    buscar(false);
}

bool JanelaVendaAtendimento::buscar(bool escolherEntreVarios)
{
    // Reset first, so enterNoCodigo reads only what this lookup did.
    m_buscaAbriuPesquisa = false;
    const QString digitado = ed_codigo_barras->text().trimmed();
    if (digitado.isEmpty())
        return false;
    // With names allowed, anything that is not 1 to 9 digits is a name: "CORTE" or "1234567890"
    // both go to buscarNome.
    if (m_d.aceitaNome && !QRegularExpression(QStringLiteral("^\\d{1,9}$")).match(digitado).hasMatch())
        return buscarNome(digitado, escolherEntreVarios);
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(m_linhas->connectionName()),
                                     QStringLiteral("SELECT %1, %2, %3, %4%5 FROM %6 WHERE %1 = :c")
                                         .arg(m_d.colunaDigitada, m_d.colunaCodigo, m_d.colunaNome, m_d.colunaPreco,
                                              m_d.colunaEstoque.isEmpty() ? QString() : QStringLiteral(", ") + m_d.colunaEstoque,
                                              m_d.tabelaCadastro),
                                     {{QStringLiteral("c"), digitado}});
    // High precision makes numeric columns arrive as text instead of double, so the price reaches
    // Dinheiro::deVariant without rounding.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    if (!q.next())
        return false;
    const QSqlRecord r = q.record();
    // The first row's values are copied before next(), because value() reads whatever row the
    // query stands on.
    QList<QVariant> valores;
    for (int i = 0; i < r.count(); ++i)
        valores << q.value(i);
    if (q.next())
        return false;  // more than one: nothing is taken
    ed_quantidade->setText(QStringLiteral("1"));
    // Index 4 is the stock column; without one the record has four values and value(4) gives an
    // empty QVariant.
    preencherDeValores(valores.value(0), valores.value(1), valores.value(2).toString(), valores.value(3), valores.value(4));
    return true;
}

bool JanelaVendaAtendimento::buscarNome(const QString& digitado, bool escolherEntreVarios)
{
    // The name as typed wins over the longer names that contain it ("CORTE" before "CORTE E ESCOVA").
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(m_linhas->connectionName()),
                                     QStringLiteral("SELECT FIRST 2 %1, %2, %3, %4 FROM %5 WHERE %3 CONTAINING :n "
                                                    "ORDER BY CASE WHEN UPPER(%3) = :exato THEN 0 ELSE 1 END, %3")
                                         .arg(m_d.colunaDigitada, m_d.colunaCodigo, m_d.colunaNome, m_d.colunaPreco,
                                              m_d.tabelaCadastro),
                                     {{QStringLiteral("n"), digitado}, {QStringLiteral("exato"), digitado.toUpper()}});
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    SqlRunner::exec(q);
    if (!q.next())
        return false;
    const QList<QVariant> primeiro{q.value(0), q.value(1), q.value(2), q.value(3)};
    // Case-insensitive, the same test the ORDER BY makes in upper case.
    const bool exato = primeiro.value(2).toString().compare(digitado, Qt::CaseInsensitive) == 0;
    // A single match, or an exact first match, falls through and is taken; several matches without
    // an exact one are taken only through the search.
    if (q.next() && !exato) {
        if (!escolherEntreVarios)
            return false;
        m_buscaAbriuPesquisa = true;
        const std::optional<EscolhaPesquisa> c = PesquisaSelecao::escolher(m_d.pesquisa);
        if (!c)
            return false;
        ed_quantidade->setText(QStringLiteral("1"));
        preencherDeValores(c->valor(m_d.colunaDigitada), c->valor(m_d.colunaCodigo), c->texto(m_d.colunaNome),
                           c->valor(m_d.colunaPreco), QVariant());
        return true;
    }
    ed_quantidade->setText(QStringLiteral("1"));
    preencherDeValores(primeiro.value(0), primeiro.value(1), primeiro.value(2).toString(), primeiro.value(3), QVariant());
    return true;
}

void JanelaVendaAtendimento::preencherDeValores(const QVariant& digitado, const QVariant& codigo, const QString& nome,
                                                const QVariant& preco, const QVariant& estoque)
{
    ed_codigo_barras->setText(digitado.toString());
    ed_codigo->setText(codigo.toString());
    ed_nome->setText(nome);
    // A negative price an older version stored is no price to sell at: the box waits for one.
    const Dinheiro cadastrado = Dinheiro::deVariant(preco);
    // Kept so adicionar can name the stored negative price instead of just asking for a value.
    m_precoCadastroNegativo = cadastrado.negativo() ? std::optional<Dinheiro>(cadastrado) : std::nullopt;
    ed_valor_unitario->setText(cadastrado.negativo() ? QString() : cadastrado.textoEdicao());
    // The hidden box holds the stock column's text; adicionar treats only "1" as stock-controlled.
    if (ed_produto_controle)
        ed_produto_controle->setText(estoque.toString());
    calcularTotalLinha();
}

void JanelaVendaAtendimento::pesquisar()
{
    const std::optional<EscolhaPesquisa> c = PesquisaSelecao::escolher(m_d.pesquisa);
    if (!c)
        return;
    // Unlike buscar, which always resets it to 1, a picked record keeps a quantity already typed.
    if (ed_quantidade->text().isEmpty())
        ed_quantidade->setText(QStringLiteral("1"));
    preencherDeValores(c->valor(m_d.colunaDigitada), c->valor(m_d.colunaCodigo), c->texto(m_d.colunaNome),
                       c->valor(m_d.colunaPreco), m_d.colunaEstoque.isEmpty() ? QVariant() : c->valor(m_d.colunaEstoque));
    ed_quantidade->setFocus(Qt::OtherFocusReason);
}

void JanelaVendaAtendimento::calcularTotalLinha()
{
    // The quantity is in thousandths, the unit of Linha::quantidadeMilesimos; adicionar treats a
    // multiple of 1000 as a whole count.
    const std::optional<qint64> quantidade = RegrasAtendimento::quantidade(ed_quantidade->text());
    Dinheiro unitario;
    try {
        unitario = Dinheiro::daCaixa(ed_valor_unitario->text(), QStringLiteral("Vr. Unitário"));
    } catch (const std::exception&) {
        // An unreadable unit value leaves the previous total in place; adicionar repeats the
        // checks and refuses then.
        return;
    }
    if (!quantidade || *quantidade <= 0 || ed_valor_unitario->text().isEmpty() || !unitario.positivo())
        return;
    ed_valor_total->setText(RegrasAtendimento::totalLinha(*quantidade, unitario).textoEdicao());
}

void JanelaVendaAtendimento::calcularTotalLista()
{
    // An empty list leaves the label as it is, which is why excluirLinha resets it to zero itself.
    if (!m_linhas->isActive() || m_linhas->isEmpty())
        return;
    edTotalCompra->setText(QStringLiteral("R$ ") + soma(*m_linhas, m_d.colunaTotalLinha).textoMilhares());
}

void JanelaVendaAtendimento::recusar(const QString& texto, QWidget* foco)
{
    MessageService::show(tituloMensagem(), texto, QMessageBox::Warning);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    // Marked noreturn: every check in adicionar relies on this throw, so nothing after a refusal
    // runs.
    throw SilentAbort{};
}

void JanelaVendaAtendimento::adicionar()
{
    // Recomputed first, so the total box matches the current quantity and unit value before it is
    // tested below.
    calcularTotalLinha();
    if (ed_codigo->text().isEmpty())
        recusar(m_d.mensagemSemItem, ed_codigo_barras);
    const std::optional<qint64> quantidade = RegrasAtendimento::quantidade(ed_quantidade->text());
    if (ed_quantidade->text().isEmpty() || !quantidade || *quantidade <= 0)
        recusar(QStringLiteral("Informe a quantidade."), ed_quantidade);
    if (ed_valor_unitario->text().isEmpty())
        recusar(m_precoCadastroNegativo ? mensagemPrecoNegativo(ed_nome->text(), *m_precoCadastroNegativo)
                                        : QStringLiteral("Informe o valor unitário."),
                ed_valor_unitario);
    Dinheiro unitario;
    try {
        unitario = Dinheiro::daCaixa(ed_valor_unitario->text(), QStringLiteral("Vr. Unitário"));
    } catch (const DinheiroInvalido& e) {
        recusar(e.mensagem(), ed_valor_unitario);
    }
    // A negative typed value is told apart from zero, which gets the plain "Informe o valor
    // unitário." below.
    if (unitario.negativo())
        recusar(QStringLiteral("O valor unitário não pode ser negativo. Informe o valor desta venda."), ed_valor_unitario);
    // An empty total means calcularTotalLinha found the quantity or unit value invalid.
    if (ed_valor_total->text().isEmpty() || !unitario.positivo())
        recusar(QStringLiteral("Informe o valor unitário."), ed_valor_unitario);

    ItensAtendimento::Linha l;
    l.atendimento = codigoAtendimento;
    l.item = ed_codigo->text().toInt();
    l.nome = ed_nome->text();
    l.quantidadeMilesimos = *quantidade;
    l.unitario = unitario;
    l.total = RegrasAtendimento::totalLinha(*quantidade, unitario);
    l.controlaEstoque = ed_produto_controle && ed_produto_controle->text() == QLatin1String("1");
    // Example: quantity 1,5 is 1500 thousandths, 1500 % 1000 = 500, so a stock-controlled product
    // is refused while 2 (2000) passes.
    if (l.controlaEstoque && *quantidade % 1000 != 0)
        recusar(ItensAtendimento::mensagemQuantidadeInteira(), ed_quantidade);
    // Only a finished attendance turns into a warning here; any other DatabaseError goes on to the
    // caller unchanged.
    try {
        ItensAtendimento::adicionar(m_linhas->connectionName(), m_d.tipo, l);
    } catch (const AtendimentoJaFinalizado& e) {
        recusar(e.message(), nullptr);
    }
    // Refreshed before the boxes are cleared, so the grid already holds the new line when
    // calcularTotalLista sums it.
    m_linhas->refresh();
    limpar();
    ed_codigo_barras->setFocus(Qt::OtherFocusReason);
    calcularTotalLista();
}

QString JanelaVendaAtendimento::mensagemPrecoNegativo(const QString& nome, Dinheiro preco)
{
    return QStringLiteral("O preço de venda de %1 está negativo no cadastro (R$ %2). Informe o valor unitário desta venda "
                          "e corrija o preço no cadastro.")
        .arg(nome, preco.textoMilhares());
}

void JanelaVendaAtendimento::limpar()
{
    m_precoCadastroNegativo.reset();
    // The stock box is null for a window without a stock column, hence the test.
    for (QLineEdit* c : {ed_codigo_barras, ed_nome, ed_quantidade, ed_valor_unitario, ed_valor_total, ed_codigo, ed_produto_controle})
        if (c)
            c->clear();
}

void JanelaVendaAtendimento::excluirLinha()
{
    Dataset* d = m_linhas;
    if (!d->isActive() || d->isEmpty())
        return;
    try {
        // Removes the line the grid's current row stands on, keyed by the description's line-code
        // column.
        ItensAtendimento::excluir(d->connectionName(), m_d.tipo, d->value(m_d.colunaCodigoLinha).toInt());
    } catch (const AtendimentoJaFinalizado& e) {
        recusar(e.message(), nullptr);
    }
    d->refresh();
    // calcularTotalLista skips an empty list, so the zero total is written here.
    if (d->isEmpty())
        edTotalCompra->setText(QStringLiteral("R$ 0,00"));
    calcularTotalLista();
}
