/*
 * Relays loopback connections to a database server through a QTcpServer on its own thread, with an
 * optional delay. For each accepted client it opens a socket to the server and puts an Atraso in
 * each direction. A per-connection flag marks that the client has sent bytes, and the next bytes
 * from the server then count one round trip. The constructor blocks on a semaphore until the
 * server listens, so porta() is valid once the object exists. All relay objects live on that
 * thread and are reached from the caller only through the atomics and the port.
 */
#include "ProxyContador.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <deque>

namespace {

// Bytes held back until their time, in order.
class Atraso : public QObject {
public:
    Atraso(QTcpSocket* destino, int atrasoMs, QObject* parent) : QObject(parent), m_destino(destino), m_atrasoMs(atrasoMs)
    {
        m_relogio.start();
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Atraso::entregar);
    }

    void enviar(const QByteArray& dados)
    {
        // With no delay the bytes go straight through, and no timer runs.
        if (m_atrasoMs <= 0) {
            if (m_destino)
                m_destino->write(dados);
            return;
        }
        // Every burst waits the same delay, so deadlines grow in queue order and the front is
        // always the next one due.
        m_fila.push_back({m_relogio.elapsed() + m_atrasoMs, dados});
        // A running timer already targets an earlier deadline, so it is left alone.
        if (!m_timer.isActive())
            m_timer.start(m_atrasoMs);
    }

private:
    void entregar()
    {
        const qint64 agora = m_relogio.elapsed();
        // This delivers every burst now due, in order, since several may fall due on one timeout.
        while (!m_fila.empty() && m_fila.front().first <= agora) {
            // The QPointer becomes null once its socket is deleted, and the bytes are then
            // dropped.
            if (m_destino)
                m_destino->write(m_fila.front().second);
            m_fila.pop_front();
        }
        if (!m_fila.empty())
            m_timer.start(int(m_fila.front().first - agora));
    }

    QPointer<QTcpSocket> m_destino;
    int m_atrasoMs;
    QElapsedTimer m_relogio;
    QTimer m_timer;
    std::deque<std::pair<qint64, QByteArray>> m_fila;
};

}  // namespace

ProxyContador::ProxyContador(quint16 portaServidor, int atrasoMs) : m_thread(std::make_unique<QThread>())
{
    QSemaphore pronto;
    // The lambdas run on the relay thread, so they capture pointers to the members rather than
    // this.
    std::atomic<int>* idasVoltas = &m_idasVoltas;
    std::atomic<int>* conexoes = &m_conexoes;
    quint16* porta = &m_porta;
    QObject* contexto = new QObject;
    contexto->moveToThread(m_thread.get());
    // contexto and every object parented to it are deleted on the relay thread once its event loop
    // ends.
    QObject::connect(m_thread.get(), &QThread::finished, contexto, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(contexto, [=, &pronto] {
        auto* servidor = new QTcpServer(contexto);
        QObject::connect(servidor, &QTcpServer::newConnection, contexto, [=] {
            while (QTcpSocket* cliente = servidor->nextPendingConnection()) {
                ++*conexoes;
                cliente->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                // destino and both Atraso objects are children of cliente, so deleting cliente on
                // disconnect removes the whole connection.
                auto* destino = new QTcpSocket(cliente);
                destino->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                auto* paraServidor = new Atraso(destino, atrasoMs, cliente);
                auto* paraCliente = new Atraso(cliente, atrasoMs, cliente);
                // Whether the client sent anything since the server last answered.
                auto pedido = std::make_shared<bool>(false);
                QObject::connect(cliente, &QTcpSocket::readyRead, cliente, [=] {
                    *pedido = true;
                    paraServidor->enviar(cliente->readAll());
                });
                QObject::connect(destino, &QTcpSocket::readyRead, cliente, [=] {
                    // Server bytes count as a round trip only if the client sent something since
                    // the last count. A request followed by an answer split into three packets
                    // counts once.
                    if (*pedido) {
                        *pedido = false;
                        ++*idasVoltas;
                    }
                    paraCliente->enviar(destino->readAll());
                });
                QObject::connect(cliente, &QTcpSocket::disconnected, destino, &QTcpSocket::disconnectFromHost);
                QObject::connect(destino, &QTcpSocket::disconnected, cliente, &QTcpSocket::disconnectFromHost);
                QObject::connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
                destino->connectToHost(QHostAddress::LocalHost, portaServidor);
            }
        });
        // Port 0 lets the system pick a free port, which porta() then reports.
        servidor->listen(QHostAddress::LocalHost, 0);
        *porta = servidor->serverPort();
        pronto.release();
    });
    // This waits until the port is stored, so the caller never reads 0.
    pronto.acquire();
}

ProxyContador::~ProxyContador()
{
    // quit ends the event loop, which triggers finished and the deletion of contexto. wait blocks
    // until the thread is gone before the members it points to are destroyed.
    m_thread->quit();
    m_thread->wait();
}
