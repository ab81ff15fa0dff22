/*
 * Builds the repetition rule for a booking on `primeiro`. The user picks an interval of 1 to 4
 * weeks and ends the series either on a date or after a number of times, while a label lists the
 * days the rule gives. Every control feeds one handler, which enables the chosen end field and
 * recomputes the days through RepeticaoAgendamento::datas. `regra()` reads the controls back, and
 * gives the empty rule after "Não Repetir". OK refuses a rule that gives no days.
 */
#include "TformAgendaRepetir.h"

#include "Acao.h"
#include "CaixaData.h"
#include "EventosControles.h"
#include "InputStyle.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using RepeticaoAgendamento::Regra;

TformAgendaRepetir::TformAgendaRepetir(const QDate& primeiro, const Regra& regra, QWidget* parent)
    : JanelaCaixa(parent), m_primeiro(primeiro)
{
    setObjectName(QStringLiteral("formAgendaRepetir"));
    setWindowTitle(QStringLiteral(".:: Repetir Agendamento ::."));

    cbIntervalo = new QComboBox(this);
    cbIntervalo->setObjectName(QStringLiteral("cbIntervalo"));
    cbIntervalo->addItem(QStringLiteral("1 semana"));
    for (int s = 2; s <= RepeticaoAgendamento::MaximoSemanas; ++s)
        cbIntervalo->addItem(QStringLiteral("%1 semanas").arg(s));
    // The combo index is the number of weeks minus one. The clamp sends a stored 0 to "1 semana"
    // and a stored 6 to "4 semanas".
    cbIntervalo->setCurrentIndex(std::clamp(regra.semanas, 1, RepeticaoAgendamento::MaximoSemanas) - 1);

    rbAte = new QRadioButton(QStringLiteral("Até o dia:"), this);
    rbAte->setObjectName(QStringLiteral("rbAte"));
    ed_ate = caixaData(QStringLiteral("ed_ate"), this);
    // An end day on or before the booking's own day could never be reached, so the earliest end
    // allowed is the next day.
    ed_ate->setMinimumDate(primeiro.addDays(1));
    // With no end day in the rule, the box starts three months after the booking.
    ed_ate->setDate(regra.ate.isValid() ? regra.ate : primeiro.addMonths(3));
    ed_ate->setAccessibleName(QStringLiteral("Repetir até o dia"));
    rbVezes = new QRadioButton(QStringLiteral("Quantidade de vezes:"), this);
    rbVezes->setObjectName(QStringLiteral("rbVezes"));
    ed_vezes = new QSpinBox(this);
    ed_vezes->setObjectName(QStringLiteral("ed_vezes"));
    ed_vezes->setRange(1, RepeticaoAgendamento::MaximoRepeticoes);
    ed_vezes->setValue(regra.vezes > 0 ? regra.vezes : 4);
    ed_vezes->setAccessibleName(QStringLiteral("Quantidade de vezes"));
    (regra.ate.isValid() ? rbAte : rbVezes)->setChecked(true);

    lbDatas = new QLabel(this);
    lbDatas->setObjectName(QStringLiteral("lbDatas"));
    lbDatas->setWordWrap(true);
    lbDatas->setMinimumWidth(360);

    auto* campos = new QFormLayout;
    auto* rotuloIntervalo = new QLabel(QStringLiteral("Repetir a cada:"), this);
    InputStyle::ligarRotulo(rotuloIntervalo, cbIntervalo);
    campos->addRow(rotuloIntervalo, cbIntervalo);
    campos->addRow(rbAte, ed_ate);
    campos->addRow(rbVezes, ed_vezes);

    auto* botoes = new QHBoxLayout;
    bntNaoRepetir = botao(botoes, "bntNaoRepetir", QStringLiteral("Não Repetir"));
    botoes->addStretch(1);
    bntOK = botao(botoes, "bntOK", QStringLiteral("OK"));
    bntCancelar = botao(botoes, "bntCancelar", QStringLiteral("Cancelar"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(campos);
    raiz->addWidget(lbDatas);
    raiz->addLayout(botoes);

    // Radio buttons with the same parent are auto-exclusive, so rbAte's toggled signal also fires
    // when rbVezes is chosen. The call at the end of the constructor sets the initial state.
    const auto mudou = [this] {
        ed_ate->setEnabled(rbAte->isChecked());
        ed_vezes->setEnabled(rbVezes->isChecked());
        mostrarDatas();
    };
    connect(cbIntervalo, &QComboBox::currentIndexChanged, this, mudou);
    connect(rbAte, &QRadioButton::toggled, this, mudou);
    connect(ed_ate, &QDateEdit::dateChanged, this, mudou);
    connect(ed_vezes, &QSpinBox::valueChanged, this, mudou);
    connect(bntOK, &QPushButton::clicked, this, emAcao([this] { bntOKClick(); }));
    connect(bntNaoRepetir, &QPushButton::clicked, this, [this] {
        // m_semRepeticao makes regra() return an empty rule whatever the controls show.
        m_semRepeticao = true;
        accept();
    });
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    mudou();
}

// Only one end is filled in, so the other stays empty in the rule.
Regra TformAgendaRepetir::regra() const
{
    Regra r;
    if (m_semRepeticao)
        return r;
    r.semanas = cbIntervalo->currentIndex() + 1;
    if (rbAte->isChecked())
        r.ate = ed_ate->date();
    else
        r.vezes = ed_vezes->value();
    return r;
}

// The days the rule gives, so the user sees them before anything is booked.
void TformAgendaRepetir::mostrarDatas()
{
    const QList<QDate> dias = RepeticaoAgendamento::datas(m_primeiro, regra());
    QStringList textos;
    for (const QDate& dia : dias)
        textos << dia.toString(QStringLiteral("dd/MM"));
    QString texto = QStringLiteral("%1 agendamento(s) além deste").arg(dias.size());
    // The note appears only for an end day, and only when the list reached the cap. The spin box
    // already stops at MaximoRepeticoes, so a count needs no note.
    if (rbAte->isChecked() && dias.size() == RepeticaoAgendamento::MaximoRepeticoes)
        texto += QStringLiteral(" (no máximo %1)").arg(RepeticaoAgendamento::MaximoRepeticoes);
    // For example, "3 agendamento(s) além deste: 10/02, 17/02, 24/02."
    lbDatas->setText(texto + (dias.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + textos.join(QStringLiteral(", ")) + QLatin1Char('.')));
}

void TformAgendaRepetir::bntOKClick()
{
    // Example: a booking on 03/02, every 2 weeks, until 10/02. The first repetition would fall on
    // 17/02, so there are no days.
    if (RepeticaoAgendamento::datas(m_primeiro, regra()).isEmpty()) {
        avisar(QStringLiteral("Com esta data final o agendamento não se repete nenhuma vez."));
        ed_ate->setFocus();
        // accept() is not reached, so the dialog stays open with focus on the end day.
        throw SilentAbort{};
    }
    accept();
}
