// A 10 000-client "ClientesLista" and a 50 000-entry "CaixaLista" through the report holder: the
// PDF written page by page (time, file size, peak memory), the preview's first page (time until
// it is painted) and the rest of the preview's layout. Peak memory is the process's, so run one
// size per process; 0 clients leaves the client list out.
//   build/bench/bench_relatorios [clients] [cash entries | 1x | 4x | 16x]
#include "Medicao.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "RelatorioPintura.h"
#include "TformBanco.h"
#include "TformModuloRelatorios.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Runs one prepared insert; on failure it prints a message and returns false, and semear then
// stops at that row.
bool executar(QSqlQuery& q)
{
    if (q.exec())
        return true;
    std::fprintf(stderr, "insert failed\n");
    return false;
}

// Everything goes through one transaction on the main connection; the result is db.commit()'s, or
// false at the first failed client or cash insert, before any commit.
bool semear(int clientes, int lancamentos)
{
    QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, EMP_BAIRRO, "
                          "EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS, EMP_SLOGAN) VALUES ('Studio Bella Donna Ltda', 'Bella Donna', "
                          "'12.345.678/0001-90', '11987654321', 'Av. Paulista', '1000', 'Bela Vista', '01310100', 'São Paulo', 'SP', "
                          "'Brasil', 'Beleza que transforma')"));
    q.exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')"));
    q.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('Mariana Lopes')"));
    // Every client points to group 1.
    q.prepare(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_TELEFONE, CLI_CELULAR, CLI_NASCIMENTO, CLI_GRUPO) VALUES (:n, :t, :c, :d, 1)"));
    const QStringList nomes{"Ana", "Bruna", "Cláudia", "Débora", "Érica", "Fátima", "Gisele", "Helena"};
    const QStringList sobrenomes{"Silva", "Souza", "Conceição", "Araújo", "Gonçalves", "D'Ávila"};
    for (int i = 0; i < clientes; ++i) {
        // The name cycles through both lists and ends in the index, so each is distinct: i = 10
        // gives nomes[2] and sobrenomes[4], "Cláudia Gonçalves 10".
        q.bindValue(QStringLiteral(":n"), nomes[i % nomes.size()] + QLatin1Char(' ') + sobrenomes[i % sobrenomes.size()] + QLatin1Char(' ') + QString::number(i));
        // Six zero-padded digits from i modulo 1 000 000: i = 42 gives "1133000042".
        q.bindValue(QStringLiteral(":t"), QStringLiteral("1133%1").arg(i % 1000000, 6, 10, QLatin1Char('0')));
        q.bindValue(QStringLiteral(":c"), QStringLiteral("11987%1").arg(i % 1000000, 6, 10, QLatin1Char('0')));
        // Birth dates repeat every 15 000 days counted from 1 January 1960.
        q.bindValue(QStringLiteral(":d"), QDate(1960, 1, 1).addDays(i % 15000));
        if (!executar(q))
            return false;
    }
    q.prepare(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_FPAGAMENTO, "
                             "CAIXA_FUNCIONARIO, CAIXA_IDCONTROLE) VALUES (:conta, :doc, :data, '10:15:00', :e, :s, :f, 1, 1)"));
    const QStringList formas{"DINHEIRO", "PIX", "CARTÃO DE CRÉDITO", "CARTÃO DE DÉBITO"};
    for (int i = 0; i < lancamentos; ++i) {
        // Three entries in four are income; each i divisible by 4 is a purchase. For example, i =
        // 8 pays out 20 + 8 = 28.0 and i = 9 takes in 50 + 9 = 59.0.
        const bool entrada = i % 4 != 0;
        q.bindValue(QStringLiteral(":conta"), entrada ? QStringLiteral("VENDA DE SERVIÇOS") : QStringLiteral("COMPRA DE PRODUTOS"));
        q.bindValue(QStringLiteral(":doc"), QStringLiteral("NF-%1").arg(i));
        // Dates cycle over 340 days from 1 January 2026, so every entry falls in 2026.
        q.bindValue(QStringLiteral(":data"), QDate(2026, 1, 1).addDays(i % 340));
        q.bindValue(QStringLiteral(":e"), entrada ? 50.0 + i % 300 : 0.0);
        q.bindValue(QStringLiteral(":s"), entrada ? 0.0 : 20.0 + i % 90);
        q.bindValue(QStringLiteral(":f"), formas[i % formas.size()]);
        if (!executar(q))
            return false;
    }
    return db.commit();
}

// Figures on a busy machine: this thread's own time beside the clock's (the embedded engine's
// background threads, busy after the seeding, are left out).
double cpuMs()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread, converted here to milliseconds.
    timespec agora{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &agora);
    return double(agora.tv_sec) * 1000.0 + double(agora.tv_nsec) / 1e6;
}

