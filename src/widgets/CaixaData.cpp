/*
 * Builds the date boxes of filter windows: one calendar-backed dd/MM/yyyy box, the named pair for
 * a period, and that pair laid out in a row inside a titled group.
 */
#include "CaixaData.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>

QDateEdit* caixaData(const QString& nome, QWidget* pai)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Both boxes take `pai` as parent; only faixaDatas puts them in a layout.
ParDatas parDatas(QWidget* pai)
{
    ParDatas par;
    par.inicial = caixaData(QStringLiteral("datainicial"), pai);
    par.final = caixaData(QStringLiteral("datafinal"), pai);
    par.inicial->setAccessibleName(QStringLiteral("Data inicial"));
    par.final->setAccessibleName(QStringLiteral("Data final"));
    return par;
}

FaixaDatas faixaDatas(const QString& titulo, QWidget* pai)
{
    FaixaDatas f;
    f.grupo = new QGroupBox(titulo, pai);
    f.linha = new QHBoxLayout(f.grupo);
    // Created with the group as parent, so the boxes belong to it before they are added to the
    // row.
    const ParDatas par = parDatas(f.grupo);
    f.inicial = par.inicial;
    f.final = par.final;
    f.linha->addWidget(f.inicial);
    f.linha->addWidget(f.final);
    return f;
}
