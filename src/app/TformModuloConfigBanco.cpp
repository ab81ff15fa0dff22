/*
 * Edits the database connection kept in config-local.ini, tests it, and restores a backup into the
 * database the edits name. When the program shows the window, it loads the stored settings into
 * the edits and keeps the stored password behind a disabled edit until the user asks to change it.
 * digitada() then merges what is typed with what m_guardada keeps. Confirm runs the connection
 * test, prepares the program's account on the server when needed, writes the section, and calls
 * m_terminar before accepting. A rejection without a connected formBanco shows the server status
 * and also calls m_terminar.
 */
#include "TformModuloConfigBanco.h"

#include "Acao.h"
#include "ConexaoBanco.h"
#include "ContaDoPrograma.h"
#include "AppFolder.h"
#include "BackupRestauracao.h"
#include "BackupTool.h"
#include "FileDialogService.h"
#include "TformModuloBackup.h"
#include "TformModuloFirebirdStatus.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Globais.h"
#include "HandOver.h"
#include "IniFile.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "ProgramVersion.h"
#include "TformBanco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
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

// Connection name shared by the test and both restore checks; each use removes it afterwards so
// the next one can add it again.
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

// Builds a 16x16 question-mark label with a pointing cursor; it reacts to nothing by itself, since
// eventFilter handles its mouse release once it is a key of m_ajuda.
QLabel* figuraAjuda(QWidget* pai, const char* nome)
{
    auto* f = new QLabel(pai);
    f->setObjectName(QLatin1String(nome));
    f->setPixmap(pai->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    f->setCursor(Qt::PointingHandCursor);
    return f;
}

QString filtroFbk()
{
    return QStringLiteral("Arquivo de Backup do Firebird (*.fbk)");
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
    // Only digits pass, and so does the empty text, so a cleared port is not blocked here but
    // reaches portNumber() through digitada().
    ed_Port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ed_Port));
    ed_User = caixa(grupo, "ed_User");
    ed_Password = caixa(grupo, "ed_Password");
    // The database password is a secret of the installation, not something to read over a shoulder.
    ed_Password->setEchoMode(QLineEdit::Password);
    bntAlterarSenha = new QPushButton(QStringLiteral("Alterar senha"), grupo);
    bntAlterarSenha->setObjectName(QStringLiteral("bntAlterarSenha"));
    ed_Protocol = new QComboBox(grupo);
    ed_Protocol->setObjectName(QStringLiteral("ed_Protocol"));
    // Editable so a protocol name outside the list can be typed; carregar sets the stored one
    // through setCurrentText even when it is not one of the items.
    ed_Protocol->setEditable(true);
    ed_Protocol->addItems({QStringLiteral("firebird-3.0"), QStringLiteral("firebird-2.5"), QStringLiteral("firebird"),
                           QLatin1String(ConnectionSettings::EmbeddedProtocol)});
    bntTestar = new QPushButton(QStringLiteral("Testar Conexão"), grupo);
    bntTestar->setObjectName(QStringLiteral("bntTestar"));

    bntAbrirBanco = new QPushButton(QStringLiteral("..."), grupo);
    bntAbrirBanco->setObjectName(QStringLiteral("bntAbrirBanco"));
    bntAbrirBanco->setFixedWidth(28);
    Image2 = figuraAjuda(grupo, "Image2");
    Image3 = figuraAjuda(grupo, "Image3");
    Image4 = figuraAjuda(grupo, "Image4");
    Image5 = figuraAjuda(grupo, "Image5");
    Image6 = figuraAjuda(grupo, "Image6");
    Image7 = figuraAjuda(grupo, "Image7");
    // Each help icon maps to its text; Image2's text ends with "O padrão é: " because eventFilter
    // appends the default database path when it is clicked.
    m_ajuda = {
        {Image2, QStringLiteral("Este é o caminho do arquivo de dados no servidor\r\rO padrão é: ")},
        {Image3, QStringLiteral("Este é o endereço do servidor, o Nome do Computador onde está o banco de dados ou o IP (se "
                                "for fixo).\r\rSe o banco de dados ficar neste mesmo computador, pode colocar "
                                "\"127.0.0.1\".")},
        {Image4, QStringLiteral("Este é a porta que o Firebird está utilizando. Por padrão ele utiliza a porta 3050, não mude "
                                "a menos que saiba o que esteja fazendo.")},
        {Image5, QStringLiteral("Este é o usuário de acesso ao banco de dados. O padrão é SYSDBA.")},
        {Image6, QStringLiteral("Este é a senha de acesso ao banco de dados. O padrão é \"plumbgold\".")},
        {Image7, QStringLiteral("Esta é a versão do Firebird instalada. É recomendável usar sempre a última!")},
    };
    // The filter goes only on the map's keys, so eventFilter can tell help icons apart with
    // m_ajuda.contains.
    for (QObject* figura : m_ajuda.keys())
        figura->installEventFilter(this);

    auto* campos = new QFormLayout(grupo);
    // Lays out one form row: the field takes the stretch, an optional button follows it and the
    // help icon closes the row; the icon's accessible name is the label without its colon, e.g.
    // "Porta:" gives "Ajuda sobre Porta".
    const auto linha = [&](const char* rotulo, QWidget* campo, QLabel* ajuda, QWidget* extra = nullptr) {
        auto* label = new QLabel(QString::fromUtf8(rotulo), grupo);
        auto* fila = new QHBoxLayout;
        fila->addWidget(campo, 1);
        if (extra)
            fila->addWidget(extra);
        fila->addWidget(ajuda);
        ajuda->setAccessibleName(QStringLiteral("Ajuda sobre ") + label->text().remove(QLatin1Char(':')));
        campos->addRow(label, fila);
        InputStyle::ligarRotulo(label, campo);
    };
    linha("Banco de Dados:", ed_Database, Image2, bntAbrirBanco);
    linha("Servidor:", ed_HostName, Image3);
    linha("Porta:", ed_Port, Image4);
    linha("Usuário:", ed_User, Image5);
    linha("Senha:", ed_Password, Image6, bntAlterarSenha);
    linha("Protocolo:", ed_Protocol, Image7);
    campos->addRow(bntTestar);

    bntOK = new QPushButton(QStringLiteral("Confirmar"), this);
    bntOK->setObjectName(QStringLiteral("bntOK"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    bntRestore = new QPushButton(QStringLiteral("Restaurar cópia de segurança do Banco de Dados (Restore)"), this);
    bntRestore->setObjectName(QStringLiteral("bntRestore"));
    ChecaZIP2 = new QCheckBox(QStringLiteral("Arquivo compactado (*.zip)?"), this);
    ChecaZIP2->setObjectName(QStringLiteral("ChecaZIP2"));
    auto* restauracao = new QHBoxLayout;
    restauracao->addWidget(bntRestore);
    restauracao->addWidget(ChecaZIP2);
    restauracao->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntOK);
    botoes->addWidget(bntCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(grupo);
    principal->addLayout(restauracao);
    principal->addLayout(botoes);
    // SetMinimumSize keeps the dialog from shrinking below its contents; the resize then sets the
    // width to 460 and takes the height the layout asks for.
    principal->setSizeConstraint(QLayout::SetMinimumSize);
    resize(460, sizeHint().height());

    InputStyle::aplicar(this);

    // Test, confirm, browse, restore and the ZIP check go through Acao::protegido, as their
    // handlers throw SilentAbort or other errors; Cancel ends in done(Rejected) through close.
    connect(bntTestar, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntTestarClick(); }));
    connect(bntOK, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntOKClick(); }));
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::close);
    connect(bntAlterarSenha, &QPushButton::clicked, this, [this] { alterarSenha(); });
    // Another user's password is not the one kept: it has to be typed.
    connect(ed_User, &QLineEdit::textEdited, this, [this](const QString& usuario) {
        // textEdited fires only on typing, so carregar's setText never trips this; the switch
        // happens once, since alterarSenha enables the edit and the check then fails.
        if (usuario.trimmed().compare(m_guardada.user, Qt::CaseInsensitive) != 0 && !ed_Password->isEnabled())
            alterarSenha();
    });
    connect(bntAbrirBanco, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntAbrirBancoClick(); }));
    connect(bntRestore, &QPushButton::clicked, this, Acao::protegido([this](bool) { bntRestoreClick(); }));
    connect(ChecaZIP2, &QCheckBox::clicked, this, Acao::protegido([this](bool) { ChecaZIP2Click(); }));
}

