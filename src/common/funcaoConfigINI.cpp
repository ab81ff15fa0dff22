/*
 * Reads and writes single keys of a settings file in the app folder through IniFile, which is
 * built anew for each call.
 */
#include "funcaoConfigINI.h"

#include "AppFolder.h"
#include "IniFile.h"

QString LerConfigINI(const QString& secao, const QString& chave, const QString& arquivo,
                     const QString& padrao)
{
    return IniFile(AppFolder::filePath(arquivo)).readString(secao, chave, padrao);
}

bool GravarConfigINI(const QString& secao, const QString& chave, const QString& valor,
                     const QString& arquivo)
{
    // Anything thrown while writing is returned as false, like a write that failed.
    try {
        return IniFile(AppFolder::filePath(arquivo)).writeString(secao, chave, valor);
    } catch (...) {
        return false;
    }
}
