/*
 * Settles one account of a side in a dialog. The constructor takes the code from the current row
 * of a list. lerConta loads that row into read-only boxes and proposes the amount still due plus
 * late interest. confirmar checks the typed amounts in a fixed order, asks the user, and hands a
 * PedidoQuitacao to LiquidacaoContas; a change made elsewhere in the meantime is met by rereading
 * the account through contaMudou. Leaving the amount box caps it at the amount due. When entrada()
 * is true, the chosen thermal or A4 receipt is printed after booking, and the choice is kept in a
 * local INI file.
 */
#include "JanelaContaQuitar.h"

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
#include "MessageService.h"
#include "QueryFunctions.h"
#include "RegrasContas.h"
#include "TformFuncaoExibirNotificacao.h"
#include "funcaoConfigINI.h"
#include "funcaoConfiguracoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComponentesContas;

namespace {

// Section and file of the workstation's local INI where the two receipt choices are written on
// each click and read back in aoMostrar.
const QString secaoRecibo = QStringLiteral("formModuloReceberCliente");
const QString arquivoLocal = QStringLiteral("config-local.ini");

}  // namespace

JanelaContaQuitar::JanelaContaQuitar(const LadoConta& lado, QWidget* parent, Dataset* dados)
    : PrimeiraExibicao(parent), m_lado(lado), m_conta(novosDados(lado, this).contas)
{
    // The code comes from the list's current row; when that list is closed or empty, m_codigo
    // keeps its initial value.
    const Dataset* lista = dados ? dados : contas(lado);
    if (lista->isActive() && !lista->isEmpty())
        m_codigo = lista->value(lado.coluna("CODIGO")).toInt();
    setObjectName(lado.entrada() ? QStringLiteral("formModuloReceberReceber") : QStringLiteral("formModuloPagarPagar"));
    setWindowTitle(lado.legendaQuitar);
    montarTela();
    // lerConta fills boxes created by montarTela, so the screen must be built first.
    lerConta();
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

JanelaContaQuitar::~JanelaContaQuitar() = default;

void JanelaContaQuitar::montarTela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(montarInformacoes());
    raiz->addLayout(montarValores());
    raiz->addLayout(montarBotoes());
    // Ties the interest check box to its box and to the side's saved key; aoMostrar restores the
    // saved state later.
    ligarOpcao(checkJuros, ed_juros, m_lado.chaveCheckJuros);
    // The box stays editable either way; only its look follows the check box.
    ed_juros->setFocusPolicy(Qt::StrongFocus);
    resize(720, sizeHint().height());
}

