#include "TformModuloConfigBanco.h"

#include "Acao.h"
#include "ConexaoBanco.h"
#include "AppFolder.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Globais.h"
#include "HandOver.h"
#include "IniFile.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "ProgramVersion.h"
#include "TformBanco.h"

#include <QComboBox>
#include <QShowEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlDatabase>
#include <QVBoxLayout>

namespace {

const QString conexaoTeste = QStringLiteral("ConexaoTeste");
const QString secao = QLatin1String(ConnectionSettings::Section);

QString titulo()
{
    // This window's boxes carry two spaces after the hyphen.
    return Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral(" -  Mensagem");
}

QLineEdit* caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

}  // namespace

TformModuloConfigBanco::TformModuloConfigBanco(std::function<void()> terminar, QWidget* parent)
    : QDialog(parent), m_terminar(std::move(terminar))
{
    setObjectName(QStringLiteral("formModuloConfigBanco"));
    setWindowFlag(Qt::Tool);

    auto* grupo = new QGroupBox(QStringLiteral("Conexão com o Banco de Dados:"), this);
    ed_Database = caixa(grupo, "ed_Database");
    ed_HostName = caixa(grupo, "ed_HostName");
    ed_Port = caixa(grupo, "ed_Port");
    ed_Port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ed_Port));
    ed_User = caixa(grupo, "ed_User");
    ed_Password = caixa(grupo, "ed_Password");
    // The database password is a secret of the installation, not something to read over a shoulder.
    ed_Password->setEchoMode(QLineEdit::Password);
    ed_Protocol = new QComboBox(grupo);
    ed_Protocol->setObjectName(QStringLiteral("ed_Protocol"));
    ed_Protocol->setEditable(true);
    ed_Protocol->addItems({QStringLiteral("firebird-3.0"), QStringLiteral("firebird-2.5"), QStringLiteral("firebird"),
                           QLatin1String(ConnectionSettings::EmbeddedProtocol)});
    bntTestar = new QPushButton(QStringLiteral("Testar Conexão"), grupo);
    bntTestar->setObjectName(QStringLiteral("bntTestar"));

    auto* campos = new QFormLayout(grupo);
    const auto linha = [&](const char* rotulo, QWidget* campo) {
        auto* label = new QLabel(QString::fromUtf8(rotulo), grupo);
        campos->addRow(label, campo);
    };
    linha("Banco de Dados:", ed_Database);
    linha("Servidor:", ed_HostName);
    linha("Porta:", ed_Port);
    linha("Usuário:", ed_User);
    linha("Senha:", ed_Password);
    linha("Protocolo:", ed_Protocol);
    campos->addRow(bntTestar);

    bntOK = new QPushButton(QStringLiteral("Confirmar"), this);
    bntOK->setObjectName(QStringLiteral("bntOK"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntOK);
    botoes->addWidget(bntCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(grupo);
    principal->addLayout(botoes);
    principal->setSizeConstraint(QLayout::SetMinimumSize);
    resize(460, sizeHint().height());

    InputStyle::aplicar(this);

    connect(bntTestar, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntTestarClick(); }));
    connect(bntOK, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntOKClick(); }));
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::close);
}

void TformModuloConfigBanco::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe()
                   + QStringLiteral(" - Configuração da conexão com o Banco de Dados ::."));
    carregar();
    ed_Database->setFocus();
}

void TformModuloConfigBanco::carregar()
{
    const ConnectionSettings chaves = chavesConexao(IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))));
    ed_Database->setText(chaves.database);
    ed_HostName->setText(chaves.hostName);
    ed_Password->setText(chaves.password);
    ed_Port->setText(chaves.port);
    ed_Protocol->setCurrentText(chaves.protocol);
    ed_User->setText(chaves.user);
}

void TformModuloConfigBanco::bntTestarClick()
{
    ConnectionSettings s;
    s.database = ed_Database->text();
    s.hostName = ed_HostName->text();
    s.port = ed_Port->text();
    s.user = ed_User->text();
    s.password = ed_Password->text();
    s.protocol = ed_Protocol->currentText();
    QString erro;
    try {
        s.portNumber();
        QSqlDatabase teste = Connections::addFirebird(conexaoTeste, s);
        Connections::open(teste);
        teste.close();
    } catch (const DatabaseError& e) {
        erro = e.message();
    }
    QSqlDatabase::removeDatabase(conexaoTeste);
    if (!erro.isEmpty()) {
        MessageService::show(titulo(), QStringLiteral("Conexão mal sucedida, ocorreu o seguinte erro: \r") + erro,
                             QMessageBox::Information);
        throw SilentAbort{};
    }
    MessageService::showPlain(QStringLiteral("Conectado com sucesso!"));
}

void TformModuloConfigBanco::bntOKClick()
{
    bntTestarClick();
    try {
        IniFile config(AppFolder::filePath(QStringLiteral("config-local.ini")));
        config.writeString(secao, QStringLiteral("Database"), ed_Database->text());
        config.writeString(secao, QStringLiteral("HostName"), ed_HostName->text());
        config.writeString(secao, QStringLiteral("Port"), ed_Port->text());
        config.writeString(secao, QStringLiteral("User"), ed_User->text());
        config.writeString(secao, QStringLiteral("Password"), ed_Password->text());
        config.writeString(secao, QStringLiteral("Protocol"), ed_Protocol->currentText());
        MessageService::show(
            titulo(),
            QStringLiteral("As novas configurações foram aplicadas e o aplicativo será reiniciado. Caso as "
                           "configurações estejam corretas o aplicativo irá funcionar corretamente!\r\rSe precisar "
                           "entre em contato com o suporte, que tentaremos resolver o seu problema. Não esqueça de "
                           "consultar o manual de ajuda antes!"),
            QMessageBox::Information);
        HandOver::run(HandOverScript{}, HandOver::Window::Normal);
    } catch (...) {
        // The program ends all the same; the next start shows what is wrong.
        m_terminar();
        throw;
    }
    m_terminar();
    accept();
}

void TformModuloConfigBanco::done(int resultado)
{
    // Closed without a connection: there is nothing to go back to.
    if (resultado == QDialog::Rejected && !(formBanco && formBanco->conectado()))
        m_terminar();
    QDialog::done(resultado);
}
