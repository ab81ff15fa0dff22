/*
 * Add/edit dialog for a single cash-book entry, bound to a Dataset given by the caller or else to
 * formBanco->qCaixa. adicionarLancamento and corrigirLancamento put that dataset into insert or
 * edit state, run the dialog modally and return foi_salvo; a correction is refused for carry-overs
 * and needs the password dialog first. The boxes are bound through DataBinder, and while adding, a
 * change to a value field recomputes the running-balance preview. confirmar checks each box via
 * exigir, which throws SilentAbort, reads the typed amounts into a LancamentoCaixa and books it in
 * a transaction through LancamentosCaixa; the dataset itself is then cancelled. Each value check
 * box keeps its state between openings through funcaoAtualizaConfig.
 */
#include "TformModuloCaixaEditar.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "CaixaAlta.h"
#include "DataBinder.h"
#include "DatabaseError.h"
#include "Dinheiro.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "EventosControles.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LancamentosCaixa.h"
#include "LinhaBotoes.h"
#include "ListaTardia.h"
#include "PeriodosCaixa.h"
#include "PesquisaSelecao.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TformModuloPedirSenha.h"
#include "TransactionGuard.h"
#include "VerificarCaixaControle.h"
#include "funcaoConfiguracoes.h"

#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Reloaded into m_funcionarios at every show, so the name list reflects the table at that moment.
QString todosFuncionarios()
{
    return QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO");
}

// The config key of a check box: the window name plus the box's object name, e.g.
// "formModuloCaixaEditarcheckSaida".
QString chaveDe(const QCheckBox* check)
{
    return QStringLiteral("formModuloCaixaEditar") + check->objectName();
}

}  // namespace

