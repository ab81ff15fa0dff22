/*
 * Shows the login dialog that checks an employee's name and password against
 * formBanco->qFuncionarios and records the logged-in employee in Globais. exec first runs
 * FormShow, which opens the employee table. If the table cannot be read, FormShow repairs it by
 * creating the generator, table, trigger and built-in employee and then restarting. If the table
 * is empty, it inserts the built-in employee and restarts. Otherwise it prepares the automatic
 * login: it fills both fields and starts a short timer that presses Entrar. config-local.ini
 * drives the automatic login, the welcome sound and the access counter. prepararAutoLogin leaves
 * the password values that senhaConfere compares on submit. Closing is refused until a login
 * succeeds or the user cancels.
 */
#include "TformModuloLogin.h"

#include "Acao.h"
#include "AppFolder.h"
#include "CaixaAlta.h"
#include "DatabaseError.h"
#include "FrameworkSchema.h"
#include "Globais.h"
#include "HandOver.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "Programa.h"
#include "ProgramVersion.h"
#include "QueryFunctions.h"
#include "SchemaCatalogue.h"
#include "SchemaUpkeep.h"
#include "SenhaFuncionario.h"
#include "SenhaHash.h"
#include "Sound.h"
#include "TamanhoNaTela.h"
#include "TformBanco.h"
#include "uController.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Set by the constructor, and cleared by the destructor only while it still points at that
// instance.
TformModuloLogin* formModuloLogin = nullptr;

