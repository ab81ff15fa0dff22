/*
 * Diagnoses why the program has no database connection and tries to bring the Firebird server up.
 * A show from the program queues the full check: removal of old versions, search for an
 * installation, then the structure check. The structure check first makes sure the service runs,
 * then connects through the global formBanco and accepts the window on success. Findings go into
 * the read-only memo through linha, which drops repeats. The steps share state in members
 * (caminhoinstalacao, nomeprocesso, statusServico, erroEstruturaDB, versaoBancoDados), and any
 * close without a connected formBanco calls the end callback.
 */
#include "TformModuloFirebirdStatus.h"

#include "Acao.h"
#include "AppFolder.h"
#include "ConexaoBanco.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Descritores.h"
#include "EncerramentoPorSinal.h"
#include "Globais.h"
#include "IniFile.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "MessageService.h"
#include "TformBanco.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

TformModuloFirebirdStatus* formModuloFirebirdStatus = nullptr;

namespace {

// This is also the idle caption: the scope guard in btnVerificarFirebirdClick puts it back after
// every check.
const QString LegendaVerificar = QStringLiteral("Verificar Status do Servidor de Banco de Dados Firebird...");

// The connection the program uses, or the one its settings describe when it has none yet.
ConnectionSettings conexaoAtual()
{
    // Once formBanco exists, its live settings win over config-local.ini; before that, the file in
    // the application folder is read, with Globais::CaminhoBancoPadrao passed as well.
    if (formBanco)
        return formBanco->configuracao();
    return ConnectionSettings::read(IniFile(AppFolder::filePath(QStringLiteral("config-local.ini"))),
                                    Globais::CaminhoBancoPadrao);
}

// The address and port the connection settings name ("127.0.0.1:3050"); port 0 or none is
// the server's default.
struct Endereco {
    QString servidor;
    quint16 porta = 3050;
    QString texto() const { return servidor + QLatin1Char(':') + QString::number(porta); }
};

Endereco enderecoDe(const ConnectionSettings& conexao)
{
    Endereco e;
    // A blank host becomes "localhost"; surrounding spaces are dropped in either case.
    e.servidor = conexao.hostName.trimmed().isEmpty() ? QStringLiteral("localhost") : conexao.hostName.trimmed();
    bool ok = false;
    const int porta = conexao.port.trimmed().toInt(&ok);
    // Example: " 3051 " gives 3051, while "0", "70000", "" or "abc" all keep 3050.
    if (ok && porta > 0 && porta <= 65535)
        e.porta = quint16(porta);
    return e;
}

// A server process may run on another port or address than the settings name: only an answer
// at the configured one means the program can reach it.
bool atende(const Endereco& endereco)
{
    // Blocks the window for up to 3000 ms; abort() drops the socket at once, since only
    // reachability matters.
    QTcpSocket sonda;
    sonda.connectToHost(endereco.servidor, endereco.porta);
    const bool conectou = sonda.waitForConnected(3000);
    sonda.abort();
    return conectou;
}

// Builds buttons that are never placed in the layout; their actions are reached by calling the
// click methods directly.
QPushButton* oculto(QWidget* pai, const char* nome, const char* legenda)
{
    auto* b = new QPushButton(QString::fromUtf8(legenda), pai);
    b->setObjectName(QLatin1String(nome));
    b->hide();
    return b;
}

}  // namespace

TformModuloFirebirdStatus::TformModuloFirebirdStatus(AmbienteFirebird ambiente, std::function<void()> terminar,
                                                     QWidget* parent)
    : QDialog(parent), m_ambiente(std::move(ambiente)), m_terminar(std::move(terminar))
{
    setObjectName(QStringLiteral("formModuloFirebirdStatus"));
    setWindowTitle(QStringLiteral(".:: Verificação de Status do Firebird ::."));
    resize(631, 393);

    btnVerificarFirebird = novoBotao(QStringLiteral("btnVerificarFirebird"), LegendaVerificar, this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Resultado da verificação"));
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; color: red; font-weight: bold; "
                                        "font-family: \"Courier New\"; font-size: 15px; }"));
    Memo1->setPlainText(QStringLiteral("Resultados das Verificações...."));
    btnIdentificarVersoesAntigas = oculto(this, "btnIdentificarVersoesAntigas", "Identificar Versões Antigas");
    btnVerificarInstalacao = oculto(this, "btnVerificarInstalacao", "Verificar Firebird");
    btnVerificarServico = oculto(this, "btnVerificarServico", "Verificar Serviço");
    btnEstrturaDB = oculto(this, "btnEstrturaDB", "Estrutura do Banco de Dados");
    btnReinstalar = oculto(this, "btnReinstalar", "Reinstalar");
    TimerChecaServico = new QTimer(this);
    TimerChecaServico->setObjectName(QStringLiteral("TimerChecaServico"));
    // The interval doubles as a counter: TimerChecaServicoTimer raises it by one per firing to
    // limit the re-checks.
    TimerChecaServico->setInterval(3000);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btnVerificarFirebird);
    layout->addWidget(Memo1, 1);

    InputStyle::aplicar(this, InputStyle::EscapeFecha);

    connect(btnVerificarFirebird, &QPushButton::clicked, this, Acao::protegido([this](bool) { btnVerificarFirebirdClick(); }));
    connect(btnIdentificarVersoesAntigas, &QPushButton::clicked, this,
            Acao::protegido([this](bool) { btnIdentificarVersoesAntigasClick(); }));
    connect(btnVerificarInstalacao, &QPushButton::clicked, this, Acao::protegido([this](bool) { btnVerificarInstalacaoClick(); }));
    connect(btnVerificarServico, &QPushButton::clicked, this, Acao::protegido([this](bool) { btnVerificarServicoClick(); }));
    connect(btnEstrturaDB, &QPushButton::clicked, this, Acao::protegido([this](bool) { btnEstrturaDBClick(); }));
    connect(btnReinstalar, &QPushButton::clicked, this, Acao::protegido([this](bool) { btnReinstalarClick(); }));
    connect(TimerChecaServico, &QTimer::timeout, this, [this] { Acao::executar([this] { TimerChecaServicoTimer(); }); });
}