// A null caixa means the window works on formBanco->qCaixa.
TformModuloCaixaEditar::TformModuloCaixaEditar(QWidget* parent, Dataset* caixa)
    : JanelaCaixa(parent), qCaixa(caixa ? caixa : formBanco->qCaixa), m_funcionarios(DefinicaoDataset::funcionarios(this))
{
    setObjectName(QStringLiteral("formModuloCaixaEditar"));
    setWindowTitle(QStringLiteral(".:: Livro do Caixa - Adicionar/Editar ::."));
    montarTela();
    ligarEventos();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

TformModuloCaixaEditar::~TformModuloCaixaEditar() = default;

// Appends a row and fills its defaults: the current date and time, all seven value fields zero,
// the logged-in employee and the open period.
void TformModuloCaixaEditar::novoLancamento(Dataset& caixa)
{
    caixa.append();
    const QDateTime agora = QDateTime::currentDateTime();
    caixa.setValue(QStringLiteral("CAIXA_DATA"), agora.date());
    caixa.setValue(QStringLiteral("CAIXA_HORA"), agora.time());
    for (const char* campo : {"CAIXA_VCUSTO", "CAIXA_ENTRADA", "CAIXA_SAIDA", "CAIXA_RJUROS", "CAIXA_PJUROS", "CAIXA_VATUAL",
                              "CAIXA_VCOMISSAO"})
        caixa.setValue(QLatin1String(campo), 0.0);
    caixa.setValue(QStringLiteral("CAIXA_FUNCIONARIO"), Globais::CodigoFuncionarioLogado);
    caixa.setValue(QStringLiteral("CAIXA_IDCONTROLE"), Globais::CodigoCaixaAberto);
}

bool TformModuloCaixaEditar::adicionarLancamento(QWidget* pai, Dataset& caixa)
{
    // The window binds to the dataset before the row is appended; foi_salvo is set only in
    // confirmar, so a cancelled dialog returns false.
    TformModuloCaixaEditar editor(pai, &caixa);
    novoLancamento(caixa);
    editor.e_adicionar = true;
    editor.exec();
    return editor.foi_salvo;
}

bool TformModuloCaixaEditar::corrigirLancamento(QWidget* pai, Dataset& caixa)
{
    // A carry-over corrected here could come out as an ordinary entry whose money the running
    // balance never had: its period's adjustment is the one place that changes it.
    if (caixa.money(QStringLiteral("CAIXA_SAIDA")).negativo()) {
        avisar(LancamentosCaixa::mensagemTransporte());
        return false;
    }
    // The password is asked before edit() is called, so a refusal leaves the dataset in the state
    // it was in.
    TformModuloPedirSenha senha(pai);
    senha.exec();
    if (!senha.autorizado)
        return false;
    TformModuloCaixaEditar editor(pai, &caixa);
    caixa.edit();
    editor.e_adicionar = false;
    editor.exec();
    return editor.foi_salvo;
}

// --- controls ---------------------------------------------------------------------------------

void TformModuloCaixaEditar::montarTela()
{
    // Created first: caixaCampo and every bind below rely on m_binder.
    m_binder = new DataBinder(qCaixa, this);
    auto* raiz = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    montarCabecalho(grade);
    montarValores(grade);
    montarFuncionario(grade);
    montarObservacoes(grade);
    raiz->addWidget(montarAssociados());
    raiz->addLayout(montarBotoes());

    // The date and time follow the booking; they are shown, not typed.
    m_leitura = new LeituraDasCaixas(qCaixa, this);
    for (QLineEdit* c : {ed_dt_emissao, ed_hr_emissao}) {
        // Read-only through m_leitura; ClickFocus keeps the two boxes out of the Tab chain.
        m_leitura->definir(c, true);
        c->setFocusPolicy(Qt::ClickFocus);
    }
    // Explicit Tab order; the date, time and employee-name boxes are left out of it.
    const QList<QWidget*> ordem{ed_conta,       ed_documento,   ed_Vr_Custo,          ed_entrada,   ed_saida,
                                ed_juros_recebidos, ed_juros_pagos, ed_saldo_caixa, ed_comissao,
                                ed_funcionario_codigo, ed_pagamento, ed_obs, bntCancelar, bntConfirmar};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // SetFixedSize makes the window take the layout's size hint and keeps the user from resizing
    // it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* TformModuloCaixaEditar::caixaCampo(const char* nome, const QString& campo)
{
    auto* c = new QLineEdit(this);
    c->setObjectName(QLatin1String(nome));
    m_binder->bind(c, campo);
    return c;
}

QLabel* TformModuloCaixaEditar::rotulo(const QString& texto)
{
    return new QLabel(texto, this);
}

// The box of a value column comes ticked, and is never reached with Tab.
QCheckBox* TformModuloCaixaEditar::opcaoValor(const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(true);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// Code, account, document, date and time of the booking.
void TformModuloCaixaEditar::montarCabecalho(QGridLayout* grade)
{
    edCodigo = caixaCampo("DBEdit1", QStringLiteral("CAIXA_CODIGO"));
    // The code is only shown, never typed.
    edCodigo->setEnabled(false);
    AparenciaCaixa::pintarSomenteLeitura(edCodigo, true);
    ed_conta = new QComboBox(this);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    ed_conta->setEditable(true);
    // NoInsert: a newly typed account is not added to the list, yet its text is still the value
    // bound to CAIXA_CONTA.
    ed_conta->setInsertPolicy(QComboBox::NoInsert);
    ed_conta->lineEdit()->setMaxLength(30);
    funcaoCaixaAlta(ed_conta);
    // Grouping every entry by account waits until the box is reached.
    ListaTardia::instalar(ed_conta, [] {
        // The false argument asks Qt not to open the connection; the query yields each distinct
        // account once.
        QSqlQuery contas = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco, false),
                                              QStringLiteral("SELECT CAIXA_CONTA FROM CAIXA GROUP BY CAIXA_CONTA"), {});
        SqlRunner::exec(contas);
        QStringList lista;
        while (contas.next())
            lista << contas.value(0).toString();
        return lista;
    });
    m_binder->bind(ed_conta, QStringLiteral("CAIXA_CONTA"));
    ed_documento = caixaCampo("ed_documento", QStringLiteral("CAIXA_DOCUMENTO"));
    funcaoCaixaAlta(ed_documento);
    ed_dt_emissao = caixaCampo("ed_dt_emissao", QStringLiteral("CAIXA_DATA"));
    ed_hr_emissao = caixaCampo("ed_hr_emissao", QStringLiteral("CAIXA_HORA"));
    // This box stands above the document box in place of a label.
    checkDocumento = opcaoValor("checkDocumento", QStringLiteral("Documento"));

    grade->addWidget(rotulo(QStringLiteral("Código")), 0, 0);
    grade->addWidget(edCodigo, 1, 0);
    grade->addWidget(rotulo(QStringLiteral("Conta [Digite uma nova ou Selecione]")), 0, 1, 1, 3);
    grade->addWidget(ed_conta, 1, 1, 1, 3);
    grade->addWidget(checkDocumento, 0, 4);
    grade->addWidget(ed_documento, 1, 4);
    grade->addWidget(rotulo(QStringLiteral("Dt. Emissão")), 0, 5);
    grade->addWidget(ed_dt_emissao, 1, 5);
    grade->addWidget(rotulo(QStringLiteral("Hr. Emissão")), 0, 6);
    grade->addWidget(ed_hr_emissao, 1, 6);
}

// One column per value, its label or check box above it.
void TformModuloCaixaEditar::montarValores(QGridLayout* grade)
{
    ed_Vr_Custo = caixaCampo("ed_Vr_Custo", QStringLiteral("CAIXA_VCUSTO"));
    ed_entrada = caixaCampo("ed_entrada", QStringLiteral("CAIXA_ENTRADA"));
    ed_saida = caixaCampo("ed_saida", QStringLiteral("CAIXA_SAIDA"));
    ed_juros_recebidos = caixaCampo("ed_juros_recebidos", QStringLiteral("CAIXA_RJUROS"));
    ed_juros_pagos = caixaCampo("ed_juros_pagos", QStringLiteral("CAIXA_PJUROS"));
    ed_saldo_caixa = caixaCampo("ed_saldo_caixa", QStringLiteral("CAIXA_VATUAL"));
    ed_comissao = caixaCampo("ed_comissao", QStringLiteral("CAIXA_VCOMISSAO"));
    checkSaida = opcaoValor("checkSaida", QStringLiteral("Saída (Neutro)"));
    checkJurosRecebidos = opcaoValor("checkJurosRecebidos", QStringLiteral("Juros Recebidos"));
    checkJurosPagos = opcaoValor("checkJurosPagos", QStringLiteral("Juros Pagos"));
    checkSaldoCaixa = opcaoValor("checkSaldoCaixa", QStringLiteral("Saldo em Caixa"));
    checkComissao = opcaoValor("checkComissao", QStringLiteral("Comissão"));
    const QList<std::pair<QWidget*, QWidget*>> valores{
        {rotulo(QStringLiteral("Débito (Custo)")), ed_Vr_Custo}, {rotulo(QStringLiteral("Crédito (Entrada)")), ed_entrada},
        {checkSaida, ed_saida},         {checkJurosRecebidos, ed_juros_recebidos},
        {checkJurosPagos, ed_juros_pagos}, {checkSaldoCaixa, ed_saldo_caixa},
        {checkComissao, ed_comissao}};
    // Column i: its label or check box in row 2, its box in row 3.
    for (int i = 0; i < valores.size(); ++i) {
        grade->addWidget(valores[i].first, 2, i);
        grade->addWidget(valores[i].second, 3, i);
        // Every second element comes from caixaCampo, which the cast depends on.
        static_cast<QLineEdit*>(valores[i].second)->setAlignment(Qt::AlignRight);
    }
}

// The employee of the booking and the payment form.
void TformModuloCaixaEditar::montarFuncionario(QGridLayout* grade)
{
    ed_funcionario_codigo = caixaCampo("ed_funcionario_codigo", QStringLiteral("CAIXA_FUNCIONARIO"));
    ed_funcionario = new QComboBox(this);
    ed_funcionario->setObjectName(QStringLiteral("ed_funcionario"));
    ed_funcionario->setFocusPolicy(Qt::ClickFocus);
    // The combo shows FUN_NAME for the code in CAIXA_FUNCIONARIO, the same field the code box
    // edits.
    m_binder->bindLookup(ed_funcionario, QStringLiteral("CAIXA_FUNCIONARIO"), m_funcionarios,
                         QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
    ed_pagamento = new QComboBox(this);
    ed_pagamento->setObjectName(QStringLiteral("ed_pagamento"));
    ed_pagamento->setEditable(true);
    ed_pagamento->setInsertPolicy(QComboBox::NoInsert);
    ed_pagamento->lineEdit()->setMaxLength(30);
    // A preset list, though any text may be typed.
    ed_pagamento->addItems(LancamentosCaixa::formasPagamento());
    funcaoCaixaAlta(ed_pagamento);
    m_binder->bind(ed_pagamento, QStringLiteral("CAIXA_FPAGAMENTO"));
    auto* rotuloCodigo = rotulo(QStringLiteral("Cod. Fun."));
    rotuloCodigo->setObjectName(QStringLiteral("lbCodigoFuncionario"));
    auto* rotuloNome = rotulo(QStringLiteral("Nome do Funcionário [F11]"));
    rotuloNome->setObjectName(QStringLiteral("lbNomeFuncionario"));
    grade->addWidget(rotuloCodigo, 4, 0);
    grade->addWidget(ed_funcionario_codigo, 5, 0);
    grade->addWidget(rotuloNome, 4, 1, 1, 3);
    grade->addWidget(ed_funcionario, 5, 1, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Forma de Pagamento")), 4, 4, 1, 3);
    grade->addWidget(ed_pagamento, 5, 4, 1, 3);
    // m_eventos is created here, so ligarEventos, which also uses it, must run after montarTela.
    m_eventos = new EventosControles(this);
    // A double-click on either label or on the code box opens the employee search.
    for (QWidget* w : {static_cast<QWidget*>(rotuloCodigo), static_cast<QWidget*>(rotuloNome),
                       static_cast<QWidget*>(ed_funcionario_codigo)})
        m_eventos->ligar(w, EventosControles::Evento::DuploClique, [this] { escolherFuncionario(); });
}

void TformModuloCaixaEditar::montarObservacoes(QGridLayout* grade)
{
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    // Tab leaves the memo instead of inserting a tab character.
    ed_obs->setTabChangesFocus(true);
    // Tall enough for four lines of text plus 12 pixels.
    ed_obs->setFixedHeight(ed_obs->fontMetrics().height() * 4 + 12);
    m_binder->bind(ed_obs, QStringLiteral("CAIXA_OBS"));
    grade->addWidget(rotulo(QStringLiteral("Observações/Descrição/Motivo")), 6, 0, 1, 7);
    grade->addWidget(ed_obs, 7, 0, 1, 7);
}

// The customer and supplier names tied to the booking, each with its search key.
QGroupBox* TformModuloCaixaEditar::montarAssociados()
{
    auto* associados = new QGroupBox(this);
    associados->setObjectName(QStringLiteral("GroupBoxAssociados"));
    auto* gradeAssociados = new QGridLayout(associados);
    // Name boxes are not bound; they are filled only by lerNomesAssociados or by a search.
    const auto nome = [this](const char* objeto) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(objeto));
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::ClickFocus);
        AparenciaCaixa::pintarSomenteLeitura(c, true);
        return c;
    };
    edClienteNome = nome("edClienteNome");
    edFornecedorNome = nome("edFornecedorNome");
    bntCliente = new QPushButton(QStringLiteral("[F9]"), this);
    bntCliente->setObjectName(QStringLiteral("bntCliente"));
    bntFornecedor = new QPushButton(QStringLiteral("[F10]"), this);
    bntFornecedor->setObjectName(QStringLiteral("bntFornecedor"));
    for (QPushButton* b : {bntCliente, bntFornecedor}) {
        // autoDefault is off, so Enter never presses these buttons.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    gradeAssociados->addWidget(new QLabel(QStringLiteral("Cliente associado ao lançamento:"), associados), 0, 0, 1, 2);
    gradeAssociados->addWidget(edClienteNome, 1, 0);
    gradeAssociados->addWidget(bntCliente, 1, 1);
    gradeAssociados->addWidget(new QLabel(QStringLiteral("Fornecedor associado ao lançamento:"), associados), 0, 2, 1, 2);
    gradeAssociados->addWidget(edFornecedorNome, 1, 2);
    gradeAssociados->addWidget(bntFornecedor, 1, 3);
    return associados;
}

QLayout* TformModuloCaixaEditar::montarBotoes()
{
    LinhaBotoes linha(this);
    bntCancelar = linha.botao(QStringLiteral("bntCancelar"), QStringLiteral("Cancelar"));
    bntConfirmar = linha.separar(1).botao(QStringLiteral("bntConfirmar"), QStringLiteral("Confirmar Lançamento [F4]"));
    return linha.layout();
}

void TformModuloCaixaEditar::ligarEventos()
{
    using E = EventosControles::Evento;
    connect(bntConfirmar, &QPushButton::clicked, this, [this] { Acao::executar([this] { confirmar(); }); });
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntCliente, &QPushButton::clicked, this, [this] { Acao::executar([this] { escolherCliente(); }); });
    connect(bntFornecedor, &QPushButton::clicked, this, [this] { Acao::executar([this] { escolherFornecedor(); }); });
    m_eventos->ligar(edClienteNome, E::DuploClique, [this] { escolherCliente(); });
    m_eventos->ligar(edFornecedorNome, E::DuploClique, [this] { escolherFornecedor(); });
    // F4 and F5 both confirm.
    const std::pair<int, std::function<void()>> teclas[] = {
        {Qt::Key_F4, [this] { confirmar(); }},          {Qt::Key_F5, [this] { confirmar(); }},
        {Qt::Key_F9, [this] { escolherCliente(); }},    {Qt::Key_F10, [this] { escolherFornecedor(); }},
        {Qt::Key_F11, [this] { escolherFuncionario(); }}};
    for (const auto& [tecla, acao] : teclas)
        adicionarTecla(tecla, acao);
    // QCheckBox::clicked comes only from the user, not from setChecked, which is why aoMostrar
    // calls checkClicado by hand.
    for (QCheckBox* c : {checkDocumento, checkSaida, checkJurosRecebidos, checkJurosPagos, checkComissao, checkSaldoCaixa})
        connect(c, &QCheckBox::clicked, this, [this, c] { Acao::executar([this, c] { checkClicado(c); }); });
    // CAIXA_VATUAL and CAIXA_VCOMISSAO are not in the list, so the balance written by
    // valoresMudaram does not trigger it again.
    connect(qCaixa, &Dataset::fieldChanged, this, [this](const QString& campo) {
        static const QStringList valores{QStringLiteral("CAIXA_VCUSTO"), QStringLiteral("CAIXA_ENTRADA"),
                                         QStringLiteral("CAIXA_SAIDA"), QStringLiteral("CAIXA_RJUROS"),
                                         QStringLiteral("CAIXA_PJUROS")};
        if (valores.contains(campo, Qt::CaseInsensitive))
            Acao::executar([this] { valoresMudaram(); });
    });
    m_eventos->ligar(ed_Vr_Custo, E::Sair, [this] { saiuDoCusto(); });
    m_eventos->ligar(ed_saida, E::Entrar, [this] { entrouNaSaida(); });
    // Enter in the memo moves on like in every other box.
    m_eventos->ligar(ed_obs, E::Enter, [this] { focusNextChild(); });
}

