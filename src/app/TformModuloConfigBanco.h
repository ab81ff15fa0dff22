#pragma once

#include "ConnectionSettings.h"

#include <QDialog>
#include <QMap>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Connection settings: the six keys of config-local.ini [Banco_Dados], a test on a connection
// of its own, confirm (save, then restart the program through the hand-over script), and the
// restore of a backup into the database these settings name (the first run's way to its
// database). Closed without a connection, it shows the server status and ends the program.
class TformModuloConfigBanco : public QDialog {
    Q_OBJECT
public:
    // `terminar` asks the program to end (after a confirm, or a close with no connection).
    explicit TformModuloConfigBanco(std::function<void()> terminar, QWidget* parent = nullptr);

    QLineEdit* ed_Database;
    QPushButton* bntAbrirBanco;
    QLineEdit* ed_HostName;
    QLineEdit* ed_Port;
    QLineEdit* ed_User;
    QLineEdit* ed_Password;
    // The stored password is never shown: this button opens the box to type a new one.
    QPushButton* bntAlterarSenha;
    QComboBox* ed_Protocol;
    QPushButton* bntTestar;
    QPushButton* bntOK;
    QPushButton* bntCancelar;
    QPushButton* bntRestore;
    QCheckBox* ChecaZIP2;
    // Help pictures beside the database, host, port, user, password and protocol.
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    QLabel* Image5;
    QLabel* Image6;
    QLabel* Image7;

    // Connects with the values typed; a failure shows why and ends the action silently.
    void bntTestarClick();
    void bntOKClick();
    void bntAbrirBancoClick();
    void bntRestoreClick();
    void ChecaZIP2Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int resultado) override;

private:
    void carregar();
    ConnectionSettings digitada() const;
    bool senhaDigitada() const;
    // Server connections: the program's own user instead of the administrator, its password kept
    // in the secret store. Gives the notice of where it went (empty: nothing kept).
    QString guardarAcesso(ConnectionSettings& s);
    void alterarSenha();

    ConnectionSettings m_guardada;

    std::function<void()> m_terminar;
    QMap<QObject*, QString> m_ajuda;
};
