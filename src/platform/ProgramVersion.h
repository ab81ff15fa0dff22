#pragma once

#include <QString>

// Version text of the executable, major.minor.release.build (1.0.0.0): the
// version the build stamps into the program (and into its Windows version resource).
QString funcaoVersaoExe();
