// The supplier, employee and service searches over 20 000 rows each, every search path of each
// window: opening it, Exibir Todos, the name "contains" searches (a common word, the word that
// opens the first names, a rare text) in the window's own order and by name, the code and the
// document. Each path's first rows painted (wall and CPU time) against the plain loop over every
// row of the same SQL, with the plan the window's SQL gets. What stays flat from 1x to 16x is the
// window's time; the plain loop grows with the rows.
//   VELORA_APP_DIR=build/app build/bench/bench_cadastros_pesquisa [rows | 1x | 4x | 16x]  (1x = 5 000)
#include "Dataset.h"
#include "Globais.h"
#include "JanelaPesquisa.h"
#include "Medicao.h"
#include "MedicaoPesquisa.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformModuloFornecedoresPesquisa.h"
#include "TformModuloFuncionariosPesquisa.h"
#include "TformServicosPesquisa.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

namespace {

// The searches of one window. The seeded names are "<word> <code>", the words in turn.
struct Caminhos {
    QString campoNome;     // caption of the name in the field and order choosers
    QString palavra;       // one name in five holds it, after other words in name order
    QString primeira;      // the word that comes first in name order
    QString campoDoc;      // the document field; empty: none
    QString colunaDoc;
    QString tabela, colunaCodigo;
    int codigo;  // a code in the middle of the table
};

template <typename Janela>
void medir(const char* nome, const Caminhos& c)
{
    std::printf("-- %s\n", nome);
    // Opening: a new window each time, its first rows painted.
    int linhas = 0;
    QString sql;
    const double abrir = medirMelhorDeTres([&] {
        Janela janela;
        janela.show();
        QApplication::processEvents();
        linhas = janela.dados()->fetchedCount();
        sql = janela.dados()->sql();
        janela.close();
    });
    const double cpuAbrir = menorCpuDaUltimaMedida();
    const double simplesAbrir = medirMelhorDeTres([&] { consultaSimples(sql); });
    std::printf("path %-40s window %6.1f ms (cpu %6.1f ms) %4d first rows; plain %6.0f ms\n", "opening:", abrir, cpuAbrir,
                linhas, simplesAbrir);
    imprimirPlano("  opening", sql);

    Janela janela;
    janela.show();
    QApplication::processEvents();
    auto* todos = janela.template findChild<QPushButton*>(QStringLiteral("bntTodos"));
    const QString raro = QStringLiteral("4321");
    medirCaminho(janela, QStringLiteral("Exibir Todos"), [&] {
        todos->click();
        QApplication::processEvents();
    });
    medirPesquisa(janela, QStringLiteral("contains \"%1\"").arg(c.palavra), c.campoNome, c.palavra);
    medirPesquisa(janela, QStringLiteral("contains \"%1\"").arg(raro), c.campoNome, raro);
    medirPesquisa(janela, QStringLiteral("code %1").arg(c.codigo), QStringLiteral("CÓDIGO"), QString::number(c.codigo));
    if (!c.campoDoc.isEmpty()) {
        // One row holds the document.
        funcaoExecutaQuery(QStringLiteral("UPDATE %1 SET %2 = '12345678909' WHERE %3 = %4")
                               .arg(c.tabela, c.colunaDoc, c.colunaCodigo)
                               .arg(c.codigo));
        medirPesquisa(janela, QStringLiteral("document"), c.campoDoc, QStringLiteral("12345678909"));
    }
    // The same searches ordered by name, as a user who keeps that order has them.
    medirPesquisa(janela, QStringLiteral("by name, contains \"%1\"").arg(c.palavra), c.campoNome, c.palavra, c.campoNome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"%1\"").arg(c.primeira), c.campoNome, c.primeira, c.campoNome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"%1\"").arg(raro), c.campoNome, raro, c.campoNome);
    medirPesquisa(janela, QStringLiteral("by name, code %1").arg(c.codigo), QStringLiteral("CÓDIGO"), QString::number(c.codigo),
                  c.campoNome);
    medirCaminho(janela, QStringLiteral("by name, Exibir Todos"), [&] {
        todos->click();
        QApplication::processEvents();
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = tamanhoPedido(argc, argv, 1, 20000);
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semearNomes("FORNECEDORES", "FOR_CODIGO", "FOR_NOME", 1, quantidade,
                {QStringLiteral("DISTRIBUIDORA"), QStringLiteral("COSMÉTICOS"), QStringLiteral("IMPORTADORA"),
                 QStringLiteral("PERFUMARIA"), QStringLiteral("ATACADO")});
    // Past the built-in employee of the empty database.
    semearNomes("FUNCIONARIOS", "FUN_CODIGO", "FUN_NOME", 1000, quantidade,
                {QStringLiteral("ANA"), QStringLiteral("BRUNA"), QStringLiteral("CLÁUDIA"), QStringLiteral("DÉBORA"),
                 QStringLiteral("JOÃO")});
    semearNomes("SERVICOS", "SER_CODIGO", "SER_NOME", 1, quantidade,
                {QStringLiteral("CORTE"), QStringLiteral("ESCOVA"), QStringLiteral("MANICURE"), QStringLiteral("HIDRATAÇÃO"),
                 QStringLiteral("DEPILAÇÃO")});
    std::printf("seeded %d suppliers, employees and services in %.0f ms\n", quantidade, double(t.elapsed()));
    formBancoExclusivo = new TformBancoExclusivo(formBanco);
    const long inicio = picoMemoriaKb();

    medir<TformModuloFornecedoresPesquisa>(
        "suppliers", {QStringLiteral("RAZÃO SOCIAL/NOME"), QStringLiteral("PERFUMARIA"), QStringLiteral("ATACADO"),
                      QStringLiteral("CNPJ/CPF"), QStringLiteral("FOR_DOC_FIN"), QStringLiteral("FORNECEDORES"),
                      QStringLiteral("FOR_CODIGO"), quantidade / 2});
    medir<TformModuloFuncionariosPesquisa>(
        "employees", {QStringLiteral("NOME"), QStringLiteral("CLÁUDIA"), QStringLiteral("ANA"), QStringLiteral("CPF"),
                      QStringLiteral("FUN_DOC_FIN"), QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"),
                      1000 + quantidade / 2});
    medir<TformServicosPesquisa>("services", {QStringLiteral("NOME"), QStringLiteral("HIDRATAÇÃO"), QStringLiteral("CORTE"),
                                              {}, {}, QStringLiteral("SERVICOS"), QStringLiteral("SER_CODIGO"),
                                              quantidade / 2});

    std::printf("peak memory: before %ld KB, after the searches %ld KB\n", inicio, picoMemoriaKb());
    std::printf("goal: each window's first rows within 1.5x of its 1x time at 16x\n");
    return 0;
}
