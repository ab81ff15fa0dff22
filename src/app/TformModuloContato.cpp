/*
 * Shows a small dialog that sends the user to a web contact form or to the support mail address.
 * The form address is built from Programa::enderecoWeb() plus a fixed path, with the program name
 * added as a query item. The open button asks the desktop to show that address; if that fails, a
 * warning shows the address instead. Either way the dialog then closes as accepted.
 */
#include "TformModuloContato.h"

#include "Acao.h"
#include "Desktop.h"
#include "Globais.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "Programa.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

QString TformModuloContato::enderecoFormulario()
{
    // The scheme is always https, whatever the web address holds; the path after it is fixed.
    QUrl endereco(QStringLiteral("https://") + Programa::enderecoWeb() + QStringLiteral("/softwares/formulario_contato.php"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("programa"), QString::fromLatin1(QUrl::toPercentEncoding(Globais::NomePrograma)));
    endereco.setQuery(consulta);
    return endereco.toString(QUrl::FullyEncoded);
}

TformModuloContato::TformModuloContato(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formModuloContato"));
    setWindowTitle(QStringLiteral(".:: Dúvidas, Sugestões, Críticas e Elogios ::."));

    auto* texto = new QLabel(QStringLiteral("Mande sua dúvida, sugestão, crítica ou elogio pelo formulário do nosso site. "
                                            "Se preferir, escreva para <a href=\"mailto:%1\">%1</a>.")
                                 .arg(Programa::emailSuporte()),
                             this);
    texto->setObjectName(QStringLiteral("lb_texto"));
    texto->setWordWrap(true);
    // The mailto link is handed straight to the system by the label itself, with no slot of this
    // dialog involved.
    texto->setOpenExternalLinks(true);

    auto* abrir = new QPushButton(QStringLiteral("Abrir o Formulário de Contato"), this);
    abrir->setObjectName(QStringLiteral("bntFormulario"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("bntFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(abrir, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) {
        // The address is built again for the warning so the user can type it by hand; accept()
        // runs whether or not the browser opened.
        if (!Desktop::abrirEndereco(enderecoFormulario()))
            MessageService::show(QStringLiteral("Mensagem"),
                                 QStringLiteral("Não foi possível abrir o navegador. Acesse: ") + enderecoFormulario(),
                                 QMessageBox::Warning);
        accept();
    }));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    botoes->addWidget(abrir);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(texto);
    corpo->addSpacing(8);
    corpo->addLayout(botoes);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    setMinimumWidth(460);
}
