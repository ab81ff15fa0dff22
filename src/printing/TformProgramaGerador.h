#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class DataSource;
class Dataset;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class Relatorio;

// The document generator: the host of the receipt and booklet windows. It owns the connection
// `Conexao` to the generator's own file gerador_dados.db3 (app folder), the four datasets those
// windows edit and print, and the report component they load their templates into.
//
// Inside the salon program it is a plain dialog with its three buttons (the caller hides the
// rest and sets desativarPropaganda); run on its own it keeps its menu, labels, status bar and
// advertising panel.
class TformProgramaGerador : public QDialog {
    Q_OBJECT
public:
    explicit TformProgramaGerador(QWidget* parent = nullptr);
    ~TformProgramaGerador() override;

    // The show step: connects gerador_dados.db3 (created from its script when missing), opens
    // and refreshes the four datasets, fills the status bar. Inside the salon program the
    // company dataset is the salon's own. Throws on failure.
    void FormShow();

    // Binds "Empresa" (and dsEmpresa) to another company dataset, such as the salon's.
    void usarEmpresa(Dataset* empresa);
    Dataset* empresa() const;

    int desativarPropaganda() const { return m_desativarPropaganda; }
    void setDesativarPropaganda(int valor) { m_desativarPropaganda = valor; }

    // Run by the generator's own menu: empties its three tables in one transaction.
    void limparTudo();

    // The connection name of this window's `Conexao`.
    QString Conexao;
    Dataset* qEmpresa;
    Dataset* qReceber;
    Dataset* qClientes;
    Dataset* qRecibos;
    DataSource* dsEmpresa;
    DataSource* dsReceber;
    DataSource* dsClientes;
    DataSource* dsRecibos;
    Relatorio* FastProjeto;

    // The windows of other parts of the program it opens; how they open is set by the program's
    // wiring. Unset: nothing opens.
    enum class OutraJanela { CalcularTroco, Ajuda, Contato };
    static inline std::function<void(OutraJanela)> abrirOutra;

    static QString nomeProprio() { return QStringLiteral("Velora Gerador Financeiro"); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void montarMenu();
    void abrirOutraJanela(OutraJanela janela);
    void bntGerarCarneClick();
    void bntReciboClick();
    void bntConfigurarClick();
    void atualizarPropaganda();
    bool embutido() const;

    QPushButton* bntGerarCarne;
    QPushButton* bntRecibo;
    QPushButton* btnCalcularTroco;
    QPushButton* bntConfigurar;
    QLabel* lb_programa;
    QLabel* lb_descricao;
    QStatusBar* BarraStatus;
    QLabel* m_paineis[3];
    QPointer<QMenuBar> MenuGerador;
    QPointer<QLabel> WebBrowser1;
    QTimer* TimerIniciaPropaganda;
    QTimer* TimerAtualizaPropaganda;

    Dataset* m_empresa;
    int m_desativarPropaganda = 0;
};

// The generator while it exists (the receipt and booklet windows use its datasets).
extern TformProgramaGerador* formProgramaGerador;

// Opens (creating it from the program's script when missing) the generator file `arquivo` as
// the SQLite connection `conexao`. Throws DatabaseError.
void abrirBancoGerador(const QString& conexao, const QString& arquivo);
