#pragma once

#include "Aniversariantes.h"
#include "JanelaCaixa.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// ".:: Clientes Aniversariantes ::.": the clients whose birthday is today or in this month, each
// with a button that opens the birthday greeting in WhatsApp. "Relatório" prints the list
// through the report the notices used to open.
class TformAniversariantes : public JanelaCaixa {
    Q_OBJECT
public:
    using Relatorio = std::function<void(Aniversariantes::Periodo)>;

    TformAniversariantes(Aniversariantes::Periodo inicial, Relatorio relatorio, QWidget* parent = nullptr);

    QTableWidget* grade() const { return gradeAniversariantes; }

    // Reads the clients of the chosen period (today's date) again.
    void listar();
    // The greeting of the client in grid row `linha`.
    void enviarParabens(int linha);

private:
    Aniversariantes::Periodo periodo() const;

    Relatorio m_relatorio;
    QComboBox* cbPeriodo = nullptr;
    QLabel* lb_resumo = nullptr;
    QTableWidget* gradeAniversariantes = nullptr;
    QPushButton* bntParabens = nullptr;
    QPushButton* bntRelatorio = nullptr;
    QPushButton* bntFechar = nullptr;
};
