/*
 * A dialog that settles one counterparty's open accounts with a single amount, for receivables or
 * payables as the given LadoConta decides. The constructor builds the header, grid, data box and
 * buttons. aoMostrar fills the header from the chosen record, then verificar reloads the open
 * accounts and the balance and enables input only when something is owed. quitar validates the
 * input, asks for confirmation and hands a PedidoContraparte to LiquidacaoContas, then reports,
 * may print a thermal receipt and reloads. m_fechar records a finished settlement, so closing no
 * longer asks. The receipt checkbox state is kept in a local INI file.
 */
#include "JanelaContaContraparte.h"

#include "Acao.h"
#include "CaixaAlta.h"
#include "ComponentesContas.h"
#include "Dataset.h"
#include "DocumentosContas.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LadoConta.h"
#include "LinhaBotoes.h"
#include "LiquidacaoContas.h"
#include "ModeloContas.h"
#include "QueryFunctions.h"
#include "RegrasContas.h"
#include "TformFuncaoExibirNotificacao.h"
#include "funcaoConfigINI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComponentesContas;

namespace {

// The receipt checkbox is read and written under this section and file, on both reading and
// clicking.
const QString secaoRecibo = QStringLiteral("formModuloReceberCliente");
const QString arquivoLocal = QStringLiteral("config-local.ini");

// An editable combo that accepts free text but never adds it to its list; funcaoCaixaAlta is
// applied to it.
QComboBox* listaMaiuscula(const QString& nome, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    funcaoCaixaAlta(c);
    return c;
}

}  // namespace

