/*
 * Helpers for payer boxes, and CaixasPagador, which ties a client-name combo box and a document
 * line edit to a payer Dataset. When either box really loses focus, the event filter runs its exit
 * inside Acao::executar: a name found among the salon clients copies their document and address
 * into the payer row, and a document is checked by conferirDocumento, written back and, after a
 * warning, given focus again. The name exit searches qClientesBusca, which only preencherNomes
 * opens, so without it that exit does nothing.
 */
#include "CaixasPagador.h"

#include "Acao.h"
#include "Dataset.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "PagadorGerador.h"
#include "QueryFunctions.h"
#include "ValidadorCaixa.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QTimer>
#include <QValidator>

namespace {

// The focus moved to another control of the window (not to a message box or a popup).
bool saidaDeVerdade(const QEvent* evento)
{
    const auto razao = static_cast<const QFocusEvent*>(evento)->reason();
    // Activation moving to another window, such as the warning an exit shows, or a popup opening
    // must not run the exit again.
    return razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
}

// What a chosen salon client lends the payer row.
const char* const camposCopiados[] = {"CLI_LOGADOURO", "CLI_NUMERO", "CLI_COMPLEMENTO", "CLI_BAIRRO",
                                      "CLI_CEP",       "CLI_CIDADE", "CLI_ESTADO"};

}  // namespace

void caixaMaiuscula(QLineEdit* caixa)
{
    // The validator is parented to the box, so it goes with it.
    caixa->setValidator(new ValidadorCaixa(ValidadorCaixa::Letras::Maiusculas, caixa));
}

void caixaMaiuscula(QComboBox* caixa)
{
    caixa->setValidator(new ValidadorCaixa(ValidadorCaixa::Letras::Maiusculas, caixa));
}

void caixaSomenteLeitura(QLineEdit* caixa, bool somenteLeitura)
{
    caixa->setReadOnly(somenteLeitura);
    // NoFocus keeps tabbing from stopping on a read-only box; its base takes the button colour to
    // look inactive.
    caixa->setFocusPolicy(somenteLeitura ? Qt::NoFocus : Qt::StrongFocus);
    QPalette paleta = caixa->palette();
    paleta.setColor(QPalette::Base, somenteLeitura ? caixa->palette().color(QPalette::Button) : InputStyle::corNormal());
    caixa->setPalette(paleta);
}

void devolverFoco(QWidget* caixa, bool selecionarTudo)
{
    QPointer<QWidget> alvo(caixa);
    // Deferred so the focus change in progress finishes first and does not override this one; the
    // QPointer skips a box deleted meanwhile.
    QTimer::singleShot(0, caixa, [alvo, selecionarTudo] {
        if (!alvo)
            return;
        alvo->setFocus(Qt::OtherFocusReason);
        if (auto* linha = qobject_cast<QLineEdit*>(alvo.data()); linha && selecionarTudo)
            linha->selectAll();
    });
}

void avisoGerador(const QString& texto)
{
    MessageService::show(QStringLiteral("Mensagem"), texto, QMessageBox::Warning);
}

void recusarConfirmacao(const QString& texto, QWidget* caixa)
{
    avisoGerador(texto);
    devolverFoco(caixa);
    // Warning and focus come before the throw, since nothing after it runs.
    throw SilentAbort{};
}

void cancelarPendente(Dataset* dataset)
{
    // Only a row being inserted or edited is cancelled; any failure of the cancel is swallowed so
    // this cleanup never throws.
    try {
        if (dataset->state() == Dataset::State::Insert || dataset->state() == Dataset::State::Edit)
            dataset->cancel();
    } catch (...) {
    }
}

