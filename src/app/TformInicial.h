#pragma once

#include "JanelasModulos.h"
#include "PrimeiraExibicao.h"

#include <QMainWindow>

#include <functional>

namespace Aniversariantes {
enum class Periodo;
}

class BarraStatusPaineis;
class PainelPrimeirosPassos;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The main window: menu, shortcut buttons, notices panel, status bar with clock, and the
// start-up sequence it runs once, 10 ms after it is first shown.
class TformInicial : public PrimeiraExibicao<QMainWindow> {
    Q_OBJECT
public:
    // What the start-up borrows from the rest of the program; tests hand in their own.
    struct Dependencias {
        std::function<void()> login;     // the login step (default chamarLogin)
        std::function<void()> terminar;  // requests the program's end (default: quit the event loop)
        std::function<void()> copiaDoDia;  // the day's first copy in the background (default iniciarCopiaDoDia)
        // After the login: a server connection still kept as the administrator is offered the
        // program's own user (default oferecerContaDoPrograma)
        std::function<void()> contaDoPrograma;
    };

    explicit TformInicial(Dependencias dependencias = {}, QWidget* parent = nullptr);
    ~TformInicial() override;

    // The menu item or separator with this objectName (null when there is none).
    QAction* item(const QString& nome) const;

    QLabel* ImgFundo;
    QPlainTextEdit* log;
    QGroupBox* formPrincipal_MENU_BOTOES;
    QPushButton* btnAgenda;
    QPushButton* btnAtendimentoSalao;
    QPushButton* bntCaixa;
    QPushButton* bntReceber;
    QPushButton* bntPagar;
    QPushButton* bntClientes;
    QPushButton* bntFornecedores;
    QPushButton* bntPainelSalao;
    QFrame* panelAvisos;
    QLabel* label_avisos;
    QLabel* lbSemSenha;  // shown while the built-in employee keeps its factory password
    PainelPrimeirosPassos* painelPrimeirosPassos;
    QLabel* lbClientesAniversarioHoje;
    QLabel* lbClientesAniversarioMes;
    QLabel* lbContasReceberHoje;
    QLabel* lbContasReceberMes;
    QLabel* lbContasPagarHoje;
    QLabel* lbContasPagarMes;
    QLabel* lbEstoqueMinimo;  // stock-controlled products at or below their minimum
    QLabel* lbUltimaCopia;  // age of the newest verified copy, red when too old
    QLabel* lbCopiaExtra;  // shown while the extra copy folder misses the newest copy
    QLabel* lbSenhaNoArquivo;  // shown while the database password lies in a file, not in a secret store
    BarraStatusPaineis* BarraStatus;
    QLabel* lbSemConexao;  // shown while the database server cannot be reached
    QMenuBar* MenuPrincipal;
    QTimer* TimerComeca;
    QTimer* TimerRelogio;

    // The start-up sequence; an error ends it (silently after the first-run hand-over).
    void TimerComecaTimer();
    void TimerRelogioTimer();

    // The birthday counters open the list of those clients (with the client search's permission);
    // its "Relatório" prints the report below.
    void listaAniversariantes(Aniversariantes::Periodo periodo);
    void listaAniversariantesHoje();
    void listaAniversariantesMes();
    // Reports of the other notice counters: each checks its permission and prepares its datasets.
    void relatorioReceberHoje();
    void relatorioReceberMes();
    void relatorioPagarHoje();
    void relatorioPagarMes();
    // The low-stock counter opens the list of those products, then counts again.
    void listaEstoqueMinimo();

protected:
    void aoMostrar() override;
    // Asks for the backup (or makes the automatic one); the window closes whatever happens.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criarMenu();
    void criarBotoes();
    void criarAvisos();
    void sequenciaInicial();
    // "Agenda..." and "Atendimento...": while the cash is closed, offers to open it first; the
    // window opens once a period is open.
    void abrirComCaixaAberto(JanelasModulos::Fabrica JanelasModulos::*janela);
    void abrirJanela(const JanelasModulos::Fabrica& janela);
    // A search from the menu: to browse and edit.
    void abrirPesquisa(const JanelasModulos::Pesquisa& pesquisa);

    Dependencias m_dependencias;
};

// "Gerador Financeiro...": the document generator as a plain dialog inside this program.
void chamarGeradorFinanceiro();

// Starts the day's first copy of the connected database in the background; when it ends the
// notices refresh, and a failure shows as a notification.
void iniciarCopiaDoDia();

// The main window of the running program (null before it is created and after it is gone).
extern TformInicial* formInicial;
