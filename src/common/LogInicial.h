#pragma once

#include <QObject>
#include <QStringList>

// The start-up log: windows and routines append diagnostic lines; the main window shows them
// in its hidden `log` memo. Lines added before anyone listens are kept and can be read back.
class LogInicial : public QObject {
    Q_OBJECT
public:
    static LogInicial* instancia();

    static void adicionar(const QString& linha);
    static QStringList linhas();
    static void limpar();

signals:
    void linhaAdicionada(const QString& linha);

private:
    LogInicial() = default;
    QStringList m_linhas;
};
