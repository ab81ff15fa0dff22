#pragma once

#include <QString>

class QWidget;

// Files of the layouts each employee keeps on this workstation, under "configs" in the app
// folder. The employee's code is part of every name, so each employee has his own layouts.
namespace PastaConfigs {

// App folder + "configs" + separator.
QString caminho();

// caminho() + the logged employee's code + nome ("3" + "config-forms.ini").
QString arquivoDoFuncionario(const QString& nome);

// Creates the folder when missing; false when it cannot be created.
bool criar();

}  // namespace PastaConfigs

// Size, position and state of a window, per employee, in "configs/<E>config-forms.ini" under
// a section named after the window (its objectName). Every error is ignored: a window whose
// layout cannot be read or written keeps its designed layout.
namespace funcaoPosicoesFormulario {

// At creation: Width over 800 and Height over 600 are applied, Left and Top when present
// (negative ones become 0), then "wsNormal" / "wsMaximized". A value that is not a number
// stops the loading there.
void carregar(QWidget* janela);

// At close: Width, Height, Left, Top and WindowState (none for a minimised window).
void salvar(QWidget* janela);

}  // namespace funcaoPosicoesFormulario