JanelaContaContraparte::JanelaContaContraparte(const LadoConta& lado, QWidget* parent, EscolhaPesquisa escolha)
    : PrimeiraExibicao(parent), m_lado(lado), m_escolha(std::move(escolha))
{
    // The object name, title and, later, the captions and messages all depend on whether the side
    // is an entry.
    setObjectName(lado.entrada() ? QStringLiteral("formModuloReceberCliente") : QStringLiteral("formModuloPagarFornecedor"));
    setWindowTitle(lado.legendaPorContraparte);
    montarTela();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

JanelaContaContraparte::~JanelaContaContraparte() = default;

void JanelaContaContraparte::montarTela()
{
    resize(1000, 640);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(montarCabecalho());
    // Only the grid gets stretch, so extra height goes to the list of accounts.
    raiz->addWidget(montarGrade(), 1);
    raiz->addWidget(montarDados());
    raiz->addLayout(montarBotoes());
}

// Who the accounts belong to, shown, not typed.
QLayout* JanelaContaContraparte::montarCabecalho()
{
    const LadoConta& l = m_lado;
    const LadoConta::Contraparte& c = l.contraparte;
    auto* cabecalho = new QGridLayout;
    // The header boxes are read-only and take no focus, so Tab skips them. aoMostrar is the only
    // place that fills them.
    const auto caixa = [this](const QString& nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("color: red; background-color: palette(button);"));
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    cpCodigo = caixa(c.codigo);
    cpNome = caixa(c.nome);
    cpApelido = caixa(c.apelido);
    cpDocumento = caixa(c.documento);
    cabecalho->addWidget(comRotulo(QStringLiteral("Código"), cpCodigo), 0, 0);
    cabecalho->addWidget(comRotulo(QStringLiteral("Nome / Razão Social"), cpNome), 0, 1);
    cabecalho->addWidget(comRotulo(QStringLiteral("Apelido / Nome Fantasia"), cpApelido), 0, 2);
    cabecalho->addWidget(comRotulo(l.entrada() ? QStringLiteral("CPF/CNPJ:") : QStringLiteral("CNPJ/CPF:"), cpDocumento), 0, 3);
    cabecalho->setColumnStretch(1, 3);
    cabecalho->setColumnStretch(2, 2);
    return cabecalho;
}

QTableView* JanelaContaContraparte::montarGrade()
{
    const LadoConta& l = m_lado;
    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(m_lado.tituloContas);
    ExibeDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->setFocusPolicy(Qt::NoFocus);
    // The model wraps the same dataset that verificar later reloads with new SQL, so the grid
    // follows each reload.
    m_contas = novosDados(l, this).contas;
    m_modelo = new ModeloContas(m_contas, l, this);
    QStringList colunas{l.coluna("CONTA"), l.coluna("PARCELA"), l.coluna("DOCUMENTO"), l.coluna("DT_EMISSAO"),
                        l.coluna("DT_VENCIMENTO"), l.coluna("VR_CUSTO"), l.coluna("VR_TOTAL"), l.colunaQuitado};
    // The commission column is shown only on a side that has an employee.
    if (l.temFuncionario())
        colunas << l.colunaComissao;
    m_modelo->setColumns(colunas);
    ExibeDados->setModel(m_modelo);
    ExibeDados->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    pintarSelecao(ExibeDados);
    return ExibeDados;
}

// The amount, interest, payment form, account, document and remarks of the settlement.
QGroupBox* JanelaContaContraparte::montarDados()
{
    const LadoConta& l = m_lado;
    auto* dados = grupo(QStringLiteral("Informe o Valor %1 e os Juros se houver e os demais dados para lançar no caixa:")
                            .arg(l.entrada() ? QStringLiteral("Recebido") : QStringLiteral("Pago")),
                        this);
    auto* g = new QGridLayout(dados);
    edValorDevido = new QLineEdit(dados);
    edValorDevido->setObjectName(QStringLiteral("edValorDevido"));
    edValorDevido->setReadOnly(true);
    edValorDevido->setFocusPolicy(Qt::NoFocus);
    edValorDevido->setStyleSheet(QStringLiteral("color: red; background-color: palette(button);"));
    edValor = new QLineEdit(QStringLiteral("0,00"), dados);
    edValor->setObjectName(l.entrada() ? QStringLiteral("edReceberAgora") : QStringLiteral("edPagarAgora"));
    edJuros = new QLineEdit(QStringLiteral("0,00"), dados);
    edJuros->setObjectName(l.entrada() ? QStringLiteral("edJurosReceber") : QStringLiteral("edJurosPagar"));
    // Both amount fields get the money filter, and each edit refreshes the settle button's caption
    // through valoresMudaram.
    for (QLineEdit* e : {edValor, edJuros}) {
        e->setAlignment(Qt::AlignRight);
        new FiltroDinheiro(e, true);
        connect(e, &QLineEdit::textChanged, this, [this] { valoresMudaram(); });
    }
    ed_pagamento = listaMaiuscula(QStringLiteral("ed_pagamento"), dados);
    // PIX wherever money comes in; the payments side keeps its list.
    ed_pagamento->addItems(formasPagamento(l.entrada()));
    edContaLacamento = listaMaiuscula(QStringLiteral("edContaLacamento"), dados);
    ed_documento = new QLineEdit(dados);
    ed_documento->setObjectName(QStringLiteral("ed_documento"));
    ed_documento->setMaxLength(25);
    funcaoCaixaAlta(ed_documento);
    enterPreenche(ed_pagamento, QStringLiteral("DINHEIRO"));
    enterPreenche(ed_documento, QStringLiteral("*"));
    ed_obs = new QPlainTextEdit(dados);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    enterAvanca(ed_obs);
    ed_obs->setFixedHeight(50);
    const QString participio = l.entrada() ? QStringLiteral("Recebido") : QStringLiteral("Pago");
    g->addWidget(comRotulo(QStringLiteral("Saldo Devedor:"), edValorDevido), 0, 0);
    g->addWidget(comRotulo(QStringLiteral("Valor %1:").arg(participio), edValor), 0, 1);
    g->addWidget(comRotulo(QStringLiteral("Juros %1:").arg(participio), edJuros), 0, 2);
    g->addWidget(comRotulo(QStringLiteral("Forma de Pagamento:"), ed_pagamento), 0, 3);
    g->addWidget(comRotulo(QStringLiteral("Conta de Lançamento:"), edContaLacamento), 1, 0, 1, 2);
    g->addWidget(comRotulo(QStringLiteral("Documento:"), ed_documento), 1, 2, 1, 2);
    g->addWidget(comRotulo(QStringLiteral("Observações/Descrição/Motivo:"), ed_obs), 2, 0, 1, 4);
    return dados;
}

QLayout* JanelaContaContraparte::montarBotoes()
{
    const LadoConta& l = m_lado;
    LinhaBotoes linha(this);
    QBoxLayout* barra = linha.layout();
    // The checkbox exists only on the entry side, so checkRecibo stays null on the other side and
    // is tested before each use. Each click saves "true" or "false" at once.
    if (l.entrada()) {
        checkRecibo = new QCheckBox(QStringLiteral("Imprimir Recibo?"), this);
        checkRecibo->setObjectName(QStringLiteral("checkRecibo"));
        connect(checkRecibo, &QCheckBox::clicked, this, [](bool marcada) {
            GravarConfigINI(secaoRecibo, QStringLiteral("checkRecibo"), marcada ? QStringLiteral("true") : QStringLiteral("false"),
                            arquivoLocal);
        });
        barra->addWidget(checkRecibo);
    }
    linha.separar();
    bntVerificar = linha.botao(l.entrada() ? QStringLiteral("bntVerificarCliente") : QStringLiteral("bntVerificarFornecedor"),
                               QStringLiteral("Verificar"));
    // The check button is hidden. verificar runs from aoMostrar, after a changed-account conflict
    // and after a settlement instead.
    bntVerificar->setVisible(false);
    // The caption starts at R$ 0,00, and valoresMudaram rewrites it with the amount plus interest.
    bntQuitar = linha.botao(QStringLiteral("bnt") + l.verbo, l.verbo + QStringLiteral(" (R$ 0,00)"));
    bntFechar = linha.botao(QStringLiteral("bntFechar"), QStringLiteral("Fechar"));
    connect(bntVerificar, &QPushButton::clicked, this, [this] { Acao::executar([this] { verificar(); }); });
    connect(bntQuitar, &QPushButton::clicked, this, [this] { Acao::executar([this] { quitar(); }); });
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
    return linha.layout();
}

void JanelaContaContraparte::aoMostrar()
{
    const LadoConta::Contraparte& c = m_lado.contraparte;
    // Only a choice with a nonzero code sets the counterparty and the header. Otherwise verificar
    // runs with the counterparty held before.
    if (m_escolha.codigo) {
        m_contraparte = m_escolha.codigo;
        m_nome = m_escolha.texto(c.nome);
        cpCodigo->setText(QString::number(m_contraparte));
        cpNome->setText(m_nome);
        cpApelido->setText(m_escolha.texto(c.apelido));
        cpDocumento->setText(m_escolha.texto(c.documento));
    }
    // verificar runs before focusing because it decides whether edValor is enabled, and focus goes
    // to it only then.
    verificar();
    if (edValor->isEnabled())
        edValor->setFocus(Qt::OtherFocusReason);
    edValor->setText(QStringLiteral("0,00"));
    edJuros->setText(QStringLiteral("0,00"));
    ed_pagamento->setCurrentIndex(-1);
    ed_pagamento->setEditText(QString());
    edContaLacamento->clear();
    // The account list is rebuilt on each showing from the accounts contasUsadas returns.
    edContaLacamento->addItems(contasUsadas(m_lado));
    edContaLacamento->setCurrentIndex(-1);
    edContaLacamento->setEditText(QString());
    ed_documento->clear();
    // The default remark is the side's text followed by the name. temAlteracoes compares against
    // this same text to tell whether the user edited it.
    ed_obs->setPlainText(m_lado.obsPorContraparte + m_nome);
    if (checkRecibo)
        checkRecibo->setChecked(LerConfigINI(secaoRecibo, QStringLiteral("checkRecibo"), arquivoLocal) == QLatin1String("true"));
}

void JanelaContaContraparte::verificar()
{
    const LadoConta& l = m_lado;
    Dataset* d = m_contas;
    // The dataset is closed and its sort and parameters cleared before the SQL is swapped. The new
    // select lists the counterparty's accounts that are open under RegrasContas::sqlAberta, newest
    // issue first.
    d->close();
    d->clearSort();
    d->clearParams();
    d->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :contraparte AND %3 ORDER BY %4 DESC")
                  .arg(l.tabela, l.colunaContraparte, RegrasContas::sqlAberta(l.colunaQuitado, l.coluna("VR_TOTAL")),
                       l.coluna("DT_EMISSAO")));
    d->setParam(QStringLiteral("contraparte"), m_contraparte);
    d->open();
    // The balance comes from LiquidacaoContas, not from the grid. It is the ceiling quitar
    // enforces and is sent as devidoVisto.
    m_devido = LiquidacaoContas(l, ConnectionNames::Banco).devidoDaContraparte(m_contraparte);
    edValorDevido->setText(textoMilhar(m_devido));
    // A zero or negative balance disables every input and the settle button and shows the "nothing
    // pending" notice.
    const bool pendente = m_devido.positivo();
    habilitar(pendente);
    if (!pendente)
        funcaoExibirNotificacao(this, QStringLiteral("warning"), QStringLiteral("NENHUM VALOR PENDENTE"),
                                QStringLiteral("Não foram encontrados valores pendentes para o cadastro selecionado!"));
}

