#pragma once

#include "PrimeiraExibicao.h"

#include <QDialog>

class DatasetModel;
class ListaDeLinhas;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// A purchase typed as a list of products, quantities and unit prices (in the scratch table
// ESTOQUE_PRODUTOS_TEMP) and then added to the stock in one confirmation.
class TformEstoqueEntrada : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    explicit TformEstoqueEntrada(QWidget* parent = nullptr);

    ListaDeLinhas* lista() const { return m_lista; }

    // The actions of the buttons, keys and menu; errors never escape them.
    void adicionar();
    void confirmar();
    void cancelarEntrada();
    void escolherProduto();
    // Fills the boxes with the product of that code (opened from the low-stock list); the
    // quantity is typed next.
    void produtoInicial(int codigo);

protected:
    void aoMostrar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarTela();
    void saidaCodigoBarras();
    // Fills the boxes from the one product whose `coluna` (a fixed column name) equals `valor`;
    // false, filling nothing, when none or several match.
    bool preencherUnico(const QString& coluna, const QVariant& valor);
    void calcularLinha();
    void mostrarTotal();
    void limparCaixas();
    void preencherProduto(const QVariant& codigo, const QString& barras, const QString& nome, const QString& preco,
                          const QVariant& controle);
    void mensagem(const QString& texto, int icone) const;

    ListaDeLinhas* m_lista = nullptr;
    DatasetModel* m_modelo = nullptr;
    bool m_comProduto = false;

    QLineEdit* ed_codigo_barras = nullptr;
    QLineEdit* ed_produto_nome = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* ed_quantidade = nullptr;
    QLineEdit* ed_valor_unitario = nullptr;
    QLineEdit* ed_valor_total = nullptr;
    QLineEdit* edTotalCompra = nullptr;
    QLineEdit* ed_codigo_produto = nullptr;
    QLineEdit* ed_controla_estoque = nullptr;
    QTableView* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QPushButton* bntAdicionar = nullptr;
    QPushButton* bntVoltar = nullptr;
    QPushButton* bntConfirmar = nullptr;
};
