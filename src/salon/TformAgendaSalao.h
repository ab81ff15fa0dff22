#pragma once

#include "JanelaCaixa.h"
#include "SerieAgendamento.h"

#include <QDate>

#include <functional>

class Dataset;
class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLayout;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

// ".:: Agendamento de Clientes ::.": the day's slots of one professional with the client booked
// in each; books, edits, confirms and removes appointments and starts their attendance.
class TformAgendaSalao : public JanelaCaixa {
    Q_OBJECT
public:
    // `abrirListaAtendimentos`: the main window's "Atendimento..." (with its cash check); without
    // it the attendance list opens here.
    explicit TformAgendaSalao(QWidget* parent = nullptr, std::function<void()> abrirListaAtendimentos = {});

    // The slots (HORARIOS_CONFIG, read when the book opens) with the booking of the shown day
    // and professional that starts at each, found through the bookings' index; and those bookings.
    Dataset* qHorarios = nullptr;
    Dataset* qHorariosAgendados = nullptr;
    // The professionals' keys and names in name order, the book's own: the list of the box and
    // the names of the bookings.
    Dataset* m_funcionarios = nullptr;
    // FUN_CODIGO of the professional shown; 0 when none.
    int profissional_codigo = 0;

    // The day shown.
    QDate dataSelecionada() const;
    void selecionarData(const QDate& data);

    // The list's selection: its employee when exactly one has that name, else none (two with
    // the same name are refused with a warning).
    void mudarProfissional();
    // The employee search in selection mode; the chosen one is shown.
    void pesquisarProfissional();
    // Bookings of the shown day and professional read again; the date label follows the day.
    void atualizar();

    // The actions of the current slot.
    void novo();
    void editar();
    void marcarConfirmado();
    void remover();
    void iniciarAtendimento();
    // The booked client's reminder through WhatsApp; the booking is marked as reminded.
    void enviarLembrete();
    // A free slot books; a booked one starts (or shows) its attendance.
    void duploClique();
    void relatorio();
    void atendimento();
    // Shows only the pop-up items that fit the current slot.
    void prepararMenu();
    // The slot grid settings; the book then reads the new slots.
    void configurarHorarios();

    // A slot of qHorarios with no booking of the shown day and professional.
    bool horarioLivre() const;

signals:
    // The booking `codigoAgendamento` went to the attendance opening, which has shown what fits
    // (the attendance, or why there is none) and is done.
    void atendimentoAberto(int codigoAgendamento);

protected:
    void aoMostrar() override;

private:
    void montarTela();
    QLayout* montarDia();
    QLayout* montarHorarios();
    QLayout* montarBotoes();
    void montarMenu();
    void ligarEventos();
    void preencherProfissionais();
    // The booking of the current slot as the current row of qHorariosAgendados; false when the
    // slot is free or another workstation removed it meanwhile.
    bool localizarAgendamento();
    // The booking dialog over the pending insert or edit (for "Este e os seguintes", written to
    // every occurrence of `serie`); whatever it left unposted is dropped.
    void mostrarDialogo(const QList<SerieAgendamento::Ocorrencia>& serie = {});
    // The slots with the bookings of the shown day and professional at no slot's time.
    void lerHorarios();
    // On an occurrence of a series: "Só este" gives no occurrences, "Este e os seguintes" the
    // current booking and the later ones (refused while one was attended); Cancelar aborts.
    QList<SerieAgendamento::Ocorrencia> serieEscolhida(const QString& acao, const QString& participio);
    // The occurrences removed in one transaction; a change made meanwhile at another
    // workstation removes none.
    void removerSerie(const QList<SerieAgendamento::Ocorrencia>& serie);
    // The colours of the rows and the states they stand for.
    QWidget* montarLegenda();
    // Refreshes and goes back to the slot starting at `inicio`.
    void atualizarEm(const QVariant& inicio);
    // Without slots the book says so and offers the slot settings instead of an empty grid.
    void mostrarAvisoSemHorarios();

    QComboBox* ed_profissional = nullptr;
    QToolButton* imgPesquisarProfissional = nullptr;
    QLabel* lbDica = nullptr;
    QCalendarWidget* Calendario = nullptr;
    QLabel* lb_data_extenso = nullptr;
    QTableView* ExibeDados = nullptr;
    QWidget* legendaCores = nullptr;
    QWidget* painelSemHorarios = nullptr;
    QPushButton* btnHorarios = nullptr;
    QPushButton* btnAtendimento = nullptr;
    QPushButton* btnNovoAgendamento = nullptr;
    QPushButton* btnIniciarAtendimento = nullptr;
    QPushButton* btnRelatorio = nullptr;
    QPushButton* btnLembretes = nullptr;
    QPushButton* btnFechar = nullptr;
    QMenu* PopAgenda = nullptr;
    QAction* mnConfirmado = nullptr;
    QAction* mnIniciarAtendimento = nullptr;
    QAction* mnNovo = nullptr;
    QAction* mnEditar = nullptr;
    QAction* mnRemover = nullptr;
    QAction* mnLembreteWhatsApp = nullptr;
    bool m_pronta = false;
    std::function<void()> m_abrirListaAtendimentos;
};
