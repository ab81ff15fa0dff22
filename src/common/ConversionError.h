#pragma once

#include <QString>

#include <stdexcept>

// A text that should hold a number (a money value, a document digit) does not.
// Callers let it travel up like any other conversion failure.
class ConversionError : public std::invalid_argument {
public:
    explicit ConversionError(const QString& text)
        : std::invalid_argument(QStringLiteral("\"%1\" não é um valor numérico válido.")
                                    .arg(text).toStdString())
    {
    }
};