CaixasPagador::CaixasPagador(Dataset* pagador, QComboBox* nome, QLineEdit* documento, QLabel* tipo, QWidget* janela)
    : QObject(janela), m_pagador(pagador), m_nome(nome), m_documento(documento), m_tipo(tipo), m_janela(janela)
{
    qClientesBusca = new Dataset(QStringLiteral("qClientesBusca"), this);
    qClientesBusca->setConnectionName(ConnectionNames::Banco);
    qClientesBusca->setReadOnly(true);
    // Only clients whose CLI_STATUS is not 0, in name order, which is the order of the list.
    qClientesBusca->setSql(QStringLiteral("SELECT * FROM \"CLIENTES\" WHERE \"CLI_STATUS\" != 0 ORDER BY \"CLI_NOME\""));
    m_nome->installEventFilter(this);
    m_documento->installEventFilter(this);
    m_nome->setInsertPolicy(QComboBox::NoInsert);
    m_nome->setMaxVisibleItems(20);
    caixaMaiuscula(m_nome);
    caixaMaiuscula(m_documento);
}

void CaixasPagador::preencherNomes()
{
    QStringList nomes;
    try {
        // With the connection closed, or on any failure below, the list is left as it was.
        if (!QSqlDatabase::database(ConnectionNames::Banco, false).isOpen())
            return;
        qClientesBusca->close();
        qClientesBusca->open();
        for (int linha = 0; linha < qClientesBusca->recordCount(); ++linha)
            nomes << qClientesBusca->valueAt(linha, qClientesBusca->fieldIndex(QStringLiteral("CLI_NOME"))).toString();
    } catch (...) {
        return;
    }
    // The list must not change the name already typed.
    const QSignalBlocker bloqueio(m_nome);
    const QString texto = m_nome->currentText();
    m_nome->clear();
    m_nome->addItems(nomes);
    // No item selected, then the typed text restored, so filling the list never replaces the name.
    m_nome->setCurrentIndex(-1);
    m_nome->setEditText(texto);
}

void CaixasPagador::gravar(const QString& campo, const QString& texto)
{
    // A browsed row is put into edit first; an empty text is stored as null.
    if (m_pagador->state() == Dataset::State::Browse)
        m_pagador->edit();
    m_pagador->setValue(campo, texto.isEmpty() ? QVariant() : QVariant(texto));
}

void CaixasPagador::saidaNome()
{
    const QString nome = m_nome->currentText().trimmed();
    if (nome.isEmpty() || !qClientesBusca->isActive())
        return;
    // A whole-name match without regard to case; with none, nothing is copied.
    if (!qClientesBusca->locate(QStringLiteral("CLI_NOME"), nome, Dataset::CaseInsensitive))
        return;
    // The client's document passes through conferirDocumento so the row keeps it in the checked
    // form; saidaDocumento then checks the document box as on its own exit.
    gravar(QStringLiteral("CLI_DOC_FIN"), conferirDocumento(qClientesBusca->text(QStringLiteral("CLI_DOC_FIN"))).texto);
    for (const char* campo : camposCopiados)
        gravar(QLatin1String(campo), qClientesBusca->text(QLatin1String(campo)));
    saidaDocumento();
}

bool CaixasPagador::saidaDocumento()
{
    const ConferenciaDocumento c = conferirDocumento(m_documento->text());
    // Written only when it differs, so an unchanged document does not put the row into edit.
    if (c.texto != m_pagador->text(QStringLiteral("CLI_DOC_FIN")))
        gravar(QStringLiteral("CLI_DOC_FIN"), c.texto);
    m_documento->setText(c.texto);
    if (m_tipo)
        m_tipo->setText(c.tipo);
    if (c.aviso.isEmpty())
        return true;
    // Returns false after the warning, with focus back on the document box.
    avisoGerador(c.aviso);
    devolverFoco(m_documento, c.selecionarTudo);
    return false;
}

bool CaixasPagador::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && saidaDeVerdade(evento) && !m_saindo && m_janela && m_janela->isVisible()) {
        // A warning shown by one exit must not start another.
        m_saindo = true;
        Acao::executar([&] {
            if (objeto == m_nome)
                saidaNome();
            else if (objeto == m_documento)
                saidaDocumento();
        });
        m_saindo = false;
    }
    // The event always goes on to the base filter, so the box still sees its focus-out.
    return QObject::eventFilter(objeto, evento);
}
