/*
 * Builds a modal password prompt and, through pedir(), turns its outcome into an optional string
 * that holds a value only when the user confirmed with something typed. The constructor lays out
 * the reason text, the masked field and two buttons, and wires those buttons to accept and reject.
 * pedir() runs the dialog on the stack and reads the field after exec() returns.
 */
#include "TformModuloSenhaAdministrador.h"

#include "InputStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TformModuloSenhaAdministrador::TformModuloSenhaAdministrador(const QString& motivo, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloSenhaAdministrador"));
    setWindowTitle(QStringLiteral("Senha do administrador do servidor"));
    auto* texto = new QLabel(motivo, this);
    texto->setWordWrap(true);
    auto* rotulo = new QLabel(QStringLiteral("Senha do usuário SYSDBA:"), this);
    ed_SenhaAdministrador = new QLineEdit(this);
    ed_SenhaAdministrador->setObjectName(QStringLiteral("ed_SenhaAdministrador"));
    ed_SenhaAdministrador->setEchoMode(QLineEdit::Password);
    rotulo->setBuddy(ed_SenhaAdministrador);
    bntOK = new QPushButton(QStringLiteral("Confirmar"), this);
    bntOK->setObjectName(QStringLiteral("bntOK"));
    // The default button, so pressing Enter in the password field confirms.
    bntOK->setDefault(true);
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntOK);
    botoes->addWidget(bntCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(texto);
    principal->addWidget(rotulo);
    principal->addWidget(ed_SenhaAdministrador);
    principal->addLayout(botoes);
    resize(420, sizeHint().height());
    InputStyle::aplicar(this);

    connect(bntOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> TformModuloSenhaAdministrador::pedir(const QString& motivo, QWidget* parent)
{
    // With no parent given, the active window is used, so the prompt stays tied to the window the
    // user is working in.
    TformModuloSenhaAdministrador janela(motivo, parent ? parent : QApplication::activeWindow());
    // Confirming with an empty field counts as giving up, the same as Cancel.
    if (janela.exec() != QDialog::Accepted || janela.ed_SenhaAdministrador->text().isEmpty())
        return std::nullopt;
    return janela.ed_SenhaAdministrador->text();
}
