#pragma once

#include "HandOver.h"
#include "IniFile.h"
#include "ManifestoBackup.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlDatabase;
class QTableWidget;
struct CriacaoBanco;

// Backup and restore of the database. Both hand the work to the hand-over script, which stops
// the program, runs the backup tool and starts the program again; the outcome shows at the next
// start. The closing routine sets the flags and clicks bntBackup without showing the window.
class TformModuloBackup : public QDialog {
    Q_OBJECT
public:
    explicit TformModuloBackup(QWidget* parent = nullptr);

    // The connection's values (lerConexao() takes them from formBanco).
    QString usuario;
    QString senha;
    QString servidor;
    QString porta;
    QString protocolo;
    QString caminho;  // the database file (on the server when not embedded)

    bool perguntarBackup = false;      // the closing routine: no permission check, no restart
    bool pastaLocalAutomatica = false;  // automatic: no dialog, no message, the backups folder of the day
    bool processaBackup = false;       // the backup went ahead (dialog confirmed, or automatic)

    QPushButton* bntBackup;
    QLabel* lbCopiaAutomatica;
    QLineEdit* edCaminhoBackupAutomatico;
    QPushButton* btnEscolherPasta;
    QPushButton* bntRestore;
    QTableWidget* gradeCopias;  // the automatic copies and those of the extra folder, newest first
    QPushButton* bntRestaurarCopia;

    void lerConexao();
    void bntBackupClick();
    void bntRestoreClick();
    void bntRestaurarCopiaClick();
    void btnEscolherPastaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int resultado) override;

private:
    CriacaoBanco banco() const;
    std::optional<ManifestoBackup> contagemDoBanco() const;
    void listarCopias();
    void habilitarRestauracaoDaCopia();
    // Permission, the database free to be replaced, the user's yes: then the hand-over.
    void restaurar(const QString& arquivo);

    IniFile config_local;
};

// Restores replace the database under everybody: one on another computer, or with other
// workstations attached (`conexao`: an open connection to it, or null), is refused with a message
// and a silent abort.
void exigirRestauracaoPossivel(const CriacaoBanco& banco, const QSqlDatabase* conexao, const QString& titulo);

// The question before a restore from the backup window: what the backup holds and the name the
// current database is kept under (the restore at `momento`). No ends the action silently.
void confirmarRestauracao(const CriacaoBanco& banco, const QString& arquivo, const QString& titulo,
                          const QDateTime& momento);

// A restore from either window: extracts an archive, tells the user and hands over; the current
// database is kept under the name of the restore at `momento`. A failure shows its message and
// ends the action silently.
void iniciarRestauracao(const CriacaoBanco& banco, const QString& arquivo, const QString& titulo,
                        const QDateTime& momento = QDateTime::currentDateTime());

// Closing the main window: the backup question, or the automatic backup when
// Outras_Config/ChecaPeguntarBackup is exactly "nao". Nothing while the program is not connected
// or already handing over to a script.
void chamarPerguntarBackup();

// The outcome of the last hand-over (backup, restore, creation), as a notification over
// `janela`; also given back.
HandOver::Outcome mostrarResultadoDoComandoAnterior(QWidget* janela);
