#pragma once

#include <QString>

// True when a running process's executable has this name (its file name, or the
// whole program text the system reports), compared without regard to case.
bool funcaoVerificaProcessoEstaAberto(const QString& nome);