bool TformModuloConfigBanco::eventFilter(QObject* watched, QEvent* event)
{
    // Only a mouse release on a help icon is consumed; every other event or object goes to the
    // base filter.
    if (event->type() == QEvent::MouseButtonRelease && m_ajuda.contains(watched)) {
        QString texto = m_ajuda.value(watched);
        // The default path is read at click time, not when the map is built, so its current value
        // is shown.
        if (watched == Image2)
            texto += Globais::CaminhoBancoPadrao;
        MessageService::showPlain(texto);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TformModuloConfigBanco::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring from minimized, skip the reload so
    // typed edits survive; only a show from the program reloads.
    if (event->spontaneous())
        return;
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe()
                   + QStringLiteral(" - Configuração da conexão com o Banco de Dados ::."));
    ed_Database->setFocus();
    const IniFile config(AppFolder::filePath(QStringLiteral("config-local.ini")));
    const QString banco = config.readString(secao, QStringLiteral("Database"));
    // A workstation's database lives on the server: it is restored there, never from here.
    const ConnectionSettings chaves = chavesConexao(config);
    // The first-run hint appears only when the database is local (embedded or a local host), the
    // default file is missing, and the configured path is empty or missing.
    const bool nesteComputador = chaves.isEmbedded() || BackupRestauracao::servidorLocal(chaves.hostName);
    if (nesteComputador && !QFileInfo::exists(Globais::CaminhoBancoPadrao) && (banco.isEmpty() || !QFileInfo::exists(banco))) {
        // The suggested file is the default path with every ".FDB" removed, plus "_VAZIO.fbk",
        // e.g. C:\Dados\BANCO.FDB gives C:\Dados\BANCO_VAZIO.fbk.
        MessageService::show(titulo(),
                             QStringLiteral("Caso seja a primeira execução do programa clique no botão de restauração e "
                                            "selecione o arquivo \"")
                                 + QString(Globais::CaminhoBancoPadrao).remove(QStringLiteral(".FDB"), Qt::CaseInsensitive)
                                 + QStringLiteral("_VAZIO.fbk\""),
                             QMessageBox::Information);
    }
    carregar();
}