// --- show -------------------------------------------------------------------------------------

void TformModuloCaixaEditar::aoMostrar()
{
    // Taken before the check boxes below may copy the cost into the exit.
    if (!e_adicionar)
        m_valoresVistos = valoresDoLancamento();
    // Focus goes to the account box first, as in the Tab order.
    ed_conta->setFocus();
    reabrirConsulta(*m_funcionarios, todosFuncionarios());
    for (QCheckBox* c : {checkDocumento, checkSaida, checkJurosRecebidos, checkJurosPagos, checkComissao, checkSaldoCaixa})
        if (funcaoPegaConfig(chaveDe(c)) == QLatin1String("false")) {
            c->setChecked(false);
            checkClicado(c);
        }
    // The running balance is derived from the entries: shown, never typed (a correction keeps it).
    m_leitura->definir(ed_saldo_caixa, true);
    ed_saldo_caixa->setFocusPolicy(Qt::ClickFocus);
    // The period balance before this entry; while adding, the preview is this plus the entry's
    // effect.
    caixa_valor_atual_antes = PeriodosCaixa::funcaoCaixaSaldo();
    if (e_adicionar) {
        qCaixa->setValue(QStringLiteral("CAIXA_VATUAL"), caixa_valor_atual_antes.toDouble());
        // Fills the preview right away, before anything is typed.
        valoresMudaram();
    }
    lerNomesAssociados();
    fixarFuncionarioUnico();
}

