#pragma once

#include <QString>

#include <stdexcept>

// A database failure or a refused value; carries a Portuguese text fit for the user.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
