#pragma once

#include <QString>

#include <functional>

class QWidget;

// Typing as a person does, key by key, so the window's key filters see every character.

// Types `texto` at the cursor of `caixa`, one character at a time (non-ASCII included).
void teclar(QWidget* caixa, const QString& texto);

// Enters `caixa` (a line, an editable list or any focusable control), selects what it holds,
// deletes it and types `texto` in its place.
void digitar(QWidget* caixa, const QString& texto);
// The same on the control named `nome` inside `janela`.
void digitar(const QWidget& janela, const char* nome, const QString& texto);

// Gives `caixa` the focus as the Tab key does and lets the window react.
void focar(QWidget* caixa);

// Enters `caixa`, types `texto` in place of what it held and leaves for `proxima`, so the
// window's checks on leaving a box run.
void preencher(QWidget* caixa, const QString& texto, QWidget* proxima);

// Types `texto` (ASCII) as a keyboard does, after `antes` has run (leaving a box with Tab or a
// click): each key goes to the control that has the focus when it is pressed, so a window
// that opens on the way (a message box) takes the keys that follow. Returns once all are typed.
void teclarNoFoco(const QString& texto, const std::function<void()>& antes);