// The account being settled, shown, not typed.
QGroupBox* JanelaContaQuitar::montarInformacoes()
{
    const LadoConta& l = m_lado;
    auto* info = grupo(QStringLiteral("Informações da Conta"), this);
    auto* g = new QGridLayout(info);
    struct Campo {
        QString campo;
        QString rotulo;
    };
    // The order here is the order on screen; the employee name and commission are added only when
    // the side has employees.
    QList<Campo> campos{{l.coluna("CONTA"), QStringLiteral("Conta")},
                        {l.coluna("PARCELA"), QStringLiteral("Parc.")},
                        {l.coluna("DOCUMENTO"), QStringLiteral("Documento")},
                        {l.contraparte.lookup, QStringLiteral("Nome do ") + l.nomeContraparte}};
    if (l.temFuncionario())
        campos << Campo{QStringLiteral("FuncionarioNome"), QStringLiteral("Nome do Funcionário")};
    campos << Campo{l.coluna("DT_EMISSAO"), QStringLiteral("Dt. Emissão")} << Campo{l.coluna("HR_EMISSAO"), QStringLiteral("Hr. Emissão")}
           << Campo{l.coluna("DT_VENCIMENTO"), QStringLiteral("Dt. Vencimento")};
    if (l.temFuncionario())
        campos << Campo{l.colunaComissao, QStringLiteral("Comissão")};
    campos << Campo{l.coluna("VR_TOTAL"), QStringLiteral("Vr. Total")};
    int i = 0;
    for (const Campo& c : campos) {
        auto* caixa = new QLineEdit(info);
        caixa->setObjectName(QStringLiteral("info_") + c.campo);
        caixa->setReadOnly(true);
        aparenciaEditavel(caixa, false);
        // Each box is stored with its column so lerConta can refill it on every read.
        m_informacoes << Informacao{caixa, c.campo};
        const bool larga = c.campo == l.contraparte.lookup || c.campo == l.coluna("CONTA") || c.campo == QLatin1String("FuncionarioNome");
        // The grid is four columns wide: index i gives row i/4 and column i%4, and wide fields
        // span two columns and advance i by 2. Without employees: Conta at 0 (row 0, cols 0-1),
        // Parc. 2, Documento 3, name 4 (row 1, cols 0-1), Dt. Emissão 6, Hr. Emissão 7, Dt.
        // Vencimento 8 (row 2, col 0), Vr. Total 9.
        g->addWidget(comRotulo(c.rotulo, caixa), i / 4, i % 4, 1, larga ? 2 : 1);
        i += larga ? 2 : 1;
    }
    // Disabling the whole group keeps these shown values out of reach and out of the tab order.
    info->setEnabled(false);
    return info;
}

// The amount, the interest and the payment form.
QLayout* JanelaContaQuitar::montarValores()
{
    const LadoConta& l = m_lado;
    auto* valores = new QGridLayout;
    QFont grande = font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    ed_valor = new QLineEdit(this);
    ed_valor->setObjectName(l.entrada() ? QStringLiteral("ed_valor_recebido") : QStringLiteral("ed_valor_pago"));
    ed_valor->setFont(grande);
    ed_valor->setStyleSheet(QStringLiteral("color: green;"));
    ed_valor->setAlignment(Qt::AlignRight);
    new FiltroDinheiro(ed_valor, false);
    // Lets eventFilter see this box lose focus, so saiuDoValor can cap the amount at what is due.
    ed_valor->installEventFilter(this);
    ed_juros = new QLineEdit(this);
    ed_juros->setObjectName(l.entrada() ? QStringLiteral("ed_juros_recebidos") : QStringLiteral("ed_juros_pagos"));
    ed_juros->setFont(grande);
    ed_juros->setStyleSheet(QStringLiteral("color: blue;"));
    ed_juros->setAlignment(Qt::AlignRight);
    new FiltroDinheiro(ed_juros, false);
    checkJuros = new QCheckBox(l.entrada() ? QStringLiteral("Juros Recebidos:") : QStringLiteral("Juros Pagos:"), this);
    checkJuros->setObjectName(QStringLiteral("checkJuros"));
    checkJuros->setChecked(true);
    fpagamento = new QComboBox(this);
    fpagamento->setObjectName(QStringLiteral("fpagamento"));
    fpagamento->setEditable(true);
    fpagamento->setInsertPolicy(QComboBox::NoInsert);
    fpagamento->addItems(formasPagamento(true));
    // No payment form starts selected, so confirmar refuses until one is typed or picked.
    fpagamento->setCurrentIndex(-1);
    funcaoCaixaAlta(fpagamento);
    enterPreenche(fpagamento, QStringLiteral("DINHEIRO"));
    valores->addWidget(comRotulo(l.entrada() ? QStringLiteral("Valor Recebido:") : QStringLiteral("Valor Pago:"), ed_valor), 0, 0);
    auto* juros = new QWidget(this);
    auto* lJuros = new QVBoxLayout(juros);
    lJuros->setContentsMargins(0, 0, 0, 0);
    lJuros->addWidget(checkJuros);
    lJuros->addWidget(ed_juros);
    valores->addWidget(juros, 0, 1);
    valores->addWidget(comRotulo(QStringLiteral("Forma de Pagamento:"), fpagamento), 1, 0, 1, 2);
    return valores;
}

