#pragma once

#include "JanelaCaixa.h"
#include "RepeticaoAgendamento.h"
#include "SerieAgendamento.h"

#include <QDate>
#include <QTime>

class DataBinder;
class Dataset;
class EventosControles;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// ".:: Novo Agendamento ::.": one booking of the appointment book, new or existing, over the
// book's own dataset of bookings (already in insert or edit state when the dialog opens).
class TformAgendaSalaoNovo : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TformAgendaSalaoNovo(Dataset* agendados, QWidget* parent = nullptr);

    // The status list entry of a booking status: 1 to 4 give items 0 to 3, above 3 item 3,
    // none (a new booking) -1.
    static int itemDoStatus(const QVariant& status);

    // "Confirmar": refuses an empty client name ("Informe o cliente." and the client search)
    // and a move to a day and time the professional already has booked (saying by whom, the
    // dialog stays open with the edit), then stores the booking and closes. A slot another
    // workstation booked meanwhile is refused ("Este horário já foi agendado em outra
    // estação.") and the dialog closes.
    void bntConfirmarClick();
    // The client search in selection mode; the chosen client fills code and name.
    void pesquisarCliente();
    // "Repetir...": how often and until when the booking repeats.
    void repetir();

    // The repetition chosen; empty when the booking does not repeat.
    RepeticaoAgendamento::Regra regra;
    // "Este e os seguintes": the occurrences the edit is written to, the one shown first; empty
    // when only the booking shown changes. Set before the dialog opens.
    QList<SerieAgendamento::Ocorrencia> serie;

protected:
    void aoMostrar() override;

private:
    void saiuDoCliente();
    // The booking and its repetitions on the free days, in one transaction. The taken days are
    // listed first; the user books the others or goes back without writing anything.
    void gravarComRepeticao();
    void mostrarRegra();
    // The day or time changed to a slot the professional already has booked: says by whom and
    // stops, the edit kept. The slot the dialog opened on is left to the slot key: taken since,
    // it was taken at another workstation.
    void recusarHorarioOcupado();
    // The edit written to every occurrence of `serie`, in one transaction; none is changed when
    // a slot is taken or another workstation changed one of them.
    void gravarSerie();

    QDate m_dataAberta;
    QTime m_inicioAberto;

    Dataset* m_agendados;
    DataBinder* m_binder = nullptr;
    EventosControles* m_eventos = nullptr;

    QLineEdit* ed_profissional_codigo = nullptr;
    QLineEdit* ed_profissional_nome = nullptr;
    QDateEdit* ed_data = nullptr;
    QLineEdit* ed_inicio = nullptr;
    QLineEdit* ed_fim = nullptr;
    QLineEdit* ed_cliente = nullptr;
    QLineEdit* ed_cliente_nome = nullptr;
    QToolButton* imgPesquisarCliente = nullptr;
    QComboBox* cbStatus = nullptr;
    QPushButton* bntRepetir = nullptr;
    QLabel* lbRepeticao = nullptr;
    QPushButton* bntConfirmar = nullptr;
};
