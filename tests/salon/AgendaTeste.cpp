/*
 * Helpers shared by the appointment book tests, all running SQL on the connection registered as
 * ConnectionNames::Banco. preparar resets employees, clients, slots and bookings to one fixed set,
 * then reopens formBanco's employee dataset so the book's list reads the new rows. agendar writes
 * bookings straight into the table, bypassing the window. noDialogo and responderDialogo handle
 * the modal booking dialog through quandoAbrir, so they must be armed before the call that opens
 * it. Janela owns a shown TformAgendaSalao and maps slot times to grid rows through its qHorarios
 * dataset.
 */
#include "AgendaTeste.h"

#include "AjudaJanelas.h"
#include "CaixaTeste.h"
#include "Dataset.h"
#include "QueryFunctions.h"
#include "RetratoBanco.h"
#include "SqlRunner.h"
#include "TformAgendaSalao.h"
#include "TformBanco.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace AgendaTeste {

namespace {

QSqlDatabase banco()
{
    // With false, Qt hands back the registered connection as it stands and does not try to open
    // it, so the program's own open connection is reused.
    return QSqlDatabase::database(ConnectionNames::Banco, false);
}

}  // namespace

void preparar()
{
    // Bookings are deleted before the employees and clients they refer to by code.
    for (const char* tabela : {"HORARIOS_AGENDADOS", "HORARIOS_CONFIG", "FUNCIONARIOS", "CLIENTES"})
        exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    // Names are bound as parameters, so the apostrophe in "JOANA D'ARC" needs no quoting, and
    // fromUtf8 keeps the accented letters intact.
    for (const auto& [codigo, nome] : {std::pair{1, "MASTER"}, std::pair{2, "ANA"}, std::pair{3, "JOANA D'ARC"}})
        exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (:c, :n)"),
             {{QStringLiteral("c"), codigo}, {QStringLiteral("n"), QString::fromUtf8(nome)}});
    for (const auto& [codigo, nome] : {std::pair{5, "MARIA D'ÁVILA"}, std::pair{6, "CARLA SOUZA"}})
        exec(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (:c, :n)"),
             {{QStringLiteral("c"), codigo}, {QStringLiteral("n"), QString::fromUtf8(nome)}});
    // The strict < stops before closing time: 15-minute steps from 08:00 give 40 slots, 08:00
    // through 17:45, and 18:00 is never stored.
    for (QTime hora(8, 0); hora < QTime(18, 0); hora = hora.addSecs(15 * 60))
        exec(QStringLiteral("INSERT INTO HORARIOS_CONFIG (HOR_HORA, HOR_STATUS) VALUES (:h, 1)"), {{QStringLiteral("h"), hora}});
    // Reopening from the design SQL drops any filter an earlier test left on the shared dataset,
    // so the book's list holds the employees just inserted.
    formBanco->qFuncionarios->close();
    formBanco->qFuncionarios->restoreDesignSql();
    formBanco->qFuncionarios->open();
}

QVariant valor(const QString& sql, const QVariantMap& params)
{
    return RetratoBanco::valor(banco(), sql, params);
}

void exec(const QString& sql, const QVariantMap& params)
{
    SqlRunner::execute(banco(), sql, params);
}

QStringList horariosGravados()
{
    // The times come back as text in "HH:mm" form, so tests can compare them with literal lists
    // such as {"08:00", "08:15"}.
    QSqlQuery q = SqlRunner::prepare(banco(), QStringLiteral("SELECT HOR_HORA FROM HORARIOS_CONFIG ORDER BY HOR_HORA"), {});
    SqlRunner::exec(q);
    QStringList horas;
    while (q.next())
        horas << q.value(0).toTime().toString(QStringLiteral("HH:mm"));
    return horas;
}