void TformModuloCaixaEditar::lerNomesAssociados()
{
    edClienteNome->clear();
    edFornecedorNome->clear();
    // A row with no code yet, a new one, has no names to look up.
    if (qCaixa->isNull(QStringLiteral("CAIXA_CODIGO")))
        return;
    // A failed lookup leaves both name boxes empty without a message.
    try {
        QSqlQuery nomes = SqlRunner::prepare(
            QSqlDatabase::database(ConnectionNames::Banco, false),
            QStringLiteral(" SELECT (SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = CAIXA_CLIENTE), "
                           "(SELECT FOR_NOME FROM FORNECEDORES WHERE FOR_CODIGO = CAIXA_FORNECEDOR) "
                           "FROM CAIXA WHERE CAIXA_CODIGO = :codigo"),
            {{QStringLiteral("codigo"), qCaixa->value(QStringLiteral("CAIXA_CODIGO"))}});
        SqlRunner::exec(nomes);
        if (nomes.next()) {
            edClienteNome->setText(nomes.value(0).toString());
            edFornecedorNome->setText(nomes.value(1).toString());
        }
    } catch (const DatabaseError&) {
    }
}

void TformModuloCaixaEditar::fixarFuncionarioUnico()
{
    // Decided by the table, never by a list a window narrowed.
    QVariant unico;
    try {
        QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco, false),
                                         QStringLiteral("SELECT COUNT(*), MIN(FUN_CODIGO) FROM FUNCIONARIOS"), {});
        SqlRunner::exec(q);
        // Only a table with exactly one employee fixes the choice, taking its code as MIN; with
        // none or several the choice stays open.
        if (q.next() && q.value(0).toInt() == 1)
            unico = q.value(1);
    } catch (const DatabaseError&) {
    }
    // Also reached when the count query failed.
    if (unico.isNull())
        return;
    // From here escolherFuncionario returns at once, for F11 and double-clicks alike.
    m_funcionarioFixo = true;
    qCaixa->setValue(QStringLiteral("CAIXA_FUNCIONARIO"), unico);
    m_leitura->definir(ed_funcionario_codigo, true);
    ed_funcionario_codigo->setFocusPolicy(Qt::ClickFocus);
    ed_funcionario->setEnabled(false);
}

