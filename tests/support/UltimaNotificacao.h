#pragma once

#include <QStringList>

// The title and message of the corner notice last shown (empty when none is).
QStringList ultimaNotificacao();
