#pragma once

#include "JanelaCaixa.h"
#include "RepeticaoAgendamento.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// ".:: Repetir Agendamento ::.": how often a booking repeats (every 1 to 4 weeks) and until
// when (a day, or a number of times). "Não Repetir" gives back the empty rule.
class TformAgendaRepetir : public JanelaCaixa {
    Q_OBJECT
public:
    // `primeiro`: the day of the booking repeated; `regra` the rule chosen before, if any.
    TformAgendaRepetir(const QDate& primeiro, const RepeticaoAgendamento::Regra& regra, QWidget* parent = nullptr);

    RepeticaoAgendamento::Regra regra() const;

    // "OK": refuses an end day that gives no repetition.
    void bntOKClick();

private:
    void mostrarDatas();

    QDate m_primeiro;
    bool m_semRepeticao = false;
    QComboBox* cbIntervalo = nullptr;
    QRadioButton* rbAte = nullptr;
    QDateEdit* ed_ate = nullptr;
    QRadioButton* rbVezes = nullptr;
    QSpinBox* ed_vezes = nullptr;
    QLabel* lbDatas = nullptr;
    QPushButton* bntOK = nullptr;
    QPushButton* bntNaoRepetir = nullptr;
    QPushButton* bntCancelar = nullptr;
};
