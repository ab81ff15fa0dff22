#pragma once

class QApplication;

// How every window looks and speaks: Tahoma 8 (the copies beside the executable or fonts-wine's
// where the system has none) and Qt's own texts (buttons of message boxes, dialogs) in
// Portuguese; and the menu entry ("velora-salao.desktop") the desktop shows its windows under.
namespace Aparencia {

// Adds tahoma.ttf and tahomabd.ttf of the app folder (or of fonts-wine) to the application's fonts, makes
// Tahoma 8 the application font and installs Qt's pt_BR translations. False when Tahoma or
// the translations could not be found (the program runs anyway).
bool aplicar(QApplication& app);

// Before the application exists: the system locale Qt's own dialogs read (the file dialog's
// dates and month names) speaks Brazilian Portuguese; numbers keep the session's conventions.
void idiomaDoSistema();

}  // namespace Aparencia
