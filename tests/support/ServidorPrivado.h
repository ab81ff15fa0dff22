#pragma once

#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own (folder, loopback port, password), started and stopped
// from the test through scripts/firebird-test-server.sh, for tests that take the server away
// mid-action without disturbing the shared one. Databases live beside the server's folder,
// so they survive a restart. instalado() is false where no server binary exists (skip then).
class ServidorPrivado {
public:
    ServidorPrivado();
    ~ServidorPrivado();
    ServidorPrivado(const ServidorPrivado&) = delete;
    ServidorPrivado& operator=(const ServidorPrivado&) = delete;

    static bool instalado();

    // Starts it (again: same port and password); false with the reason in erro().
    bool iniciar();
    void parar();
    QString erro() const { return m_erro; }

    QString endereco() const;  // "127.0.0.1/<port>"
    QString senha() const { return m_senha; }
    // A folder for database files that outlives restarts of the server.
    QString pastaDados() const;
    // TestDatabase's server engine (and so ProgramaInstalado(Engine::Server)) reaches this server.
    void usarComoServidorDosTestes() const;
    // A shell command that stops the server, for a process started to stop it mid-action.
    QString comandoParar() const;

private:
    bool rodarScript(const QStringList& argumentos);

    QTemporaryDir m_raiz;
    int m_porta = 0;
    QString m_senha;
    QString m_erro;
};