namespace {

// Section names inside config-local.ini: the automatic login keys, and the sound and access
// counter keys.
const QString SecaoAutoLogin = QStringLiteral("Auto_Login");
const QString SecaoOutras = QStringLiteral("Outras_Config");

// Statements of the employee table repair, all names quoted as in the oldest databases.
const char* const CriarTabelaFuncionarios =
    "CREATE TABLE \"FUNCIONARIOS\" (\"FUN_CODIGO\" INTEGER NOT NULL PRIMARY KEY, \"FUN_NOME\" VARCHAR(100), "
    "\"FUN_SEXO\" VARCHAR(9), \"FUN_CIVIL\" VARCHAR(25), \"FUN_DOC_FIN\" VARCHAR(19), \"FUN_DOC_ID\" VARCHAR(25), "
    "\"FUN_NASCIMENTO\" DATE, \"FUN_TELEFONE\" VARCHAR(15), \"FUN_FAX\" VARCHAR(15), \"FUN_CELULAR\" VARCHAR(15), "
    "\"FUN_EMAIL\" VARCHAR(100), \"FUN_CADASTRO\" DATE, \"FUN_ALTERACAO\" DATE, \"FUN_LOGADOURO\" VARCHAR(100), "
    "\"FUN_NUMERO\" VARCHAR(15), \"FUN_COMPLEMENTO\" VARCHAR(25), \"FUN_BAIRRO\" VARCHAR(100), \"FUN_CEP\" VARCHAR(11), "
    "\"FUN_CIDADE\" VARCHAR(100), \"FUN_ESTADO\" VARCHAR(50), \"FUN_PAIS\" VARCHAR(50), \"FUN_FUNCAO\" VARCHAR(100), "
    "\"FUN_SALARIO\" DECIMAL(15, 2), \"FUN_ADMISSAO\" DATE, \"FUN_CARTEIRA\" VARCHAR(20), \"FUN_PIS\" VARCHAR(20), "
    "\"FUN_SENHA\" VARCHAR(20), \"FUN_OBS\" BLOB SUB_TYPE 1, \"FUN_STATUS\" INTEGER)";

// When an insert leaves FUN_CODIGO null, the trigger takes the next value of GEN_FUNCIONARIOS_ID,
// stepping by 1. An insert that gives a code explicitly bypasses the generator.
const char* const CriarGatilhoFuncionarios =
    "CREATE TRIGGER \"FUNCIONARIOS_BI\" FOR \"FUNCIONARIOS\"\n"
    "ACTIVE BEFORE INSERT POSITION 0\n"
    "AS\n"
    "BEGIN\n"
    "  IF (NEW.\"FUN_CODIGO\" IS NULL) THEN\n"
    "    NEW.\"FUN_CODIGO\" = GEN_ID(GEN_FUNCIONARIOS_ID,1);\n"
    "END";

// Precondition: the catalogue lists FUNCIONARIOS for the main database, because the found pointer
// is dereferenced without a check.
const TableDef& tabelaFuncionarios()
{
    return *SchemaCatalogue::findTable(SchemaDatabase::Main, u"FUNCIONARIOS");
}

// A statement on `Banco` whose failure must reach the caller.
void executar(const QString& sql, const QVariantMap& parametros = {})
{
    // Each call builds its own dataset on Banco and binds every map entry as a named parameter.
    // Nothing catches an error from execSql here.
    Dataset comando(QStringLiteral("qReparo"));
    comando.setConnectionName(ConnectionNames::Banco);
    comando.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        comando.setParam(it.key(), it.value());
    comando.execSql();
}

// True when the query yields at least one row. It is used for catalogue lookups and for the
// generator's current value.
bool existe(const QString& sql)
{
    Dataset consulta(QStringLiteral("qReparo"));
    consulta.setConnectionName(ConnectionNames::Banco);
    consulta.setSql(sql);
    consulta.open();
    return !consulta.isEmpty();
}

// The built-in employee with the factory password. Its code is given, so the generator is moved
// past it: the first employee registered afterwards would otherwise get code 1 again.
void gravarFuncionarioPadrao()
{
    // Code 1 is given explicitly, so the trigger does not assign one. Status 1 keeps the employee
    // from being blocked, because only status 0 blocks in bntEntrarClick. The factory password is
    // stored as the output of SenhaHash::gerar.
    executar(QStringLiteral("INSERT INTO \"FUNCIONARIOS\" (\"FUN_CODIGO\",\"FUN_NOME\",\"FUN_SEXO\",\"FUN_SENHA\","
                            "\"FUN_STATUS\") VALUES (1,:nome,0,:senha,1)"),
             {{QStringLiteral("nome"), NomeFuncionarioPadrao()},
              {QStringLiteral("senha"), SenhaHash::gerar(SenhaPadraoFuncionario())}});
    const QString gerador = FrameworkSchema::generatorName(tabelaFuncionarios());
    // GEN_ID(g, 0) reads the generator without advancing it. A fresh generator at 0 is set to 1,
    // so the next insert gets code 2. A generator already at 1 or higher is left alone.
    if (!existe(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE GEN_ID(%1, 0) >= 1").arg(gerador)))
        executar(QStringLiteral("SET GENERATOR %1 TO 1").arg(gerador));
}

}  // namespace

TformModuloLogin::TformModuloLogin(QWidget* parent)
    : QDialog(parent), config_local(AppFolder::filePath(QStringLiteral("config-local.ini")))
{
    formModuloLogin = this;
    setObjectName(QStringLiteral("formModuloLogin"));
    setWindowTitle(QStringLiteral(".:: Login ::."));

    auto* rotuloFuncionario = new QLabel(QStringLiteral("Funcionário:"), this);
    ed_funcionario = new QComboBox(this);
    ed_funcionario->setObjectName(QStringLiteral("ed_funcionario"));
    ed_funcionario->setEditable(true);
    // Typing a name never adds it to the list. bntEntrarClick looks the typed text up in the
    // dataset instead.
    ed_funcionario->setInsertPolicy(QComboBox::NoInsert);
    ed_funcionario->setToolTip(QStringLiteral("Nome do Funcionário"));
    // Only a placeholder: abrirFuncionarios empties the edit text after the list is loaded.
    ed_funcionario->setEditText(QStringLiteral("NOME DO FUNCIONARIO"));
    funcaoCaixaAlta(ed_funcionario);

    auto* rotuloSenha = new QLabel(QStringLiteral("Senha:"), this);
    ed_senha = new QLineEdit(this);
    ed_senha->setObjectName(QStringLiteral("ed_senha"));
    ed_senha->setEchoMode(QLineEdit::Password);
    ed_senha->setToolTip(QStringLiteral("Digite sua senha"));
    funcaoCaixaAlta(ed_senha);

    bntEntrar = new QPushButton(QStringLiteral("Entrar"), this);
    bntEntrar->setObjectName(QStringLiteral("bntEntrar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    // With auto-default off, no button presses itself on Enter. Enter in the password box reaches
    // Entrar only through the returnPressed connection below.
    for (QPushButton* b : {bntEntrar, bntCancelar})
        b->setAutoDefault(false);

    Label3 = new QLabel(QStringLiteral("Se estiver tendo algum problema com o uso do programa, envie um e-mail para: ")
                            + Programa::emailSuporte() + QStringLiteral(" que responderemos o mais rápido possível."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);

    TimerAutoLogin = new QTimer(this);
    TimerAutoLogin->setObjectName(QStringLiteral("TimerAutoLogin"));
    // 12 ms after start, the timer fires once: its handler stops it before doing anything.
    TimerAutoLogin->setInterval(12);

    auto* campos = new QGridLayout;
    campos->addWidget(rotuloFuncionario, 0, 0);
    campos->addWidget(ed_funcionario, 1, 0);
    campos->addWidget(rotuloSenha, 2, 0);
    campos->addWidget(ed_senha, 3, 0);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(bntEntrar);
    botoes->addWidget(bntCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(Label3);
    // The window takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(360);

    InputStyle::aplicar(this);
    InputStyle::ligarRotulo(rotuloFuncionario, ed_funcionario);
    InputStyle::ligarRotulo(rotuloSenha, ed_senha);
    // Enter in the name moves to the password (the window's rule); Enter in the password enters.
    InputStyle::manterEnter(ed_senha);
    connect(ed_senha, &QLineEdit::returnPressed, bntEntrar, &QPushButton::click);
    connect(bntEntrar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntEntrarClick(); }));
    connect(bntCancelar, &QPushButton::clicked, this, Acao::protegido([this](auto&&...) { bntCancelarClick(); }));
    connect(TimerAutoLogin, &QTimer::timeout, this, Acao::protegido([this](auto&&...) { TimerAutoLoginTimer(); }));
}

TformModuloLogin::~TformModuloLogin()
{
    if (formModuloLogin == this)
        formModuloLogin = nullptr;
}

int TformModuloLogin::exec()
{
    // When FormShow returns false, the window is never shown. The table was repaired, filled with
    // the built-in employee, or found unreadable.
    if (!FormShow())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool TformModuloLogin::FormShow()
{
    ed_funcionario->setFocus();
    setWindowTitle(QStringLiteral(".:: ") + Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe()
                   + QStringLiteral(" - Login ::."));
    TamanhoNaTela::caberTitulo(this);
    // Reset on every show, so closeEvent and reject refuse to close again until this attempt
    // succeeds.
    login_ = false;
    if (!abrirFuncionarios())
        return false;
    // The table can be read but has no rows: one employee is inserted, the program restarts, and
    // no login is offered.
    if (formBanco->qFuncionarios->isEmpty()) {
        inserirFuncionarioPadrao();
        return false;
    }
    prepararAutoLogin();
    return true;
}

bool TformModuloLogin::abrirFuncionarios()
{
    Dataset* funcionarios = formBanco->qFuncionarios;
    try {
        // The whole list, whatever text a search window left in the shared dataset.
        funcionarios->close();
        funcionarios->restoreDesignSql();
        funcionarios->clearParams();
        funcionarios->open();
    } catch (const DatabaseError& erro) {
        // Any database error while opening is treated as a broken table. exec then returns
        // Rejected without showing the window.
        repararTabelaFuncionarios(erro);
        return false;
    }
    ed_funcionario->clear();
    // The list follows the dataset's order. The cursor is then put back on the first row.
    for (funcionarios->first(); !funcionarios->eof(); funcionarios->next())
        ed_funcionario->addItem(funcionarios->text(QStringLiteral("FUN_NOME")));
    funcionarios->first();
    ed_funcionario->setEditText(QString());
    return true;
}

void TformModuloLogin::repararTabelaFuncionarios(const DatabaseError& erroAoAbrir)
{
    // The open error is what the user sees, unless the repair attempt itself throws. In that case
    // the repair's error replaces it.
    QString detalhe = erroAoAbrir.message();
    try {
        // Only a user table counts: views, and relations flagged as system ones, are excluded.
        const bool tabelaExiste = existe(QStringLiteral(
            "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FUNCIONARIOS' AND "
            "RDB$VIEW_BLR IS NULL AND (RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL) ORDER BY RDB$RELATION_NAME"));
        if (!tabelaExiste) {
            const TableDef& tabela = tabelaFuncionarios();
            // The generator is created only when missing, so a table that was dropped on its own
            // can be rebuilt.
            if (!existe(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = '%1'")
                            .arg(FrameworkSchema::generatorName(tabela))))
                executar(FrameworkSchema::generatorStep(tabela).sql);
            executar(QLatin1String(CriarTabelaFuncionarios));
            executar(QLatin1String(CriarGatilhoFuncionarios));
            // funcaoAlargarCampoSenha runs after the table exists and before the built-in
            // employee's hashed password is written.
            funcaoAlargarCampoSenha();
            gravarFuncionarioPadrao();
            formBanco->qFuncionarios->open();
            MessageService::showPlain(QStringLiteral("O programa será reiniciado para criação da tabela de funcionários."));
            // After the restart request the function returns, so the error box below is skipped.
            funcaoReiniciarPrograma();
            return;
        }
        // The table is there but cannot be read: nothing to create, the user has to look at it.
    } catch (const std::exception& erro) {
        detalhe = Acao::textoDoErro(erro);
    }
    // Reached when the table exists but cannot be read, or when any repair step threw.
    MessageService::show(QStringLiteral("Mensagem"),
                         Acao::textoErroTecnico(QStringLiteral("#2307 - ANTEÇÃO: Seu banco de dados foi conectado. Porém não "
                                                         "estamos conseguindo ler a tabela FUNCIONARIOS. Certifique-se "
                                                         "se o banco de dados selecionado é realmente um Banco de Dados "
                                                         "do PROGRAMA. Reveja suas configurações..."),
                                          detalhe),
                         QMessageBox::Critical);
    // The connection settings window opens only when a factory is registered and returns a window.
    if (const auto& fabrica = janelasModulos().TformModuloConfigBanco)
        if (const std::unique_ptr<QDialog> configuracao = fabrica())
            configuracao->exec();
}

void TformModuloLogin::inserirFuncionarioPadrao()
{
    try {
        gravarFuncionarioPadrao();
        MessageService::showPlain(QStringLiteral("ATENÇÃO: Não localizamos nenhum tipo de funcionário, vamos tentar "
                                                 "resolver, o programa será reiniciado!"));
        funcaoReiniciarPrograma();
    } catch (...) {
        // The next start finds the table still empty and tries again.
    }
}

void TformModuloLogin::prepararAutoLogin()
{
    // Cleared on every show, so values from an earlier show cannot satisfy senhaConfere.
    m_senhaAutoLogin.clear();
    m_fabricaConferida.clear();
    m_senhaFabrica.clear();
    // Only the exact text "sim" turns on the configured login. Any other value, or a missing key,
    // falls through to the factory-password check.
    if (config_local.readString(SecaoAutoLogin, QStringLiteral("Habilitado")) == QLatin1String("sim")) {
        ed_funcionario->setEditText(config_local.readString(SecaoAutoLogin, QStringLiteral("Funcionario")));
        // Whatever Senha holds goes into the box as it is. senhaConfere tells a stored hash from
        // older clear text.
        m_senhaAutoLogin = config_local.readString(SecaoAutoLogin, QStringLiteral("Senha"));
        ed_senha->setText(m_senhaAutoLogin);
        TimerAutoLogin->start();
        return;
    }
    // The built-in employee still on its factory password logs in by itself.
    const QString fabrica = SenhaPadraoFuncionario();
    // When no factory password is defined, there is no automatic login beyond the configured one.
    if (fabrica.isEmpty())
        return;
    // Uses the shared qExecuta, replacing whatever SQL and parameters it held.
    Dataset* q = formBanco->qExecuta;
    q->close();
    q->setSql(QStringLiteral("SELECT \"FUN_CODIGO\", \"FUN_SENHA\" FROM \"FUNCIONARIOS\" WHERE \"FUN_NOME\" = :nome"));
    q->clearParams();
    q->setParam(QStringLiteral("nome"), NomeFuncionarioPadrao());
    q->open();
    // Several employees may carry the built-in name. The first whose stored value the factory
    // password opens is the one used.
    for (q->first(); !q->eof(); q->next()) {
        if (funcaoSenhaConfere(fabrica, q->text(QStringLiteral("FUN_SENHA")))) {
            m_fabricaConferida = q->text(QStringLiteral("FUN_SENHA"));
            m_senhaFabrica = fabrica;
            ed_funcionario->setEditText(NomeFuncionarioPadrao());
            ed_senha->setText(fabrica);
            TimerAutoLogin->start();
            return;
        }
    }
}

void TformModuloLogin::TimerAutoLoginTimer()
{
    TimerAutoLogin->stop();
    // With Desabilitar_AutoLogin set, the fields stay filled but nothing is submitted.
    if (!Desabilitar_AutoLogin)
        bntEntrar->click();
}

void TformModuloLogin::desligarAutoLogin()
{
    // While automatic login is disabled, the configuration file is left as it is.
    if (!Desabilitar_AutoLogin)
        config_local.writeString(SecaoAutoLogin, QStringLiteral("Habilitado"), QStringLiteral("nao"));
}

// The password box against the employee's stored password. The hash that Auto_Login/Senha put
// into the box is compared with the stored hash as it is; anything else is a typed password.
bool TformModuloLogin::senhaConfere(int codigo, const QString& armazenada)
{
    const QString digitada = ed_senha->text();
    const bool daConfiguracao = !m_senhaAutoLogin.isEmpty() && digitada == m_senhaAutoLogin;
    // Example: Senha in the configuration holds hash H. The box then shows H, the typed text
    // equals m_senhaAutoLogin, and the login succeeds only when H equals the stored value exactly.
    if (daConfiguracao && SenhaHash::ehHash(m_senhaAutoLogin))
        return m_senhaAutoLogin == armazenada;
    QString agora;
    // On the factory path, the stored value was already checked in prepararAutoLogin. Only
    // funcaoRenovarSenhaFuncionario runs, and its result becomes the current value.
    if (!m_fabricaConferida.isEmpty() && armazenada == m_fabricaConferida && digitada == m_senhaFabrica)
        agora = funcaoRenovarSenhaFuncionario(codigo, armazenada, digitada);
    else if (!funcaoConferirSenhaFuncionario(codigo, armazenada, digitada, &agora))
        return false;
    // An older configuration kept the password in clear text, or the stored value it kept was
    // just renewed: it keeps the new hash from now on, or the next automatic login would fail.
    const bool configurada = config_local.readString(SecaoAutoLogin, QStringLiteral("Senha")) == armazenada;
    // Example: Senha held clear text "ABC" and the check returned a hash. Because the password
    // came from the configuration, the hash is written back. A typed password updates Senha only
    // when Senha held the old stored value and that value changed.
    if (SenhaHash::ehHash(agora) && (daConfiguracao || (agora != armazenada && configurada))) {
        config_local.writeString(SecaoAutoLogin, QStringLiteral("Senha"), agora);
        m_senhaAutoLogin = agora;
    }
    return true;
}

void TformModuloLogin::bntEntrarClick()
{
    Dataset* funcionarios = formBanco->qFuncionarios;
    // A case-insensitive match moves the dataset's cursor. The code, password and status read next
    // all come from that row. When there is no match, automatic login is switched off, so the next
    // start does not repeat the failing submit.
    if (!funcionarios->locate(QStringLiteral("FUN_NOME"), ed_funcionario->currentText(), Dataset::CaseInsensitive)) {
        desligarAutoLogin();
        MessageService::show(QStringLiteral("Mensagem"),
                             QStringLiteral("Nenhum funcionário foi encontrado com este nome!\r\rSe precisar de ajuda "
                                            "envie um e-mail para: ")
                                 + Programa::emailSuporte(),
                             QMessageBox::Warning);
        ed_funcionario->setFocus();
        return;
    }
    const int codigo = funcionarios->value(QStringLiteral("FUN_CODIGO")).toInt();
    if (!senhaConfere(codigo, funcionarios->text(QStringLiteral("FUN_SENHA")))) {
        MessageService::showPlain(QStringLiteral("ATENÇÃO: Senha Incorreta!"));
        desligarAutoLogin();
        ed_senha->setFocus();
        return;
    }
    const QVariant status = funcionarios->value(QStringLiteral("FUN_STATUS"));
    // A null status counts as active, and only 0 blocks. The automatic login setting is left as it
    // is in this case.
    if (!status.isNull() && status.toInt() == 0) {
        login_ = false;
        MessageService::show(QStringLiteral("Mensagem"),
                             QStringLiteral("ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou Pessoa responsável "
                                            "pelo sistema!"),
                             QMessageBox::Warning);
        return;
    }
    Globais::CodigoFuncionarioLogado = codigo;
    Globais::NomeFuncionarioLogado = funcionarios->text(QStringLiteral("FUN_NOME"));
    login_ = true;
    // Counted before accept, so the thank-you message and the contact window appear while the
    // login window is still open.
    contarAcesso();
    // The sound plays unless the key holds exactly "nao"; a missing key plays it.
    if (config_local.readString(SecaoOutras, QStringLiteral("ChecaSomBemVindo")) != QLatin1String("nao"))
        tocarSomAssincrono(QStringLiteral("bemvindo.wav"));
    accept();
}

// Every tenth login on this workstation thanks the user and offers the contact window.
void TformModuloLogin::contarAcesso()
{
    bool numero = false;
    // A missing or non-numeric count fails toInt, is reset to "0" and is not counted. The first
    // login therefore stores 0, not 1.
    const int acessos = config_local.readString(SecaoOutras, QStringLiteral("Acessos")).toInt(&numero) + 1;
    if (!numero) {
        config_local.writeString(SecaoOutras, QStringLiteral("Acessos"), QStringLiteral("0"));
        return;
    }
    const QString contagem = QString::number(acessos);
    config_local.writeString(SecaoOutras, QStringLiteral("Acessos"), contagem);
    // Example: a stored "9" becomes 10, which ends in '0', so the message appears. At 10, 20, 30
    // and so on.
    if (!contagem.endsWith(QLatin1Char('0')))
        return;
    // The built-in employee gets no thank-you message but is still offered the contact window.
    if (Globais::NomeFuncionarioLogado != NomeFuncionarioPadrao()) {
        const QString programa = QLatin1Char('"') + Globais::NomePrograma + QLatin1Char('"');
        MessageService::show(
            Globais::NomePrograma + QStringLiteral(" - Mensagem"),
            QStringLiteral("Olá ") + Globais::NomeFuncionarioLogado + QStringLiteral(", tudo bem? Obrigado por está usando o ")
                + programa + QStringLiteral(", ficamos muito agradecidos por isso.\rPara que o ") + programa
                + QStringLiteral(" se torne um programa cada vez melhor, pedimos que colabore com os nossos "
                                 "desenvolvedores enviando suas opniões.\r\rVOCÊ PODE ENVIAR:\rQualquer erro que o "
                                 "programa estiver apresentando.\rSua sugestão para melhorar ainda mais o programa\r"
                                 "Elogios, Críticas, Dúvidas ou Pedidos de Suporte\r\rFaremos tudo para responder o mais "
                                 "rápido possível, para isso informe corretamente seu e-mail."),
            QMessageBox::Information);
    }
    if (const auto& fabrica = janelasModulos().TformModuloContato)
        if (const std::unique_ptr<QDialog> contato = fabrica())
            contato->exec();
}

void TformModuloLogin::bntCancelarClick()
{
    MessageService::show(QStringLiteral("Mensagem"),
                         QStringLiteral("ATENÇÃO: Precisando de ajuda, para qualquer problema, envie um e-mail para: ")
                             + Programa::emailSuporte()
                             + QStringLiteral(" - tentaremos responder o mais rápido possível!"),
                         QMessageBox::Warning);
    // Marks the cancel for terminacaoSolicitada and for the close guards. done closes the window
    // without passing through reject.
    m_terminar = true;
    done(QDialog::Rejected);
}

void TformModuloLogin::closeEvent(QCloseEvent* event)
{
    if (login_ || m_terminar) {
        QDialog::closeEvent(event);
        return;
    }
    // Until a login or a cancel, the close request is ignored and the user is told they are not
    // logged in.
    event->ignore();
    MessageService::showPlain(QStringLiteral("Não logado..."));
}

void TformModuloLogin::reject()
{
    // Escape reaches here. It is refused like a close, except after a login or a cancel. accept in
    // bntEntrarClick never passes through this.
    if (login_ || m_terminar) {
        QDialog::reject();
        return;
    }
    MessageService::showPlain(QStringLiteral("Não logado..."));
}
