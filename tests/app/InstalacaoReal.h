#pragma once

#include "PastaPrograma.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A fresh app folder (PastaPrograma) with the real executable and the files the build lays
// beside it (no database), for tests that run the program itself, offscreen. The program runs with the
// test driver plugin, which reports what it shows to relatorio.txt and answers its message
// boxes. Programs the hand-over script starts again become children of the test process
// (it is made a subreaper), so their exit codes can be read too.
class InstalacaoReal {
public:
    InstalacaoReal();

    QString caminho(const QString& arquivo = {}) const;
    bool existe(const QString& arquivo) const;
    void escrever(const QString& arquivo, const QByteArray& conteudo, bool executavel = false) const;

    // SALAO_DADOS_VAZIO.fbk restored as SALAO_DADOS.FDB (a program that ran before).
    Resultado restaurarBancoVazio() const;

    // Starts the program; `resposta` is the driver's answer to message boxes ("sim", "ok",
    // "manter").
    std::unique_ptr<QProcess> iniciar(const QString& resposta);

    // Report lines so far, each split at tabs (kind, pid, fields...).
    QList<QStringList> linhas() const;
    // Waits (up to a minute) for a report line of this kind, from `pid` when it is not 0,
    // matching `aceita`; the line, or empty when none came.
    QStringList esperar(const QString& tipo, qint64 pid = 0,
                        const std::function<bool(const QStringList&)>& aceita = {}) const;

    // SIGTERM to a program started here or by a hand-over, then its exit code
    // (-1 when it did not end normally within a minute; it is killed then).
    static int encerrar(QProcess& programa);
    static int encerrar(qint64 pid);

    // Becomes the reaper of orphaned descendants (Linux).
    static void adotarDescendentes();

private:
    PastaPrograma m_pasta;
};
