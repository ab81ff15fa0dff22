#pragma once

#include <QString>

// A backup made by the database engine itself through its services manager, from inside this
// program: the embedded engine lets no other process open a file this program holds, so the
// backup tool cannot be run beside it. Blocks until the backup ends; meant for a worker thread.
namespace ServicoBackup {

// `servico`: "service_mgr" for the embedded engine, HOST[/PORT]:service_mgr for a server;
// `banco` is the database as the engine sees it, `fbk` the file written (on the engine's
// computer). Throws std::runtime_error with the engine's message.
void copiar(const QString& servico, const QString& usuario, const QString& senha, const QString& banco,
            const QString& fbk);

}  // namespace ServicoBackup
