#pragma once

#include "JanelaCaixa.h"

#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class Dataset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// ".:: Configurações do Quadro de Horários ::.": the day's slot grid (HORARIOS_CONFIG), the same
// for every professional and every day, made from opening and closing time, interval and up to
// three pauses.
class TformHorariosConfig : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformHorariosConfig(QWidget* parent = nullptr);

    // A pause: slots starting at or after `inicio` and before `fim` are left out.
    struct Parada {
        QTime inicio;
        QTime fim;
    };

    // The slot start times from `abertura` in steps of `intervaloMinutos` while `fechamento` is
    // later (the first one always; the closing time itself never), leaving out the pauses. The
    // steps stop at midnight rather than wrap into the next day.
    static QList<QTime> gerarHorarios(const QTime& abertura, const QTime& fechamento, int intervaloMinutos,
                                      const QList<Parada>& paradas);

    // "Modificar Horários": every time typed is checked first ("Horário inválido." and nothing
    // changes), then the grid is replaced in one transaction.
    void modificarHorarios();

protected:
    void aoMostrar() override;

private:
    struct LinhaParada {
        QCheckBox* marcada;
        QLineEdit* inicio;
        QLineEdit* fim;
    };

    QLineEdit* caixaHora(const char* nome, const QString& texto);
    // The time typed in `caixa`; "Horário inválido." and SilentAbort when it is none.
    QTime horaDe(const QLineEdit* caixa) const;

    Dataset* qHorarios = nullptr;
    QLineEdit* edInicio = nullptr;
    QLineEdit* edFim = nullptr;
    QComboBox* edIntervaloMinutos = nullptr;
    QList<LinhaParada> m_paradas;
    QTableView* ExibeDados = nullptr;
    QPushButton* btnModificarHorarios = nullptr;
    QPushButton* btnFechar = nullptr;
};
