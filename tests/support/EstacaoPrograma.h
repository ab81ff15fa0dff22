#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

// The main of a second-workstation program for the two-process tests (started by EstacaoRemota):
//   <program> <host> <port> <database file> [arguments...]   (password: VELORA_TEST_FB_PASSWORD)
// It opens the connection `Conexao` on the private server, answers "pronta" (or
// "recusado\t<message>" and ends), then hands each line of stdin, split at tabs, to the command
// handler made by `preparar`, which answers one line with responder().
namespace EstacaoPrograma {

inline const QString Conexao = QStringLiteral("Estacao");

void responder(const QString& linha);

// A command line split at tabs, and stdin for a command that waits for a further line.
using Comando = std::function<void(const QStringList& partes, QTextStream& entrada)>;

// `uso`: the arguments after the database file, for the usage line; `argumentos`: how many.
// `preparar` runs once connected, with those arguments.
int executar(int argc, char** argv, const QString& uso, int argumentos,
             const std::function<Comando(const QStringList& argumentos)>& preparar);

}  // namespace EstacaoPrograma
