/*
 * Checks the thermal-printer text helpers and the receivables receipt builder. Data-driven rows
 * feed QuebrarColunas, Centralizar, RepetirTexto and the line/margin splitter with inputs and
 * expected strings. The receipt tests compare textoReciboReceber output, split on CR LF, against
 * ReciboExemplo's reference lines at 32, 42 and 48 columns, editing that reference where a field
 * is cleared. The last test builds an embedded Firebird file holding only the EMPRESA table and
 * points the program at it through a config-local.ini and the global formBanco. It then runs the
 * builder end to end; the redirect and globals are set before the call and reset after it.
 */
#include "AppFolder.h"
#include "FrameworkSchema.h"
#include "Globais.h"
#include "ProgramVersion.h"
#include "QueryFunctions.h"
#include "ReciboExemplo.h"
#include "TestDatabase.h"
#include "TextoTermico.h"
#include "TformBanco.h"
#include "funcaoGerarImpressaoReceberRecibo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every receipt comparison splits on CR LF, so a lone CR or LF left in the text stays inside a
// line and makes the lists differ.
const QString quebra = QStringLiteral("\r\n");

}  // namespace

class TestReciboTermico : public QObject {
    Q_OBJECT

private slots:
    void quebrarColunas_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Width 3 over "abcdefg" gives abc, def and g joined by CR LF, with no break after the
        // last piece.
        QTest::newRow("pieces, last shorter") << 3 << "abcdefg" << "abc\r\ndef\r\ng";
        QTest::newRow("exact width") << 4 << "abcd" << "abcd";
        // Cutting is by count only: "Ana Maria" has 9 characters, the first 5 are "Ana M" and the
        // rest "aria", so word boundaries are ignored.
        QTest::newRow("cut inside words") << 5 << "Ana Maria" << "Ana M\r\naria";
        QTest::newRow("empty stays empty") << 5 << "" << "";
    }
    void quebrarColunas()
    {
        QFETCH(int, largura);
        QFETCH(QString, texto);
        QTEST(QuebrarColunas(largura, texto), "esperado");
    }

    void centralizarPreencheDosDoisLados_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("preenchimento");
        QTest::addColumn<QString>("esperado");
        // Gap 10 - 3 = 7 halves to 3 per side by integer division, so the result is 9 characters,
        // not 10.
        QTest::newRow("odd gap truncated") << 10 << "abc" << " " << "   abc   ";
        QTest::newRow("even gap") << 10 << "abcd" << "*" << "***abcd***";
        // A gap of 1 halves to 0, so nothing is added on either side.
        QTest::newRow("one short: no fill") << 5 << "abcd" << " " << "abcd";
        QTest::newRow("as long: unchanged") << 4 << "abcd" << " " << "abcd";
        QTest::newRow("longer: unchanged") << 3 << "abcd" << " " << "abcd";
        // Line breaks count: "ab" CR LF "cd" is 6 characters.
        QTest::newRow("line breaks count") << 10 << "ab\r\ncd" << "." << "..ab\r\ncd..";
    }
    void centralizarPreencheDosDoisLados()
    {
        QFETCH(int, largura);
        QFETCH(QString, texto);
        QFETCH(QString, preenchimento);
        QTEST(Centralizar(largura, texto, preenchimento), "esperado");
    }

    void repetirTexto()
    {
        QCOMPARE(RepetirTexto(4, QStringLiteral("-")), QStringLiteral("----"));
        QCOMPARE(RepetirTexto(2, QStringLiteral("ab")), QStringLiteral("abab"));
        QCOMPARE(RepetirTexto(0, QStringLiteral("-")), QString());
    }

    void linhasEMargens_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("margem");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("CR LF") << "a\r\nb" << 0 << QStringList{"a", "b"};
        // The cash closing text separates its lines with lone CRs.
        QTest::newRow("lone CR, empty line kept") << "*** X ***\r\rS" << 2 << QStringList{"  *** X ***  ", "    ", "  S  "};
        // Margin 1 turns the empty first line into two spaces.
        QTest::newRow("leading break is an empty line") << "\r\nx" << 1 << QStringList{"  ", " x "};
        // A lone LF also breaks lines, and a trailing break does not produce an empty last line.
        QTest::newRow("final break adds no line") << "a\nb\n" << 0 << QStringList{"a", "b"};
        QTest::newRow("empty text, no lines") << "" << 2 << QStringList{};
    }
    void linhasEMargens()
    {
        QFETCH(QString, texto);
        QFETCH(int, margem);
        QTEST(linhasComMargens(linhasDoTexto(texto), margem), "esperado");
    }

    void reciboPorColunas_data()
    {
        QTest::addColumn<int>("colunas");
        QTest::newRow("32") << 32;
        QTest::newRow("42") << 42;
        QTest::newRow("48") << 48;
    }
    void reciboPorColunas()
    {
        QFETCH(int, colunas);
        const QString texto = textoReciboReceber(ReciboExemplo::dados(), colunas);
        // Matches a CR not followed by LF or an LF not preceded by CR; any match means mixed line
        // breaks.
        QVERIFY(!texto.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));  // CR LF only
        QCOMPARE(texto.split(quebra), ReciboExemplo::linhas(colunas));
    }

    void reciboSemTotalRestante()
    {
        DadosReciboReceber d = ReciboExemplo::dados();
        d.totalRestante.clear();
        d.clienteDocumento.clear();
        QStringList esperado = ReciboExemplo::linhas(42);
        // The empty line after the total is removed by index before removeOne, because removing
        // the total first would shift that index.
        esperado.removeAt(esperado.indexOf(QStringLiteral("Total Restante: R$ 49,50")) + 1);  // its empty line
        esperado.removeOne(QStringLiteral("Total Restante: R$ 49,50"));
        // With the document cleared, its line is still printed but empty, so the reference keeps
        // the slot.
        esperado.replace(esperado.indexOf(QStringLiteral("CPF: 123.456.789-09")), QString());  // the line stays, empty
        QCOMPARE(textoReciboReceber(d, 42).split(quebra), esperado);
    }

    void reciboLongCompanyNameIsCutNotCentred()
    {
        DadosReciboReceber d = ReciboExemplo::dados();
        d.empresaNome = QStringLiteral("Instituto de Beleza e Estética Flor");  // 35 characters
        const QStringList linhas = textoReciboReceber(d, 32).split(quebra);
        // A name longer than the width goes through the cut instead of centring: the first piece
        // keeps its trailing space and the remainder starts the next line without padding.
        QCOMPARE(linhas.at(1), QStringLiteral("Instituto de Beleza e Estética "));
        QCOMPARE(linhas.at(2), QStringLiteral("Flor"));
    }

    // The builder the receivables windows hand to the thermal window: company from qEmpresa,
    // the rest from the globals.
    void geradorLeEmpresaEGlobais()
    {
        QTemporaryDir dir;
        // The program's folder becomes the temporary directory, so the config-local.ini written
        // below is the one it reads.
        AppFolder::redirect(dir.path());
        // createFirebird names the file after the connection.
        const QString arquivo = dir.filePath(QStringLiteral("SALAO_DADOS.fdb"));
        QString script;
        // Only the EMPRESA creation steps are scripted, each statement followed by ";\n".
        for (const FrameworkSchema::Step& passo :
             FrameworkSchema::creationSteps(*SchemaCatalogue::findTable(SchemaDatabase::Main, QStringLiteral("EMPRESA"))))
            script += passo.sql + QStringLiteral(";\n");
        QSqlDatabase criacao;
        VERIFICAR_OK(TestDatabase::createFirebird(&criacao, QStringLiteral("SALAO_DADOS"), TestDatabase::Engine::Embedded, dir.path(), script));
        // The creating handle is released and its connection name dropped so the program can open
        // the same file under its own connection.
        criacao = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("SALAO_DADOS"));
        QFile ini(dir.filePath(QStringLiteral("config-local.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The ini's Banco_Dados section points at the new file with the embedded protocol.
        ini.write(QStringLiteral("[Banco_Dados]\nDatabase=%1\nProtocol=firebird-embedded\n").arg(arquivo).toUtf8());
        ini.close();

        // formBanco is not yet set here, and the builder is expected to throw.
        QVERIFY_THROWS_EXCEPTION(std::exception, funcaoGerarImpressaoReceberRecibo(42, QString()));

        TformBanco banco(arquivo);
        banco.conectar();
        // Accented text goes in through the program's connection (isql scripts are not UTF-8 safe).
        QVERIFY(funcaoExecutaQuery(
            QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, EMP_BAIRRO, EMP_CEP, "
                           "EMP_CIDADE, EMP_ESTADO, EMP_PAIS, EMP_APELIDO, EMP_DOC_FIN) VALUES (:nome, '(11) 3333-4444', "
                           ":rua, '120', 'Centro', '01310-100', :cidade, 'SP', 'Brasil', 'Bela Flor', '')"),
            {{"nome", QStringLiteral("Salão Bela Flor")}, {"rua", QStringLiteral("Rua das Acácias")},
             {"cidade", QStringLiteral("São Paulo")}}));
        // The builder reads through the global formBanco; it is reset to nullptr right after the
        // call, before the local banco is destroyed.
        formBanco = &banco;
        Globais::ReciboClienteNome = QStringLiteral("Maria Aparecida dos Santos Figueiredo");
        Globais::ReciboClienteDocumento = QStringLiteral("CPF: 123.456.789-09");
        Globais::ReciboFormaPagamento = QStringLiteral("CARTÃO DE CRÉDITO");
        Globais::ReciboValorPago = QStringLiteral("R$ 150,50");
        Globais::ReciboTotalRestante = QStringLiteral("R$ 49,50");
        Globais::NomeFuncionarioLogado = QStringLiteral("Ana");
        // qEmpresa is closed before the call and active after it, so the builder opens it itself.
        QVERIFY(!banco.qEmpresa->isActive());
        const QStringList linhas = funcaoGerarImpressaoReceberRecibo(42, QString()).split(quebra);
        formBanco = nullptr;
        AppFolder::redirect({});

        QVERIFY(banco.qEmpresa->isActive());
        QStringList esperado = ReciboExemplo::linhas(42);
        // Printed now, by this program at its own version.
        QVERIFY(linhas.value(6).startsWith(QStringLiteral("IMPRESSO EM ")));
        // mid(12) skips the 12 characters of "IMPRESSO EM " and leaves the timestamp to parse.
        QVERIFY(QDateTime::fromString(linhas.value(6).mid(12), QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid());
        // The timestamp line and the second-to-last line depend on the clock and the build, so
        // they are taken from the output or rebuilt from the program name and version.
        esperado[6] = linhas.value(6);
        esperado[esperado.size() - 2] =
            Centralizar(42, Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe());
        QCOMPARE(linhas, esperado);
    }
};

QTEST_MAIN(TestReciboTermico)
#include "tst_recibo_termico.moc"
