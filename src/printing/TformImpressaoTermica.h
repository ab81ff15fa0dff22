#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTextEdit;

// ".:: Impressão Térmica ::.": previews a short plain-text document (a receipt, the cash
// closing) at a chosen column count and margin, and prints it as text lines on the printer
// chosen for that kind of document. Printer, font, columns and margin are remembered per
// OrigemID in config.ini.
class TformImpressaoTermica : public QDialog {
    Q_OBJECT
public:
    using GeradorTexto = std::function<QString(int colunas, const QString& tipoImpressao)>;

    explicit TformImpressaoTermica(QWidget* parent = nullptr);

    // Set by the caller before showing.
    QString OrigemID;              // "receber" or "caixafechamento": names the settings sections
    QString textoSimplesDireto;    // a ready text; when not blank it is printed as is
    GeradorTexto funcaoGerarTexto; // builds the text otherwise
    QString tipoImpressao;         // passed to the builder

    int tamanhoColunaImpressao = 58;
    int impressorapadrao = -1;     // index in the system's printer list

    // Runs on every show, and again after a printer has been chosen: preview, stored printer
    // (asking for one until one is stored), columns, margins, then `auto` printing.
    void procedimentoExibir();
    // The preview: the ready text or the builder's, each line with the margin blanks.
    void gerarVisualizacao();
    // Prints the preview on the chosen printer and closes; false (window open) when the
    // printer is missing.
    bool imprimir();
    // The printer dialog, then the show procedure again.
    void escolherImpressora();
    // The font dialog; an accepted font goes to the preview and to config.ini.
    void ajustarFonte();

    QFont fonteImpressao() const { return m_fonte; }
    QColor corFonteImpressao() const { return m_corFonte; }

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    void done(int resultado) override;

private:
    void montarTela();
    void ligarSinais();
    void colunasMudaram(int colunas);
    void margensMudaram(int indice);
    void aplicarFonte();
    // Asks for a printer and stores it; false when there is none to choose from.
    bool perguntarImpressora();
    std::optional<int> indiceGuardado() const;
    void avisar(const QString& texto) const;

    QGroupBox* gbVisualizacao = nullptr;
    QTextEdit* memo1 = nullptr;
    QGroupBox* gbConfiguracoes = nullptr;
    QSlider* tbLarguraImpressao = nullptr;
    QComboBox* cbMargens = nullptr;
    QPushButton* bntAjustarFonte = nullptr;
    QPushButton* bntEscolherImpressora = nullptr;
    QLabel* lbimpressora = nullptr;
    QPushButton* bntFechar = nullptr;
    QPushButton* bntImprimir = nullptr;
    QAction* mnEscolherImpressoraPadrao = nullptr;
    QAction* mnEscolherFontePadrao = nullptr;
    QAction* mnAjustarNumeroColunas = nullptr;
    QMenu* popupImpressora = nullptr;
    QAction* mnTrocarImpressora = nullptr;

    QFont m_fonte;
    QColor m_corFonte = Qt::black;
    // A printer chosen while config.ini could not be written: used for this window only.
    std::optional<int> m_indiceNaoGravado;
};

// The instance the start-up sequence creates (null until then).
extern TformImpressaoTermica* formImpressaoTermica;
