#pragma once

#include <QString>

class QWidget;

// Pictures of windows and copies of documents a test keeps for a person to look at. One
// switch for all: the folder named by VELORA_TELAS; nothing is kept when it is not set.
namespace ParaVer {

// Where `nome` goes in that folder (created when missing); empty when nothing is kept.
QString caminho(const QString& nome);

// A picture of `janela` as "<nome>.png".
void guardar(QWidget* janela, const QString& nome);
// A copy of the file `arquivo` under the name `nome`.
void guardar(const QString& arquivo, const QString& nome);

}  // namespace ParaVer
