// The supplier, employee and service searches over 20 000 rows each: opening the window, a
// name "contains" search and Exibir Todos, each window's first rows painted against the plain
// loop over every row of the same SQL in the same run, with the plan the window's SQL gets.
// What stays flat from 1x to 16x is the window's time; the plain loop grows with the rows.
//   VELORA_APP_DIR=build/app build/bench/bench_cadastros_pesquisa [rows | 1x | 4x | 16x]  (1x = 5 000)
#include "Dataset.h"
#include "Globais.h"
#include "JanelaPesquisa.h"
#include "Medicao.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformModuloFornecedoresPesquisa.h"
#include "TformModuloFuncionariosPesquisa.h"
#include "TformServicosPesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>

namespace {

// One search window: opened, searched for `palavra` in its default field, then Exibir Todos.
template <typename Janela>
void medir(const char* nome, const QString& palavra)
{
    const DescricaoPesquisa descricao = Janela().descricao();
    const QString selecao =
        QStringLiteral("SELECT ") + colunasSemFoto(descricao.tabela, descricao.colunasGrade) + QStringLiteral(" FROM ") + descricao.tabela;
    std::printf("-- %s\n", nome);
    int linhas = 0;
    QString sql;
    const double abrirSimples =
        medirMelhorDeTres([&] { linhas = consultaSimples(selecao + QStringLiteral(" ORDER BY ") + descricao.colunaNome); });
    const double abrirJanela = medirMelhorDeTres([&] {
        Janela janela;
        janela.show();
        QApplication::processEvents();
        linhas = janela.dados()->fetchedCount();
        sql = janela.dados()->sql();
        janela.close();
    });
    imprimirComparacao("open the search (first rows)", abrirSimples, abrirJanela, linhas);
    imprimirPlano("the opening", sql);

    Janela janela;
    janela.show();
    QApplication::processEvents();
    Dataset& dados = *janela.dados();
    auto* texto = janela.template findChild<QComboBox*>(QStringLiteral("TextoPesquisa"));
    auto* pesquisar = janela.template findChild<QPushButton*>(QStringLiteral("bntPesquisar"));
    auto* todos = janela.template findChild<QPushButton*>(QStringLiteral("bntTodos"));

    const double buscaJanela = medirMelhorDeTres([&] {
        texto->setEditText(palavra);
        pesquisar->click();
        QApplication::processEvents();
        linhas = dados.fetchedCount();
    });
    const double buscaSimples = medirMelhorDeTres([&] { consultaSimples(dados.sql(), dados.params()); });
    imprimirComparacao(qPrintable(QStringLiteral("name contains \"%1\" (first rows)").arg(palavra)), buscaSimples, buscaJanela,
                       linhas);
    imprimirPlano("the search", dados.sql(), dados.params());

    const double todosJanela = medirMelhorDeTres([&] {
        todos->click();
        QApplication::processEvents();
        linhas = dados.fetchedCount();
    });
    const double todosSimples = medirMelhorDeTres([&] { consultaSimples(dados.sql(), dados.params()); });
    imprimirComparacao("Exibir Todos (first rows)", todosSimples, todosJanela, linhas);
    imprimirPlano("Exibir Todos", dados.sql(), dados.params());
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

    medir<TformModuloFornecedoresPesquisa>("suppliers", QStringLiteral("PERFUMARIA"));
    medir<TformModuloFuncionariosPesquisa>("employees", QStringLiteral("CLÁUDIA"));
    medir<TformServicosPesquisa>("services", QStringLiteral("HIDRATAÇÃO"));

    std::printf("peak memory: before %ld KB, after the searches %ld KB\n", inicio, picoMemoriaKb());
    std::printf("goal: each window's first rows within 1.5x of its 1x time at 16x\n");
    return 0;
}