void TformModuloConfigBanco::carregar()
{
    const ConnectionSettings chaves = chavesConexao(IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))));
    // m_guardada is what digitada() falls back to while the password edit stays disabled, and what
    // the user-edit check compares against.
    m_guardada = chaves;
    ed_Database->setText(chaves.database);
    ed_HostName->setText(chaves.hostName);
    // The stored password never enters the edit; the edit is cleared and disabled, and that
    // disabled state is what marks the kept password as in use.
    ed_Password->clear();
    ed_Password->setEnabled(false);
    ed_Password->setPlaceholderText(QStringLiteral("senha guardada"));
    bntAlterarSenha->setEnabled(true);
    ed_Port->setText(chaves.port);
    ed_Protocol->setCurrentText(chaves.protocol);
    ed_User->setText(chaves.user);
}

ConnectionSettings TformModuloConfigBanco::digitada() const
{
    ConnectionSettings s;
    s.database = ed_Database->text();
    s.hostName = ed_HostName->text();
    s.port = ed_Port->text();
    s.user = ed_User->text();
    // While the edit is disabled, the kept password and its chaveSenha carry over; once a password
    // is typed, chaveSenha is emptied so the typed password alone stands.
    s.password = senhaDigitada() ? ed_Password->text() : m_guardada.password;
    s.chaveSenha = senhaDigitada() ? QString() : m_guardada.chaveSenha;
    s.protocol = ed_Protocol->currentText();
    return s;
}

bool TformModuloConfigBanco::senhaDigitada() const
{
    // The edit's enabled state is the only flag: alterarSenha sets it and carregar clears it.
    return ed_Password->isEnabled();
}

void TformModuloConfigBanco::alterarSenha()
{
    ed_Password->clear();
    ed_Password->setPlaceholderText(QString());
    ed_Password->setEnabled(true);
    bntAlterarSenha->setEnabled(false);
    ed_Password->setFocus();
}

