#pragma once

#include <functional>

class QDialog;

// Runs `acao` on the next modal window of class `classe` once it is shown (a password box,
// the thermal receipt...). Polls until it appears.
void quandoAbrir(const char* classe, std::function<void(QDialog*)> acao);
