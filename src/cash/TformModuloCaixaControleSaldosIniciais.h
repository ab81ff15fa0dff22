#pragma once

#include "Dinheiro.h"
#include "JanelaCaixa.h"

#include <QList>

class EventosControles;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// ".:: Ajustar Saldo Inicial em Formas de Pagamentos ::.": what each payment form but the drawer
// cash carries into the open period. The boxes show what the period stores; before its first
// adjustment they propose the balances of the period before it. Confirming stores exactly what
// the boxes show (an empty box: nothing carried), each amount a carry-over entry (a negative
// saída that moves no running balance), all in one transaction; forms hidden in "Exibir" keep
// theirs.
class TformModuloCaixaControleSaldosIniciais : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformModuloCaixaControleSaldosIniciais(QWidget* parent = nullptr);

    int qtdcriados = 0;

    // "Confirmar Saldos Iniciais...".
    void confirmar();

protected:
    void aoMostrar() override;

private:
    void carregar();
    void alternarForma(QAction* item);
    void gravarConta();

    EventosControles* m_eventos = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* mnExibir = nullptr;
    QLabel* lbContaLancamento = nullptr;
    QLineEdit* edContaLancamento = nullptr;
    QGridLayout* m_formas = nullptr;
    QList<QLineEdit*> m_nomes;
    QList<QLineEdit*> m_valores;
    QList<Dinheiro> m_vistos;  // what each form had stored when the boxes were filled
    QPushButton* btnConfirmar = nullptr;
};
