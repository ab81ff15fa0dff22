#pragma once

#include "ConexaoBanco.h"

#include <QDate>
#include <QString>

#include <functional>

// The first start of each day copies the database into the backups folder on a worker thread,
// through the engine's own services (the embedded engine admits no backup tool beside this
// program). The copy proves itself like any backup, then the folder is pruned and the copy goes
// to the extra folder too.
namespace CopiaDiaria {

// Today has no automatic copy yet.
bool necessaria(const QDate& hoje);

// Makes, proves and places the copy of `hoje`; the outcome's text. Blocks; throws
// std::runtime_error with the reason. `verificador`: the program that proves it (empty: this one).
QString fazer(const CriacaoBanco& banco, const QDate& hoje, const QString& verificador = {});

// When today has no copy and the database is on this computer: fazer() on a worker thread;
// `pronto` runs afterwards on the main thread with the outcome. False when nothing started.
bool iniciar(const CriacaoBanco& banco, std::function<void(bool ok, const QString& texto)> pronto,
             const QString& verificador = {});

// Waits for a copy still running (before the program ends).
void aguardar();

}  // namespace CopiaDiaria
