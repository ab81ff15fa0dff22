#pragma once

#include <QString>

// True when another process holds the file locked for itself: the embedded database engine
// of another program keeps its database file so while it is open.
bool arquivoTravadoPorOutroProcesso(const QString& caminho);