void JanelaContaContraparte::habilitar(bool habilitado)
{
    for (QWidget* w : {static_cast<QWidget*>(edValor), static_cast<QWidget*>(edJuros), static_cast<QWidget*>(ed_pagamento),
                       static_cast<QWidget*>(edContaLacamento), static_cast<QWidget*>(ed_documento), static_cast<QWidget*>(ed_obs),
                       static_cast<QWidget*>(bntQuitar)})
        w->setEnabled(habilitado);
}

void JanelaContaContraparte::valoresMudaram()
{
    // Edits while the inputs are disabled change nothing.
    if (!edValor->isEnabled())
        return;
    // An emptied field is refilled with "0,00" under a signal blocker, so this slot is not entered
    // again. The text is selected so typing replaces it.
    for (QLineEdit* e : {edValor, edJuros})
        if (e->text().isEmpty()) {
            const QSignalBlocker bloqueio(e);
            e->setText(QStringLiteral("0,00"));
            e->selectAll();
        }
    try {
        // An empty title is passed as the field name. A text that does not parse throws and is
        // ignored below.
        const Dinheiro soma = FiltroDinheiro::valor(edValor, QString()) + FiltroDinheiro::valor(edJuros, QString());
        // A disabled button keeps its caption.
        if (bntQuitar->isEnabled())
            bntQuitar->setText(m_lado.verbo + QStringLiteral(" (") + soma.texto() + QLatin1Char(')'));
    } catch (const std::exception&) {
        // A text that is no amount yet leaves the caption as it was.
    }
}

