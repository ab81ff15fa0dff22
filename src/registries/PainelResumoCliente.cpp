/*
 * Builds the client summary page as a form of selectable labels and fills them from a
 * ResumoCliente. The constructor creates every label once with an object name starting with res_,
 * so semResumo can find and clear them by name. mostrar rewrites every figure and hides the
 * notice; semResumo blanks the figures and shows the notice instead. Either may be called again on
 * the same panel.
 */
#include "PainelResumoCliente.h"

#include "FuncoesData.h"
#include "ResumoCliente.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// An invalid date (a client with no finished attendance) shows "-".
QString dataOuTraco(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

// The singular is used only for exactly 1, so 0 gives "0 dias".
QString dias(qint64 n)
{
    return n == 1 ? QStringLiteral("1 dia") : QString::number(n) + QStringLiteral(" dias");
}

QString contas(int n)
{
    return n == 1 ? QStringLiteral("1 conta") : QString::number(n) + QStringLiteral(" contas");
}

}  // namespace

PainelResumoCliente::PainelResumoCliente(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PainelResumo"));
    auto* layout = new QVBoxLayout(this);
    res_aviso = new QLabel(this);
    res_aviso->setObjectName(QStringLiteral("res_aviso"));
    res_aviso->setWordWrap(true);
    res_aviso->setVisible(false);
    layout->addWidget(res_aviso);
    auto* formulario = new QFormLayout;
    layout->addLayout(formulario);
    layout->addStretch(1);

    // Each entry holds the member to fill, its object name and its row caption. The table order is
    // the order of the rows on the page.
    const std::pair<QLabel**, std::pair<const char*, QString>> linhas[] = {
        {&res_primeira_visita, {"res_primeira_visita", QStringLiteral("Primeira visita:")}},
        {&res_ultima_visita, {"res_ultima_visita", QStringLiteral("Última visita:")}},
        {&res_atendimentos, {"res_atendimentos", QStringLiteral("Atendimentos finalizados:")}},
        {&res_total_gasto, {"res_total_gasto", QStringLiteral("Total gasto:")}},
        {&res_ticket_medio, {"res_ticket_medio", QStringLiteral("Ticket médio:")}},
        {&res_intervalo_medio, {"res_intervalo_medio", QStringLiteral("Intervalo médio entre visitas:")}},
        {&res_dias_sem_visita, {"res_dias_sem_visita", QStringLiteral("Dias desde a última visita:")}},
        {&res_servicos, {"res_servicos", QStringLiteral("Serviços mais comprados:")}},
        {&res_receber_aberto, {"res_receber_aberto", QStringLiteral("Contas a receber em aberto:")}},
        {&res_receber_vencido, {"res_receber_vencido", QStringLiteral("Das quais vencidas:")}},
    };
    for (const auto& [destino, nomeERotulo] : linhas) {
        *destino = new QLabel(this);
        (*destino)->setObjectName(QLatin1String(nomeERotulo.first));
        (*destino)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        formulario->addRow(nomeERotulo.second, *destino);
        // The red "sumido" line is added right after the days-since row, with an empty caption, so
        // it sits under that figure.
        if (*destino == res_dias_sem_visita) {
            res_sumido = new QLabel(this);
            res_sumido->setObjectName(QStringLiteral("res_sumido"));
            res_sumido->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
            formulario->addRow(QString(), res_sumido);
        }
    }
    // It is hidden until mostrar finds the client away. It is created inside the loop, so it
    // exists by this point.
    res_sumido->setVisible(false);
    // Rows sit tight: a little room on top keeps capital accents ("Última") from being cut.
    for (QLabel* l : findChildren<QLabel*>())
        l->setContentsMargins(0, 2, 0, 0);
    // Long service names wrap rather than widen the editor.
    res_servicos->setWordWrap(true);
}

void PainelResumoCliente::mostrar(const ResumoCliente& r)
{
    res_aviso->setVisible(false);
    res_primeira_visita->setText(dataOuTraco(r.primeiraVisita));
    res_ultima_visita->setText(dataOuTraco(r.ultimaVisita));
    res_atendimentos->setText(QString::number(r.atendimentos));
    res_total_gasto->setText(r.totalGasto.texto());
    res_ticket_medio->setText(r.ticketMedio().texto());

    const auto media = r.mediaDiasEntreVisitas();
    // The value is shown with one decimal in the Brazilian locale, so 12.5 gives "12,5 dias".
    // Fewer than two visit days give "-".
    res_intervalo_medio->setText(media ? localeBrasil().toString(*media, 'f', 1) + QStringLiteral(" dias")
                                       : QStringLiteral("-"));
    const auto desde = r.diasDesdeUltimaVisita();
    res_dias_sem_visita->setText(desde ? dias(*desde) : QStringLiteral("-"));
    // sumido() can be true only when diasDesdeUltimaVisita has a value, so *desde is read only in
    // that branch.
    res_sumido->setVisible(r.sumido());
    res_sumido->setText(r.sumido() ? QStringLiteral("Cliente sumido há ") + dias(*desde) : QString());

    QStringList servicos;
    for (const ResumoCliente::Servico& s : r.servicosMaisComprados)
        servicos << s.nome + QStringLiteral(" (") + localeBrasil().toString(s.quantidade, 'g', 15) + QLatin1Char(')');
    res_servicos->setText(servicos.isEmpty() ? QStringLiteral("-") : servicos.join(QStringLiteral(", ")));

    res_receber_aberto->setText(r.receberEmAberto.texto() + QStringLiteral(" em ") + contas(r.contasEmAberto));
    res_receber_vencido->setText(r.receberVencido.texto() + QStringLiteral(" em ") + contas(r.contasVencidas));
    // The overdue line turns red only when some account is overdue. Otherwise the style is
    // cleared, so a red from an earlier client does not stay.
    res_receber_vencido->setStyleSheet(r.contasVencidas > 0 ? QStringLiteral("color: red;") : QString());
}

void PainelResumoCliente::semResumo(const QString& aviso)
{
    // Every label named res_* is cleared, res_aviso included, before its text is set below. The
    // row captions added by addRow have no such name and stay.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("res_")))
            l->clear();
    res_sumido->setVisible(false);
    res_aviso->setText(aviso);
    res_aviso->setVisible(true);
}
