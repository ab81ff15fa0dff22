#include "MedicaoPesquisa.h"

#include "Dataset.h"
#include "JanelaPesquisa.h"
#include "Medicao.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <cstdio>

namespace {

void escolher(QComboBox* combo, const QString& texto)
{
    const int i = combo->findText(texto);
    if (i < 0) {
        std::fprintf(stderr, "no item \"%s\" in %s\n", qPrintable(texto), qPrintable(combo->objectName()));
        std::exit(1);
    }
    if (combo->currentIndex() != i) {
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
}

}  // namespace

void pesquisarNaJanela(JanelaPesquisa& janela, const QString& campo, const QString& texto, const QString& ordem)
{
    escolher(janela.findChild<QComboBox*>(QStringLiteral("ComboCampo")), campo);
    if (!ordem.isEmpty())
        escolher(janela.findChild<QComboBox*>(QStringLiteral("ComboOrdenar")), ordem);
    janela.findChild<QComboBox*>(QStringLiteral("TextoPesquisa"))->setEditText(texto);
    janela.findChild<QPushButton*>(QStringLiteral("bntPesquisar"))->click();
    QApplication::processEvents();
}

void medirCaminho(JanelaPesquisa& janela, const QString& nome, const std::function<void()>& acao)
{
    Dataset& dados = *janela.dados();
    int primeiras = 0;
    const double tempo = medirMelhorDeTres([&] {
        acao();
        primeiras = dados.fetchedCount();
    });
    const double cpu = menorCpuDaUltimaMedida();
    int todas = 0;
    const double simples = medirMelhorDeTres([&] { todas = consultaSimples(dados.sql(), dados.params()); });
    std::printf("path %-44s window %6.1f ms (cpu %6.1f ms) %4d first rows; plain %6.0f ms %6d rows\n",
                qPrintable(nome + QLatin1Char(':')), tempo, cpu, primeiras, simples, todas);
    imprimirPlano(qPrintable(QStringLiteral("  ") + nome), dados.sql(), dados.params());
}

void medirPesquisa(JanelaPesquisa& janela, const QString& nome, const QString& campo, const QString& texto, const QString& ordem)
{
    medirCaminho(janela, nome, [&] { pesquisarNaJanela(janela, campo, texto, ordem); });
}
