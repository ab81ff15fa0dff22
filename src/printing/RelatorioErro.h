#pragma once

#include <QString>

#include <stdexcept>

// A report that cannot be loaded or prepared (missing or damaged template, unknown dataset or
// field); carries a Portuguese text for the default error box.
class RelatorioErro : public std::runtime_error {
public:
    explicit RelatorioErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
