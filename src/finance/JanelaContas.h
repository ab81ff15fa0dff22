#pragma once

#include "LeituraVencimento.h"
#include "PrimeiraExibicao.h"
#include "RelatoriosCadastros.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QVariantMap>

class Dataset;
class ModeloContas;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
struct LadoConta;

// The register of receivables or payables: lists the side's accounts in a dataset of its own,
// filters them by state, due or issue dates, document, counterpart and account, colours them by
// state and starts adding, editing, deleting and settling them, their documents and lists.
class JanelaContas : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    JanelaContas(const LadoConta& lado, QWidget* parent = nullptr);
    ~JanelaContas() override;

    const LadoConta& lado() const { return m_lado; }
    Dataset* dados() const { return m_dados; }
    Dataset* contrapartes() const { return m_contrapartes; }
    ModeloContas* modelo() const { return m_modelo; }

    // The actions of the buttons, menus and keys; errors never escape.
    void quitar();
    void adicionarUm();
    void adicionarParcelas();
    void editar();
    void apagar();
    void exibirTodos();
    void pesquisarVencimento();
    void pesquisarEmissao();
    void pesquisarDocumento();
    void pesquisarContraparte();
    void pesquisarConta();
    void duploClique();
    void relatorioLista();
    void relatorioAgrupado();

    // The state condition and caption the searches use (built at show and on every box click).
    QString condicaoEstado() const { return m_filtro.sql(); }
    QString exibeFiltro() const { return m_exibeFiltro; }

protected:
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarTela();
    QLayout* montarFiltros();
    void montarGrade(QBoxLayout* raiz);
    QLayout* montarBotoes();
    void montarMenus();
    void ligarSinais();
    void aoMostrar() override;
    // The counterpart list the editors choose from, read when the first of them opens.
    void lerContrapartes();
    void montarDocumentos();
    QString ordem() const;
    void reconstruirFiltro();
    void estadoClicado(QCheckBox* caixa, bool marcada);
    // Lists `filtro` (and the state filter when told) in the register's order.
    void listar(const FiltroContas& filtro, const QVariantMap& params, bool comFiltro, QWidget* origem);
    FiltroContas filtroAbertas(const QList<ComparacaoVencimento>& vencimento = {}) const;
    // Opens the list listar composed, choosing how a due-date filter reads it.
    void abrir(QWidget* origem);
    // Reads the list again after a change, at the row shown.
    void atualizar();
    void resultado(const QString& texto);
    bool semLinhas(bool avisar);
    void exigir(const QString& permissao) const;
    void documento(const QString& modelo, bool todos, bool comExtenso);
    void reciboTermico();
    void reciboA4();
    bool prepararDocumento(bool todos);
    DatasetsDoRelatorio proprios() const;

    const LadoConta& m_lado;
    LeituraVencimento m_leitura;
    Dataset* m_dados = nullptr;
    Dataset* m_contrapartes = nullptr;
    ModeloContas* m_modelo = nullptr;
    QString m_ordem;
    QString m_forma;
    FiltroContas m_filtro;
    // The last list's condition with and without the due-date index, its due comparisons (empty
    // when it is read as written) and its values.
    struct Listagem {
        QString indexavel;
        QString caminhada;
        QList<ComparacaoVencimento> vencimento;
        QVariantMap params;
    } m_listagem;
    bool m_comInicio = false;
    QString m_exibeFiltro;
    bool m_salvo = false;

    QTableView* ExibeDados = nullptr;
    QLabel* exibindo = nullptr;
    QLabel* lbNenhumResultado = nullptr;
    QCheckBox* checaTodas = nullptr;
    QCheckBox* checaAbertas = nullptr;
    QCheckBox* checaQuitadas = nullptr;
    QCheckBox* checaAtrasadas = nullptr;
    QCheckBox* checaVenceHoje = nullptr;
    QCheckBox* checaEmDias = nullptr;
    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntVencimento = nullptr;
    QPushButton* bntEmissao = nullptr;
    QLineEdit* ed_documento = nullptr;
    QPushButton* bntPesquisarDocumento = nullptr;
    QLineEdit* ed_contraparte_nome = nullptr;
    QPushButton* bntContraparte = nullptr;
    QComboBox* ed_conta = nullptr;
    QPushButton* bntConta = nullptr;
    QPushButton* bntQuitar = nullptr;
    QPushButton* bntAdicionar = nullptr;
    QPushButton* bntEditar = nullptr;
    QPushButton* bntApagar = nullptr;
    QPushButton* bntDocumentos = nullptr;
    QPushButton* bntTodos = nullptr;
    QPushButton* bntRelatorios = nullptr;
    QMenu* PopAdicionar = nullptr;
    QMenu* PopDocumentos = nullptr;
    QMenu* PopRelatorios = nullptr;
    QMenu* PopColunas = nullptr;
};
