// The client search window over 100 000 clients (one in ten with a photo): opening it, a name
// "contains" search and Exibir Todos ordered by name, each against the same SQL run through a
// plain QSqlQuery loop in the same run; then every other search path (a rare text, the code, the
// CPF, the phone, and the "contains" searches ordered by name: a surname spread over the names, a
// first name that opens them, one that closes them). Prints the times, their ratios, the plans
// and peak memory.
//   VELORA_APP_DIR=build/app build/bench/bench_clientes_pesquisa [clients | 1x | 4x | 16x]  (1x = 25 000)
#include "Dataset.h"
#include "DatasetModel.h"
#include "Globais.h"
#include "AjudaJanelas.h"
#include "Medicao.h"
#include "MedicaoPesquisa.h"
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

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int quantidade = tamanhoPedido(argc, argv, 1, 100000);
    ProgramaMedido medido;
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semearClientes(quantidade);
    std::printf("seeded %d clients (one in ten with a 20 KB photo) in %.0f ms\n", quantidade, double(t.elapsed()));
    const long inicio = picoMemoriaKb();
    // The plain loop reads what the window's list reads: its grid columns and the key.
    const QStringList lista = TformModuloClientesPesquisa().descricao().colunasGrade;
    const QString colunas = colunasSemFoto(QStringLiteral("CLIENTES"), lista);

    // 1. Opening: the window loads every client by name, fills the groups, fits the columns and paints.
    int linhas = 0;
    QString sqlAbertura;
    const double abrirSimples =
        medirMelhorDeTres([&] { linhas = consultaSimples(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM CLIENTES ORDER BY CLI_NOME")); });
    const double abrirJanela = medirMelhorDeTres([&] {
        TformModuloClientesPesquisa janela;
        janela.TituloTabela = QStringLiteral("Cliente");
        janela.show();
        QApplication::processEvents();
        linhas = janela.dados()->fetchedCount();
        sqlAbertura = janela.dados()->sql();
        janela.close();
    });
    imprimirComparacao("open the client search (first rows)", abrirSimples, abrirJanela, linhas);
    imprimirPlano("the opening", sqlAbertura);
    const double soDataset = medirMelhorDeTres([&] {
        Dataset& q = *formBanco->qClientes;
        q.close();
        q.setSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        q.setListColumns(lista);
        q.open();
        q.fetchAll();
    });
    imprimirComparacao("  the dataset alone, every row", abrirSimples, soDataset, formBanco->qClientes->recordCount());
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
    const double buscaSimples = medirMelhorDeTres([&] {
        linhas = consultaSimples(QStringLiteral("SELECT ") + colunas
                                     + QStringLiteral(" FROM CLIENTES WHERE CLI_NOME LIKE CAST(:texto AS VARCHAR(7))"),
                                 {{QStringLiteral("texto"), padrao}});
    });
    const double buscaJanela = medirMelhorDeTres([&] {
        texto->setEditText(QStringLiteral("SOUZA"));
        pesquisar->click();
        QApplication::processEvents();
        linhas = janela.dados()->fetchedCount();
    });
    imprimirComparacao("name contains \"SOUZA\" (first rows)", buscaSimples, buscaJanela, linhas);
    imprimirPlano("the search", janela.dados()->sql(), janela.dados()->params());
    const double buscaCompleta = medirMelhorDeTres([&] {
        pesquisar->click();
        QApplication::processEvents();
        linhas = janela.dados()->recordCount();
    });
    imprimirComparacao("  ... reading every row of it", buscaSimples, buscaCompleta, linhas);

    // 3. Exibir Todos ordered by name.
    ordenar->setCurrentIndex(ordenar->findText(QStringLiteral("NOME/RAZÃO SOCIAL")));
    const double todosSimples = medirMelhorDeTres([&] {
        linhas = consultaSimples(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM CLIENTES  ORDER BY CLI_NOME ASC"));
    });
    const double todosJanela = medirMelhorDeTres([&] {
        todos->click();
        QApplication::processEvents();
        linhas = janela.dados()->fetchedCount();
    });
    imprimirComparacao("Exibir Todos ordered by name (first rows)", todosSimples, todosJanela, linhas);
    imprimirPlano("Exibir Todos", janela.dados()->sql(), janela.dados()->params());
    const double todosCompleto = medirMelhorDeTres([&] {
        todos->click();
        QApplication::processEvents();
        linhas = janela.dados()->recordCount();
    });
    imprimirComparacao("  ... reading every row of it", todosSimples, todosCompleto, linhas);
    const long depoisDeTudo = picoMemoriaKb();

    // The column fitting inside those times: bounded to the first rows, against a walk of all rows.
    const double ajuste = medirMelhorDeTres([&] { janela.ajustarColunas(); });
    Dataset& q = *janela.dados();
    const double ajusteCompleto = medirMelhorDeTres([&] {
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
    // 4. The other paths: each field as the user picks it, first in the window's own order (none), then by name.
    ordenar->setCurrentIndex(-1);
    const QString nome = QStringLiteral("NOME/RAZÃO SOCIAL");
    const int meio = quantidade / 2;
    medirPesquisa(janela, QStringLiteral("contains \"SOUZA\""), nome, QStringLiteral("SOUZA"));
    medirPesquisa(janela, QStringLiteral("contains \"4321\""), nome, QStringLiteral("4321"));
    const QString codigo = QString::number(AjudaJanelas::valor(QStringLiteral("SELECT MIN(CLI_CODIGO) FROM CLIENTES")).toInt() + meio);
    medirPesquisa(janela, QStringLiteral("code"), QStringLiteral("CÓDIGO"), codigo);
    const QString cpf = QStringLiteral("%1").arg(10000000000LL + meio, 11, 10, QLatin1Char('0'));
    medirPesquisa(janela, QStringLiteral("CPF"), QStringLiteral("CPF/CNPJ"), cpf);
    medirPesquisa(janela, QStringLiteral("phone"), QStringLiteral("TELEFONE"), QStringLiteral("11987%1").arg(meio, 6, 10, QLatin1Char('0')));
    medirPesquisa(janela, QStringLiteral("by name, contains \"SOUZA\""), nome, QStringLiteral("SOUZA"), nome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"ANA\""), nome, QStringLiteral("ANA"), nome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"HELENA\""), nome, QStringLiteral("HELENA"), nome);
    medirPesquisa(janela, QStringLiteral("by name, contains \"4321\""), nome, QStringLiteral("4321"), nome);
    medirPesquisa(janela, QStringLiteral("by name, code"), QStringLiteral("CÓDIGO"), codigo, nome);
    medirPesquisa(janela, QStringLiteral("by name, CPF"), QStringLiteral("CPF/CNPJ"), cpf, nome);

    std::printf("goal: each ratio <= 1.5 and the window usable in under 1 s (opening took %.0f ms)\n", abrirJanela);
    return 0;
}
