#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

class QThread;

// A TCP relay on a loopback port between the program and the database server, in a thread of its
// own (the client library waits on its socket in the caller's thread). It counts round trips:
// each answer of the server that follows bytes the client sent since the previous answer is one,
// however many packets either side splits them into. With a delay, every burst reaches the other
// side that much later in each direction, as over a slow network.
class ProxyContador {
public:
    // Relays 127.0.0.1:<porta()> to 127.0.0.1:`portaServidor`; `atrasoMs` is half a round trip.
    explicit ProxyContador(quint16 portaServidor, int atrasoMs = 0);
    ~ProxyContador();
    ProxyContador(const ProxyContador&) = delete;
    ProxyContador& operator=(const ProxyContador&) = delete;

    quint16 porta() const { return m_porta; }
    // Round trips so far, over every connection relayed.
    int idasVoltas() const { return m_idasVoltas.load(); }
    // Connections accepted so far.
    int conexoes() const { return m_conexoes.load(); }

private:
    std::unique_ptr<QThread> m_thread;
    quint16 m_porta = 0;
    std::atomic<int> m_idasVoltas{0};
    std::atomic<int> m_conexoes{0};
};
