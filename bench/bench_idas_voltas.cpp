// Round trips to the database server: the start of the program to its logged-in main window,
// step by step, and the opening of each main window, counted by a relay between the program and
// the private test server (ProxyContador). A round trip is what a branch on a slow link or the
// owner at home on a VPN pays 20 to 50 ms for, whatever the machines' speed.
//   VELORA_TEST_FB_SERVER=127.0.0.1/<port> VELORA_TEST_FB_PASSWORD=<password>
//     build/bench/bench_idas_voltas [delay ms per round trip]
// With a delay the relay holds every burst back half of it each way and the wall times show it.
// Goal: start at most 40 round trips (the whole process, the same steps in this process), each
// window at most 10. The database is the empty one: the first start creates the settings keys the
// main windows read, and each window opens for the first time (the general settings window still
// creates its own keys together at its first opening).
#include "Avisos.h"
#include "ChavesConfiguracao.h"
#include "ConexaoBanco.h"
#include "Globais.h"
#include "InstalacaoReal.h"
#include "JanelasModulos.h"
#include "ManutencaoBanco.h"
#include "Medicao.h"
#include "PastaPrograma.h"
#include "PeriodoCaixaTeste.h"
#include "ProxyContador.h"
#include "SenhaHash.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformInicial.h"
#include "TformModuloRelatorios.h"
#include "TformRelatorios.h"
#include "VerificarCaixaControle.h"
#include "uController.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const QString Funcionario = QStringLiteral("ANA PAULA");
const QString Senha = QStringLiteral("SEGREDO");

// config-local.ini on the server database through the relay, with the automatic login; the
// access count kept away from a tenth login (the thanks message).
QByteArray configuracao(const QString& banco, const QString& hash)
{
    return (PastaPrograma::configDoBanco(TestDatabase::Engine::Server, banco)
            + QStringLiteral("[Auto_Login]\nHabilitado=sim\nFuncionario=%1\nSenha=%2\n[Outras]\nAcessos=1\n").arg(Funcionario, hash))
        .toUtf8();
}

[[noreturn]] void falhar(const QString& texto)
{
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    std::exit(1);
}

struct Medida {
    int idasVoltas = 0;
    double ms = 0;
};

Medida medir(const ProxyContador& proxy, const std::function<void()>& passo)
{
    const int antes = proxy.idasVoltas();
    QElapsedTimer relogio;
    relogio.start();
    passo();
    return {proxy.idasVoltas() - antes, milissegundos(relogio)};
}

void imprimir(const char* nome, const Medida& m)
{
    std::printf("  %-36s %4d round trips %9.1f ms\n", nome, m.idasVoltas, m.ms);
}

// One whole start of the real program through the relay, ended by the test driver once logged in.
Medida iniciarPrograma(const ProxyContador& proxy, InstalacaoReal& instalacao, const QByteArray& config)
{
    instalacao.escrever(QStringLiteral("config-local.ini"), config);
    return medir(proxy, [&] {
        const std::unique_ptr<QProcess> programa = instalacao.iniciar(QStringLiteral("ok"));
        const qint64 pid = programa->processId();
        if (!programa->waitForFinished(120000) || instalacao.esperar(QStringLiteral("logado"), pid).isEmpty()) {
            QStringList linhas;
            for (const QStringList& linha : instalacao.linhas())
                linhas << linha.join(QLatin1Char(' '));
            falhar(QStringLiteral("the program did not reach its logged-in main window:\n") + linhas.join(QLatin1Char('\n')));
        }
    });
}

