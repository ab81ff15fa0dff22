#pragma once

#include <QString>

#include <stdexcept>

// A hand-over script or another operating-system request could not be prepared;
// carries a Portuguese text fit for the user.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
