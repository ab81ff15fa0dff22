#pragma once

class QApplication;

// How every window looks and speaks: Tahoma 8 (the copies beside the executable where the
// system has none) and Qt's own texts (buttons of message boxes, dialogs) in Portuguese.
namespace Aparencia {

// Adds tahoma.ttf and tahomabd.ttf of the app folder to the application's fonts, makes
// Tahoma 8 the application font and installs Qt's pt_BR translations. False when Tahoma or
// the translations could not be found (the program runs anyway).
bool aplicar(QApplication& app);

// Before the application exists: the system locale Qt's own dialogs read (the file dialog's
// dates and month names) speaks Brazilian Portuguese; numbers keep the session's conventions.
void idiomaDoSistema();

}  // namespace Aparencia