// Runs `abrir`, which shows a modal window; once it is shown and the events it posted ran, the
// window is closed as Esc would. The round trips of the whole opening and closing.
Medida abrirJanela(const ProxyContador& proxy, const std::function<void()>& abrir, QString* nome)
{
    QTimer olhar;
    QPointer<QDialog> vista;
    olhar.setInterval(5);
    QObject::connect(&olhar, &QTimer::timeout, [&] {
        auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!janela || janela == vista)
            return;
        vista = janela;
        *nome = janela->objectName();
        // What the window starts after it shows (lists read late, a first search) runs first.
        QTimer::singleShot(300, janela, [janela] { janela->reject(); });
    });
    olhar.start();
    return medir(proxy, [&] { Acao::executar(abrir); });
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int atrasoMs = argc > 1 ? std::atoi(argv[1]) : 0;
    prepararMedicao();
    if (!TestDatabase::serverConfigured())
        falhar(QString::fromLatin1(TestDatabase::NoServerReason));
    const QStringList servidor = qEnvironmentVariable("VELORA_TEST_FB_SERVER").split(QLatin1Char('/'));
    const auto portaServidor = quint16(servidor.value(1).toUInt());

    // The database on the server, and its employee, straight through the server's port.
    QTemporaryDir pastaBanco;
    const QString banco = pastaBanco.filePath(QStringLiteral("SALAO_DADOS.FDB"));
    if (const Resultado r = TestDatabase::restoreEmptyDatabase(TestDatabase::Engine::Server, banco); !r.ok())
        falhar(r.erro());
    const QString hash = SenhaHash::gerar(Senha);
    {
        QSqlDatabase db = Connections::addFirebird(QStringLiteral("semeadura"),
                                                   TestDatabase::connectionSettings(TestDatabase::Engine::Server, banco));
        Connections::open(db);
        SqlRunner::execute(db, QStringLiteral("ALTER TABLE FUNCIONARIOS ALTER FUN_SENHA TYPE VARCHAR(200)"));
        SqlRunner::execute(db,
                           QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) "
                                          "VALUES (1, :nome, :senha, 1) MATCHING (FUN_CODIGO)"),
                           {{QStringLiteral("nome"), Funcionario}, {QStringLiteral("senha"), hash}});
        // An open cash period: the appointment book and the attendances open straight away.
        PeriodoCaixaTeste{}.gravar(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("semeadura"));

    // From here on the program reaches the server through the relay.
    ProxyContador proxy(portaServidor, atrasoMs / 2);
    qputenv("VELORA_TEST_FB_SERVER", QStringLiteral("127.0.0.1/%1").arg(proxy.porta()).toLocal8Bit());
    const QByteArray config = configuracao(banco, hash);
    std::printf("relay 127.0.0.1:%u -> server port %u, %d ms added per round trip\n", proxy.porta(), portaServidor, atrasoMs);

    {
        // The real executable: the first start repairs what a fresh database lacks, the second
        // is an everyday start.
        InstalacaoReal instalacao;
        qputenv("VELORA_CONDUTOR_SAIR_LOGADO", "1");
        const Medida primeira = iniciarPrograma(proxy, instalacao, config);
        const Medida segunda = iniciarPrograma(proxy, instalacao, config);
        qunsetenv("VELORA_CONDUTOR_SAIR_LOGADO");
        std::printf("\nThe program, start to logged-in main window (whole process):\n");
        imprimir("first start on a fresh database", primeira);
        imprimir("everyday start", segunda);
    }

    // The same start in this process, step by step, in the order of the main window's sequence.
    PastaPrograma pasta(QString::fromUtf8(config));
    TformInicial::Dependencias dependencias;
    dependencias.terminar = [] { falhar(QStringLiteral("the start-up asked to end the program")); };
    TformInicial principal(dependencias);
    const auto relatorios = std::make_unique<TformModuloRelatorios>();
    const auto relatoriosSalao = std::make_unique<TformRelatorios>();
    formModuloRelatorios = relatorios.get();
    formRelatorios = relatoriosSalao.get();
    registrarJanelasModulos();
    Globais::NomePrograma = QStringLiteral("Velora Salão de Beleza");
    Globais::VersaoPrograma = QStringLiteral("1.0");
    Globais::CaminhoBancoPadrao = pasta.caminho(QStringLiteral("SALAO_DADOS.FDB"));

    const struct {
        const char* nome;
        std::function<void()> passo;
    } passos[] = {
        {"connection", [&] { chamarConexaoBanco(dependencias.terminar); }},
        {"cash-period check", [] { VerificarCaixaControle(); }},
        {"schema check and column repair", [] { funcaoCorrigirBancoFramework(); }},
        {"salon data module", [] { formBancoExclusivo = new TformBancoExclusivo(formBanco, formBanco); }},
        {"status bar and caption", [] { chamarBarraStatus(); }},
        {"settings", [] { ChavesConfiguracao::abrir(); }},
        {"login (automatic) and cash check", [] { chamarLogin(); }},
        {"notices", [] { chamarAvisos(); }},
        {"button column", [] { chamarMenuBotoes(); }},
    };
    std::printf("\nThe same start in this process, step by step:\n");
    Medida total;
    for (const auto& passo : passos) {
        Medida m;
        if (!Acao::executar([&] { m = medir(proxy, passo.passo); }))
            falhar(QStringLiteral("the step \"%1\" failed").arg(QLatin1String(passo.nome)));
        imprimir(passo.nome, m);
        total.idasVoltas += m.idasVoltas;
        total.ms += m.ms;
    }
    imprimir("total", total);
    if (Globais::CodigoFuncionarioLogado != 1)
        falhar(QStringLiteral("the automatic login did not log the employee in"));

    // Each main window, opened as its menu item or button does, shown and closed with Esc.
    const char* janelas[] = {"MenuClientes", "MenuFornecedores", "Funcionarios1", "Servios1", "Produtos1",
                             "MenuAgenda", "MenuAtendimento", "EntradanoEstoque1", "MenuControleCaixa",
                             "HistricodoCaixa1", "MenuCaixa", "MenuReceber", "MenuPagar", "BalanoReceberPagar1",
                             "PagarFuncionarios1", "ConsultarPagamentos1", "PaineldoSalao1", "Empresa1",
                             "PermissesdeFuncionarios1", "ConfiguraesGerais1"};
    // The first opening on the database the two starts left; the second is the opening of every day.
    std::printf("\nEach window, opened from the menu and closed (first opening, then again):\n");
    int pior = 0;
    int piorDeNovo = 0;
    for (const char* item : janelas) {
        QAction* acao = principal.item(QLatin1String(item));
        if (!acao)
            falhar(QStringLiteral("no menu item %1").arg(QLatin1String(item)));
        QString nome;
        const Medida m = abrirJanela(proxy, [acao] { acao->trigger(); }, &nome);
        const Medida deNovo = abrirJanela(proxy, [acao] { acao->trigger(); }, &nome);
        const QString rotulo = acao->text().remove(QLatin1Char('&')) + QStringLiteral(" (") + nome + QLatin1Char(')');
        std::printf("  %-44s %4d then %4d round trips %9.1f / %9.1f ms\n", qPrintable(rotulo), m.idasVoltas, deNovo.idasVoltas, m.ms,
                    deNovo.ms);
        pior = std::max(pior, m.idasVoltas);
        piorDeNovo = std::max(piorDeNovo, deNovo.idasVoltas);
    }
    std::printf("\nworst window: %d round trips at its first opening, %d again\n", pior, piorDeNovo);
    std::printf("goal: start at most 40 round trips, each window at most 10\n");
    formModuloRelatorios = nullptr;
    formRelatorios = nullptr;
    fecharConexoes();
    return 0;
}
