#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// A box whose text is no value it can take. Leaving it opens no message box: the user has
// moved on and keeps typing, and a message box would take those keys. The box is marked
// instead (red frame, a warning sign inside it, the reason in its tip and accessible
// description) until its text is mended, and the window refuses it when saving (`primeira`).
namespace MarcaRecusa {

// What is wrong with `texto` typed in a box (empty when it is a value the box takes).
using Conferencia = std::function<QString(const QString& texto)>;

// From now on, leaving `caixa` checks its text with `conferir` and marks or unmarks it; a
// marked box is unmarked as soon as its text is mended. A second call replaces the check.
void vigiar(QLineEdit* caixa, Conferencia conferir);

// The name of `caixa` as its label reads (its accessible name, without the closing colon).
QString nomeDa(const QWidget* caixa);

// Why `caixa` is marked (empty when it is not).
QString recusa(const QLineEdit* caixa);

struct Recusada {
    QLineEdit* caixa;
    QString mensagem;
};

// Checks every watched box of `janela` the user can type into and marks the refused ones;
// the first of them in Tab order, if any.
std::optional<Recusada> primeira(QWidget* janela);

}  // namespace MarcaRecusa