// The receipts to print, then the buttons.
QLayout* JanelaContaQuitar::montarBotoes()
{
    const LadoConta& l = m_lado;
    LinhaBotoes linha(this);
    QBoxLayout* barra = linha.layout();
    // Receipt options exist only on this side; on the other, both pointers stay null, which
    // aoMostrar and imprimirRecibos check.
    if (l.entrada()) {
        checkReciboA4 = new QCheckBox(QStringLiteral("Recibo Impressão A4?"), this);
        checkReciboA4->setObjectName(QStringLiteral("checkReciboA4"));
        checkRecibo = new QCheckBox(QStringLiteral("Recibo Impressão Térmica?"), this);
        checkRecibo->setObjectName(QStringLiteral("checkRecibo"));
        barra->addWidget(checkReciboA4);
        barra->addWidget(checkRecibo);
        // At most one receipt; each click is remembered on this workstation.
        const auto ligar = [this](QCheckBox* caixa, QCheckBox* outra, const QString& chave) {
            // Only clicked is used. setChecked on the other box does not emit it, so unchecking
            // that box does not loop back into its handler, and its false value is written here
            // directly.
            connect(caixa, &QCheckBox::clicked, this, [caixa, outra, chave](bool marcada) {
                GravarConfigINI(secaoRecibo, chave, marcada ? QStringLiteral("true") : QStringLiteral("false"), arquivoLocal);
                if (marcada && outra->isChecked()) {
                    outra->setChecked(false);
                    GravarConfigINI(secaoRecibo, outra->objectName(), QStringLiteral("false"), arquivoLocal);
                }
            });
        };
        ligar(checkRecibo, checkReciboA4, QStringLiteral("checkRecibo"));
        ligar(checkReciboA4, checkRecibo, QStringLiteral("checkReciboA4"));
    }
    linha.separar();
    bntCancelar = linha.botao(QStringLiteral("bntCancelar"), QStringLiteral("Cancelar"));
    bntConfirmar = linha.botao(QStringLiteral("bntConfirmar"), QStringLiteral("Confirmar"));
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // confirmar runs inside Acao::executar, which is where the SilentAbort thrown by recusar
    // unwinds to.
    connect(bntConfirmar, &QPushButton::clicked, this, [this] { Acao::executar([this] { confirmar(); }); });
    return barra;
}

bool JanelaContaQuitar::lerConta()
{
    const LadoConta& l = m_lado;
    Dataset& d = *m_conta;
    // Closing and clearing first lets the same dataset be reopened on every call, including the
    // reread from contaMudou.
    d.close();
    d.clearParams();
    d.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :codigo").arg(l.tabela, l.coluna("CODIGO")));
    d.setParam(QStringLiteral("codigo"), m_codigo);
    d.open();
    for (const Informacao& i : m_informacoes)
        i.caixa->setText(d.isEmpty() ? QString() : d.displayText(i.campo));
    if (d.isEmpty()) {
        m_devido = Dinheiro();
        return false;
    }
    m_contraparte = d.value(l.colunaContraparte).toInt();
    m_nomeContraparte = d.text(l.contraparte.lookup);
    m_obs = d.text(l.coluna("OBS"));
    const Dinheiro total = d.money(l.coluna("VR_TOTAL"));
    // What is still owed: a total of 100.00 with 40.00 already settled leaves 60.00, the amount
    // proposed in ed_valor.
    m_devido = total - d.money(l.colunaQuitado);
    Dinheiro juros;
    if (!l.chaveJuros.isEmpty()) {
        QString taxa = funcaoPegaConfig(l.chaveJuros);
        // A blank rate is written back as 0 in the settings, but this call still computes with the
        // blank text read above.
        if (taxa.trimmed().isEmpty())
            funcaoAtualizaConfig(QStringLiteral("0"), l.chaveJuros);
        // Interest is computed from the remaining amount, the configured monthly rate, the due
        // date and today.
        juros = RegrasContas::jurosAtraso(m_devido, RegrasContas::taxaMensalMilionesimos(taxa),
                                          d.value(l.coluna("DT_VENCIMENTO")).toDate(), QDate::currentDate());
    }
    ed_valor->setText(textoValor(m_devido));
    ed_juros->setText(textoValor(juros));
    return true;
}

