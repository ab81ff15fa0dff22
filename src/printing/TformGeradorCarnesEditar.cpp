/*
 * Lets the user review and adjust the installments held in the generator's qReceber dataset before
 * printing. A read-only grid lists parcel, due date and value, and a DataBinder ties the date and
 * money boxes to the current row, so the navigation buttons move, open and post that row while the
 * boxes follow it. The constructor installs a beforePost check on the shared dataset, and the
 * destructor removes it. Finalizing writes REC_OBS for every row and accepts, and every close goes
 * through done, which cancels a pending edit.
 */
#include "TformGeradorCarnesEditar.h"

#include "Acao.h"
#include "CaixaData.h"
#include "CaixaDinheiro.h"
#include "CaixasPagador.h"
#include "DataBinder.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "FuncoesMoeda.h"
#include "InputStyle.h"
#include "LinhaBotoes.h"
#include "TformProgramaGerador.h"
#include "VinculoGrade.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TformGeradorCarnesEditar::TformGeradorCarnesEditar(TformProgramaGerador* gerador, QWidget* parent)
    : QDialog(parent), m_receber(gerador->qReceber)
{
    setObjectName(QStringLiteral("formGeradorCarnesEditar"));
    setWindowTitle(QStringLiteral(".:: Carnês Editar ::."));

    grade = new QTableView(this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setAccessibleName(QStringLiteral("Parcelas do carnê"));
    auto* modelo = new DatasetModel(m_receber, this);
    modelo->setColumns({QStringLiteral("REC_PARCELA"), QStringLiteral("REC_DT_VENCIMENTO"), QStringLiteral("REC_VR_TOTAL")});
    grade->setModel(modelo);
    vincularGrade(grade, modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows change only through the boxes below and the dataset's edit/post cycle, never by typing
    // in the grid.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->verticalHeader()->hide();

    auto* data = caixaData(QStringLiteral("ed_vencimento"), this);
    QLineEdit* valor = caixaDinheiro(QStringLiteral("ed_valor"), this);
    m_binder = new DataBinder(m_receber, this);
    m_binder->bind(data, QStringLiteral("REC_DT_VENCIMENTO"));
    m_binder->bind(valor, QStringLiteral("REC_VR_TOTAL"));

    const auto botao = [this](const char* nome, const QString& texto, std::function<void()> acao) {
        QPushButton* b = novoBotao(QLatin1String(nome), texto, this);
        connect(b, &QPushButton::clicked, this, Acao::protegido([acao = std::move(acao)](auto&&...) { acao(); }));
        return b;
    };
    auto* navegador = new QHBoxLayout;
    navegador->addWidget(botao("bntAnterior", QStringLiteral("◀ Anterior"), [this] { m_receber->prior(); }));
    navegador->addWidget(botao("bntProximo", QStringLiteral("Próxima ▶"), [this] { m_receber->next(); }));
    navegador->addWidget(botao("bntEditar", QStringLiteral("Editar"), [this] { m_receber->edit(); }));
    navegador->addWidget(botao("bntGravar", QStringLiteral("Gravar"), [this] { m_receber->post(); }));
    navegador->addStretch(1);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Dt. Vencimento"), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Vr. Total"), this), 0, 1);
    campos->addWidget(data, 1, 0);
    campos->addWidget(valor, 1, 1);

    auto* finalizar = botao("bntFinalizar", QStringLiteral("FINALIZAR EDIÇÃO / IMPRIMIR"), [this] { bntFinalizarClick(); });
    finalizar->setMinimumHeight(36);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grade, 1);
    corpo->addLayout(navegador);
    corpo->addLayout(campos);
    corpo->addWidget(finalizar);

    // An installment of no value is no installment.
    m_receber->beforePost = [](Dataset& d) {
        // Throwing aborts the post, so the row stays in edit until a value that passes positivo()
        // is entered; the check also runs on each post in bntFinalizarClick.
        if (!d.money(QStringLiteral("REC_VR_TOTAL")).positivo())
            throw DatabaseError(QStringLiteral("Informe o valor da parcela."));
    };
    InputStyle::aplicar(this, InputStyle::EscapeFecha);
    resize(460, 420);
}

TformGeradorCarnesEditar::~TformGeradorCarnesEditar()
{
    // Removes the check so that later posts to qReceber, made after this dialog is gone, no longer
    // pass through it.
    m_receber->beforePost = {};
}

void TformGeradorCarnesEditar::bntFinalizarClick()
{
    // This post is outside the try, so a value rejected by beforePost ends the click here and the
    // dialog stays open.
    if (m_receber->state() != Dataset::State::Browse)
        m_receber->post();
    // The words of each value as stored.
    try {
        // Opens, fills and posts each row in turn, so REC_OBS holds funcaoMoedaExtenso of the
        // value as finally stored, including values changed in this dialog.
        for (int linha = 0; linha < m_receber->recordCount(); ++linha) {
            m_receber->setRecNo(linha);
            m_receber->edit();
            m_receber->setValue(QStringLiteral("REC_OBS"),
                                funcaoMoedaExtenso(m_receber->money(QStringLiteral("REC_VR_TOTAL")).toDouble()));
            m_receber->post();
        }
    } catch (...) {
        // A failing row has its pending edit cancelled, and the rows after it keep their old
        // REC_OBS; the dialog is still accepted.
        if (m_receber->state() != Dataset::State::Browse)
            m_receber->cancel();
    }
    accept();
}

void TformGeradorCarnesEditar::done(int resultado)
{
    try {
        // Errors from cancel are swallowed so that the dialog closes anyway.
        if (m_receber->state() != Dataset::State::Browse)
            m_receber->cancel();
    } catch (...) {
    }
    QDialog::done(resultado);
}
