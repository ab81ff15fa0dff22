/*
 * Shows the sums of the cash entries in a date range: cost, entry, exit, interest received,
 * interest paid and profit. Six read-only boxes are bound to the fields of a dataset the window
 * owns. Each time the window is shown, the range is set to the current month, filtrar reopens the
 * dataset's query for that range and rewrites the status line, and the running balance is read
 * once from PeriodosCaixa. The Gráficos button's menu opens a chart of the same range for each
 * period kind.
 */
#include "TformModuloCaixaSaldo.h"

#include "AparenciaCaixa.h"
#include "CaixaData.h"
#include "DataBinder.h"
#include "Dataset.h"
#include "DefinicaoDataset.h"
#include "EventosControles.h"
#include "InputStyle.h"
#include "PeriodosCaixa.h"
#include "TformGrafico.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TformModuloCaixaSaldo::TformModuloCaixaSaldo(QWidget* parent) : JanelaCaixa(parent)
{
    setObjectName(QStringLiteral("formModuloCaixaSaldo"));
    setWindowTitle(QStringLiteral(".:: Saldo em Caixa - Balanços/Saldo Atual ::."));
    auto* raiz = new QVBoxLayout(this);
    m_somas = DefinicaoDataset::caixaStatus(this);
    // The binder ties each sum box below to one field of m_somas, so every reopening of the query
    // refreshes all six boxes.
    m_binder = new DataBinder(m_somas, this);
    auto* somas = new QGridLayout;
    const struct {
        QLineEdit** caixa;
        const char* nome;
        const char* rotulo;
        const char* campo;
        // Each row gives the member to fill, the object name, the label, the bound field and the
        // text color.
        const char* cor;
    } caixas[] = {{&ed_custo, "ed_custo", "Valor de Custo", "CAIXA_VCUSTO", "red"},
                  {&ed_entrada, "ed_entrada", "Entrada", "CAIXA_ENTRADA", "blue"},
                  {&ed_saida, "ed_saida", "Saída (Vr. Neutro)", "CAIXA_SAIDA", "gray"},
                  {&ed_recebidos, "ed_recebidos", "Juros Recebidos", "CAIXA_RJUROS", "blue"},
                  {&ed_pagos, "ed_pagos", "Juros Pagos", "CAIXA_PJUROS", "red"},
                  {&ed_lucro, "ed_lucro", "Lucro", "CAIXA_LUCRO", "blue"}};
    QFont grande = font();
    // The sums and the balance use a bold font 1.4 times the window's size.
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    int i = 0;
    for (const auto& c : caixas) {
        auto* caixa = new QLineEdit(this);
        caixa->setObjectName(QLatin1String(c.nome));
        caixa->setReadOnly(true);
        caixa->setAlignment(Qt::AlignRight);
        caixa->setFont(grande);
        // The text color comes from the table, and the background copies the palette's button
        // color so the read-only box stands apart from editable ones.
        caixa->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background-color: %2; }")
                                 .arg(QLatin1String(c.cor), palette().color(QPalette::Button).name()));
        m_binder->bind(caixa, QLatin1String(c.campo));
        // The boxes sit three per line, each label one grid row above its box: i = 4 (Juros Pagos)
        // puts the label at row 2, column 1 and the box at row 3, column 1.
        somas->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), (i / 3) * 2, i % 3);
        somas->addWidget(caixa, (i / 3) * 2 + 1, i % 3);
        *c.caixa = caixa;
        ++i;
    }
    raiz->addLayout(somas);
    // This text holds only until the first show, whose filtrar replaces it.
    status = new QLabel(QStringLiteral("Exibindo valores com base em todos os lançamentos."), this);
    status->setObjectName(QStringLiteral("status"));
    status->setStyleSheet(QStringLiteral("color: green;"));
    raiz->addWidget(status);

    // faixaDatas builds the titled group with the two date edits and the row they sit in; the
    // filter button joins that row.
    const FaixaDatas filtro = faixaDatas(QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."), this);
    datainicial = filtro.inicial;
    datafinal = filtro.final;
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar por Data"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    filtro.linha->addWidget(btnFiltrar);
    raiz->addWidget(filtro.grupo);

    auto* rodape = new QHBoxLayout;
    saldo_atual = new QLineEdit(this);
    saldo_atual->setObjectName(QStringLiteral("saldo_atual"));
    saldo_atual->setReadOnly(true);
    saldo_atual->setFont(grande);
    saldo_atual->setAlignment(Qt::AlignRight);
    AparenciaCaixa::pintarSomenteLeitura(saldo_atual, true);
    rodape->addWidget(new QLabel(QStringLiteral("Saldo Atual:"), this));
    rodape->addWidget(saldo_atual, 1);
    btnRelatorios = new QPushButton(QStringLiteral("Relatórios"), this);
    btnRelatorios->setObjectName(QStringLiteral("btnRelatorios"));
    btnRelatorios->hide();
    btnGraficos = new QPushButton(QStringLiteral("Gráficos"), this);
    btnGraficos->setObjectName(QStringLiteral("btnGraficos"));
    rodape->addWidget(btnRelatorios);
    rodape->addWidget(btnGraficos);
    raiz->addLayout(rodape);
    // With autoDefault off, Enter typed in a date box presses none of these buttons.
    for (QPushButton* b : {btnFiltrar, btnRelatorios, btnGraficos})
        b->setAutoDefault(false);

    connect(btnFiltrar, &QPushButton::clicked, this, emAcao([this] { filtrar(); }));
    auto* menuGraficos = new QMenu(btnGraficos);
    menuGraficos->setObjectName(QStringLiteral("menuGraficos"));
    // Adds one menu item per period, titled by GraficosCaixa::titulo plus "...", and each item
    // passes its own period to graficos.
    for (auto periodo : {GraficosCaixa::Periodo::Anual, GraficosCaixa::Periodo::Mensal, GraficosCaixa::Periodo::Diario})
        connect(menuGraficos->addAction(GraficosCaixa::titulo(periodo) + QStringLiteral("...")), &QAction::triggered, this,
                emAcao([this, periodo] { graficos(periodo); }));
    btnGraficos->setMenu(menuGraficos);
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    // The window takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TformModuloCaixaSaldo::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    datainicial->setFocus();
    // Each show resets the range to run from the first day of the current month to today before
    // filtering.
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
    filtrar();
    // The balance does not depend on the range, and it is read only here, once per show.
    saldo_atual->setText(QStringLiteral("R$ ") + PeriodosCaixa::funcaoCaixaSaldo().textoMilhares());
}

void TformModuloCaixaSaldo::filtrar()
{
    // Both bounds are inclusive and are bound as the named parameters inicio and fim, so an entry
    // dated on either end date is summed.
    reabrirConsulta(*m_somas, m_somas->designSql() + QStringLiteral(" WHERE CAIXA_DATA >= :inicio AND CAIXA_DATA <= :fim"),
                    {{QStringLiteral("inicio"), datainicial->date()}, {QStringLiteral("fim"), datafinal->date()}});
    // The line names the range shown from the first show on.
    status->setText(QStringLiteral("Exibindo valores com base nos lançamentos entre as datas: ")
                    + datainicial->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" e ")
                    + datafinal->date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'));
}

void TformModuloCaixaSaldo::graficos(GraficosCaixa::Periodo periodo)
{
    // The chart window takes the range as the edits hold it at click time and runs modally, so
    // this call returns only when the chart is closed.
    GraficosCaixa::janela(periodo, datainicial->date(), datafinal->date(), this)->exec();
}
