/*
 * Balance window that sums, for receivables and for payables, what is still open among the
 * accounts due inside a date range, and shows the two sums and lucro() of them. Both sums come
 * from emAberto through the shared query formBanco->qExecuta. The range defaults to one month from
 * today in aoMostrar; filtrar runs only when the button is clicked.
 */
#include "TformModuloBalancoReceberPagar.h"

#include "Acao.h"
#include "ComponentesContas.h"
#include "Dataset.h"
#include "FuncoesData.h"
#include "InputStyle.h"
#include "LadoConta.h"
#include "TformBanco.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ComponentesContas;

TformModuloBalancoReceberPagar::TformModuloBalancoReceberPagar(QWidget* parent) : PrimeiraExibicao(parent)
{
    setObjectName(QStringLiteral("formModuloBalancoReceberPagar"));
    setWindowTitle(QStringLiteral(".:: Balanço Contas a Receber e Contas a Pagar ::."));
    auto* raiz = new QVBoxLayout(this);
    const FaixaDatas datas = faixaDatas(QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."), this);
    datainicial = datas.inicial;
    datafinal = datas.final;
    bntFiltrar = botao(QStringLiteral("bntFiltrar"), QStringLiteral("Filtrar por Data"), datas.grupo);
    datas.linha->addWidget(bntFiltrar);
    raiz->addWidget(datas.grupo);

    auto* valores = new QGridLayout;
    // Read-only, right-aligned boxes whose font is 4 points larger than the default and bold.
    const auto caixa = [this](const QString& nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        QFont f = e->font();
        f.setPointSize(f.pointSize() + 4);
        f.setBold(true);
        e->setFont(f);
        return e;
    };
    ed_receber = caixa(QStringLiteral("ed_receber"));
    ed_pagar = caixa(QStringLiteral("ed_pagar"));
    ed_lucro = caixa(QStringLiteral("ed_lucro"));
    valores->addWidget(comRotulo(QStringLiteral("Valor a Receber"), ed_receber), 0, 0);
    valores->addWidget(comRotulo(QStringLiteral("Valor a Pagar"), ed_pagar), 0, 1);
    valores->addWidget(comRotulo(QStringLiteral("Dinheiro que Sobra"), ed_lucro), 0, 2);
    raiz->addLayout(valores);

    status = new QLabel(QStringLiteral("Por favor selecione o período que deseja ver o Balanço e clique em \"Filtrar por Data\""), this);
    status->setObjectName(QStringLiteral("status"));
    status->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    raiz->addWidget(status);

    connect(bntFiltrar, &QPushButton::clicked, this, [this] { Acao::executar([this] { filtrar(); }); });
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    resize(640, sizeHint().height());
}

// The range runs from today to the same day next month; QDate::addMonths moves a day past the
// month's end to its last day, so the 31st becomes the 30th of a 30-day month.
void TformModuloBalancoReceberPagar::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(hoje);
    datafinal->setDate(hoje.addMonths(1));
    datainicial->setFocus(Qt::OtherFocusReason);
}

// Adds total minus paid (an empty paid amount counts as 0) over the accounts due inside the
// inclusive range that sqlAberta still counts as open. Settled accounts are left out instead of
// adding 0, and accounts without a due date fail both comparisons.
Dinheiro TformModuloBalancoReceberPagar::emAberto(const QString& tabela, const QString& prefixo, const QString& quitado) const
{
    Dataset& q = *formBanco->qExecuta;
    // The query is shared, so it is closed and its parameters cleared before it is reused, and
    // closed again once the sum has been read.
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT SUM(%1VR_TOTAL - COALESCE(%2, 0)) AS VR_TOTAL FROM %3 WHERE %1DT_VENCIMENTO >= :inicio "
                            "AND %1DT_VENCIMENTO <= :fim AND ")
                 .arg(prefixo, quitado, tabela)
             + RegrasContas::sqlAberta(quitado, prefixo + QStringLiteral("VR_TOTAL")));
    q.setParam(QStringLiteral("inicio"), datainicial->date());
    q.setParam(QStringLiteral("fim"), datafinal->date());
    q.open();
    const Dinheiro soma = q.isEmpty() ? Dinheiro() : Dinheiro::deVariant(q.value(QStringLiteral("VR_TOTAL")));
    q.close();
    return soma;
}

void TformModuloBalancoReceberPagar::filtrar()
{
    const LadoConta& r = LadosConta::receber();
    const LadoConta& p = LadosConta::pagar();
    // Each side supplies its own table, column prefix and paid column; the SQL in emAberto is the
    // same for both.
    m_receber = emAberto(r.tabela, r.prefixo, r.colunaQuitado);
    m_pagar = emAberto(p.tabela, p.prefixo, p.colunaQuitado);
    ed_receber->setText(textoMilhar(m_receber));
    ed_pagar->setText(textoMilhar(m_pagar));
    ed_lucro->setText(textoMilhar(lucro()));
    status->setText(QStringLiteral("Exibindo valores com base nos lançamentos entre as datas: ") + funcaoDataTexto(datainicial->date())
                    + QStringLiteral(" e ") + funcaoDataTexto(datafinal->date()) + QLatin1Char('.'));
}
