#pragma once

class QComboBox;
class QLineEdit;

// Boxes whose typing turns into upper case (what the user types or pastes; texts the program
// sets are kept as they are).
void funcaoCaixaAlta(QLineEdit* caixa);
void funcaoCaixaAlta(QComboBox* caixa);