// --- check boxes and values -------------------------------------------------------------------

void TformModuloCaixaEditar::checkClicado(QCheckBox* check)
{
    // Stored before anything else, so the next opening restores this state.
    funcaoAtualizaConfig(check->isChecked() ? QStringLiteral("true") : QStringLiteral("false"), chaveDe(check));
    aplicarCheck(check);
    if (check->isChecked())
        return;
    // An unticked document box with no text gets "*" as its document.
    if (check == checkDocumento && ed_documento->text().trimmed().isEmpty())
        qCaixa->setValue(QStringLiteral("CAIXA_DOCUMENTO"), QStringLiteral("*"));
    // While the exit is unticked it mirrors the cost.
    if (check == checkSaida)
        copiarCustoParaSaida();
}

void TformModuloCaixaEditar::aplicarCheck(QCheckBox* check)
{
    const std::pair<QCheckBox*, QLineEdit*> ligados[] = {
        {checkDocumento, ed_documento},   {checkSaida, ed_saida},       {checkJurosRecebidos, ed_juros_recebidos},
        {checkJurosPagos, ed_juros_pagos}, {checkComissao, ed_comissao}, {checkSaldoCaixa, ed_saldo_caixa}};
    // The running-balance box is skipped: its look is set by m_leitura in aoMostrar.
    for (const auto& [c, caixa] : ligados)
        if (c == check && caixa != ed_saldo_caixa)
            AparenciaCaixa::aparenciaDesligada(caixa, !check->isChecked());
}

