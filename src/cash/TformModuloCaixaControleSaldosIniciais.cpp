/*
 * Builds the dialog that sets the starting amount of each payment form in the open cash period.
 * aoMostrar closes it at once when formasUsadas is empty; otherwise carregar builds one read-only
 * name box and one value box per form ticked in the "Exibir" menu, and a failed confirm can run it
 * again. The account description is written to config.ini when its box is left and again on
 * confirm. confirmar parses and checks every box, then passes the list, with what each form had
 * stored at load, to ajustarSaldosIniciais; a concurrent-adjustment error reloads the boxes and a
 * closed-cash error re-runs VerificarCaixaControle.
 */
#include "TformModuloCaixaControleSaldosIniciais.h"

#include "Acao.h"
#include "AparenciaCaixa.h"
#include "CaixaAlta.h"
#include "DatabaseError.h"
#include "Dinheiro.h"
#include "EventosControles.h"
#include "FiltroTeclasValor.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LancamentosCaixa.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "PeriodosCaixa.h"
#include "QueryFunctions.h"
#include "TformFuncaoExibirNotificacao.h"
#include "VerificarCaixaControle.h"
#include "funcaoConfigINI.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The config.ini section of this window: one key for the account text and one "true"/"false" key
// per payment form.
const QString secao = QStringLiteral("CaixaControleSaldosIniciais");
const QString arquivo = QStringLiteral("config.ini");
// The default account; clicking the label puts it back in the box.
const QString contaPadrao = QStringLiteral("SALDO INICIAL DE ABERTURA");

}  // namespace

