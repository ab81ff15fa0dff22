// The client search window over 100 000 clients (one in ten with a photo): opening it, a name
// "contains" search and Exibir Todos ordered by name, each against the same SQL run through a
// plain QSqlQuery loop in the same run. Prints the times, their ratios and peak memory.
//   VELORA_APP_DIR=build/app build/bench/bench_clientes_pesquisa [clients]
#include "Dataset.h"
#include "DatasetModel.h"
#include "Globais.h"
#include "MessageService.h"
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

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

long picoKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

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

QSqlDatabase banco() { return QSqlDatabase::database(ConnectionNames::Banco); }

void semear(int quantidade)
{
    QSqlDatabase db = banco();
    db.transaction();
    QSqlQuery grupos(db);
    for (int g = 1; g <= 10; ++g)
        grupos.exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (%1, 'GRUPO %1')").arg(g));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO, CLI_SEXO, CLI_DOC_FIN, CLI_NASCIMENTO, "
                             "CLI_TELEFONE, CLI_EMAIL, CLI_GRUPO, CLI_CADASTRO, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, "
                             "CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_LIMITE, CLI_FOTO) VALUES (:nome, :apelido, :sexo, :doc, "
                             ":nasc, :tel, :email, :grupo, :cad, :rua, :num, :bairro, :cep, :cidade, :uf, :limite, :foto)"));
    const QByteArray foto(20 * 1024, 'f');
    const QStringList nomes{"ANA", "BRUNA", "CLÁUDIA", "DÉBORA", "ÉRICA", "FÁTIMA", "GISELE", "HELENA"};
    const QStringList sobrenomes{"SILVA", "SOUZA", "CONCEIÇÃO", "ARAÚJO", "GONÇALVES", "D'ÁVILA"};
    for (int i = 0; i < quantidade; ++i) {
        q.bindValue(QStringLiteral(":nome"), nomes[i % nomes.size()] + QLatin1Char(' ') + sobrenomes[(i / 8) % sobrenomes.size()]
                                                 + QLatin1Char(' ') + QString::number(i));
        q.bindValue(QStringLiteral(":apelido"), nomes[i % nomes.size()]);
        q.bindValue(QStringLiteral(":sexo"), QStringLiteral("FEMININO"));
        q.bindValue(QStringLiteral(":doc"), QStringLiteral("%1").arg(10000000000LL + i, 11, 10, QLatin1Char('0')));
        q.bindValue(QStringLiteral(":nasc"), QDate(1960, 1, 1).addDays(i % 15000));
        q.bindValue(QStringLiteral(":tel"), QStringLiteral("11987%1").arg(i % 1000000, 6, 10, QLatin1Char('0')));
        q.bindValue(QStringLiteral(":email"), QStringLiteral("cliente%1@exemplo.com.br").arg(i));
        q.bindValue(QStringLiteral(":grupo"), 1 + i % 10);
        q.bindValue(QStringLiteral(":cad"), QDate(2020, 1, 1).addDays(i % 2000));
        q.bindValue(QStringLiteral(":rua"), QStringLiteral("RUA DAS FLORES"));
        q.bindValue(QStringLiteral(":num"), QString::number(i % 900));
        q.bindValue(QStringLiteral(":bairro"), QStringLiteral("CENTRO"));
        q.bindValue(QStringLiteral(":cep"), QStringLiteral("01310100"));
        q.bindValue(QStringLiteral(":cidade"), QStringLiteral("SÃO PAULO"));
        q.bindValue(QStringLiteral(":uf"), QStringLiteral("SP"));
        q.bindValue(QStringLiteral(":limite"), 100.0 + i % 500);
        q.bindValue(QStringLiteral(":foto"), i % 10 == 0 ? QVariant(foto) : QVariant(QMetaType(QMetaType::QByteArray)));
        if (!q.exec()) {
            std::fprintf(stderr, "seed failed at %d\n", i);
            std::exit(1);
        }
    }
    db.commit();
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
    QSqlQuery q(banco());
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
    if (qEnvironmentVariableIsEmpty("VELORA_APP_DIR"))
        qputenv("VELORA_APP_DIR", (QCoreApplication::applicationDirPath() + QStringLiteral("/../app")).toLocal8Bit());
    MessageService::setHandler([](const MessageRequest& r) {
        std::printf("unexpected message: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });

    ProgramaInstalado programa;
    if (!programa.pronto()) {
        std::fprintf(stderr, "%s\n", qPrintable(programa.erro));
        return 1;
    }
    Globais::CodigoFuncionarioLogado = 1;
    QElapsedTimer t;
    t.start();
    semear(quantidade);
    std::printf("seeded %d clients (one in ten with a 20 KB photo) in %.0f ms\n", quantidade, double(t.elapsed()));
    const long inicio = picoKb();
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
    const long depoisDeAbrir = picoKb();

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
    const long depoisDeTudo = picoKb();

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
