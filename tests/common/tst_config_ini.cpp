/*
 * Tests the INI configuration helpers against files inside a per-test sandbox folder. LerConfigINI
 * and GravarConfigINI are exercised by section, key and file name, while IniFile is checked
 * directly on hand-written files. Covered cases are reading with a default, creating files on
 * first write, case-blind lookup, write failure, value trimming and rejecting files that are not
 * INI text.
 */
#include "AppFolder.h"
#include "AppFolderSandbox.h"
#include "IniFile.h"
#include "funcaoConfigINI.h"

#include <QFile>
#include <QTest>

#include <optional>

class TestConfigIni : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after each test function, so every test starts with a
    // freshly constructed sandbox and drops it when it ends.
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
        // Reading with a default must not create the file as a side effect.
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
        // The key written to config-local.ini must not show through when config.ini is read.
        QCOMPARE(LerConfigINI(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QStringLiteral("config.ini")), QString());
        QCOMPARE(LerConfigINI(QStringLiteral("Impressora"), QStringLiteral("Modelo"), QStringLiteral("config.ini")),
                 QStringLiteral("Modelo 02"));

        // Writes an empty value through differently cased names. The read below passes a default
        // of "padrão" and expects an empty string back, so the key must still exist with an empty
        // value rather than be removed.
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
        // Any folder the writer tries to create below this path fails, because "arquivo" is a
        // regular file.
        AppFolder::redirect(m_pasta->filePath(QStringLiteral("arquivo/pasta")));
        QVERIFY(!GravarConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"), QStringLiteral("1"),
                                 QStringLiteral("config-local.ini")));
    }

    // As the Windows reader: blanks around the value and one pair of enclosing quotes go.
    void valorLidoComoNoWindows_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("valor");
        QTest::newRow("espaço antes") << QByteArray("Chave= 127.0.0.1") << "127.0.0.1";
        QTest::newRow("espaço e tab depois") << QByteArray("Chave=127.0.0.1 \t") << "127.0.0.1";
        QTest::newRow("aspas duplas") << QByteArray("Chave = \"C:\\Salão\\DADOS.FDB\" ") << "C:\\Salão\\DADOS.FDB";
        QTest::newRow("aspas simples") << QByteArray("Chave='a b'") << "a b";
        // Only a matching pair of quotes is stripped, so a lone leading quote stays in the value.
        QTest::newRow("aspa de um lado só") << QByteArray("Chave=\"a b") << "\"a b";
        // A value made only of blanks reads as an empty string, not as a missing key.
        QTest::newRow("só brancos") << QByteArray("Chave=   ") << "";
    }

    void valorLidoComoNoWindows()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, valor);
        QFile f(m_pasta->filePath(QStringLiteral("config-local.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Uses LF line endings, while the well-formed data row further down uses CRLF, so both
        // endings are covered.
        f.write("[Banco_Dados]\n" + linha + "\n");
        f.close();
        // Goes through IniFile directly rather than LerConfigINI, so only the parser's value
        // handling is tested.
        QCOMPARE(IniFile(f.fileName()).readString(QStringLiteral("Banco_Dados"), QStringLiteral("Chave")), valor);
    }

    void arquivoQueNaoEIni_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("legivel");
        // An empty file counts as well formed.
        QTest::newRow("vazio") << QByteArray() << true;
        QTest::newRow("seções, chaves e comentários")
            << QByteArray("; comentário\r\n[Banco_Dados]\r\nProtocol=firebird-embedded\r\n\r\n# outro\r\n[Outra]\r\nA=\r\n") << true;
        // The length 22 is passed explicitly so the bytes after the embedded NUL are kept:
        // "[Banco_Dados]\nA=1\n" is 18 bytes, plus the four control bytes.
        QTest::newRow("binário") << QByteArray("[Banco_Dados]\nA=1\n\x01\x02\0\x03", 22) << false;
        // Text with neither a section header nor a key line is rejected even though it is
        // printable.
        QTest::newRow("texto sem chaves") << QByteArray("isto não é\num arquivo de configuração\n") << false;
    }

    void arquivoQueNaoEIni()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, legivel);
        const QString caminho = m_pasta->filePath(QStringLiteral("config-local.ini"));
        QVERIFY(IniFile(caminho).isWellFormed());  // a missing file is no damaged one
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        QCOMPARE(IniFile(caminho).isWellFormed(), legivel);
    }

private:
    std::optional<AppFolderSandbox> m_pasta;
};

QTEST_MAIN(TestConfigIni)
#include "tst_config_ini.moc"
