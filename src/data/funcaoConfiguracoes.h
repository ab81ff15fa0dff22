#pragma once

#include <QString>

// The settings table CONFIGURACOES, shared by every workstation, read and written through
// formBanco->qConfiguracoes. Keys are found ignoring case; every value is text, and a missing
// row and an empty value both mean "not configured".

// Value of the key; a key read for the first time is created with an empty value.
// Errors never reach the user: the result is empty and a line goes to the start-up log.
QString funcaoPegaConfig(const QString& chave);

// Stores valor under chave (note the order: value first); the row is edited only when the
// value differs. qConfiguracoes must be open. False on any error, with no message.
bool funcaoAtualizaConfig(const QString& valor, const QString& chave);