// Times two paths of one template: the whole PDF export, then the preview, split into its first
// painted page and the layout of the remaining pages.
void medir(Relatorio& relatorio, const QString& modelo, const QString& pdf)
{
    std::printf("%s\n", qPrintable(modelo));
    relatorio.clear();
    relatorio.loadFromFile(caminhoModelo(modelo));
    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    relatorio.exportarPdf(pdf);
    // File size is divided by 1 048 576 for MB; peak memory is integer KB divided by 1024, so it
    // rounds down to whole MB.
    std::printf("  PDF: %.0f ms (CPU %.0f ms), %.1f MB, peak memory %ld MB\n", milissegundos(t), cpuMs() - cpu,
                double(QFile(pdf).size()) / 1048576.0, picoMemoriaKb() / 1024);
    // To look at what was written: VELORA_BENCH_PDF_DIR=/some/folder keeps a copy there.
    if (const QString pasta = qEnvironmentVariable("VELORA_BENCH_PDF_DIR"); !pasta.isEmpty()) {
        const QString copia = QDir(pasta).filePath(QFileInfo(pdf).fileName());
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(copia);
        QFile::copy(pdf, copia);
    }

    // The preview: its first page laid out and painted as the window shows it.
    t.restart();
    cpu = cpuMs();
    // The first-page time covers starting the layout and painting page 0, as the window would
    // before showing it.
    const auto documento = relatorio.comecarMontagem(relatorio.paginaDoModelo());
    const QSizeF mm = documento->pagina.fullRect(QPageLayout::Millimeter).size();
    // Millimetres to pixels at 96 dpi: a 210 mm width gives 210 × 96 / 25.4 ≈ 793.7, which toSize
    // rounds to 794.
    QImage pagina((mm * 96 / 25.4).toSize(), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter painter(&pagina);
    RelatorioPintura::pintarPagina(painter, *documento, 0, 0);
    painter.end();
    const double primeira = milissegundos(t);
    const double primeiraCpu = cpuMs() - cpu;
    t.restart();
    cpu = cpuMs();
    // Each call lays out pages for a slice of about 40 ms and returns true while pages remain; the
    // empty body is intended, since the call does the work.
    while (relatorio.continuarMontagem(std::chrono::milliseconds(40))) {
    }
    // The page count is read after the loop, so it is the full count.
    std::printf("  preview: page 1 shown in %.0f ms (CPU %.0f ms), all %zu pages laid out %.0f ms (CPU %.0f ms) later, peak memory %ld MB\n",
                primeira, primeiraCpu, documento->paginas.size(), milissegundos(t), cpuMs() - cpu, picoMemoriaKb() / 1024);
    relatorio.clear();
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Clients come as a plain number and 0 skips the client report, while cash entries go through
    // tamanhoPedido, which also takes the 1x, 4x and 16x forms.
    const int clientes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int lancamentos = tamanhoPedido(argc, argv, 2, 50000);
    ProgramaMedido medido;
    // The templates, as the build lays them out.
    const QString appDir = qEnvironmentVariable("VELORA_APP_DIR");
    // Copies every file under the app folder's relatorios and graficos into the measured program's
    // folder, keeping each relative path; mkpath runs first because QFile::copy does not create
    // folders.
    for (const char* pasta : {"relatorios", "graficos"}) {
        QDirIterator it(appDir + QLatin1Char('/') + QLatin1String(pasta), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            const QString alvo = medido.programa->arquivo(QDir(appDir).relativeFilePath(arquivo));
            QDir().mkpath(QFileInfo(alvo).absolutePath());
            QFile::copy(arquivo, alvo);
        }
    }
    TformBanco& dados = *formBanco;
    QElapsedTimer t;
    t.start();
    if (!semear(clientes, lancamentos))
        return 1;
    std::printf("seeded %d clients and %d cash entries in %.0f ms\n", clientes, lancamentos, milissegundos(t));
    // The company, client-group and employee datasets are opened before any report runs.
    for (Dataset* d : {dados.qEmpresa, dados.qClientesGrupo, dados.qFuncionarios})
        d->open();
    t.restart();
    // The client list is read in code order, the order its report gets its rows.
    dados.qClientes->setSql(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
    dados.qClientes->open();
    std::printf("qClientes opened (%d rows) in %.0f ms, peak memory %ld MB\n", dados.qClientes->recordCount(), milissegundos(t), picoMemoriaKb() / 1024);

    TformModuloRelatorios relatorios;
    // Only the client report depends on the client count; the cash report below always runs.
    if (clientes > 0)
        medir(*relatorios.FastProjeto, QStringLiteral("relatorios\\modulo\\ClientesLista.fr3"), medido.programa->arquivo(QStringLiteral("clientes.pdf")));

    t.restart();
    // qClientes is closed before the cash dataset opens, and its open time starts from here.
    dados.qClientes->close();
    dados.qCaixa->setSql(QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
    dados.qCaixa->open();
    std::printf("qCaixa opened (%d rows) in %.0f ms, peak memory %ld MB\n", dados.qCaixa->recordCount(), milissegundos(t), picoMemoriaKb() / 1024);
    // The rows the report reads, held by the dataset: what the report itself adds comes after.
    dados.qCaixa->valueAt(dados.qCaixa->recordCount() - 1, 0);
    std::printf("qCaixa read to its last row, peak memory %ld MB\n", picoMemoriaKb() / 1024);
    // The cash report runs last, after qCaixa holds every row, so its memory figures come on top
    // of the dataset's.
    medir(*relatorios.FastProjeto, QStringLiteral("relatorios\\modulo\\CaixaLista.fr3"), medido.programa->arquivo(QStringLiteral("caixa.pdf")));
    return 0;
}
