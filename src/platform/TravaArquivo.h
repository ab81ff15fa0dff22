#pragma once

#include <QString>
#include <QStringList>

// True when another process holds the file locked for itself: the embedded database engine
// of another program keeps its database file so while it is open.
bool arquivoTravadoPorOutroProcesso(const QString& caminho);

// The other processes of this computer that have the file open, as "processo PID (PROGRAM)".
// Linux reads /proc; elsewhere the list is empty (the caller then names no one).
QStringList processosComArquivo(const QString& caminho);