void TformModuloFirebirdStatus::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system (such as a restore from minimized) and do not
    // repeat the check; the zero-delay shot lets the window paint first.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, Acao::protegido([this] { btnVerificarFirebirdClick(); }));
}

void TformModuloFirebirdStatus::linha(const QString& texto)
{
    // The re-checks of a stopped server find the same things again: each is said once.
    if (Memo1->toPlainText().split(QLatin1Char('\n')).contains(texto))
        return;
    Memo1->appendPlainText(texto);
}

void TformModuloFirebirdStatus::btnVerificarFirebirdClick()
{
    btnVerificarFirebird->setText(QStringLiteral("Fazendo verificações! Aguarde..."));
    // The guard restores the caption on every return path, including an exception thrown out of
    // the checks.
    const auto legenda = qScopeGuard([this] { btnVerificarFirebird->setText(LegendaVerificar); });
    Memo1->clear();
    // The embedded engine is part of the program: no server to look for.
    if (!conexaoAtual().isEmbedded() && (!btnIdentificarVersoesAntigasClick() || !btnVerificarInstalacaoClick()))
        return;
    btnEstrturaDBClick();
}

bool TformModuloFirebirdStatus::btnIdentificarVersoesAntigasClick()
{
    QStringList desinstaladores;
    // An old version counts only when both its server file and its uninstaller are present.
    for (const InstalacaoFirebird& antiga : std::as_const(m_ambiente.versoesAntigas)) {
        if (QFileInfo::exists(antiga.servidor) && QFileInfo::exists(antiga.desinstalador))
            desinstaladores << antiga.desinstalador;
    }
    if (desinstaladores.isEmpty())
        return true;
    MessageService::showPlain(QStringLiteral(
        "Uma versão muito antiga do Firebird está instalada na sua máquina, isso está impedindo a instalação da versão "
        "mais atualizada, por isso você deve confirmar a desinstalação, para que a outra versão atualizada seja "
        "instalada!"));
    // Returns false so the check chain stops while the removal goes on.
    m_ambiente.removerAntigas(desinstaladores);
    return false;
}

bool TformModuloFirebirdStatus::btnVerificarInstalacaoClick()
{
    // Clearing here also wipes lines written earlier when btnVerificarServicoClick calls this
    // method.
    Memo1->clear();
    // The last entry that passes wins. An entry with no uninstaller needs only its server file,
    // but one that names a missing uninstaller is skipped.
    for (const InstalacaoFirebird& instalacao : std::as_const(m_ambiente.instalacoes)) {
        if (!QFileInfo::exists(instalacao.servidor)
            || (!instalacao.desinstalador.isEmpty() && !QFileInfo::exists(instalacao.desinstalador)))
            continue;
        caminhoinstalacao = instalacao.servidor;
        versaoFirebirdInstalada = m_ambiente.versao(instalacao.servidor);
        nomeprocesso = QFileInfo(instalacao.servidor).fileName();
    }
    if (!caminhoinstalacao.isEmpty())
        return true;
    linha(QStringLiteral("ERRO: Nenhuma instalação do Firebird nas versões 2.5 ou 3.0 encontrada no seu computador."));
    linha(QStringLiteral("-> Faça a instalação do Firebird versão 3.0 para resolver o problema!"));
    // No structure error has been set on this path, so the reinstall asks for version "3.0".
    btnReinstalarClick();
    return false;
}