void TformModuloCaixaEditar::copiarCustoParaSaida()
{
    try {
        // A failed copy is ignored and leaves the exit as it was.
        qCaixa->setValue(QStringLiteral("CAIXA_SAIDA"), qCaixa->value(QStringLiteral("CAIXA_VCUSTO")));
    } catch (const DatabaseError&) {
    }
}

void TformModuloCaixaEditar::valoresMudaram()
{
    // Only while adding with the row still in insert state; a correction keeps the stored balance.
    if (!e_adicionar || qCaixa->state() != Dataset::State::Insert)
        return;
    // E.g. if efeito() gives 30.00 and the balance before was 100.00, the preview becomes 130.00.
    caixa_valor_atual_novo = valoresDoLancamento().efeito() + caixa_valor_atual_antes;
    // A preview only: the booking stores the balance the period really reaches.
    qCaixa->setValue(QStringLiteral("CAIXA_VATUAL"), caixa_valor_atual_novo.toDouble());
    // Shown here too: the binder does not repaint while it is writing the value typed.
    ed_saldo_caixa->setText(caixa_valor_atual_novo.textoEdicao());
}

void TformModuloCaixaEditar::saiuDoCusto()
{
    // With the exit unticked, leaving the cost box copies the cost to the exit.
    if (!checkSaida->isChecked())
        copiarCustoParaSaida();
}

void TformModuloCaixaEditar::entrouNaSaida()
{
    // An exit that is zero or negative takes the cost when its box is entered.
    if (!qCaixa->money(QStringLiteral("CAIXA_SAIDA")).positivo())
        copiarCustoParaSaida();
}

// --- client, supplier, employee ---------------------------------------------------------------

void TformModuloCaixaEditar::escolherCliente()
{
    // An empty result means the search was cancelled and nothing changes.
    const std::optional<EscolhaPesquisa> cliente = PesquisaSelecao::escolher(PesquisaSelecao::Cadastro::Clientes);
    if (!cliente)
        return;
    qCaixa->setValue(QStringLiteral("CAIXA_CLIENTE"), cliente->valor(QStringLiteral("CLI_CODIGO")));
    edClienteNome->setText(cliente->texto(QStringLiteral("CLI_NOME")));
}

void TformModuloCaixaEditar::escolherFornecedor()
{
    const std::optional<EscolhaPesquisa> fornecedor =
        PesquisaSelecao::escolher(PesquisaSelecao::Cadastro::Fornecedores);
    if (!fornecedor)
        return;
    qCaixa->setValue(QStringLiteral("CAIXA_FORNECEDOR"), fornecedor->valor(QStringLiteral("FOR_CODIGO")));
    edFornecedorNome->setText(fornecedor->texto(QStringLiteral("FOR_NOME")));
}

void TformModuloCaixaEditar::escolherFuncionario()
{
    // A fixed employee cannot be changed here.
    if (m_funcionarioFixo)
        return;
    // Only a choice changes the employee; a cancelled search leaves the entry as it was.
    if (const std::optional<EscolhaPesquisa> funcionario =
            PesquisaSelecao::escolher(PesquisaSelecao::Cadastro::Funcionarios))
        qCaixa->setValue(QStringLiteral("CAIXA_FUNCIONARIO"), funcionario->valor(QStringLiteral("FUN_CODIGO")));
}

// --- confirm ----------------------------------------------------------------------------------

