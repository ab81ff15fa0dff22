#pragma once

#include "JanelaCaixa.h"

class DataBinder;
class Dataset;
class EventosControles;
class LeituraDasCaixas;
class QAction;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// ".:: <program> :: Controle do Caixa ::.": the newest cash period and its entries, in datasets
// of the window's own. Three states: "closed" (a new period row waiting for the opening amount),
// "open" (the open period, its entries, closing and carry-overs) and "history"
// (caixaHistorico = 1: the period periodoHistorico the history window chose, read-only). A new
// entry always goes into the period open when it is booked; the window then shows that period
// (a past period shown in the history asks first, then the window turns to the open one).
class TformModuloCaixaControle : public JanelaCaixa {
    Q_OBJECT
    Q_PROPERTY(int caixaHistorico MEMBER caixaHistorico)
public:
    explicit TformModuloCaixaControle(QWidget* parent = nullptr);
    ~TformModuloCaixaControle() override;

    int caixaHistorico = 0;
    int periodoHistorico = 0;  // CAI_CODIGO shown in the history state

    // The actions of the buttons and keys; errors never escape.
    void btnVerificarAberturaClick();     // state refresh
    void btnAtualizaLancamentosClick();   // entries of the shown period
    void btnAbrirCaixaClick();            // opening
    void btnFecharCaixaClick();           // closing (F4)
    void bntNovaEntradaClick();           // new entry (F2)
    void bntEditarClick();                // correction (F3)
    void btnAlterarSaldosIniciaisClick(); // carry-over window
    void anteriorClick();                 // "Anterior?"
    void editarSaldoFinal();              // "Editar Saldo Final..."

    // Closing texts, built by the closing and kept for the receipt.
    QString textoFechamento() const { return m_textoFechamento; }
    // The period shown and its entries.
    Dataset* periodo() const { return m_controle; }
    Dataset* lancamentos() const { return m_caixa; }

public slots:
    void done(int resultado) override;

protected:
    void aoMostrar() override;

private:
    void montarTela();
    QGroupBox* montarInformacoes();
    QGroupBox* montarLancamentos();
    QLayout* montarBotoes();
    void montarMenus();
    void ligarEventos();
    void mostrarEstado(const QString& texto, quint32 corBGR);
    void modoHistorico();
    bool estadoAberto() const;
    bool estadoFechado() const;
    int periodoMostrado() const;
    void cancelarPendente();
    void tornarEditavel(QLineEdit* caixa);
    void sairDaCorrecao(QLineEdit* caixa);
    void corrigirData(QLineEdit* caixa);
    void imprimirFechamento(const QString& resumo);
    void abrirMenuRelatorios();
    void relatorioAgrupado(bool porConta);
    void relatorioLista(const QString& modelo, bool exigePeriodo);
    void atualizarLancamentos();

    Dataset* m_funcionarios = nullptr;  // names of who booked, opened and closed, read for the lists
    Dataset* m_controle = nullptr;
    Dataset* m_caixa = nullptr;
    DataBinder* m_binder = nullptr;
    LeituraDasCaixas* m_leitura = nullptr;
    EventosControles* m_eventos = nullptr;
    QString m_textoFechamento;

    QGroupBox* GroupBoxInformacoes = nullptr;
    QGroupBox* GroupBoxLancamentos = nullptr;
    QLineEdit* edStatusCaixa = nullptr;
    QLineEdit* edSaldoInicial = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* edObs = nullptr;
    QPushButton* btnAbrirCaixa = nullptr;
    QPushButton* btnAlterarSaldosIniciais = nullptr;
    QLineEdit* edCaixaFinal = nullptr;
    QLineEdit* edDataAbertura = nullptr;
    QLineEdit* edDataFechamento = nullptr;
    QTableView* ExibeDados = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnFecharCaixa = nullptr;
    QPushButton* btnRelatorios = nullptr;
    QPushButton* bntNovaEntrada = nullptr;
    QPushButton* bntEditar = nullptr;
    QMenu* PopColunas = nullptr;
    QMenu* PopRelatorios = nullptr;
    QMenu* PopSaldoFinal = nullptr;
    QAction* mnDebitoCredito = nullptr;
};
