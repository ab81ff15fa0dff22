/*
 * Returns the version text the build defines in VELORA_VERSION_TEXT.
 */
#include "ProgramVersion.h"

#include "VeloraVersion.h"

QString funcaoVersaoExe()
{
    return QStringLiteral(VELORA_VERSION_TEXT);
}
