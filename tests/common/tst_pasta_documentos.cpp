#include "ArquivoExportado.h"
#include "FileDialogService.h"
#include "PastaDocumentos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where exports, prints to file and backups start: the documents folder the desktop names,
// for a user whose home is new.
class TestPastaDocumentos : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pastaQueODesktopNomeia_data();
    void pastaQueODesktopNomeia();
    void dialogosSemPastaComecamNela_data();
    void dialogosSemPastaComecamNela();

private:
    // A home of its own, with the desktop's folder names when `documentos` is given
    // (user-dirs.dirs, as xdg-user-dirs writes it).
    void novaCasa(const QString& documentos);

    std::unique_ptr<QTemporaryDir> m_casa;
    QByteArray m_home;
    QByteArray m_config;
};

void TestPastaDocumentos::init()
{
    m_home = qgetenv("HOME");
    m_config = qgetenv("XDG_CONFIG_HOME");
}

void TestPastaDocumentos::cleanup()
{
    qputenv("HOME", m_home);
    if (m_config.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_config);
    FileDialogService::setHandler({});
    m_casa.reset();
}

void TestPastaDocumentos::novaCasa(const QString& documentos)
{
    m_casa = std::make_unique<QTemporaryDir>();
    QVERIFY(m_casa->isValid());
    qputenv("HOME", QFile::encodeName(m_casa->path()));
    qunsetenv("XDG_CONFIG_HOME");
    if (documentos.isNull())
        return;
    QVERIFY(QDir(m_casa->path()).mkpath(QStringLiteral(".config")));
    QFile nomes(m_casa->filePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(nomes.open(QIODevice::WriteOnly));
    nomes.write("XDG_DESKTOP_DIR=\"$HOME/Área de trabalho\"\nXDG_DOCUMENTS_DIR=\"" + documentos.toUtf8() + "\"\n");
}

void TestPastaDocumentos::pastaQueODesktopNomeia_data()
{
    QTest::addColumn<QString>("nomeada");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("Portuguese desktop") << "$HOME/Documentos" << "Documentos";
    QTest::newRow("no names yet") << QString() << "Documents";
    QTest::newRow("hidden folder") << "$HOME/.local/share/velora-salao" << "";
    QTest::newRow("inside a hidden folder") << "$HOME/.config/docs" << "";
    QTest::newRow("home itself") << "$HOME/" << "";
}

// The folder the desktop names, created when a new home does not have it yet; never hidden.
void TestPastaDocumentos::pastaQueODesktopNomeia()
{
    QFETCH(QString, nomeada);
    QFETCH(QString, esperada);
    novaCasa(nomeada);
    const QString casa = QDir::cleanPath(m_casa->path());
    const QString esperadaAqui = esperada.isEmpty() ? casa : casa + QLatin1Char('/') + esperada;

    QCOMPARE(PastaDocumentos::caminho(), esperadaAqui);
    QVERIFY(QFileInfo(esperadaAqui).isDir());
    QCOMPARE(ArquivoExportado::sugestao(QStringLiteral("Clientes.pdf")), esperadaAqui + QStringLiteral("/Clientes.pdf"));
}

void TestPastaDocumentos::dialogosSemPastaComecamNela_data()
{
    QTest::addColumn<QString>("pedida");
    QTest::addColumn<QString>("oferecida");
    QTest::newRow("no folder") << "" << "@";
    QTest::newRow("a file name only") << "SALAO_DADOS_2026.fbk" << "@/SALAO_DADOS_2026.fbk";
    QTest::newRow("relative to the current folder") << "./backup.fbk" << "@/backup.fbk";
    QTest::newRow("a folder of the user's") << "/mnt/pen drive/backup.fbk" << "/mnt/pen drive/backup.fbk";
}

// Every file and folder dialog without a folder of its own starts in the documents folder,
// never where the program happens to run (its hidden data folder).
void TestPastaDocumentos::dialogosSemPastaComecamNela()
{
    QFETCH(QString, pedida);
    QFETCH(QString, oferecida);
    novaCasa(QStringLiteral("$HOME/Documentos"));
    oferecida.replace(QLatin1Char('@'), QDir::cleanPath(m_casa->path()) + QStringLiteral("/Documentos"));
    QStringList pedidos;
    FileDialogService::setHandler([&pedidos](const FileDialogRequest& r) {
        pedidos << r.pastaOuArquivo;
        return QString();
    });
    FileDialogService::salvarArquivo(nullptr, QStringLiteral("Salvar Backup"), pedida);
    FileDialogService::escolherPasta(nullptr, QStringLiteral("ESCOLHA UMA PASTA"), pedida);
    FileDialogService::abrirArquivo(nullptr, QStringLiteral("Restaurar Backup"), pedida);
    QCOMPARE(pedidos, QStringList(3, oferecida));
}

QTEST_MAIN(TestPastaDocumentos)
#include "tst_pasta_documentos.moc"
