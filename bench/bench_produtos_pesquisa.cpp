// The product search window over 50 000 products (one in ten with a 20 KB photo) and 500
// suppliers: opening it, a name "contains" search, Exibir Todos ordered by name and the barcode
// lookup, each against the same SQL run through a plain QSqlQuery loop in the same run; then every
// other search path (a rare text, the code, the barcode, and the "contains" searches ordered by
// name: a kind that opens the names, one in their middle, one that closes them). Prints the
// times, their ratios, the plans and peak memory.
//   VELORA_APP_DIR=build/app build/bench/bench_produtos_pesquisa [products | 1x | 4x | 16x] [suppliers]
#include "Dataset.h"
#include "Globais.h"
#include "Medicao.h"
#include "MedicaoPesquisa.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformProdutosPesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = tamanhoPedido(argc, argv, 1, 50000);
    const int fornecedores = argc > 2 ? tamanhoPedido(argc, argv, 2, 500) : quantidade / 100;
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semearProdutos(quantidade, fornecedores);
    std::printf("seeded %d products (one in ten with a 20 KB photo) and %d suppliers in %.0f ms\n", quantidade, fornecedores,
                double(t.elapsed()));
    formBancoExclusivo = new TformBancoExclusivo(formBanco);
    const long inicio = picoMemoriaKb();
    const QString colunas = colunasSemFoto(QStringLiteral("PRODUTOS"));
    const QString selecao = QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM PRODUTOS");

    // 1. Opening: suppliers and products by name, the columns fitted, painted.
    int linhas = 0;
    QString sqlAbertura;
    const double abrirSimples = medirMelhorDeTres([&] {
        consultaSimples(QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_NOME"));
        linhas = consultaSimples(selecao + QStringLiteral(" ORDER BY PRO_NOME"));
    });
    const double abrirJanela = medirMelhorDeTres([&] {
        TformProdutosPesquisa janela;
        janela.setProperty("editar", true);
        janela.show();
        QApplication::processEvents();
        linhas = janela.dados()->fetchedCount();
        sqlAbertura = janela.dados()->sql();
        janela.close();
    });
    imprimirComparacao("open the product search (first rows)", abrirSimples, abrirJanela, linhas);
    imprimirPlano("the opening", sqlAbertura);
    const long depoisDeAbrir = picoMemoriaKb();

    TformProdutosPesquisa janela;
    janela.setProperty("editar", true);
    janela.show();
    QApplication::processEvents();
    // The search's own rows.
    Dataset& produtos = *janela.dados();

    // 2. Name "contains" search.
    const double buscaSimples = medirMelhorDeTres([&] {
        linhas = consultaSimples(selecao + QStringLiteral(" WHERE PRO_NOME LIKE CAST(:texto AS VARCHAR(9))"),
                                 {{QStringLiteral("texto"), QStringLiteral("%ESMALTE%")}});
    });
    const double buscaJanela = medirMelhorDeTres([&] {
        pesquisarNaJanela(janela, QStringLiteral("NOME"), QStringLiteral("ESMALTE"));
        linhas = produtos.fetchedCount();
    });
    imprimirComparacao("name contains \"ESMALTE\" (first rows)", buscaSimples, buscaJanela, linhas);
    imprimirPlano("the search", produtos.sql(), produtos.params());
    const double buscaCompleta = medirMelhorDeTres([&] {
        pesquisarNaJanela(janela, QStringLiteral("NOME"), QStringLiteral("ESMALTE"));
        linhas = produtos.recordCount();
    });
    imprimirComparacao("  ... reading every row of it", buscaSimples, buscaCompleta, linhas);

    // 3. Exibir Todos ordered by name.
    auto* ordenar = janela.findChild<QComboBox*>(QStringLiteral("ComboOrdenar"));
    ordenar->setCurrentIndex(ordenar->findText(QStringLiteral("NOME")));
    auto* todos = janela.findChild<QPushButton*>(QStringLiteral("bntTodos"));
    const double todosSimples = medirMelhorDeTres([&] {
        consultaSimples(QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_NOME"));
        linhas = consultaSimples(selecao + QStringLiteral(" ORDER BY PRO_NOME ASC"));
    });
    const double todosJanela = medirMelhorDeTres([&] {
        todos->click();
        QApplication::processEvents();
        linhas = produtos.fetchedCount();
    });
    imprimirComparacao("Exibir Todos ordered by name (first rows)", todosSimples, todosJanela, linhas);
    const double todosCompleto = medirMelhorDeTres([&] {
        todos->click();
        QApplication::processEvents();
        linhas = produtos.recordCount();
    });
    imprimirComparacao("  ... reading every row of it", todosSimples, todosCompleto, linhas);

    // 4. The barcode lookup.
    const QString barras = QStringLiteral("789%1").arg(quantidade / 2, 10, 10, QLatin1Char('0'));
    const double barrasSimples = medirMelhorDeTres([&] {
        linhas = consultaSimples(selecao + QStringLiteral(" WHERE PRO_BARRAS = CAST(:b AS VARCHAR(13))"),
                                 {{QStringLiteral("b"), barras}});
    });
    const double barrasJanela = medirMelhorDeTres([&] {
        pesquisarNaJanela(janela, QStringLiteral("COD. DE BARRAS"), barras);
        linhas = produtos.recordCount();
    });
    imprimirComparacao("barcode lookup", barrasSimples, barrasJanela, linhas);
    imprimirPlano("the barcode lookup", produtos.sql(), produtos.params());
    const long depoisDeTudo = picoMemoriaKb();

    std::printf("peak memory: before %ld KB, after opening %ld KB, after the searches %ld KB\n", inicio, depoisDeAbrir,
                depoisDeTudo);
    // 5. The other paths: each field as the user picks it, in the window's order (code), then by name.
    ordenar->setCurrentIndex(ordenar->findText(QStringLiteral("CÓDIGO")));
    const QString nome = QStringLiteral("NOME");
    const QString codigo = QString::number(quantidade / 2);
    // "LINHA 77 " is in 50 names.
    const QString raro = QStringLiteral("LINHA 77 ");
    medirPesquisa(janela, QStringLiteral("contains \"ESMALTE\""), nome, QStringLiteral("ESMALTE"));
    medirPesquisa(janela, QStringLiteral("contains \"%1\"").arg(raro), nome, raro);
    medirPesquisa(janela, QStringLiteral("code"), QStringLiteral("CÓDIGO"), codigo);
    medirPesquisa(janela, QStringLiteral("barcode"), QStringLiteral("COD. DE BARRAS"), barras);
    medirPesquisa(janela, QStringLiteral("by name, contains \"CONDICIONADOR\""), nome, QStringLiteral("CONDICIONADOR"), nome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"ESMALTE\""), nome, QStringLiteral("ESMALTE"), nome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"XAMPU\""), nome, QStringLiteral("XAMPU"), nome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"%1\"").arg(raro), nome, raro, nome);
    medirPesquisa(janela, QStringLiteral("by name, code"), QStringLiteral("CÓDIGO"), codigo, nome);
    medirPesquisa(janela, QStringLiteral("by name, barcode"), QStringLiteral("COD. DE BARRAS"), barras, nome);

    std::printf("goal: each ratio <= 1.5 and the window usable in under 1 s (opening took %.0f ms)\n", abrirJanela);
    return 0;
}
