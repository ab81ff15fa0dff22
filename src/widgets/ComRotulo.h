#pragma once

class QString;
class QWidget;

// `caixa` under its label, the label its buddy (and so its accessible name).
QWidget* comRotulo(const QString& rotulo, QWidget* caixa);
