// The client search window over 100 000 clients (one in ten with a photo): opening it, a name
// "contains" search and Exibir Todos ordered by name, each against the same SQL run through a
// plain QSqlQuery loop in the same run. Prints the times, their ratios and peak memory.
//   VELORA_APP_DIR=build/app build/bench/bench_clientes_pesquisa [clients]
#include "Dataset.h"
#include "DatasetModel.h"
#include "Globais.h"
#include "Medicao.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "SchemaCatalogue.h"
#include "TformBanco.h"
#include "TformModuloClientesPesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Best of three runs, in milliseconds.
double medir(const std::function<void()>& passo)
{
    double melhor = 1e12;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        passo();
        melhor = std::min(melhor, double(t.nsecsElapsed()) / 1e6);
    }
    return melhor;
}

// The columns the window's dataset reads for "SELECT *": every client column but the photo.
QString colunasSemFoto()
{
    QStringList colunas;
    for (const ColumnDef& c : SchemaCatalogue::findTable(SchemaDatabase::Main, u"CLIENTES")->columns)
        if (c.kind != FieldKind::Picture)
            colunas << QString::fromLatin1(c.name);
    return colunas.join(QStringLiteral(", "));
}

// The plain loop: execute, read every value of every row.
int consultaSimples(const QString& sql, const QVariantMap& parametros = {})
{
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) {
        std::fprintf(stderr, "plain query failed: %s\n", qPrintable(sql));
        std::exit(1);
    }
    const int colunas = q.record().count();
    int linhas = 0;
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            q.value(c);
        ++linhas;
    }
    return linhas;
}

void linha(const char* nome, double simples, double janela, int linhas)
{
    std::printf("%-34s plain %8.0f ms   window %8.0f ms   ratio %5.2f   rows %d\n", nome, simples, janela, janela / simples,
                linhas);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    prepararMedicao();

    ProgramaInstalado programa;
    if (!programa.pronto()) {
        std::fprintf(stderr, "%s\n", qPrintable(programa.erro));
        return 1;
    }
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semearClientes(quantidade);
    std::printf("seeded %d clients (one in ten with a 20 KB photo) in %.0f ms\n", quantidade, double(t.elapsed()));
    const long inicio = picoMemoriaKb();
    const QString colunas = colunasSemFoto();

    // 1. Opening: the window loads every client by name, fills the groups, fits the columns and paints.
    int linhas = 0;
    const double abrirSimples =
        medir([&] { linhas = consultaSimples(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM CLIENTES ORDER BY CLI_NOME")); });
    const double abrirJanela = medir([&] {
        TformModuloClientesPesquisa janela;
        janela.TituloTabela = QStringLiteral("Cliente");
        janela.show();
        QApplication::processEvents();
        linhas = formBanco->qClientes->fetchedCount();
        janela.close();
    });
    linha("open the client search (first rows)", abrirSimples, abrirJanela, linhas);
    const double soDataset = medir([&] {
        Dataset& q = *formBanco->qClientes;
        q.close();
        q.setSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        q.open();
        q.fetchAll();
    });
    linha("  the dataset alone, every row", abrirSimples, soDataset, formBanco->qClientes->recordCount());
    const long depoisDeAbrir = picoMemoriaKb();

    TformModuloClientesPesquisa janela;
    janela.TituloTabela = QStringLiteral("Cliente");
    janela.show();
    QApplication::processEvents();
    auto* texto = janela.findChild<QComboBox*>(QStringLiteral("TextoPesquisa"));
    auto* pesquisar = janela.findChild<QPushButton*>(QStringLiteral("bntPesquisar"));
    auto* todos = janela.findChild<QPushButton*>(QStringLiteral("bntTodos"));
    auto* ordenar = janela.findChild<QComboBox*>(QStringLiteral("ComboOrdenar"));
    auto* grade = janela.findChild<QTableView*>(QStringLiteral("ExibeDados"));

    // 2. Name "contains" search.
    const QString padrao = QStringLiteral("%SOUZA%");
    const double buscaSimples = medir([&] {
        linhas = consultaSimples(QStringLiteral("SELECT ") + colunas
                                     + QStringLiteral(" FROM CLIENTES WHERE CLI_NOME LIKE CAST(:texto AS VARCHAR(7))"),
                                 {{QStringLiteral("texto"), padrao}});
    });
    const double buscaJanela = medir([&] {
        texto->setEditText(QStringLiteral("SOUZA"));
        pesquisar->click();
        QApplication::processEvents();
        linhas = formBanco->qClientes->fetchedCount();
    });
    linha("name contains \"SOUZA\" (first rows)", buscaSimples, buscaJanela, linhas);
    const double buscaCompleta = medir([&] {
        pesquisar->click();
        QApplication::processEvents();
        linhas = formBanco->qClientes->recordCount();
    });
    linha("  ... reading every row of it", buscaSimples, buscaCompleta, linhas);

    // 3. Exibir Todos ordered by name.
    ordenar->setCurrentIndex(ordenar->findText(QStringLiteral("NOME/RAZÃO SOCIAL")));
    const double todosSimples = medir([&] {
        linhas = consultaSimples(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM CLIENTES  ORDER BY CLI_NOME ASC"));
    });
    const double todosJanela = medir([&] {
        todos->click();
        QApplication::processEvents();
        linhas = formBanco->qClientes->fetchedCount();
    });
    linha("Exibir Todos ordered by name (first rows)", todosSimples, todosJanela, linhas);
    const double todosCompleto = medir([&] {
        todos->click();
        QApplication::processEvents();
        linhas = formBanco->qClientes->recordCount();
    });
    linha("  ... reading every row of it", todosSimples, todosCompleto, linhas);
    const long depoisDeTudo = picoMemoriaKb();

    // The column fitting inside those times: bounded to the first rows, against a walk of all rows.
    const double ajuste = medir([&] { janela.ajustarColunas(); });
    Dataset& q = *formBanco->qClientes;
    const double ajusteCompleto = medir([&] {
        const QFontMetrics letras(grade->font());
        const auto* modelo = static_cast<const DatasetModel*>(grade->model());
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const int campo = q.fieldIndex(modelo->fieldAt(c));
            for (int r = 0; r < q.recordCount(); ++r)
                letras.horizontalAdvance(q.displayTextAt(r, campo));
        }
    });
    std::printf("column fitting: %.1f ms over the first %d rows; %.0f ms if it walked all %d rows\n", ajuste,
                JanelaPesquisa::LinhasAjusteColunas, ajusteCompleto, q.recordCount());
    std::printf("peak memory: before %ld KB, after opening %ld KB, after the searches %ld KB\n", inicio, depoisDeAbrir,
                depoisDeTudo);
    std::printf("goal: each ratio <= 1.5 and the window usable in under 1 s (opening took %.0f ms)\n", abrirJanela);
    return 0;
}
