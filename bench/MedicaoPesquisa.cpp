/*
 * Drives a search window as a user would and times one path through it. escolher changes a combo
 * box and emits activated by hand, pesquisarNaJanela uses it to pick field and order before typing
 * and clicking, and medirCaminho times an action against the engine reading the first packet of
 * the SQL the window's Dataset ended with, and against the plain loop over all of its rows.
 */
#include "MedicaoPesquisa.h"

#include "Dataset.h"
#include "JanelaPesquisa.h"
#include "Medicao.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

void escolher(QComboBox* combo, const QString& texto)
{
    // findText matches the whole caption exactly; a missing caption ends the process and names the
    // combo box.
    const int i = combo->findText(texto);
    if (i < 0) {
        std::fprintf(stderr, "no item \"%s\" in %s\n", qPrintable(texto), qPrintable(combo->objectName()));
        std::exit(1);
    }
    if (combo->currentIndex() != i) {
        combo->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, the signal of a user's choice. Emitting
        // it only on a change keeps an unchanged choice from reacting twice.
        emit combo->activated(i);
    }
}

// The engine's share of a window's first rows: `sql` executed and its first `linhas` rows read.
void primeirasLinhas(const QString& sql, const QVariantMap& parametros, int linhas)
{
    QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco), sql, parametros);
    q.setForwardOnly(true);
    SqlRunner::exec(q);
    const int colunas = q.record().count();
    // This stops after `linhas` rows or at the end of the result, whichever comes first.
    for (int lidas = 0; lidas < linhas && q.next(); ++lidas)
        for (int c = 0; c < colunas; ++c)
            q.value(c);
}

}  // namespace

void pesquisarNaJanela(JanelaPesquisa& janela, const QString& campo, const QString& texto, const QString& ordem)
{
    escolher(janela.findChild<QComboBox*>(QStringLiteral("ComboCampo")), campo);
    if (!ordem.isEmpty())
        escolher(janela.findChild<QComboBox*>(QStringLiteral("ComboOrdenar")), ordem);
    janela.findChild<QComboBox*>(QStringLiteral("TextoPesquisa"))->setEditText(texto);
    janela.findChild<QPushButton*>(QStringLiteral("bntPesquisar"))->click();
    // Events are processed so that the click's work and the painting of the first rows happen
    // before the caller's timer stops.
    QApplication::processEvents();
}

void medirCaminho(JanelaPesquisa& janela, const QString& nome, const std::function<void()>& acao)
{
    Dataset& dados = *janela.dados();
    int primeiras = 0;
    const double tempo = medirMelhorDeTres([&] {
        acao();
        // This keeps the rows fetched after the last run; every run is expected to leave the same
        // count.
        primeiras = dados.fetchedCount();
    });
    // This must be read before the next medirMelhorDeTres, which resets it.
    const double cpu = menorCpuDaUltimaMedida();
    // This uses the SQL, parameters and packet size the Dataset was left with, so the engine is
    // timed on exactly what the window ran.
    const double motor = medirMelhorDeTres([&] { primeirasLinhas(dados.sql(), dados.params(), dados.packetRecords()); });
    int todas = 0;
    const double simples = medirMelhorDeTres([&] { todas = consultaSimples(dados.sql(), dados.params()); });
    std::printf("path %-40s window %6.1f ms (cpu %6.1f ms) %4d first rows; engine's first rows %6.1f ms; plain %6.0f ms %6d rows\n",
                qPrintable(nome + QLatin1Char(':')), tempo, cpu, primeiras, motor, simples, todas);
    imprimirPlano(qPrintable(QStringLiteral("  ") + nome), dados.sql(), dados.params());
}

void medirPesquisa(JanelaPesquisa& janela, const QString& nome, const QString& campo, const QString& texto, const QString& ordem)
{
    medirCaminho(janela, nome, [&] { pesquisarNaJanela(janela, campo, texto, ordem); });
}
