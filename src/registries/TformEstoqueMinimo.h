#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

// The stock-controlled products at or below their minimum; the chosen one opens
// "Entrada no Estoque" with that product filled in.
class TformEstoqueMinimo : public QDialog {
    Q_OBJECT
public:
    explicit TformEstoqueMinimo(QWidget* parent = nullptr);

    // One aggregate count (column RESULTADO) of those products, for the notices panel.
    static QString sqlContagem();

    QTableWidget* grade() const { return m_grade; }

    // Opens the stock entry for the product of the current row, then lists again.
    void darEntrada();
    // Reads the products again (after an entry some leave the list).
    void listar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTableWidget* m_grade = nullptr;
    QPushButton* bntEntrada = nullptr;
};