QString TformModuloConfigBanco::guardarAcesso(ConnectionSettings& s)
{
    // Nothing is prepared for an embedded database, nor when unchanged, non-administrator
    // credentials already have a chaveSenha; otherwise administrator credentials create the
    // program's user and any other typed password is stored.
    if (s.isEmbedded() || (!senhaDigitada() && !s.chaveSenha.isEmpty() && !s.usuarioAdministrador()))
        return {};
    try {
        // The administrator's password was typed for this moment only: it makes the program's user.
        const ContaDoPrograma::Resultado r = s.usuarioAdministrador() ? ContaDoPrograma::criar(s)
                                                                      : ContaDoPrograma::guardarSenha(s);
        // s becomes the connection the account step returns, which bntOKClick then writes; the
        // returned text is the notice shown after writing.
        s = r.conexao;
        return SenhaGuardada::aviso(r.local);
    } catch (const std::exception& e) {
        MessageService::show(titulo(),
                             Acao::textoErroTecnico(QStringLiteral("Não foi possível preparar o usuário do programa no "
                                                                   "servidor de banco de dados; nada foi gravado."),
                                                    Acao::textoDoErro(e)),
                             QMessageBox::Critical);
        // SilentAbort after the message stops bntOKClick before the ini file is touched.
        throw SilentAbort{};
    }
}

void TformModuloConfigBanco::bntTestarClick()
{
    const ConnectionSettings s = digitada();
    QString erro;
    try {
        // Called with its result discarded, before any connection is added.
        s.portNumber();
        QSqlDatabase teste = Connections::addFirebird(conexaoTeste, s);
        Connections::open(teste);
        teste.close();
    } catch (const DatabaseError& e) {
        erro = e.message();
    }
    // teste lives only inside the try, so no handle still refers to the connection when it is
    // removed, whether or not opening failed.
    QSqlDatabase::removeDatabase(conexaoTeste);
    if (!erro.isEmpty()) {
        MessageService::show(titulo(), QStringLiteral("Conexão mal sucedida, ocorreu o seguinte erro: \r") + erro,
                             QMessageBox::Information);
        // Throwing after the message lets bntOKClick, which calls this first, stop before writing
        // anything.
        throw SilentAbort{};
    }
    MessageService::showPlain(QStringLiteral("Conectado com sucesso!"));
}

void TformModuloConfigBanco::bntOKClick()
{
    // A failed test throws and nothing below runs, so settings that cannot connect are never
    // written.
    bntTestarClick();
    ConnectionSettings s = digitada();
    const QString avisoSenha = guardarAcesso(s);
    try {
        IniFile config(AppFolder::filePath(QStringLiteral("config-local.ini")));
        // Database, host and port come from the edits, while user and password come from s, which
        // guardarAcesso may have replaced.
        config.writeString(secao, QStringLiteral("Database"), ed_Database->text());
        config.writeString(secao, QStringLiteral("HostName"), ed_HostName->text());
        config.writeString(secao, QStringLiteral("Port"), ed_Port->text());
        // With a chaveSenha, ContaDoPrograma::gravar writes the credentials; otherwise the user is
        // written and the password only if it was typed, so a kept password stays in the file as
        // it is.
        if (!s.chaveSenha.isEmpty() && !s.isEmbedded()) {
            ContaDoPrograma::gravar(config, s);
        } else {
            config.writeString(secao, QStringLiteral("User"), s.user);
            if (senhaDigitada())
                config.writeString(secao, QStringLiteral("Password"), s.password);
        }
        config.writeString(secao, QStringLiteral("Protocol"), ed_Protocol->currentText());
        if (!avisoSenha.isEmpty())
            MessageService::show(titulo(), avisoSenha, QMessageBox::Information);
        MessageService::show(
            titulo(),
            QStringLiteral("As novas configurações foram aplicadas e o aplicativo será reiniciado. Caso as "
                           "configurações estejam corretas o aplicativo irá funcionar corretamente!\r\rSe precisar "
                           "entre em contato com o suporte, que tentaremos resolver o seu problema. Não esqueça de "
                           "consultar o manual de ajuda antes!"),
            QMessageBox::Information);
        // Runs after both messages, the last of which tells the user the application will restart.
        HandOver::run(HandOverScript{}, HandOver::Window::Normal);
    } catch (...) {
        // The program ends all the same; the next start shows what is wrong.
        m_terminar();
        throw;
    }
    // The dialog is then accepted, so done() does not call m_terminar a second time.
    m_terminar();
    accept();
}

