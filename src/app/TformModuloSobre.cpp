/*
 * Builds the about dialog from the program's global name, its version and the web and support
 * addresses, with a single button that closes it.
 */
#include "TformModuloSobre.h"

#include "Globais.h"
#include "InputStyle.h"
#include "Programa.h"
#include "ProgramVersion.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TformModuloSobre::TformModuloSobre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloSobre"));
    setWindowTitle(QStringLiteral(".:: Sobre o Programa ::."));

    auto* nome = new QLabel(Globais::NomePrograma, this);
    nome->setObjectName(QStringLiteral("lb_programa"));
    QFont grande = nome->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    nome->setFont(grande);
    nome->setStyleSheet(QStringLiteral("color: #6B2D5C;"));

    // The executable's own version wins, and Globais::VersaoPrograma is shown only when
    // funcaoVersaoExe() returns an empty string.
    const QString versao = funcaoVersaoExe().isEmpty() ? Globais::VersaoPrograma : funcaoVersaoExe();
    auto* lbVersao = new QLabel(QStringLiteral("Versão ") + versao, this);
    lbVersao->setObjectName(QStringLiteral("lb_versao"));

    const QString site = QStringLiteral("https://") + Programa::enderecoWeb();
    auto* contato = new QLabel(QStringLiteral("Site: <a href=\"%1\">%2</a><br>E-mail: <a href=\"mailto:%3\">%3</a>")
                                   .arg(site, Programa::enderecoWeb(), Programa::emailSuporte()),
                               this);
    contato->setObjectName(QStringLiteral("lb_contato"));
    // Clicks on either link open in the system's browser or mail program instead of only emitting
    // linkActivated.
    contato->setOpenExternalLinks(true);

    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("bntFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(nome);
    corpo->addWidget(lbVersao);
    corpo->addSpacing(12);
    corpo->addWidget(contato);
    corpo->addSpacing(12);
    corpo->addWidget(fechar, 0, Qt::AlignRight);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    setMinimumWidth(420);
}
