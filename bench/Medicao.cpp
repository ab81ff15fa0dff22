/*
 * Shared helpers for the benchmarks: seeding the database of the Banco connection, timing work by
 * wall and CPU time, running the plain query loop a window is compared with, and printing plans
 * and figures. medirMelhorDeTres keeps its least CPU time in a file-local variable that
 * menorCpuDaUltimaMedida reads back, so that figure always belongs to the most recent measurement.
 * The seeders work in one transaction and end the process on the first row that fails, as
 * consultaSimples and executarSemeadura do on a failed statement. ProgramaMedido runs
 * prepararMedicao before it builds the ProgramaInstalado and ends the process unless the program
 * reports ready.
 */
#include "Medicao.h"

#include "FirebirdDriver.h"
#include "IndicesListas.h"
#include "MessageService.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void prepararMedicao()
{
    // An explicit VELORA_APP_DIR wins; only an empty or unset one falls back to "app" beside the
    // binary's folder.
    if (qEnvironmentVariableIsEmpty("VELORA_APP_DIR"))
        qputenv("VELORA_APP_DIR", (QCoreApplication::applicationDirPath() + QStringLiteral("/../app")).toLocal8Bit());
    // The handler prints the text and answers Ok, so code that asks the user something gets an
    // answer without blocking the bench.
    MessageService::setHandler([](const MessageRequest& r) {
        std::printf("unexpected message: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });
}

void semearClientes(int quantidade)
{
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    db.transaction();
    QSqlQuery grupos(db);
    grupos.prepare(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (:g, :nome)"));
    // Groups 1..10 come first, because each client below takes group 1 + i % 10.
    for (int g = 1; g <= 10; ++g) {
        grupos.bindValue(QStringLiteral(":g"), g);
        grupos.bindValue(QStringLiteral(":nome"), QStringLiteral("GRUPO %1").arg(g));
        grupos.exec();
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO, CLI_SEXO, CLI_DOC_FIN, CLI_NASCIMENTO, "
                             "CLI_TELEFONE, CLI_EMAIL, CLI_GRUPO, CLI_CADASTRO, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, "
                             "CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_LIMITE, CLI_OBS, CLI_FOTO) VALUES (:nome, :apelido, :sexo, "
                             ":doc, :nasc, :tel, :email, :grupo, :cad, :rua, :num, :bairro, :cep, :cidade, :uf, :limite, :obs, :foto)"));
    // One shared 20 KB buffer is bound for every tenth client, so the photos cost no extra memory
    // per row.
    const QByteArray foto(20 * 1024, 'f');
    const QStringList nomes{"ANA", "BRUNA", "CLÁUDIA", "DÉBORA", "ÉRICA", "FÁTIMA", "GISELE", "HELENA"};
    const QStringList sobrenomes{"SILVA", "SOUZA", "CONCEIÇÃO", "ARAÚJO", "GONÇALVES", "D'ÁVILA"};
    for (int i = 0; i < quantidade; ++i) {
        // Names cycle through 8 first names, and the surname changes every 8 rows; the number
        // keeps them distinct. For example, i = 9 gives "BRUNA SOUZA 9" (9 % 8 = 1 and (9 / 8) % 6
        // = 1).
        q.bindValue(QStringLiteral(":nome"), nomes[i % nomes.size()] + QLatin1Char(' ') + sobrenomes[(i / 8) % sobrenomes.size()]
                                                 + QLatin1Char(' ') + QString::number(i));
        q.bindValue(QStringLiteral(":apelido"), nomes[i % nomes.size()]);
        // A nonzero i % 3 is truthy, so i = 0, 3, 6… are MASCULINO and the other two in three are
        // FEMININO.
        q.bindValue(QStringLiteral(":sexo"), i % 3 ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO"));
        // This gives an 11-digit document that is unique per row: i = 5 gives "10000000005".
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
        // A QVariant built from a QMetaType is a null of that type, so the column is written as
        // NULL for three rows in four.
        q.bindValue(QStringLiteral(":obs"), i % 4 == 0 ? QVariant(QStringLiteral("Prefere atendimento às terças."))
                                                       : QVariant(QMetaType(QMetaType::QString)));
        q.bindValue(QStringLiteral(":foto"), i % 10 == 0 ? QVariant(foto) : QVariant(QMetaType(QMetaType::QByteArray)));
        // On failure the process exits without committing, so no partial seed is kept by this
        // connection.
        if (!q.exec()) {
            std::fprintf(stderr, "seeding failed at client %d\n", i);
            std::exit(1);
        }
    }
    db.commit();
}

// padrao is the "4x" size, so "Nx" gives padrao * N / 4. With padrao = 100000, "1x" gives 25000
// and "16x" gives 400000. The qint64 product keeps padrao * N from overflowing int. Text that is
// not a number gives 0.
int tamanhoPedido(int argc, char* argv[], int posicao, int padrao)
{
    if (argc <= posicao)
        return padrao;
    QString texto = QString::fromLocal8Bit(argv[posicao]).trimmed().toLower();
    if (texto.endsWith(QLatin1Char('x'))) {
        texto.chop(1);
        return int(qint64(padrao) * texto.toInt() / 4);
    }
    return texto.toInt();
}

void imprimirPlano(const char* nome, const QString& sql, const QVariantMap& parametros)
{
    // The statement is only prepared, never executed, since only its plan is needed.
    const QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(ConnectionNames::Banco), sql, parametros);
    // simplified() folds the plan's line breaks into single spaces, so each plan prints as one
    // line.
    std::printf("plan of %s: %s\n", nome, qPrintable(FirebirdDriver::plan(q).simplified()));
}

// This is the high-water mark of resident memory, in kilobytes on Linux. It only grows, so
// readings at successive points show where the peak was reached.
long picoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

double milissegundos(const QElapsedTimer& cronometro)
{
    // Nanoseconds are used so that sub-millisecond fractions survive; for example, 2 500 000 ns
    // gives 2.5.
    return double(cronometro.nsecsElapsed()) / 1e6;
}

void semearProdutos(int quantidade, int fornecedores)
{
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    db.transaction();
    QSqlQuery f(db);
    f.prepare(QStringLiteral("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME, FOR_CIDADE) VALUES (:c, :nome, 'SÃO PAULO')"));
    // Supplier codes run 1..fornecedores, matching the 1 + i % fornecedores each product takes, so
    // fornecedores must be at least 1.
    for (int i = 1; i <= fornecedores; ++i) {
        f.bindValue(QStringLiteral(":c"), i);
        f.bindValue(QStringLiteral(":nome"), QStringLiteral("DISTRIBUIDORA %1 LTDA").arg(i));
        f.exec();
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO PRODUTOS (PRO_CODIGO, PRO_BARRAS, PRO_NOME, PRO_FORNECEDOR, PRO_QTD_ESTOQUE, "
                             "PRO_MIN_ESTOQUE, PRO_CON_ESTOQUE, PRO_P_COMPRA, PRO_P_VAREJO, PRO_CADASTRO, PRO_STATUS, PRO_FOTO) "
                             "VALUES (:c, :barras, :nome, :f, :qtd, 2, 1, :compra, :varejo, :cad, 1, :foto)"));
    const QByteArray foto(20 * 1024, 'f');
    const QStringList tipos{"XAMPU", "CONDICIONADOR", "ESMALTE", "MÁSCARA", "TINTURA", "GEL", "CREME D'ÁGUA"};
    for (int i = 1; i <= quantidade; ++i) {
        q.bindValue(QStringLiteral(":c"), i);
        // The barcode is "789" followed by the code padded to 10 digits: i = 42 gives
        // "7890000000042".
        q.bindValue(QStringLiteral(":barras"), QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')));
        // For example, i = 120 gives "CONDICIONADOR LINHA 2 220ML" (120 % 7 = 1, 120 / 50 = 2, 100
        // + 120 % 400 = 220).
        q.bindValue(QStringLiteral(":nome"), tipos[i % tipos.size()] + QStringLiteral(" LINHA %1 %2ML").arg(i / 50).arg(100 + i % 400));
        q.bindValue(QStringLiteral(":f"), 1 + i % fornecedores);
        q.bindValue(QStringLiteral(":qtd"), i % 120);
        // Prices repeat every 300 codes; i = 10 gives a cost of 7.5 and a retail price of 14.9.
        q.bindValue(QStringLiteral(":compra"), 5.0 + (i % 300) / 4.0);
        q.bindValue(QStringLiteral(":varejo"), 9.9 + (i % 300) / 2.0);
        q.bindValue(QStringLiteral(":cad"), QDate(2020, 1, 1).addDays(i % 2000));
        q.bindValue(QStringLiteral(":foto"), i % 10 == 0 ? QVariant(foto) : QVariant(QMetaType(QMetaType::QByteArray)));
        if (!q.exec()) {
            std::fprintf(stderr, "seeding failed at product %d\n", i);
            std::exit(1);
        }
    }
    db.commit();
}

void executarSemeadura(const QString& sql, const char* oque)
{
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    // The statement is executed directly, without prepare, because it carries no bound parameters;
    // its block variables live inside the engine.
    if (!q.exec(sql)) {
        std::fprintf(stderr, "seeding %s failed: %s\n", oque, qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

void semearNomes(const char* tabela, const char* colunaCodigo, const char* colunaNome, int primeiro, int quantidade,
                 const QStringList& palavras)
{
    QStringList casos;
    // Every word but the last becomes a "remainder, 'word'" pair; the last word is DECODE's
    // default. With {"CORTE", "ESCOVA", "TINTURA"}, MOD(:i, 3) = 0 gives CORTE, 1 gives ESCOVA and
    // 2 gives TINTURA, so code 12 is named "CORTE 12".
    for (int i = 0; i + 1 < palavras.size(); ++i)
        casos << QStringLiteral("%1, '%2'").arg(i).arg(palavras[i]);
    // Inside the block's statements its variables take a colon.
    const QString nome = QStringLiteral("DECODE(MOD(:i, %1), %2, '%3') || ' ' || :i")
                             .arg(palavras.size())
                             .arg(casos.join(QStringLiteral(", ")), palavras.constLast());
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    db.transaction();
    // The loop inserts the codes primeiro through primeiro + quantidade - 1, that is, quantidade
    // rows in one round trip.
    executarSemeadura(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = %1; BEGIN WHILE (i < %2) DO BEGIN "
                                     "INSERT INTO %3 (%4, %5) VALUES (:i, %6); i = i + 1; END END")
                          .arg(primeiro)
                          .arg(primeiro + quantidade)
                          .arg(QLatin1String(tabela), QLatin1String(colunaCodigo), QLatin1String(colunaNome), nome),
                      tabela);
    db.commit();
}

void atualizarEstatisticas(const char* tabela)
{
    // Table names are compared exactly and case-sensitively with qstrcmp, so the name must be
    // spelled as in IndicesListas.
    for (const IndiceLista& indice : IndicesListas::todos())
        if (qstrcmp(indice.tabela, tabela) == 0)
            funcaoExecutaQuery(QStringLiteral("SET STATISTICS INDEX ") + QLatin1String(indice.nome));
}

namespace {

// This is written by medirMelhorDeTres and read by menorCpuDaUltimaMedida.
double menorCpu = 0;

}  // namespace

double cpuMs()
{
    timespec t{};
    // This counts CPU time of every thread of the process, not wall time: 2 s and 500 000 000 ns
    // give 2500 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double medirMelhorDeTres(const std::function<void()>& passo)
{
    // 1e12 is a start value that any real run beats, so the first run always sets both minimums.
    double melhor = 1e12;
    menorCpu = 1e12;
    for (int i = 0; i < 3; ++i) {
        const double cpu = cpuMs();
        QElapsedTimer t;
        t.start();
        passo();
        // Wall and CPU minimums are taken separately, so the two figures may come from different
        // runs.
        melhor = std::min(melhor, milissegundos(t));
        menorCpu = std::min(menorCpu, cpuMs() - cpu);
    }
    return melhor;
}

double menorCpuDaUltimaMedida()
{
    return menorCpu;
}

int consultaSimples(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    // A forward-only query lets the driver drop each row once it has been read, as a one-pass loop
    // needs.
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

void imprimirComparacao(const char* nome, double simples, double janela, int linhas)
{
    // A ratio above 1 means the window took longer than the plain loop; 1.5 is the stated goal.
    std::printf("%-42s plain %8.0f ms   window %8.0f ms   ratio %5.2f   rows %d\n", nome, simples, janela, janela / simples,
                linhas);
}

QString colunasSemFoto(const QString& tabela, const QStringList& lista)
{
    // The table must be in the catalogue, since t is dereferenced unchecked.
    const TableDef* t = SchemaCatalogue::findTable(SchemaDatabase::Main, tabela);
    QStringList colunas;
    for (const ColumnDef& c : t->columns) {
        const QString nome = QString::fromLatin1(c.name);
        // Pictures are always left out. The key column is always kept, even when it is not in
        // lista. Names in lista match case-insensitively, and the output follows catalogue order,
        // not the order of lista.
        if (c.kind != FieldKind::Picture
            && (lista.isEmpty() || lista.contains(nome, Qt::CaseInsensitive) || nome == QLatin1String(t->keyColumn)))
            colunas << nome;
    }
    return colunas.join(QStringLiteral(", "));
}

ProgramaMedido::ProgramaMedido()
{
    // The environment variable and message handler are set before the ProgramaInstalado is built.
    prepararMedicao();
    programa = std::make_unique<ProgramaInstalado>();
    exigirPronto(*programa);
}

// The destructor is defined here, where ProgramaInstalado is a complete type, because unique_ptr
// needs that to delete it.
ProgramaMedido::~ProgramaMedido() = default;

void exigirPronto(const ProgramaInstalado& programa)
{
    if (programa.pronto())
        return;
    std::fprintf(stderr, "%s\n", qPrintable(programa.erro));
    std::exit(1);
}
