#pragma once

#include <QWidget>

class QLabel;
class ResumoCliente;

// The read-only "Resumo" page of the client editor: the figures of one ResumoCliente, each on
// a line of its own (labels named res_*), and "Cliente sumido há N dias" in red when the
// client stays away more than twice their usual interval.
class PainelResumoCliente : public QWidget {
    Q_OBJECT
public:
    explicit PainelResumoCliente(QWidget* parent = nullptr);

    void mostrar(const ResumoCliente& resumo);
    // No figures: every line emptied and `aviso` shown in their place.
    void semResumo(const QString& aviso);

private:
    QLabel* linha(const char* nome, const QString& rotulo);

    QLabel* res_aviso = nullptr;
    QLabel* res_primeira_visita = nullptr;
    QLabel* res_ultima_visita = nullptr;
    QLabel* res_atendimentos = nullptr;
    QLabel* res_total_gasto = nullptr;
    QLabel* res_ticket_medio = nullptr;
    QLabel* res_intervalo_medio = nullptr;
    QLabel* res_dias_sem_visita = nullptr;
    QLabel* res_sumido = nullptr;
    QLabel* res_servicos = nullptr;
    QLabel* res_receber_aberto = nullptr;
    QLabel* res_receber_vencido = nullptr;
};
