#include "EncerramentoPorSinal.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

int parSinal[2] = {-1, -1};
std::atomic<int> prazoMs{0};
std::atomic<int> sinalRecebido{0};
sem_t avisoPrazo;
bool prazoPronto = false;

void aoReceberSinal(int sinal)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const int erroAntes = errno;
    int esperado = 0;
    sinalRecebido.compare_exchange_strong(esperado, sinal);
    const char byte = 1;
    [[maybe_unused]] const auto escrito = ::write(parSinal[0], &byte, 1);
    if (prazoPronto)
        ::sem_post(&avisoPrazo);
    errno = erroAntes;
}

// Waits for the first signal, then gives the orderly end its time.
void vigiarPrazo()
{
    while (::sem_wait(&avisoPrazo) != 0) {
    }
    const int ms = prazoMs.load();
    const struct timespec espera{ms / 1000, long(ms % 1000) * 1000000L};
    ::nanosleep(&espera, nullptr);
    ::_exit(128 + sinalRecebido.load());
}

void prepararAviso()
{
    if (parSinal[0] >= 0 || !QCoreApplication::instance())
        return;
    // Close-on-exec: programs we start must not write into our pair.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, parSinal) != 0)
        return;
    // A handler must never block, even if the loop has stopped reading.
    ::fcntl(parSinal[0], F_SETFL, ::fcntl(parSinal[0], F_GETFL) | O_NONBLOCK);
    auto* aviso = new QSocketNotifier(parSinal[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char byte = 0;
        [[maybe_unused]] const auto lido = ::read(parSinal[1], &byte, 1);
        // The wait the signal interrupted left EINTR behind; the database engine mistakes a
        // stale EINTR for its own interrupted call and retries, so nothing after this sees it.
        errno = 0;
        // exit, not quit: quit would first ask every window to close (and a window that asks
        // a question would keep us running); exit leaves every nested loop as well.
        QCoreApplication::exit(0);
    });
}

}  // namespace

namespace EncerramentoPorSinal {

void instalar()
{
    prepararAviso();
    if (parSinal[0] < 0)
        return;
    struct sigaction acao = {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int sinal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sinal, &acao, nullptr);
}

void definirPrazo(int milissegundos)
{
    prazoMs = milissegundos;
    if (milissegundos <= 0 || prazoPronto)
        return;
    if (::sem_init(&avisoPrazo, 0, 0) != 0)
        return;
    std::thread(vigiarPrazo).detach();
    prazoPronto = true;
}

}  // namespace EncerramentoPorSinal

#else

namespace EncerramentoPorSinal {
void instalar() {}
void definirPrazo(int) {}
}  // namespace EncerramentoPorSinal

#endif