void JanelaContaContraparte::recusar(const QString& texto, QWidget* foco)
{
    // After the warning, focus moves to the offending field. The throw ends quitar, so this
    // function never returns to its caller.
    mensagem(texto, QMessageBox::Warning);
    foco->setFocus(Qt::OtherFocusReason);
    throw SilentAbort{};
}

void JanelaContaContraparte::quitar()
{
    const LadoConta& l = m_lado;
    Dinheiro valor;
    Dinheiro juros;
    // A parse failure goes to recusar, which throws, so no zero amount goes on to the checks
    // below.
    try {
        valor = FiltroDinheiro::valor(edValor, QStringLiteral("Valor"));
        juros = FiltroDinheiro::valor(edJuros, QStringLiteral("Juros"));
    } catch (const std::exception&) {
        recusar(QStringLiteral("O valor informado não é válido!"), edValor);
    }
    // The checks run in order: positive amount, no more than the balance last read, interest not
    // negative, then payment form, account, document and remark. The first failure stops with
    // focus on its field.
    if (!valor.positivo())
        recusar(QStringLiteral("Informe um valor positivo."), edValor);
    if (valor > m_devido)
        recusar(l.mensagemContraparteMaior, edValor);
    if (juros.negativo())
        recusar(QStringLiteral("Os juros não podem ser negativos."), edJuros);
    if (ed_pagamento->currentText().trimmed().isEmpty())
        recusar(QStringLiteral("Informe a forma de pagamento"), ed_pagamento);
    if (edContaLacamento->currentText().trimmed().isEmpty())
        recusar(QStringLiteral("Informe a conta de lançamento."), edContaLacamento);
    if (ed_documento->text().trimmed().isEmpty())
        recusar(QStringLiteral("Informe o campo \"Documento\"."), ed_documento);
    if (ed_obs->toPlainText().trimmed().isEmpty())
        recusar(QStringLiteral("Informe o motivo (descrição) do lançamento."), ed_obs);
    // mid(3) drops the first three characters of textoMilhar's text, since the question supplies
    // its own wording and "R$ " before the interest.
    const QString pergunta_ = l.perguntaQuitar + textoMilhar(valor).mid(3) + QStringLiteral(" com juros de: R$ ")
                              + textoMilhar(juros).mid(3) + QStringLiteral(" do ") + l.contraparte.singular + QStringLiteral(": ")
                              + cpNome->text();
    if (!pergunta(pergunta_)) {
        mensagem(QStringLiteral("Operação cancelada!"), QMessageBox::Warning);
        return;
    }

    // devidoVisto carries the balance the user saw, and the ContaAlterada case below reports a
    // change and reloads.
    PedidoContraparte p;
    p.contraparte = m_contraparte;
    p.devidoVisto = m_devido;
    p.valor = valor;
    p.juros = juros;
    p.formaPagamento = ed_pagamento->currentText().trimmed();
    p.conta = edContaLacamento->currentText().trimmed();
    p.documento = ed_documento->text().trimmed();
    p.obs = ed_obs->toPlainText();
    p.usuario = Globais::CodigoFuncionarioLogado;
    LiquidacaoContas liquidacao(l, ConnectionNames::Banco);
    try {
        liquidacao.quitarPorContraparte(p);
    } catch (const ContaAlterada& e) {
        mensagem(e.message(), QMessageBox::Warning);
        verificar();
        return;
    } catch (const ValorRecusado& e) {
        recusar(e.message(), edValor);
    } catch (const std::exception& erro) {
        mensagem(Acao::textoErroTecnico(l.mensagemErroQuitar, Acao::textoDoErro(erro)), QMessageBox::Critical);
        return;
    }
    // m_fechar is set only after a successful settlement, so reject stops asking. The balance
    // shown is m_devido − valor until the verificar at the end replaces it.
    m_fechar = true;
    edValor->setText(QStringLiteral("0,00"));
    edJuros->setText(QStringLiteral("0,00"));
    edValorDevido->setText(textoMilhar(m_devido - valor));
    mensagem(QStringLiteral("Operação concluída com sucesso!"), QMessageBox::Information);
    // Warnings from the settlement are shown after the success message.
    if (!liquidacao.avisos().isEmpty())
        mensagem(liquidacao.avisos().join(QLatin1Char('\n')), QMessageBox::Warning);
    // A receipt that fails to print does not undo the settlement. It is reported as a warning
    // only.
    if (checkRecibo && checkRecibo->isChecked()) {
        try {
            DocumentosContas::reciboTermico(this, m_contraparte, cpNome->text(), p.formaPagamento, textoMilhar(valor));
        } catch (const std::exception& erro) {
            mensagem(Acao::textoErroTecnico(QStringLiteral("O recebimento foi registrado, mas o recibo não pôde ser impresso."),
                                            Acao::textoDoErro(erro)),
                     QMessageBox::Warning);
        }
    }
    bntFechar->setFocus(Qt::OtherFocusReason);
    // The reload refreshes the grid and balance. When everything is settled, it disables the
    // inputs and shows the "nothing pending" notice.
    verificar();
}

bool JanelaContaContraparte::temAlteracoes() const
{
    // A blank field or "0,00" counts as untouched. The payment form and account combos are not
    // looked at.
    const auto zero = [](const QLineEdit* caixa) {
        return caixa->text().trimmed().isEmpty() || caixa->text().trimmed() == QLatin1String("0,00");
    };
    return !zero(edValor) || !zero(edJuros) || !ed_documento->text().trimmed().isEmpty()
        || ed_obs->toPlainText() != m_lado.obsPorContraparte + m_nome;
}

void JanelaContaContraparte::reject()
{
    // Only a settlement typed and not confirmed is worth a question.
    if (!m_fechar && temAlteracoes() && !pergunta(m_lado.perguntaFecharContraparte))
        return;
    QDialog::reject();
}
