#pragma once

#include "JanelaCaixa.h"

#include <QDate>

class Dataset;
class DatasetModel;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

// ".:: Lembretes de Amanhã ::.": the bookings of one day (tomorrow when it opens) of every
// professional, with the client's number, the services of the attendance already opened for
// the booking, and when its WhatsApp reminder was sent. The number in each row is a button that
// opens the reminder; "Enviar Lembrete por WhatsApp" does the same for the selected row.
class TformLembretesAmanha : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformLembretesAmanha(QWidget* parent = nullptr);

    QDateEdit* ed_data;
    QTableView* ExibeDados;
    QLabel* lb_resumo;
    QPushButton* bntEnviarLembrete;
    QPushButton* bntFechar;
    Dataset* qLembretes;

    // Reads the bookings of the chosen day again.
    void atualizar();
    // Sends the reminder of the booking in grid row `linha`.
    void enviarLembrete(int linha);

protected:
    void aoMostrar() override;

private:
    void declararCampos();
    void mostrarResumo();

    DatasetModel* m_modelo;
};
