#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

// Whether a database connection dropped and is waiting to attach again. The driver reports
// each lost and each regained attachment; the main window shows the state in its status bar.
// A connection of another thread (the dashboard's second one) reports here too.
class EstadoConexao : public QObject {
    Q_OBJECT
public:
    static EstadoConexao& instancia();

    // True while some connection is down.
    bool semConexao() const;
    // The server of the last connection that dropped ("127.0.0.1/3050"); empty when embedded.
    QString servidor() const;

    // The text the status bar shows while a connection is down.
    static QString textoSemConexao();

    void perdida(const QString& servidor);
    void restabelecida();

signals:
    void mudou(bool semConexao);

private:
    EstadoConexao() = default;
    mutable QMutex m_mutex;
    int m_perdidas = 0;
    QString m_servidor;
};
