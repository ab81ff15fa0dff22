/*
 * Builds a small fixed-size dialog that asks the logged-in employee for their password. Enter in
 * the field and the Confirmar button both call bntEntrarClick, and Cancelar rejects. Each time the
 * program shows the dialog, FormShow resets autorizado and authorizes at once when the stored
 * password still matches the factory password. senhaArmazenada reuses the shared datasets of
 * formBanco, reopening them with its own query.
 */
#include "TformModuloPedirSenha.h"

#include "Acao.h"
#include "CaixaAlta.h"
#include "Globais.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "SenhaFuncionario.h"
#include "TformBanco.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TformModuloPedirSenha::TformModuloPedirSenha(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("formModuloPedirSenha"));
    setWindowTitle(QStringLiteral("Entre com sua senha..."));

    ed_senha = new QLineEdit(this);
    ed_senha->setObjectName(QStringLiteral("ed_senha"));
    ed_senha->setEchoMode(QLineEdit::Password);
    ed_senha->setToolTip(QStringLiteral("Entre com sua senha..."));
    ed_senha->setAccessibleName(QStringLiteral("Senha"));
    funcaoCaixaAlta(ed_senha);

    bntEntrar = new QPushButton(QStringLiteral("Confirmar"), this);
    bntEntrar->setObjectName(QStringLiteral("bntEntrar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    // With no auto-default button, Enter in the field is handled only through returnPressed, not
    // also as a click on a default button.
    for (QPushButton* b : {bntEntrar, bntCancelar})
        b->setAutoDefault(false);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(bntEntrar);
    botoes->addWidget(bntCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(ed_senha);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    InputStyle::aplicar(this);
    InputStyle::manterEnter(ed_senha);
    connect(ed_senha, &QLineEdit::returnPressed, this, Acao::protegido([this](auto&&...) { bntEntrarClick(); }));
    connect(bntEntrar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntEntrarClick(); }));
    connect(bntCancelar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntCancelarClick(); }));
}

void TformModuloPedirSenha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored, so only a show triggered by the program reruns FormShow.
    if (!event->spontaneous())
        Acao::executar([this] { FormShow(); });
}

QString TformModuloPedirSenha::senhaArmazenada(Dataset* q)
{
    // The dataset is shared, so its previous query and parameters are cleared before it is
    // reopened with this query.
    q->close();
    q->setSql(QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE FUN_CODIGO = :codigo"));
    q->clearParams();
    q->setParam(QStringLiteral("codigo"), Globais::CodigoFuncionarioLogado);
    q->open();
    return q->isEmpty() ? QString() : q->text(QStringLiteral("FUN_SENHA"));
}

void TformModuloPedirSenha::FormShow()
{
    ed_senha->setFocus();
    // Resetting on every show keeps a previous authorization from carrying over to the next use of
    // the same dialog.
    autorizado = false;
    setWindowTitle(QStringLiteral("Entre com sua senha...") + QStringLiteral(" - Funcionário: ")
                   + QString::number(Globais::CodigoFuncionarioLogado));
    // An employee still on the factory password is not asked for it.
    const QString fabrica = SenhaPadraoFuncionario();
    // An empty factory password never authorizes by itself. The check uses qExecuta3, while the
    // button uses qExecuta.
    if (!fabrica.isEmpty() && funcaoSenhaConfere(fabrica, senhaArmazenada(formBanco->qExecuta3))) {
        autorizado = true;
        // Accepting is deferred to the event loop, so the dialog closes after the show in progress
        // has finished.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
}

void TformModuloPedirSenha::bntEntrarClick()
{
    const QString armazenada = senhaArmazenada(formBanco->qExecuta);
    // A correct password in clear text or an older hash is also rehashed in the database at this
    // point.
    if (funcaoConferirSenhaFuncionario(Globais::CodigoFuncionarioLogado, armazenada, ed_senha->text())) {
        autorizado = true;
        accept();
        return;
    }
    MessageService::show(QStringLiteral("Mensagem"),
                         QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a senha do funcionario que "
                                        "estiver logado!"),
                         QMessageBox::Warning);
    // After a wrong password the dialog stays open for another try, with focus back in the field.
    autorizado = false;
    ed_senha->setFocus();
}

void TformModuloPedirSenha::bntCancelarClick()
{
    autorizado = false;
    reject();
}
