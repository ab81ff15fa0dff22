#pragma once

#include <QString>

// The settings files beside the executable (config-local.ini, config.ini): `arquivo` is a bare
// file name resolved against the app folder. A missing file reads as all defaults and is
// created by the first write; every write saves the file at once.

QString LerConfigINI(const QString& secao, const QString& chave, const QString& arquivo,
                     const QString& padrao = {});

// False when the file cannot be written.
bool GravarConfigINI(const QString& secao, const QString& chave, const QString& valor,
                     const QString& arquivo);