bool TformModuloFirebirdStatus::btnVerificarServicoClick()
{
    // nomeprocesso is filled by the installation search, which runs first if it has not yet found
    // anything.
    if (nomeprocesso.isEmpty() && !btnVerificarInstalacaoClick())
        return false;
    // Kept in a member: once true, btnEstrturaDBClick skips the service check on later runs.
    statusServico = m_ambiente.processoAtivo(nomeprocesso);
    if (statusServico) {
        const Endereco endereco = enderecoDe(conexaoAtual());
        if (atende(endereco)) {
            linha(QStringLiteral("Serviço de Banco de Dados Firebird: Iniciado! OK..."));
            return true;
        }
        // Running somewhere else is not running for this program: no start to try, the
        // settings or the server's port are to be corrected.
        statusServico = false;
        linha(QStringLiteral("Serviço de Banco de Dados Firebird: em execução, mas não atende em %1! Problema...")
                  .arg(endereco.texto()));
        linha(QStringLiteral("-> Confira o servidor e a porta na configuração da conexão e a porta em que o Firebird "
                             "atende (RemoteServicePort no firebird.conf)."));
        return false;
    }
    linha(QStringLiteral("Serviço de Banco de Dados Firebird: Parado! Problema..."));
    for (const QString& l : m_ambiente.iniciarServidor())
        linha(l);
    // The retry timer is started only after a stopped server has been reported; a server that
    // answers elsewhere gets no retries.
    TimerChecaServico->start();
    return false;
}

void TformModuloFirebirdStatus::btnEstrturaDBClick()
{
    const ConnectionSettings conexao = conexaoAtual();
    if (!conexao.isEmbedded() && !statusServico && !btnVerificarServicoClick())
        return;
    // The file is checked on this computer, so the database path must also exist locally for a
    // server connection.
    dbExiste = QFileInfo::exists(conexao.database);
    if (!dbExiste) {
        linha(QStringLiteral("ERRO: O arquivo de banco de dados ") + conexao.database + QStringLiteral(" não existe neste computador."));
        linha(QStringLiteral("Caso você use o programa em Rede, tente fazer o procedimento do computador principal (servidor)."));
        return;
    }
    try {
        // Created on first need, with the application as parent, so it outlives this window.
        if (!formBanco)
            formBanco = new TformBanco(Globais::CaminhoBancoPadrao, QCoreApplication::instance());
        formBanco->conectar();
    } catch (const DatabaseError& erro) {
        // The client library puts its own signal handler in place at every attachment attempt.
        EncerramentoPorSinal::instalar();
        // Only an "unsupported on-disk structure" failure leads to the version diagnosis; any
        // other failure shows its message and stops.
        if (!erro.technical().contains(QStringLiteral("unsupported on-disk structure"))) {
            linha(QStringLiteral("ERRO: ") + erro.message() + QStringLiteral("! Problema..."));
            return;
        }
        erroEstruturaDB = true;
        const DiagnosticoEstrutura diagnostico = diagnosticarEstrutura(erro.technical());
        versaoBancoDados = diagnostico.versaoBancoDados;
        for (const QString& l : diagnostico.linhas)
            linha(l);
        // An empty version means the diagnosis found none, and no reinstall is started.
        if (!versaoBancoDados.isEmpty())
            btnReinstalarClick();
        return;
    }
    EncerramentoPorSinal::instalar();
    Descritores::fecharNaExecucao();
    linha(QStringLiteral("Banco de Dados Conectado com Sucesso! OK..."));
    // The swap relies on the exact text "color: red" set in the constructor.
    Memo1->setStyleSheet(Memo1->styleSheet().replace(QStringLiteral("color: red"), QStringLiteral("color: green")));
    // accept() goes through done(), which finds formBanco connected and leaves the program
    // running.
    accept();
}

void TformModuloFirebirdStatus::btnReinstalarClick()
{
    // Stops pending re-checks so that none runs while the reinstall is under way.
    TimerChecaServico->stop();
    QString desinstalador;
    if (erroEstruturaDB) {
        // As in the installation search, the last existing uninstaller wins.
        for (const InstalacaoFirebird& instalacao : std::as_const(m_ambiente.instalacoes)) {
            if (!instalacao.desinstalador.isEmpty() && QFileInfo::exists(instalacao.desinstalador))
                desinstalador = instalacao.desinstalador;
        }
        if (!desinstalador.isEmpty()) {
            MessageService::showPlain(QStringLiteral(
                "Iniciando o processo de Desinstalação de versões incompatíveis do Firebird, visando resolver o "
                "problema.\r\rVocê deverá confirmar o processo de Desinstalação e logo em seguida fazer a Instalação da "
                "versão recomendada!"));
        }
    }
    // The version the database file needs; with none installed, the current one.
    const QString versao = erroEstruturaDB && !versaoBancoDados.isEmpty() ? versaoBancoDados : QStringLiteral("3.0");
    // desinstalador stays empty when there is no structure error or no uninstaller was found, and
    // that empty value is passed on.
    for (const QString& l : m_ambiente.reinstalar(versao, desinstalador))
        linha(l);
}

void TformModuloFirebirdStatus::TimerChecaServicoTimer()
{
    TimerChecaServico->stop();
    // Three re-checks in the window's life, about three seconds apart.
    if (TimerChecaServico->interval() < 3003)
        btnVerificarServicoClick();
    TimerChecaServico->setInterval(TimerChecaServico->interval() + 1);
}

void TformModuloFirebirdStatus::done(int resultado)
{
    TimerChecaServico->stop();
    // Without a connection the program cannot go on: it ends (itself only).
    if (!(formBanco && formBanco->conectado()))
        m_terminar();
    QDialog::done(resultado);
}
