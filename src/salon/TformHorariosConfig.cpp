/*
 * Builds the window for the day's slot grid. It has opening and closing boxes, an interval list
 * from 5 to 120 minutes, three optional pauses and a read-only grid of the stored HORARIOS_CONFIG
 * hours. On show, aoMostrar reads the stored hours; when they form an even run whose step is one
 * of the listed intervals, it puts their start, end and step back in the boxes. "Modificar
 * Horários" reads every typed time through horaDe and builds the list with gerarHorarios. It then
 * deletes all stored rows and appends the new ones in one transaction, and qHorarios is reopened
 * so the grid shows what is stored.
 */
#include "TformHorariosConfig.h"

#include "Acao.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "EventosControles.h"
#include "InputStyle.h"
#include "MessageService.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "TransactionGuard.h"
#include "VinculoGrade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sorted by hour so the grid lists the day in order.
const QString sqlHorarios = QStringLiteral("SELECT * FROM \"HORARIOS_CONFIG\" ORDER BY HOR_HORA");

struct ParadaPadrao {
    const char* nome;
    const char* titulo;
    const char* inicio;
    const char* fim;
};

// The three pause rows with their default times. `nome` builds the object names of the row's check
// box and boxes, e.g. "checkParada01", "edParada01Inicio" and "edParada01Fim". The check boxes
// start unticked, so no pause applies until one is ticked.
constexpr ParadaPadrao paradasPadrao[] = {
    {"Parada01", "Parada 01", "09:00", "09:30"},
    {"Parada02", "Parada 02", "12:00", "13:00"},
    {"Parada03", "Parada 03", "15:00", "15:30"},
};

}  // namespace