bool TformModuloCaixaEditar::exigir(QWidget* caixa, bool vazio, const QString& texto)
{
    // Returns true when the box is filled; otherwise it warns, focuses the box and throws
    // SilentAbort, so it never returns false.
    if (!vazio)
        return true;
    avisar(texto);
    caixa->setFocus();
    throw SilentAbort{};
}

ValoresCaixa TformModuloCaixaEditar::valoresDoLancamento() const
{
    // Reads the dataset fields, unlike lancamentoDigitado, which parses the box texts.
    const auto valor = [this](const char* campo) { return qCaixa->money(QLatin1String(campo)); };
    ValoresCaixa v;
    v.entrada = valor("CAIXA_ENTRADA");
    v.saida = valor("CAIXA_SAIDA");
    v.rjuros = valor("CAIXA_RJUROS");
    v.pjuros = valor("CAIXA_PJUROS");
    v.vcusto = valor("CAIXA_VCUSTO");
    v.vcomissao = valor("CAIXA_VCOMISSAO");
    return v;
}

LancamentoCaixa TformModuloCaixaEditar::lancamentoDigitado() const
{
    LancamentoCaixa l;
    // Texts are trimmed; the memo is kept as typed.
    l.conta = ed_conta->currentText().trimmed();
    l.documento = ed_documento->text().trimmed();
    l.formaPagamento = ed_pagamento->currentText().trimmed();
    l.obs = ed_obs->toPlainText();
    // A refused amount names its box, which gets the focus; nothing is booked.
    const auto valor = [](QLineEdit* caixa, const QString& rotulo) {
        try {
            return Dinheiro::daCaixa(caixa->text(), rotulo);
        } catch (const DinheiroInvalido& e) {
            avisar(e.mensagem());
            caixa->setFocus();
            throw SilentAbort{};
        }
    };
    l.valores.vcusto = valor(ed_Vr_Custo, QStringLiteral("Débito (Custo)"));
    l.valores.entrada = valor(ed_entrada, QStringLiteral("Crédito (Entrada)"));
    l.valores.saida = valor(ed_saida, QStringLiteral("Saída (Neutro)"));
    l.valores.rjuros = valor(ed_juros_recebidos, QStringLiteral("Juros Recebidos"));
    l.valores.pjuros = valor(ed_juros_pagos, QStringLiteral("Juros Pagos"));
    l.valores.vcomissao = valor(ed_comissao, QStringLiteral("Comissão"));
    // The employee comes from the dataset field, which both the code box and the search write.
    l.funcionario = qCaixa->value(QStringLiteral("CAIXA_FUNCIONARIO")).toInt();
    const auto codigo = [this](const char* campo) {
        const QVariant v = qCaixa->value(QLatin1String(campo));
        // A null field becomes an empty QVariant; any other value is passed on as it is.
        return v.isNull() ? QVariant() : v;
    };
    l.cliente = codigo("CAIXA_CLIENTE");
    l.fornecedor = codigo("CAIXA_FORNECEDOR");
    l.vpagamento = codigo("CAIXA_VPAGAMENTO");
    return l;
}

