#include "AppFolder.h"
#include "AppFolderSandbox.h"
#include "funcaoConfigINI.h"

#include <QFile>
#include <QTest>

#include <optional>

class TestConfigIni : public QObject {
    Q_OBJECT

private slots:
    void init() { m_pasta.emplace(); }
    void cleanup() { m_pasta.reset(); }

    void arquivoAusenteLePadrao()
    {
        QCOMPARE(LerConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao"),
                              QStringLiteral("config-local.ini"), QString()),
                 QString());
        QCOMPARE(LerConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"), QStringLiteral("config-local.ini"),
                              QStringLiteral("0")),
                 QStringLiteral("0"));
        QVERIFY(!QFile::exists(m_pasta->filePath(QStringLiteral("config-local.ini"))));
    }

    void primeiraGravacaoCriaOArquivo()
    {
        QVERIFY(GravarConfigINI(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QStringLiteral("C:\\Backups\\Salão"),
                                QStringLiteral("config-local.ini")));
        QVERIFY(QFile::exists(m_pasta->filePath(QStringLiteral("config-local.ini"))));
        QVERIFY(GravarConfigINI(QStringLiteral("Impressora"), QStringLiteral("Modelo"), QStringLiteral("Modelo 02"),
                                QStringLiteral("config.ini")));

        // Each file keeps its own keys; sections and keys are found ignoring case.
        QCOMPARE(LerConfigINI(QStringLiteral("BACKUP"), QStringLiteral("ultima_pasta"), QStringLiteral("config-local.ini")),
                 QStringLiteral("C:\\Backups\\Salão"));
        QCOMPARE(LerConfigINI(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QStringLiteral("config.ini")), QString());
        QCOMPARE(LerConfigINI(QStringLiteral("Impressora"), QStringLiteral("Modelo"), QStringLiteral("config.ini")),
                 QStringLiteral("Modelo 02"));

        QVERIFY(GravarConfigINI(QStringLiteral("backup"), QStringLiteral("ULTIMA_PASTA"), QString(),
                                QStringLiteral("config-local.ini")));
        QCOMPARE(LerConfigINI(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QStringLiteral("config-local.ini"),
                              QStringLiteral("padrão")),
                 QString());
    }

    void gravacaoImpossivelDaFalso()
    {
        // The app folder path runs through a plain file: nothing can be created there.
        QFile bloqueio(m_pasta->filePath(QStringLiteral("arquivo")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        AppFolder::redirect(m_pasta->filePath(QStringLiteral("arquivo/pasta")));
        QVERIFY(!GravarConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"), QStringLiteral("1"),
                                 QStringLiteral("config-local.ini")));
    }

private:
    std::optional<AppFolderSandbox> m_pasta;
};

QTEST_MAIN(TestConfigIni)
#include "tst_config_ini.moc"