void JanelaContaQuitar::contaMudou(const QString& aviso)
{
    // Only this account is read again: the list it was chosen from may have moved to another row.
    if (!lerConta()) {
        mensagem(QStringLiteral("Esta conta foi excluída em outra estação. Nada foi gravado."), QMessageBox::Warning);
        reject();
    } else if (!m_devido.positivo()) {
        mensagem(m_lado.mensagemJaQuitada, QMessageBox::Warning);
        reject();
    } else {
        // Otherwise the window stays open, with the new amount due and interest that lerConta just
        // put in the boxes, so the user can confirm again.
        mensagem(aviso, QMessageBox::Warning);
    }
}

void JanelaContaQuitar::aoMostrar()
{
    aplicarOpcaoSalva(checkJuros, m_lado.chaveCheckJuros);
    if (checkRecibo) {
        checkRecibo->setChecked(LerConfigINI(secaoRecibo, QStringLiteral("checkRecibo"), arquivoLocal) == QLatin1String("true"));
        // click(), unlike setChecked, fires the handler from montarBotoes. If both options were
        // saved as checked, the thermal one is unchecked and saved as false, leaving only A4.
        if (LerConfigINI(secaoRecibo, QStringLiteral("checkReciboA4"), arquivoLocal) == QLatin1String("true"))
            checkReciboA4->click();
    }
    ed_valor->setFocus(Qt::OtherFocusReason);
}

bool JanelaContaQuitar::eventFilter(QObject* objeto, QEvent* evento)
{
    // m_saindo blocks a nested run while one is in progress, for example a focus change during the
    // message from saiuDoValor; isVisible skips focus lost while the window is hidden.
    if (objeto == ed_valor && evento->type() == QEvent::FocusOut && isVisible() && !m_saindo) {
        m_saindo = true;
        Acao::executar([this] { saiuDoValor(); });
        m_saindo = false;
    }
    // The event is always passed on, so the box still handles its own focus-out.
    return QDialog::eventFilter(objeto, evento);
}

void JanelaContaQuitar::saiuDoValor()
{
    Dinheiro valor;
    try {
        // Text that does not parse is left alone here; confirmar reports it.
        valor = FiltroDinheiro::valor(ed_valor, QString());
    } catch (const std::exception&) {
        return;
    }
    // An amount equal to or below the amount due passes. With 60.00 due, typing 75.00 shows the
    // message and puts 60.00 back.
    if (valor <= m_devido)
        return;
    MessageService::showPlain(m_lado.mensagemValorMaior);
    ed_valor->setText(textoValor(m_devido));
    // Deferred to the event loop so the refocus happens after the current focus change finishes,
    // instead of being undone by it.
    QTimer::singleShot(0, ed_valor, [c = ed_valor] {
        c->setFocus(Qt::OtherFocusReason);
        c->selectAll();
    });
}

void JanelaContaQuitar::recusar(const QString& texto, QWidget* foco)
{
    mensagem(texto, QMessageBox::Warning);
    foco->setFocus(Qt::OtherFocusReason);
    // Never returns: the throw abandons the caller, so each check in confirmar runs only if every
    // earlier one passed.
    throw SilentAbort{};
}