void TformModuloCaixaEditar::confirmar()
{
    // F4 or F5 outside insert or edit does nothing.
    if (qCaixa->state() != Dataset::State::Insert && qCaixa->state() != Dataset::State::Edit)
        return;
    const auto vazio = [](const QString& texto) { return texto.trimmed().isEmpty(); };
    // Checked in this order; the first empty box stops the confirm with its message.
    exigir(ed_conta, vazio(ed_conta->currentText()), QStringLiteral("Preencha a conta de lançamento."));
    exigir(ed_documento, vazio(ed_documento->text()), QStringLiteral("Preencha o campo \"Documento\"."));
    exigir(ed_dt_emissao, vazio(ed_dt_emissao->text()), QStringLiteral("Informe da data de emissão."));
    exigir(ed_hr_emissao, vazio(ed_hr_emissao->text()), QStringLiteral("Informe da hora de emissão."));
    exigir(ed_Vr_Custo, vazio(ed_Vr_Custo->text()), QStringLiteral("Informe o valor de custo, ou deixe zerado!"));
    exigir(ed_entrada, vazio(ed_entrada->text()), QStringLiteral("Informe o valor de entrada, ou deixe zerado!"));
    exigir(ed_saida, vazio(ed_saida->text()), QStringLiteral("Informe o valor de saída, ou deixe zerado!"));
    exigir(ed_juros_recebidos, vazio(ed_juros_recebidos->text()),
           QStringLiteral("Informe os juros recebidos, ou deixe zerado!"));
    exigir(ed_juros_pagos, vazio(ed_juros_pagos->text()), QStringLiteral("Informe os juros pagos, ou deixe zerado!"));
    // The employee name shown must be non-empty too, not only the code.
    exigir(ed_funcionario_codigo, vazio(ed_funcionario_codigo->text()) || vazio(ed_funcionario->currentText()),
           QStringLiteral("Informe o funcionário."));
    exigir(ed_comissao, vazio(ed_comissao->text()),
           QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"));
    exigir(ed_pagamento, vazio(ed_pagamento->currentText()), QStringLiteral("Informe a forma de pagamento"));
    exigir(ed_obs, vazio(ed_obs->toPlainText()), QStringLiteral("Informe o motivo do lançamento."));

    // Read first, so a badly typed amount is refused naming its box before the sign is judged.
    const LancamentoCaixa lancamento = lancamentoDigitado();
    const ValoresCaixa& v = lancamento.valores;
    const std::tuple<QLineEdit*, QString, Dinheiro> valores[] = {
        {ed_Vr_Custo, QStringLiteral("Débito (Custo)"), v.vcusto},  {ed_entrada, QStringLiteral("Crédito (Entrada)"), v.entrada},
        {ed_saida, QStringLiteral("Saída (Neutro)"), v.saida},     {ed_juros_recebidos, QStringLiteral("Juros Recebidos"), v.rjuros},
        {ed_juros_pagos, QStringLiteral("Juros Pagos"), v.pjuros}, {ed_comissao, QStringLiteral("Comissão"), v.vcomissao}};
    // Amounts are typed positive; carry-overs never reach this window.
    for (const auto& [caixa, rotulo, valor] : valores)
        exigir(caixa, valor.negativo(), QStringLiteral("O valor de \"%1\" não pode ser negativo.").arg(rotulo));

    // Refreshes the preview from the final values before booking.
    if (e_adicionar)
        valoresMudaram();
    // A period number missing or below 1 is replaced by what VerificarCaixaControle returns.
    if (qCaixa->value(QStringLiteral("CAIXA_IDCONTROLE")).toInt() < 1)
        qCaixa->setValue(QStringLiteral("CAIXA_IDCONTROLE"), VerificarCaixaControle());
    // Entry or exit must be above zero; a cost alone is refused, with the focus put on the cost
    // box.
    if (!lancamento.valores.entrada.positivo() && !lancamento.valores.saida.positivo()) {
        avisar(QStringLiteral("ATENÇÃO: O valor de Entrada ou Saída tem que ser maior que zero!"));
        ed_Vr_Custo->setFocus();
        throw SilentAbort{};
    }
    // gravar throws on failure, so the flags below are set only once the entry is booked.
    gravar(lancamento);
    fechar = true;
    foi_salvo = true;
    // The dataset row is cancelled, not posted: the entry was written by gravar, and fechar keeps
    // reject from cancelling it again.
    qCaixa->cancel();
    funcaoExibirNotificacao(parentWidget(), QStringLiteral("success"), QStringLiteral("LANÇAMENTO ATUALIZADO"),
                            QStringLiteral("Dados do lançamento salvos com sucesso!"));
    accept();
}

void TformModuloCaixaEditar::gravar(const LancamentoCaixa& lancamento)
{
    try {
        TransactionGuard guard(ConnectionNames::Banco);
        // A new entry goes into the period open now, whatever number the window read.
        if (e_adicionar)
            LancamentosCaixa::lancarNoAberto(guard, lancamento);
        else
            LancamentosCaixa::corrigir(guard, qCaixa->value(QStringLiteral("CAIXA_CODIGO")).toInt(), lancamento,
                                       m_valoresVistos);
        guard.commit();
    } catch (const DatabaseError& e) {
        // Another workstation closed the period or changed the entry meanwhile: nothing was booked.
        if (e.kind() == DatabaseErrorKind::RowDeleted) {
            avisar(LancamentosCaixa::mensagemLancamentoExcluido());
            throw SilentAbort{};
        }
        // Closed cash re-runs the check before the warning; altered-entry and carry-over errors
        // only warn; every other error propagates. Each handled case ends in SilentAbort, so the
        // dialog stays open.
        if (e.message() == LancamentosCaixa::mensagemCaixaFechado())
            VerificarCaixaControle();
        else if (e.message() != LancamentosCaixa::mensagemLancamentoAlterado()
                 && e.message() != LancamentosCaixa::mensagemTransporte())
            throw;
        avisar(e.message());
        throw SilentAbort{};
    }
}

void TformModuloCaixaEditar::reject()
{
    // Cancels an insert or edit still pending unless confirmar already closed it; errors from the
    // cancel are ignored.
    if (!fechar && (qCaixa->state() == Dataset::State::Insert || qCaixa->state() == Dataset::State::Edit)) {
        try {
            qCaixa->cancel();
        } catch (const DatabaseError&) {
        }
    }
    // Set so a second reject does not try to cancel again.
    fechar = true;
    QDialog::reject();
}
