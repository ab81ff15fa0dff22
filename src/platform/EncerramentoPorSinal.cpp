#include "EncerramentoPorSinal.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int parSinal[2] = {-1, -1};

void aoReceberSinal(int)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const char byte = 1;
    [[maybe_unused]] const auto escrito = ::write(parSinal[0], &byte, 1);
}

void prepararAviso()
{
    if (parSinal[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, parSinal) != 0)
        return;
    auto* aviso = new QSocketNotifier(parSinal[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        char byte = 0;
        [[maybe_unused]] const auto lido = ::read(parSinal[1], &byte, 1);
        QCoreApplication::quit();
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

}  // namespace EncerramentoPorSinal

#else

namespace EncerramentoPorSinal {
void instalar() {}
}  // namespace EncerramentoPorSinal

#endif