void JanelaContaQuitar::confirmar()
{
    const LadoConta& l = m_lado;
    // The checks run in this order, and the first failure stops the confirmation with its box
    // focused.
    if (fpagamento->currentText().trimmed().isEmpty())
        recusar(QStringLiteral("Informe a forma de pagamento."), fpagamento);
    Dinheiro valor;
    Dinheiro juros;
    try {
        valor = FiltroDinheiro::valor(ed_valor, QStringLiteral("Valor"));
        juros = FiltroDinheiro::valor(ed_juros, QStringLiteral("Juros"));
    } catch (const DinheiroInvalido& e) {
        recusar(e.mensagem(), ed_valor);
    }
    // Paying exactly the amount due is allowed; only more than that is refused.
    if (m_devido < valor)
        recusar(l.mensagemConfirmarMaior, ed_valor);
    if (!valor.positivo())
        recusar(QStringLiteral("Informe um valor positivo."), ed_valor);
    // Zero interest is accepted; only a negative amount is refused.
    if (juros.negativo())
        recusar(QStringLiteral("Os juros não podem ser negativos."), ed_juros);
    const QString texto = l.perguntaQuitar + ed_valor->text() + QStringLiteral(" e Juros: R$ ") + ed_juros->text() + QStringLiteral(" do ")
                          + l.contraparte.singular + QStringLiteral(": ") + m_nomeContraparte;
    // Declining the question leaves the window open with nothing written.
    if (!pergunta(texto, l.entrada() ? QStringLiteral("Mensagem") : QStringLiteral("Confirmar Pagamento")))
        return;

    PedidoQuitacao p;
    p.codigo = m_codigo;
    // Carries the amount due that this window last read, the figure the user confirmed against.
    p.devidoVisto = m_devido;
    p.valor = valor;
    p.juros = juros;
    p.formaPagamento = fpagamento->currentText().trimmed();
    p.usuario = Globais::CodigoFuncionarioLogado;
    LiquidacaoContas liquidacao(l, ConnectionNames::Banco);
    try {
        liquidacao.quitar(p);
    } catch (const ContaAlterada& e) {
        contaMudou(e.message());
        return;
    } catch (const ValorRecusado& e) {
        recusar(e.message(), ed_valor);
    } catch (const std::exception& erro) {
        mensagem(Acao::textoErroTecnico(l.mensagemErroQuitar, Acao::textoDoErro(erro)),
                 l.entrada() ? QMessageBox::Critical : QMessageBox::Information);
        return;
    }
    // Set once the settlement is booked, before the messages and printing that follow it.
    m_fechar = true;
    if (!liquidacao.avisos().isEmpty())
        mensagem(liquidacao.avisos().join(QLatin1Char('\n')), QMessageBox::Warning);
    funcaoExibirNotificacao(parentWidget(), QStringLiteral("success"), QStringLiteral("LANÇAMENTO REALIZADO"), l.notificacaoQuitar);
    try {
        imprimirRecibos(valor, juros);
    } catch (const std::exception& erro) {
        // The money is booked; a receipt that cannot print is only reported.
        mensagem(Acao::textoErroTecnico(QStringLiteral("O recebimento foi registrado, mas o recibo não pôde ser impresso."),
                                        Acao::textoDoErro(erro)),
                 QMessageBox::Warning);
    }
    // The window closes whether or not the receipt printed.
    accept();
}

void JanelaContaQuitar::imprimirRecibos(Dinheiro valor, Dinheiro juros)
{
    // Each checked receipt is printed. The thermal one gets the amount text as typed, without
    // interest; the A4 one gets the sum, so 60.00 paid with 1.20 interest shows 61.20.
    if (checkRecibo && checkRecibo->isChecked())
        DocumentosContas::reciboTermico(this, m_contraparte, m_nomeContraparte, fpagamento->currentText(), ed_valor->text());
    // The A4 receipt states what was paid now, interest included.
    if (checkReciboA4 && checkReciboA4->isChecked())
        DocumentosContas::reciboA4(m_contraparte, m_nomeContraparte, valor + juros, m_obs);
}