TformHorariosConfig::TformHorariosConfig(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formHorariosConfig"));
    setWindowTitle(QStringLiteral(".:: Configurações do Quadro de Horários ::."));
    resize(560, 460);

    qHorarios = new Dataset(QStringLiteral("qHorarios"), this);
    qHorarios->setConnectionName(ConnectionNames::Banco);
    qHorarios->setDesignSql(sqlHorarios);

    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    raiz->addLayout(esquerda, 1);

    auto* expediente = new QGroupBox(QStringLiteral("Expediente"), this);
    auto* grade = new QGridLayout(expediente);
    edInicio = caixaHora("edInicio", QStringLiteral("08:00"));
    edFim = caixaHora("edFim", QStringLiteral("18:00"));
    edIntervaloMinutos = new QComboBox(this);
    edIntervaloMinutos->setObjectName(QStringLiteral("edIntervaloMinutos"));
    // Items are padded to at least two digits ("05", "10" … "120"). aoMostrar formats its step the
    // same way so that findText can match it.
    for (int minutos = 5; minutos <= 120; minutos += 5)
        edIntervaloMinutos->addItem(QStringLiteral("%1").arg(minutos, 2, 10, QLatin1Char('0')));
    edIntervaloMinutos->setCurrentText(QStringLiteral("15"));
    const auto rotulo = [this](const QString& texto, QWidget* caixa) {
        auto* r = new QLabel(texto, this);
        InputStyle::ligarRotulo(r, caixa);
        return r;
    };
    grade->addWidget(rotulo(QStringLiteral("Horário Inicial:"), edInicio), 0, 0);
    grade->addWidget(edInicio, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Horário Final:"), edFim), 1, 0);
    grade->addWidget(edFim, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Intervalo (minutos):"), edIntervaloMinutos), 2, 0);
    grade->addWidget(edIntervaloMinutos, 2, 1);
    grade->setColumnStretch(2, 1);  // keeps the boxes beside their labels
    esquerda->addWidget(expediente);

    auto* pausas = new QGroupBox(QStringLiteral("Paradas"), this);
    auto* gradePausas = new QGridLayout(pausas);
    int linha = 0;
    for (const ParadaPadrao& p : paradasPadrao) {
        const QByteArray nome(p.nome);
        LinhaParada parada;
        parada.marcada = new QCheckBox(QString::fromLatin1(p.titulo), this);
        parada.marcada->setObjectName(QLatin1String("check" + nome));
        parada.inicio = caixaHora(QByteArray("ed" + nome + "Inicio").constData(), QLatin1String(p.inicio));
        parada.fim = caixaHora(QByteArray("ed" + nome + "Fim").constData(), QLatin1String(p.fim));
        // Each row's boxes are named after its check box: the group title is shared.
        parada.inicio->setAccessibleName(QString::fromLatin1(p.titulo) + QStringLiteral(" - início"));
        parada.fim->setAccessibleName(QString::fromLatin1(p.titulo) + QStringLiteral(" - fim"));
        gradePausas->addWidget(parada.marcada, linha, 0);
        gradePausas->addWidget(parada.inicio, linha, 1);
        gradePausas->addWidget(new QLabel(QStringLiteral("até"), this), linha, 2);
        gradePausas->addWidget(parada.fim, linha, 3);
        m_paradas << parada;
        ++linha;
    }
    gradePausas->setColumnStretch(4, 1);
    esquerda->addWidget(pausas);
    esquerda->addStretch(1);

    auto* botoes = new QHBoxLayout;
    btnFechar = botao(botoes, "btnFechar", QStringLiteral("Fechar Janela"));
    botoes->addStretch(1);
    btnModificarHorarios = botao(botoes, "btnModificarHorarios", QStringLiteral("Modificar Horários"));
    esquerda->addLayout(botoes);

    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setAccessibleName(QStringLiteral("Horários de atendimento"));
    // Only HOR_HORA is shown; HOR_STATUS stays hidden.
    auto* modelo = new DatasetModel(qHorarios, ExibeDados);
    modelo->setColumns({QStringLiteral("HOR_HORA")});
    vincularGrade(ExibeDados, modelo);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->horizontalHeader()->setStretchLastSection(true);
    ExibeDados->setFixedWidth(160);
    raiz->addWidget(ExibeDados);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnModificarHorarios, &QPushButton::clicked, this, emAcao([this] { modificarHorarios(); }));
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
}

QLineEdit* TformHorariosConfig::caixaHora(const char* nome, const QString& texto)
{
    auto* caixa = new QLineEdit(this);
    caixa->setObjectName(QLatin1String(nome));
    // Each '9' requires a digit, so the box always holds hh:mm digits but does not check their
    // range; horaDe rejects values such as 25:70.
    caixa->setInputMask(QStringLiteral("99:99;_"));
    caixa->setText(texto);
    // Width is the text "00:000" (one character more than a time) plus 16 pixels for the frame.
    caixa->setFixedWidth(caixa->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    return caixa;
}

void TformHorariosConfig::aoMostrar()
{
    qHorarios->open();
    // A stored grid of even steps shows its own hours and interval, so "Modificar Horários"
    // pressed without changes keeps it.
    const int campo = qHorarios->fieldIndex(QStringLiteral("HOR_HORA"));
    QList<QTime> horas;
    for (int linha = 0; linha < qHorarios->recordCount(); ++linha)
        horas << qHorarios->valueAt(linha, campo).toTime();
    std::sort(horas.begin(), horas.end());
    // Fewer than two stored hours give no step to read, so the boxes keep their defaults; an
    // invalid first hour also stops here.
    if (horas.size() < 2 || !horas.first().isValid())
        return;
    // The step is the gap between the first two hours, e.g. 08:00 and 08:15 give 15, formatted
    // "15".
    const int passo = horas[0].secsTo(horas[1]) / 60;
    const QString intervalo = QStringLiteral("%1").arg(passo, 2, 10, QLatin1Char('0'));
    // A step that is not in the list leaves the defaults, e.g. 7 minutes, or "00" from two equal
    // hours.
    if (edIntervaloMinutos->findText(intervalo) < 0)
        return;
    // Every gap must equal the step. A stored grid made with a pause has a longer gap there, so
    // its boxes are left as they were.
    for (int i = 1; i < horas.size(); ++i)
        if (horas[i - 1].secsTo(horas[i]) != passo * 60)
            return;
    // gerarHorarios never emits the closing time, so the closing time is one step after the last
    // slot: slots 08:00…17:45 at 15 give 18:00. Past midnight addSecs wraps (23:50 + 15 gives
    // 00:05), and the check below stops there.
    const QTime fim = horas.last().addSecs(passo * 60);
    if (fim <= horas.last())
        return;
    edInicio->setText(horas.first().toString(QStringLiteral("HH:mm")));
    edFim->setText(fim.toString(QStringLiteral("HH:mm")));
    edIntervaloMinutos->setCurrentText(intervalo);
}

QTime TformHorariosConfig::horaDe(const QLineEdit* caixa) const
{
    // A partly typed or out-of-range time such as 25:00 does not parse and is invalid here.
    const QTime hora = QTime::fromString(caixa->text(), QStringLiteral("HH:mm"));
    if (!hora.isValid()) {
        MessageService::show(QStringLiteral("Mensagem"), QStringLiteral("Horário inválido."), QMessageBox::Warning);
        // const_cast is needed only because the box arrives const; focus goes to the bad box so it
        // can be corrected.
        const_cast<QLineEdit*>(caixa)->setFocus();
        // Leaves the caller at once. modificarHorarios reads every box before touching the table,
        // so nothing has been deleted yet.
        throw SilentAbort{};
    }
    return hora;
}

QList<QTime> TformHorariosConfig::gerarHorarios(const QTime& abertura, const QTime& fechamento, int intervaloMinutos,
                                                const QList<Parada>& paradas)
{
    QList<QTime> horarios;
    // An invalid time or a non-positive interval gives an empty list, and modificarHorarios would
    // then store an empty grid.
    if (!abertura.isValid() || !fechamento.isValid() || intervaloMinutos <= 0)
        return horarios;
    const int passo = intervaloMinutos * 60;
    const int fim = fechamento.msecsSinceStartOfDay() / 1000;
    // Works in seconds since midnight. The first slot is added before any end check, so it appears
    // even when the opening is not before the closing, unless a pause covers it. Example: 08:00 to
    // 18:00 at 15 gives 08:00…17:45, 40 slots.
    for (int t = abertura.msecsSinceStartOfDay() / 1000;;) {
        const QTime hora = QTime::fromMSecsSinceStartOfDay(t * 1000);
        // Pauses are half-open: 12:00–13:00 at 15 removes 12:00…12:45 and keeps 13:00. A pause
        // whose end is not after its start removes nothing.
        const bool parado = std::any_of(paradas.cbegin(), paradas.cend(),
                                        [&hora](const Parada& p) { return p.inicio <= hora && hora < p.fim; });
        if (!parado)
            horarios << hora;
        t += passo;
        // 24*3600 cannot be held by a QTime, so the loop stops there. A closing before the
        // opening, e.g. 22:00 to 02:00, stops after the first slot because fim is already <= t.
        if (t >= 24 * 3600 || fim <= t)
            break;
    }
    return horarios;
}

void TformHorariosConfig::modificarHorarios()
{
    // Both times and every ticked pause are read before the transaction; an unticked row's boxes
    // are never read, so they may hold anything.
    const QTime abertura = horaDe(edInicio);
    const QTime fechamento = horaDe(edFim);
    QList<Parada> paradas;
    for (const LinhaParada& p : std::as_const(m_paradas))
        if (p.marcada->isChecked())
            paradas << Parada{horaDe(p.inicio), horaDe(p.fim)};
    // The combo text converts directly, e.g. "05" gives 5.
    const QList<QTime> horarios = gerarHorarios(abertura, fechamento, edIntervaloMinutos->currentText().toInt(), paradas);

    try {
        TransactionGuard transacao(ConnectionNames::Banco);
        // qExecuta is formBanco's shared dataset. It is closed and its params are cleared first
        // because it may still hold another statement.
        Dataset& executa = *formBanco->qExecuta;
        executa.close();
        executa.clearParams();
        executa.setSql(QStringLiteral("DELETE FROM HORARIOS_CONFIG"));
        executa.execSql();
        // Reopened after the delete, inside the same transaction, so the appends start from an
        // empty set.
        qHorarios->close();
        qHorarios->open();
        for (const QTime& hora : horarios) {
            qHorarios->append();
            qHorarios->setValue(QStringLiteral("HOR_HORA"), hora);
            // Every new slot gets HOR_STATUS 1.
            qHorarios->setValue(QStringLiteral("HOR_STATUS"), 1);
            qHorarios->post();
        }
        // The delete and all appends are committed together here.
        transacao.commit();
    } catch (...) {
        // Rolled back: the grid shows the slots that are still stored.
        qHorarios->close();
        qHorarios->open();
        // Rethrown so the caller still sees the failure.
        throw;
    }
    // After the commit, rereads the stored rows for the grid.
    qHorarios->refresh();
}
