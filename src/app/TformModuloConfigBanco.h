#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// Connection settings: the six keys of config-local.ini [Banco_Dados], a test on a connection
// of its own, and confirm (save, then restart the program through the hand-over script).
class TformModuloConfigBanco : public QDialog {
    Q_OBJECT
public:
    // `terminar` asks the program to end (after a confirm, or a close with no connection).
    explicit TformModuloConfigBanco(std::function<void()> terminar, QWidget* parent = nullptr);

    QLineEdit* ed_Database;
    QLineEdit* ed_HostName;
    QLineEdit* ed_Port;
    QLineEdit* ed_User;
    QLineEdit* ed_Password;
    QComboBox* ed_Protocol;
    QPushButton* bntTestar;
    QPushButton* bntOK;
    QPushButton* bntCancelar;

    // Connects with the values typed; a failure shows why and ends the action silently.
    void bntTestarClick();
    void bntOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void carregar();

    std::function<void()> m_terminar;
};
