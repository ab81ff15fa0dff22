#pragma once

class QWidget;

// Window sizes taken from the screen the window shows on, so a 1280×720 screen holds the
// whole window and a larger one lends it its space.
namespace TamanhoNaTela {

// A share (0..1) of the available screen area, centred on it.
void ocuparFracao(QWidget* janela, double fracao);

// Wide enough for the whole title in the title bar (its buttons included), within the screen.
void caberTitulo(QWidget* janela);

}  // namespace TamanhoNaTela
