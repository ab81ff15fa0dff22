#pragma once

#include "Dinheiro.h"
#include "PrimeiraExibicao.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// What is still to be received against what is still to be paid, for a range of due dates.
class TformModuloBalancoReceberPagar : public PrimeiraExibicao<QDialog> {
    Q_OBJECT
public:
    explicit TformModuloBalancoReceberPagar(QWidget* parent = nullptr);

    void filtrar();

    Dinheiro receber() const { return m_receber; }
    Dinheiro pagar() const { return m_pagar; }
    Dinheiro lucro() const { return m_receber - m_pagar; }

protected:
    void aoMostrar() override;

private:
    // Open amounts of `tabela` due in the range; an empty paid amount counts as nothing paid.
    Dinheiro emAberto(const QString& tabela, const QString& prefixo, const QString& quitado) const;

    Dinheiro m_receber;
    Dinheiro m_pagar;

    QDateEdit* datainicial = nullptr;
    QDateEdit* datafinal = nullptr;
    QPushButton* bntFiltrar = nullptr;
    QLineEdit* ed_receber = nullptr;
    QLineEdit* ed_pagar = nullptr;
    QLineEdit* ed_lucro = nullptr;
    QLabel* status = nullptr;
};