TformModuloCaixaControleSaldosIniciais::TformModuloCaixaControleSaldosIniciais(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formModuloCaixaControleSaldosIniciais"));
    setWindowTitle(QStringLiteral(".:: Ajustar Saldo Inicial em Formas de Pagamentos ::."));
    auto* raiz = new QVBoxLayout(this);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    mnExibir = MainMenu->addMenu(QStringLiteral("Exibir"));
    mnExibir->setObjectName(QStringLiteral("mnExibir"));
    raiz->setMenuBar(MainMenu);

    lbContaLancamento = new QLabel(QStringLiteral("Descrição da Conta para Lançar os Ajustes:"), this);
    lbContaLancamento->setObjectName(QStringLiteral("lbContaLancamento"));
    edContaLancamento = new QLineEdit(contaPadrao, this);
    edContaLancamento->setObjectName(QStringLiteral("edContaLancamento"));
    edContaLancamento->setMaxLength(30);
    funcaoCaixaAlta(edContaLancamento);
    raiz->addWidget(lbContaLancamento);
    raiz->addWidget(edContaLancamento);

    m_formas = new QGridLayout;
    m_formas->addWidget(new QLabel(QStringLiteral("Formas de Pagamento"), this), 0, 0);
    m_formas->addWidget(new QLabel(QStringLiteral("Valores"), this), 0, 1);
    raiz->addLayout(m_formas);
    raiz->addStretch(1);
    btnConfirmar = novoBotao(QStringLiteral("btnConfirmar"), QStringLiteral("Confirmar Saldos Iniciais..."), this);
    raiz->addWidget(btnConfirmar);

    m_eventos = new EventosControles(this);
    m_eventos->ligar(lbContaLancamento, EventosControles::Evento::Clique,
                     [this] { edContaLancamento->setText(contaPadrao); });
    m_eventos->ligar(edContaLancamento, EventosControles::Evento::Sair, [this] { gravarConta(); });
    connect(btnConfirmar, &QPushButton::clicked, this, emAcao([this] { confirmar(); }));
    // Toggling a form only records the choice; the grid is rebuilt only by the next carregar,
    // which is why the notice says "next time".
    connect(mnExibir, &QMenu::triggered, this, Acao::protegido([this](QAction* item) { alternarForma(item); }));
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

void TformModuloCaixaControleSaldosIniciais::aoMostrar()
{
    if (PeriodosCaixa::formasUsadas().isEmpty()) {
        MessageService::showPlain(QStringLiteral("Nenhum registro anterior encontrado para carregar ajustes!"));
        // Rejected through the event queue rather than directly, so the close runs after the show
        // in progress has returned.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    carregar();
    // A saved account replaces the default only if it is not blank after trimming.
    const QString conta = LerConfigINI(secao, QStringLiteral("ContaLancamento"), arquivo).trimmed();
    if (!conta.isEmpty())
        edContaLancamento->setText(conta);
    edContaLancamento->setFocus();
}

void TformModuloCaixaControleSaldosIniciais::carregar()
{
    // carregar also runs after a concurrent adjustment, so the earlier boxes, lists, row counter
    // and menu items are discarded first; without this the grid and the menu would hold each form
    // twice.
    qDeleteAll(m_nomes);
    qDeleteAll(m_valores);
    m_nomes.clear();
    m_valores.clear();
    m_vistos.clear();
    qtdcriados = 0;
    mnExibir->clear();
    const QStringList formas = PeriodosCaixa::formasUsadas();
    // An adjusted period shows what it stores; before that, the proposals come from the period
    // that really precedes the open one, whatever numbers were skipped.
    const QMap<QString, Dinheiro> guardados = PeriodosCaixa::saldosIniciais(Globais::CodigoCaixaAberto);
    const int anterior = PeriodosCaixa::periodoAnterior(Globais::CodigoCaixaAberto);
    for (const QString& forma : formas) {
        // The drawer cash is carried by the opening amount.
        if (forma == QLatin1String("DINHEIRO"))
            continue;
        QAction* item = mnExibir->addAction(forma);
        item->setCheckable(true);
        // Any stored text other than "false" keeps the form shown.
        item->setChecked(LerConfigINI(secao, forma, arquivo) != QLatin1String("false"));
        if (!item->isChecked())
            continue;
        // qtdcriados is both the grid row (row 0 holds the headers) and the numbering suffix: the
        // third form shown goes in row 3, as contaedit3 and valorconta3, with tags 23 and 103.
        ++qtdcriados;
        auto* nome = new QLineEdit(forma, this);
        nome->setObjectName(QStringLiteral("contaedit%1").arg(qtdcriados));
        nome->setProperty("tag", 20 + qtdcriados);
        nome->setReadOnly(true);
        nome->setAlignment(Qt::AlignRight);
        nome->setFocusPolicy(Qt::NoFocus);
        AparenciaCaixa::pintarSomenteLeitura(nome, true);
        nome->setAccessibleName(QStringLiteral("Forma de Pagamento ") + forma);
        const Dinheiro guardado = guardados.value(forma);
        QString texto;
        // Three cases: the period has nothing stored for any form, so the box proposes the
        // previous period's balance; the form has a nonzero stored amount, which is shown;
        // otherwise the box stays empty.
        if (guardados.isEmpty())
            texto = PeriodosCaixa::saldoPorFormaPagamento(anterior, forma).textoEdicao();
        else if (!guardado.zero())
            texto = guardado.textoEdicao();
        auto* valor = new QLineEdit(texto, this);
        valor->setObjectName(QStringLiteral("valorconta%1").arg(qtdcriados));
        valor->setAccessibleName(QStringLiteral("Valor em ") + forma);
        valor->setProperty("tag", 100 + qtdcriados);
        valor->setAlignment(Qt::AlignRight);
        FiltroTeclasValor::instalar(valor, FiltroTeclasValor::Modo::DuasCasas, FiltroTeclasValor::Ponto::Aceito);
        m_formas->addWidget(nome, qtdcriados, 0);
        m_formas->addWidget(valor, qtdcriados, 1);
        m_nomes << nome;
        m_valores << valor;
        // m_vistos stays index-aligned with m_nomes and m_valores; confirmar pairs them by
        // position.
        m_vistos << guardado;
    }
    // Tab runs from the account to the first value box, then from box to box; with no boxes it
    // goes straight to the button.
    setTabOrder(edContaLancamento, m_valores.isEmpty() ? static_cast<QWidget*>(btnConfirmar) : m_valores.first());
    for (qsizetype i = 1; i < m_valores.size(); ++i)
        setTabOrder(m_valores[i - 1], m_valores[i]);
    // The height grows 24 pixels per box from 220: three boxes give 292.
    resize(420, 24 * qtdcriados + 220);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

void TformModuloCaixaControleSaldosIniciais::gravarConta()
{
    GravarConfigINI(secao, QStringLiteral("ContaLancamento"), edContaLancamento->text(), arquivo);
}

void TformModuloCaixaControleSaldosIniciais::alternarForma(QAction* item)
{
    // The item has already changed its check mark: it tells what the form becomes.
    const QString forma = QString(item->text()).remove(QLatin1Char('&'));
    GravarConfigINI(secao, forma, item->isChecked() ? QStringLiteral("true") : QStringLiteral("false"), arquivo);
    if (item->isChecked())
        funcaoExibirNotificacao(this, QStringLiteral("success"), forma + QStringLiteral(" será exibido na próxima vez!"));
    else
        funcaoExibirNotificacao(this, QStringLiteral("warning"), forma + QStringLiteral(" não será exibido na próxima vez!"));
}

void TformModuloCaixaControleSaldosIniciais::confirmar()
{
    // Saved first, so the account text is kept even when the confirm below is refused.
    gravarConta();
    QList<PeriodosCaixa::SaldoInicialForma> saldos;
    for (qsizetype i = 0; i < m_valores.size(); ++i) {
        QLineEdit* caixa = m_valores[i];
        const QString forma = m_nomes[i]->text();
        Dinheiro valor;
        try {
            // The accessible name, "Valor em " plus the form, labels the box in the error message.
            valor = Dinheiro::daCaixa(caixa->text(), caixa->accessibleName());
        } catch (const DinheiroInvalido& e) {
            avisar(e.mensagem());
            caixa->setFocus();
            return;
        }
        // Only money carried in can be a carry-over; a negative balance proposed from the period
        // before is the user's to correct, never skipped unseen.
        if (valor.negativo()) {
            avisar(QStringLiteral("O saldo inicial de \"%1\" não pode ser negativo. Corrija o valor ou deixe a caixa vazia.")
                       .arg(forma));
            caixa->setFocus();
            caixa->selectAll();
            return;
        }
        // Each item carries the form, the typed amount and the amount seen at load; a mismatch
        // with what is stored comes back as the error handled at 259.
        saldos.append({forma, valor, m_vistos[i]});
    }
    try {
        PeriodosCaixa::ajustarSaldosIniciais(Globais::CodigoCaixaAberto, edContaLancamento->text().trimmed(),
                                             Globais::CodigoFuncionarioLogado, saldos);
    } catch (const DatabaseError& e) {
        // Errors are told apart by their message text only.
        if (e.message() == PeriodosCaixa::mensagemSaldosIniciaisAlterados()) {
            // Another workstation adjusted first: show what it stored, and stay.
            avisar(e.message());
            carregar();
            return;
        }
        // Any database error other than these two propagates to the caller.
        if (e.message() != LancamentosCaixa::mensagemCaixaFechado())
            throw;
        // After the check the dialog stays open, with the message shown.
        VerificarCaixaControle();
        avisar(e.message());
        return;
    }
    // Closed as accepted only after the adjustment returned without error.
    accept();
}
