#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A database server installation the status check looks for: the server executable and, where
// the system has one, its uninstaller (an installation counts only when both exist).
struct InstalacaoFirebird {
    QString servidor;
    QString desinstalador;  // empty: removed by the system's package manager
};

// What the server status check learns from this computer and what it does about it. The
// program uses doSistema(); tests hand in their own installations, process check and steps.
struct AmbienteFirebird {
    // Known installations in the order they are looked for: a later one found replaces an earlier.
    QList<InstalacaoFirebird> instalacoes;
    // Versions too old to coexist with a current one (Windows).
    QList<InstalacaoFirebird> versoesAntigas;
    // Version text of a server executable ("3.0.11.33637"); "1.0.0" when it cannot be read.
    std::function<QString(const QString& servidor)> versao;
    // Is a process of this executable name running?
    std::function<bool(const QString& nomeProcesso)> processoAtivo;
    // The attempt to start the stopped server; gives the lines that tell what was done.
    std::function<QStringList()> iniciarServidor;
    // Puts the recommended version in place (`versao` "3.0" or "2.5"), first removing the
    // installation of `desinstalador` when given; gives the lines that tell what to do.
    std::function<QStringList(const QString& versao, const QString& desinstalador)> reinstalar;
    // Removes the old versions (their uninstallers) and installs the current one.
    std::function<void(const QStringList& desinstaladores)> removerAntigas;

    static AmbienteFirebird doSistema();
};

// "3.0.11.33637" out of a text such as "Firebird TCP/IP server version LI-V3.0.11.33637 Firebird 3.0";
// "1.0.0" when it holds no version.
QString versaoDoTexto(const QString& texto);

// The database file's on-disk structure refused by the server, from the engine's message
// ("unsupported on-disk structure for file ...; found 12.0, support 11.2").
struct DiagnosticoEstrutura {
    QString versaoBancoDados;  // the server version the file needs ("2.5", "3.0"); empty: none to propose
    QStringList linhas;        // what the status window says
};
DiagnosticoEstrutura diagnosticarEstrutura(const QString& mensagem);