void TformModuloConfigBanco::bntAbrirBancoClick()
{
    const QString escolhido = FileDialogService::abrirArquivo(this, QStringLiteral("Banco de Dados"), ed_Database->text());
    // Only an existing file replaces the path, so a cancelled dialog leaves the edit as it was;
    // the path is shown absolute, with native separators.
    if (!escolhido.isEmpty() && QFileInfo(escolhido).isFile())
        ed_Database->setText(QDir::toNativeSeparators(QFileInfo(escolhido).absoluteFilePath()));
}

// Only warns; the box stays checked even when the archiver is not found on the search path.
void TformModuloConfigBanco::ChecaZIP2Click()
{
    // The archiver comes with the system (tar.exe on Windows, bsdtar elsewhere).
    if (ChecaZIP2->isChecked() && QStandardPaths::findExecutable(BackupTool::caminhoArquivador()).isEmpty()) {
        MessageService::show(titulo(),
                             QStringLiteral("ATENÇÃO: Para gerar ou restaurar backups compactados é necessário ter "
                                            "instalado o programa \"%1\".")
                                 .arg(BackupTool::caminhoArquivador()),
                             QMessageBox::Warning);
    }
}

// Restores into the database the edits name, not the connection's: the first run has none.
void TformModuloConfigBanco::bntRestoreClick()
{
    const auto resposta = MessageService::show(
        titulo(),
        QStringLiteral("ATENÇÃO: Esse procedimento irá restaurar a partir de um arquivo de backup que você tenha feito."
                       "\r\rCertifique-se que o arquivo é realmente deste programa.\r\rO arquivo será restaurado para: ")
            + ed_HostName->text() + QLatin1Char(':') + ed_Database->text() + QStringLiteral("\r")
            + QStringLiteral("Todos os dados contidos serão substituídos pelo do arquivo de backup.") + QStringLiteral("\r\r")
            + QStringLiteral("Está ciente deste processo e deseja prosseguir com a restauração?"),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No);
    if (resposta != QMessageBox::Yes)
        return;
    const ConnectionSettings s = digitada();
    s.portNumber();
    // banco is built from the typed settings, so both checks and the restore itself act on the
    // edits, not on the stored connection.
    const CriacaoBanco banco = CriacaoBanco::daConexao(s);
    // Another computer's database is refused before any attempt to reach it.
    exigirRestauracaoPossivel(banco, nullptr, titulo());
    {
        // Other workstations on it can only be counted on a database that opens.
        QSqlDatabase teste = Connections::addFirebird(conexaoTeste, s);
        // A failed open is ignored, because on a first run the database may not exist yet; the
        // check then runs without a connection.
        try {
            Connections::open(teste);
        } catch (const DatabaseError&) {
        }
        try {
            // The second check gets the open connection so other workstations can be counted, or
            // null when none opened.
            exigirRestauracaoPossivel(banco, teste.isOpen() ? &teste : nullptr, titulo());
        } catch (...) {
            teste.close();
            // The handle is dropped before removeDatabase, since Qt warns when a connection that
            // is still referenced is removed.
            teste = QSqlDatabase();
            QSqlDatabase::removeDatabase(conexaoTeste);
            throw;
        }
        teste.close();
    }
    // Removed once the block has closed and teste has gone out of scope.
    QSqlDatabase::removeDatabase(conexaoTeste);
    // The dialog starts in Backup/Ultima_Pasta and, following the check box, filters ZIP archives
    // or .fbk files.
    const QString escolhido = FileDialogService::abrirArquivo(
        this, QStringLiteral("Restaurar Backup"),
        IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))).readString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")),
        ChecaZIP2->isChecked() ? QStringLiteral("Backup Zipado do %1 (*.zip)").arg(Globais::NomePrograma) : filtroFbk());
    // A cancelled choice ends here, after the checks, with nothing restored.
    if (escolhido.isEmpty())
        return;
    iniciarRestauracao(banco, escolhido, titulo());
}

void TformModuloConfigBanco::done(int resultado)
{
    // Closed without a connection: the server's status says why, then the program ends.
    if (resultado == QDialog::Rejected && !(formBanco && formBanco->conectado())) {
        // The status dialog, when there is one, is shown modally before m_terminar runs.
        if (formModuloFirebirdStatus)
            formModuloFirebirdStatus->exec();
        m_terminar();
    }
    QDialog::done(resultado);
}
