// Start-up of the real program: from starting the executable to its main window logged in by
// the workstation's automatic login (an employee whose password hash has 600 000 iterations),
// each run a fresh process on the same app folder and database; and the answer of a typed
// login (Enter in the password box to the login window accepted), in this process. Prints the
// median and best wall and CPU time of each.
//   VELORA_APP_DIR=build/app build/bench/bench_inicio [runs]  (default 10)
// Goal: start to main window under 0.35 s; typed login under 0.3 s.
#include "Digitar.h"
#include "InstalacaoReal.h"
#include "JanelaModal.h"
#include "Medicao.h"
#include "SchemaUpkeep.h"
#include "SenhaHash.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QString Funcionario = QStringLiteral("ANA PAULA");
const QString Senha = QStringLiteral("SEGREDO");

// The workstation's settings with its automatic login; the access count kept away from a tenth
// login, which would stop at the thanks message and the contact window.
QByteArray configuracao(const QString& hash)
{
    return (PastaPrograma::configEmbutido()
            + QStringLiteral("[Auto_Login]\nHabilitado=sim\nFuncionario=%1\nSenha=%2\n[Outras]\nAcessos=1\n").arg(Funcionario, hash))
        .toUtf8();
}

double segundos(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// CPU (user + system) of the children this process has waited for, in seconds.
double cpuDosFilhos()
{
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

struct Tempos {
    std::vector<double> parede;
    std::vector<double> cpu;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void imprimir(const char* nome, const Tempos& t)
{
    std::printf("%-44s wall median %6.3f s  best %6.3f s   CPU median %6.3f s  best %6.3f s   (%zu runs)\n", nome,
                mediana(t.parede), *std::min_element(t.parede.begin(), t.parede.end()), mediana(t.cpu),
                *std::min_element(t.cpu.begin(), t.cpu.end()), t.parede.size());
}

// One start of the program, ended by the test driver once the main window shows its button
// column; exits the bench when the program did not get there.
void iniciarAteLogado(InstalacaoReal& instalacao, Tempos* tempos)
{
    const double cpuAntes = cpuDosFilhos();
    QElapsedTimer relogio;
    relogio.start();
    const std::unique_ptr<QProcess> programa = instalacao.iniciar(QStringLiteral("ok"));
    const qint64 pid = programa->processId();
    const bool terminou = programa->waitForFinished(60000);
    const double parede = double(relogio.nsecsElapsed()) / 1e9;
    if (!terminou || instalacao.esperar(QStringLiteral("logado"), pid).isEmpty()) {
        std::fprintf(stderr, "the program did not reach its logged-in main window\n");
        for (const QStringList& linha : instalacao.linhas())
            std::fprintf(stderr, "  %s\n", qPrintable(linha.join(QLatin1Char(' '))));
        std::exit(1);
    }
    if (tempos) {
        tempos->parede.push_back(parede);
        tempos->cpu.push_back(cpuDosFilhos() - cpuAntes);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int vezes = std::max(1, argc > 1 ? std::atoi(argv[1]) : 10);
    prepararMedicao();
    InstalacaoReal instalacao;
    if (const Resultado r = instalacao.restaurarBancoVazio(); !r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
        return 1;
    }
    const QString hash = SenhaHash::gerar(Senha);
    std::printf("password hash: %s iterations\n", qPrintable(hash.section(QLatin1Char('$'), 1, 1)));

    // The employee, and the typed logins, on this process's own connection, closed before the
    // program opens the database.
    Tempos digitado;
    {
        TformBanco banco(instalacao.caminho(QStringLiteral("SALAO_DADOS.FDB")));
        formBanco = &banco;
        banco.conectar();
        funcaoAlargarCampoSenha();
        SqlRunner::execute(QSqlDatabase::database(ConnectionNames::Banco),
                           QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) "
                                          "VALUES (7, :nome, :senha, 1)"),
                           {{QStringLiteral("nome"), Funcionario}, {QStringLiteral("senha"), hash}});
        for (int i = 0; i <= vezes; ++i) {
            instalacao.escrever(QStringLiteral("config-local.ini"), configuracao(hash));
            TformModuloLogin janela;
            janela.Desabilitar_AutoLogin = true;
            double parede = 0;
            double cpu = 0;
            AoAbrir<TformModuloLogin> aoAbrir([&](TformModuloLogin* j) {
                digitar(*j, "ed_funcionario", Funcionario);
                auto* caixa = j->findChild<QLineEdit*>(QStringLiteral("ed_senha"));
                digitar(caixa, Senha);
                const double cpuAntes = cpuMs() / 1000.0;
                QElapsedTimer relogio;
                relogio.start();
                QTest::keyClick(caixa, Qt::Key_Return);
                parede = double(relogio.nsecsElapsed()) / 1e9;
                cpu = cpuMs() / 1000.0 - cpuAntes;
                if (j->isVisible())
                    j->done(QDialog::Rejected);
            });
            janela.exec();
            if (!janela.login_) {
                std::fprintf(stderr, "the typed login was refused\n");
                return 1;
            }
            if (i > 0) {  // the first one warms up
                digitado.parede.push_back(parede);
                digitado.cpu.push_back(cpu);
            }
        }
        formBanco = nullptr;
    }

    // The driver in the program ends it once logged in: the whole process is its start-up.
    qputenv("VELORA_CONDUTOR_SAIR_LOGADO", "1");
    Tempos inicio;
    for (int i = 0; i <= vezes; ++i) {
        instalacao.escrever(QStringLiteral("config-local.ini"), configuracao(hash));
        iniciarAteLogado(instalacao, i > 0 ? &inicio : nullptr);  // the first one warms the caches
    }
    imprimir("start to logged-in main window (auto-login)", inicio);
    imprimir("typed login (Enter to accepted)", digitado);
    std::printf("goal: start under 0.35 s, typed login under 0.3 s\n");
    return 0;
}