int agendar(int profissional, const QDate& dia, const QTime& inicio, const QString& nome, int status, const QVariant& cliente)
{
    // RETURNING makes the insert yield one value, the new HAGE_CODIGO, which valor returns and
    // toInt converts. The end time is always start plus 30 minutes: 09:00 gives 09:30.
    return valor(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_CLIENTE, "
                                "HAGE_DESCRICAO, HAGE_STATUS) VALUES (:p, :d, :i, :f, :c, :n, :s) RETURNING HAGE_CODIGO"),
                 {{QStringLiteral("p"), profissional},
                  {QStringLiteral("d"), dia},
                  {QStringLiteral("i"), inicio},
                  {QStringLiteral("f"), inicio.addSecs(30 * 60)},
                  {QStringLiteral("c"), cliente.isValid() ? cliente : QVariant(QMetaType(QMetaType::Int))},
                  {QStringLiteral("n"), nome},
                  {QStringLiteral("s"), status}})
        .toInt();
}

void noDialogo(std::function<void(QDialog*)> acao)
{
    // The booking dialog is modal, so the code that opens it blocks until it closes. acao
    // therefore runs from quandoAbrir's watcher and must confirm, reject or otherwise close the
    // dialog.
    quandoAbrir("TformAgendaSalaoNovo", [acao = std::move(acao)](QDialog* dialogo) {
        // Focus moves (leaving the client code) need the dialog to be the active window.
        dialogo->activateWindow();
        QTest::qWaitForWindowActive(dialogo);
        acao(dialogo);
    });
}

void responderDialogo(const QString& nome)
{
    noDialogo([nome](QDialog* dialogo) {
        // With an empty nome the dialog keeps whatever client name it opened with, and only the
        // confirm button is pressed.
        if (!nome.isEmpty()) {
            auto* caixa = dialogo->findChild<QLineEdit*>(QStringLiteral("ed_cliente_nome"));
            caixa->setFocus();
            // Select all, then Delete, clears the text already there before typing, as a user
            // replacing a name would.
            caixa->selectAll();
            QTest::keyClick(caixa, Qt::Key_Delete);
            teclar(caixa, nome);
        }
        dialogo->findChild<QPushButton*>(QStringLiteral("bntConfirmar"))->click();
        // A refused booking leaves the dialog open: give up as the user would.
        if (dialogo->isVisible())
            dialogo->reject();
    });
}

Janela::Janela() : agenda(std::make_unique<TformAgendaSalao>())
{
    // The window must be shown and exposed before the grid has geometry that clicks and visualRect
    // can use. A failed QVERIFY here only leaves the constructor early.
    agenda->show();
    QVERIFY(QTest::qWaitForWindowExposed(agenda.get()));
}

Janela::~Janela() = default;

QTableView* Janela::grade() const
{
    // The grid is looked up by object name on every call, so the result is null if the form has no
    // such child.
    return agenda->findChild<QTableView*>(QStringLiteral("ExibeDados"));
}

void Janela::escolherProfissional(const QString& nome)
{
    auto* lista = agenda->findChild<QComboBox*>(QStringLiteral("ed_profissional"));
    // findText needs an exact match and returns -1 when there is none. The failure message then
    // shows the name that was asked for.
    const int item = lista->findText(nome);
    QVERIFY2(item >= 0, qPrintable(nome));
    lista->setCurrentIndex(item);
}

int Janela::linha(const QTime& hora) const
{
    // The grid rows follow qHorarios, so the dataset row found by HOR_HORA is also the grid row.
    // It is -1 for a time with no slot.
    return agenda->qHorarios->findRow(QStringLiteral("HOR_HORA"), hora);
}

void Janela::irPara(const QTime& hora)
{
    const int l = linha(hora);
    QVERIFY2(l >= 0, qPrintable(hora.toString()));
    // Column 1 holds the client name. Moving the view's current index must move the dataset too,
    // which the recNo comparison checks.
    grade()->setCurrentIndex(grade()->model()->index(l, 1));
    QCOMPARE(agenda->qHorarios->recNo(), l);
}

void Janela::duploClique(const QTime& hora)
{
    // irPara runs first, so the dataset is already on the slot when the clicks land on the cell
    // centre.
    irPara(hora);
    QTableView* g = grade();
    const QRect celula = g->visualRect(g->model()->index(linha(hora), 1));
    // What a mouse sends: a click, then the second press arriving as the double click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, celula.center());
}

QString Janela::nomeNaGrade(const QTime& hora) const
{
    // For a time with no row, linha gives -1. The resulting invalid index has no data, so the
    // result is an empty string.
    return grade()->model()->index(linha(hora), 1).data().toString();
}

}  // namespace AgendaTeste
