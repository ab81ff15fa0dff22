#pragma once

class QLineEdit;
class QString;
class QWidget;

// A money box named `nome`: typed as every money box is (FiltroTeclasValor, sign and point
// taken) and read with FiltroTeclasValor::valor.
QLineEdit* caixaDinheiro(const QString& nome, QWidget* pai);
