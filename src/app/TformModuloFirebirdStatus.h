#pragma once

#include "AmbienteFirebird.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QTimer;

// Diagnoses why the database cannot be reached: old server versions, an installed 2.5 or 3.0
// server, its process, the database file and whether the server opens it. Every finding is a
// line in Memo1; fixes it cannot make itself are said as what the administrator runs. Created
// with the program; shown when the connection settings close without a connection.
class TformModuloFirebirdStatus : public QDialog {
    Q_OBJECT
public:
    // `terminar` asks the program to end (closing with no connection).
    explicit TformModuloFirebirdStatus(AmbienteFirebird ambiente, std::function<void()> terminar,
                                       QWidget* parent = nullptr);

    QPushButton* btnVerificarFirebird;
    QPlainTextEdit* Memo1;
    QPushButton* btnIdentificarVersoesAntigas;
    QPushButton* btnVerificarInstalacao;
    QPushButton* btnVerificarServico;
    QPushButton* btnEstrturaDB;
    QPushButton* btnReinstalar;
    QTimer* TimerChecaServico;

    QString caminhoinstalacao;
    QString nomeprocesso;
    QString versaoFirebirdInstalada;
    QString versaoBancoDados;
    bool statusServico = false;
    bool dbExiste = false;
    bool erroEstruturaDB = false;

    // The whole sequence (also run when the window is shown).
    void btnVerificarFirebirdClick();
    // False when old versions were found and handed over for removal.
    bool btnIdentificarVersoesAntigasClick();
    bool btnVerificarInstalacaoClick();
    bool btnVerificarServicoClick();
    void btnEstrturaDBClick();
    void btnReinstalarClick();
    void TimerChecaServicoTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void linha(const QString& texto);

    AmbienteFirebird m_ambiente;
    std::function<void()> m_terminar;
};

// The instance the running program creates at start (null elsewhere, tests included).
extern TformModuloFirebirdStatus* formModuloFirebirdStatus;
