/*
 * Tests the settings lookups funcaoPegaConfig, funcaoAtualizaConfig and ChavesConfiguracao::ler
 * against the program's own data module. BancoDeConfiguracoes redirects the application folder to
 * a temporary directory and creates an embedded Firebird database holding the main catalogue's
 * CONFIGURACOES table on a throwaway connection. It then writes config-local.ini pointing at that
 * database and builds and connects TformBanco, publishing it through the global formBanco. Each
 * test builds its own instance, so it starts with an empty table, the qConfiguracoes dataset
 * closed and the startup log cleared, and then inspects rows with plain SQL over the module's
 * connection.
 */
#include "AppFolder.h"
#include "ChavesConfiguracao.h"
#include "FrameworkSchema.h"
#include "IniFile.h"
#include "LogInicial.h"
#include "MessageCatcher.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TformBanco.h"
#include "funcaoConfiguracoes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The expected start of the startup-log line when a read fails; the technical error text follows,
// and the line ends with a closing quote.
const QString erroDeLeitura = QStringLiteral("ATENÇÃO: Não foi possível checar esta configurações!\r\rDados técnicos do erro: \" ");

// The program's data module on a fresh embedded database holding the settings table.
struct BancoDeConfiguracoes {
    BancoDeConfiguracoes()
    {
        // Redirected first, so the ini file written below lands in the temporary directory.
        AppFolder::redirect(dir.path());
        {
            // Scoped so this handle is gone before the creation connection is dropped.
            QSqlDatabase criacao;
            preparo = TestDatabase::createFirebird(&criacao, QStringLiteral("criacao"), TestDatabase::Engine::Embedded, dir.path());
            // On failure the constructor stops without building the data module; the test's
            // VERIFICAR_OK reports it.
            if (!preparo.ok())
                return;
            arquivo = criacao.databaseName();
            const TableDef* tabela = SchemaCatalogue::findTable(SchemaDatabase::Main, u"CONFIGURACOES");
            for (const FrameworkSchema::Step& passo : FrameworkSchema::creationSteps(*tabela))
                SqlRunner::execute(criacao, passo.sql);
        }
        TestDatabase::drop(QStringLiteral("criacao"));

        // Written before TformBanco is built, so the protocol and database file are in place when
        // it connects.
        IniFile local(AppFolder::filePath(QStringLiteral("config-local.ini")));
        local.writeString(QStringLiteral("Banco_Dados"), QStringLiteral("Protocol"), QStringLiteral("firebird-embedded"));
        local.writeString(QStringLiteral("Banco_Dados"), QStringLiteral("Database"), arquivo);
        banco = std::make_unique<TformBanco>(arquivo);
        formBanco = banco.get();
        banco->conectar();
        // Clears the log so each test sees only the lines its own calls add.
        LogInicial::limpar();
    }
    ~BancoDeConfiguracoes()
    {
        // formBanco is cleared before the module is destroyed, so it never points at a deleted
        // module.
        formBanco = nullptr;
        banco.reset();
        AppFolder::redirect({});
    }

    QSqlDatabase db() const { return QSqlDatabase::database(ConnectionNames::Banco); }
    void exec(const QString& sql, const QVariantMap& params = {}) const { SqlRunner::execute(db(), sql, params); }
    int linhas(const QString& chave) const
    {
        // Counts regardless of case, matching how the functions look keys up. The parameter is
        // cast to a sized VARCHAR so UPPER can be applied to it.
        return SqlRunner::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE UPPER(CHAVE) = UPPER(CAST(:c AS VARCHAR(1000)))"),
                                 {{QStringLiteral("c"), chave}})
            .toInt();
    }
    QString coluna(const QString& coluna, const QString& chave) const
    {
        // An exact-case lookup; the column name is inserted as text, while the key is bound as a
        // parameter.
        return SqlRunner::toText(SqlRunner::scalar(
            db(), QStringLiteral("SELECT %1 FROM CONFIGURACOES WHERE CHAVE = :c").arg(coluna), {{QStringLiteral("c"), chave}}));
    }
    Dataset* q() const { return banco->qConfiguracoes; }

    QTemporaryDir dir;
    Resultado preparo;  // checked by the test with VERIFICAR_OK
    QString arquivo;
    std::unique_ptr<TformBanco> banco;
};

}  // namespace

class TestConfiguracoes : public QObject {
    Q_OBJECT

private slots:
    void leituraCriaAChaveUmaVez();
    void chaveIgnoraMaiusculas();
    void gravaSoQuandoMuda_data();
    void gravaSoQuandoMuda();
    void valorAntesDaChave();
    void gravarComTabelaFechadaFalha();
    void errosNaoChegamAoUsuario();
    void variasChavesDeUmaVez();
};

void TestConfiguracoes::leituraCriaAChaveUmaVez()
{
    // The first read opens the closed dataset and inserts the missing key with an empty value and
    // a generated description. The second read must not add another row.
    BancoDeConfiguracoes b;
    VERIFICAR_OK(b.preparo);
    QVERIFY(!b.q()->isActive());

    QCOMPARE(funcaoPegaConfig(QStringLiteral("formClientesPesquisa_CAMPO")), QString());
    QVERIFY(b.q()->isActive());
    QCOMPARE(funcaoPegaConfig(QStringLiteral("formClientesPesquisa_CAMPO")), QString());

    QCOMPARE(b.linhas(QStringLiteral("formClientesPesquisa_CAMPO")), 1);
    QCOMPARE(b.coluna(QStringLiteral("VALOR"), QStringLiteral("formClientesPesquisa_CAMPO")), QString());
    QCOMPARE(b.coluna(QStringLiteral("DESCRICAO"), QStringLiteral("formClientesPesquisa_CAMPO")),
             QStringLiteral("Configuracoes da Chave: formClientesPesquisa_CAMPO"));
    QCOMPARE(b.q()->state(), Dataset::State::Browse);
    // A successful read writes nothing to the startup log.
    QVERIFY(LogInicial::linhas().isEmpty());
}

void TestConfiguracoes::chaveIgnoraMaiusculas()
{
    BancoDeConfiguracoes b;
    VERIFICAR_OK(b.preparo);
    b.exec(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_AVISOS', 'true')"));

    // A key written in another case still finds the stored row, and the update rewrites it in
    // place, keeping the stored spelling.
    QCOMPARE(funcaoPegaConfig(QStringLiteral("FORMPRINCIPAL_avisos")), QStringLiteral("true"));
    QVERIFY(funcaoAtualizaConfig(QStringLiteral("false"), QStringLiteral("formprincipal_avisos")));

    QCOMPARE(b.linhas(QStringLiteral("formPrincipal_AVISOS")), 1);
    QCOMPARE(b.coluna(QStringLiteral("VALOR"), QStringLiteral("formPrincipal_AVISOS")), QStringLiteral("false"));
}

void TestConfiguracoes::gravaSoQuandoMuda_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<bool>("edita");
    QTest::newRow("mesmo valor") << "NOME/RAZÃO SOCIAL" << "NOME/RAZÃO SOCIAL" << false;
    QTest::newRow("vazio sobre vazio") << "" << "" << false;
    QTest::newRow("outro valor") << "ASC" << "DESC" << true;
    // A change in letter case alone counts as a change, so values are compared case-sensitively,
    // unlike keys.
    QTest::newRow("só a caixa muda") << "true" << "TRUE" << true;
    QTest::newRow("vazio apaga") << "sim" << "" << true;
}

void TestConfiguracoes::gravaSoQuandoMuda()
{
    QFETCH(QString, guardado);
    QFETCH(QString, novo);
    QFETCH(bool, edita);
    BancoDeConfiguracoes b;
    VERIFICAR_OK(b.preparo);
    const QString chave = QStringLiteral("formClientesPesquisa_ORDENAR");
    b.exec(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES (:c, :v)"),
           {{QStringLiteral("c"), chave}, {QStringLiteral("v"), guardado}});
    QCOMPARE(funcaoPegaConfig(chave), guardado);

    // Any state change means the dataset entered editing. Equal values must leave it untouched,
    // yet still return true.
    QSignalSpy estados(b.q(), &Dataset::stateChanged);
    QVERIFY(funcaoAtualizaConfig(novo, chave));

    QCOMPARE(estados.count() > 0, edita);
    QCOMPARE(b.q()->state(), Dataset::State::Browse);
    QCOMPARE(b.coluna(QStringLiteral("VALOR"), chave), novo);
    QCOMPARE(funcaoPegaConfig(chave), novo);
}

void TestConfiguracoes::valorAntesDaChave()
{
    BancoDeConfiguracoes b;
    VERIFICAR_OK(b.preparo);
    // Opened first, because a write on a closed dataset fails.
    b.q()->open();
    QVERIFY(funcaoAtualizaConfig(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS")));

    QCOMPARE(b.coluna(QStringLiteral("VALOR"), QStringLiteral("formPrincipal_AVISOS")), QStringLiteral("true"));
    QCOMPARE(b.coluna(QStringLiteral("DESCRICAO"), QStringLiteral("formPrincipal_AVISOS")),
             QStringLiteral("Configuracoes da Chave: formPrincipal_AVISOS"));
    // Finding no row keyed "true" shows the value and key were not swapped.
    QCOMPARE(b.linhas(QStringLiteral("true")), 0);
    QCOMPARE(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")), QStringLiteral("true"));
}

void TestConfiguracoes::gravarComTabelaFechadaFalha()
{
    BancoDeConfiguracoes b;
    VERIFICAR_OK(b.preparo);
    // Unlike a read, a write does not open the closed dataset: it returns false and creates no
    // row.
    QVERIFY(!funcaoAtualizaConfig(QStringLiteral("true"), QStringLiteral("formPrincipal_MENU_BOTOES")));
    QVERIFY(!b.q()->isActive());
    QCOMPARE(b.linhas(QStringLiteral("formPrincipal_MENU_BOTOES")), 0);
}

void TestConfiguracoes::errosNaoChegamAoUsuario()
{
    // Collects any message shown to the user; none may appear in the whole test.
    MessageCatcher mensagens;
    {
        BancoDeConfiguracoes b;
        VERIFICAR_OK(b.preparo);
        // A key of 11+100=111 characters, on which the read is expected to fail with exactly one
        // log line and the write to return false.
        const QString longa = QStringLiteral("formModulo_").append(QString(100, QLatin1Char('X')));

        QCOMPARE(funcaoPegaConfig(longa), QString());
        QCOMPARE(LogInicial::linhas().size(), 1);
        QVERIFY(LogInicial::linhas().first().startsWith(erroDeLeitura));
        QVERIFY(LogInicial::linhas().first().endsWith(QLatin1Char('"')));
        QVERIFY(!funcaoAtualizaConfig(QStringLiteral("x"), longa));

        // The shared dataset is left usable for the next caller.
        QCOMPARE(b.q()->state(), Dataset::State::Browse);
        // An ordinary key still reads and writes after the failures.
        QVERIFY(funcaoAtualizaConfig(QStringLiteral("sim"), QStringLiteral("formModuloClientesCadastroMesmoNome")));
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formModuloClientesCadastroMesmoNome")), QStringLiteral("sim"));
        QCOMPARE(b.linhas(longa), 0);

        // The connection is gone under the open dataset.
        b.db().close();
        // With the connection closed, both calls fail quietly and the dataset stays in Browse.
        QVERIFY(!funcaoAtualizaConfig(QStringLiteral("nao"), QStringLiteral("outra_chave")));
        QCOMPARE(funcaoPegaConfig(QStringLiteral("mais_uma")), QString());
        QCOMPARE(b.q()->state(), Dataset::State::Browse);
    }
    // No data module at all.
    LogInicial::limpar();
    // Outside the scope formBanco is null, so both calls run with no data module.
    QCOMPARE(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")), QString());
    QVERIFY(!funcaoAtualizaConfig(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS")));
    // Of the two calls without a module, exactly one line reaches the log.
    QCOMPARE(LogInicial::linhas().size(), 1);
    QVERIFY(mensagens.messages.isEmpty());
}

// A window's keys read together: those found give their values whatever their case, those
// missing are created once each with the description given, and one another workstation created
// after the dataset was read gives its value without a second row.
void TestConfiguracoes::variasChavesDeUmaVez()
{
    BancoDeConfiguracoes b;
    VERIFICAR_OK(b.preparo);
    b.exec(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formReceber_CAMPO_FORMA', 'DESC')"));
    // Opened between the two inserts, so the second row exists in the database but not in what the
    // dataset has read, as if another workstation had just added it.
    b.q()->open();
    b.exec(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formReceber_SELECT_INICIAL', 'ATRASADAS')"));
    // Each missing key is created with the description this callback returns.
    const auto descricao = [](const QString& chave) { return QStringLiteral("D ") + chave; };
    const QStringList chaves{QStringLiteral("FORMRECEBER_campo_forma"), QStringLiteral("formReceber_SELECT_INICIAL"),
                             QStringLiteral("formReceber_CAMPO_ORDEM"), QStringLiteral("formReceber_NOVA")};
    const QHash<QString, QString> esperado{{chaves[0], QStringLiteral("DESC")}, {chaves[1], QStringLiteral("ATRASADAS")},
                                           {chaves[2], QString()}, {chaves[3], QString()}};
    QCOMPARE(ChavesConfiguracao::ler(chaves, descricao), esperado);
    // Reading a second time checks that the missing keys were created only once.
    QCOMPARE(ChavesConfiguracao::ler(chaves, descricao), esperado);
    for (const QString& chave : chaves)
        QCOMPARE(b.linhas(chave), 1);
    QCOMPARE(b.coluna(QStringLiteral("DESCRICAO"), QStringLiteral("formReceber_NOVA")), QStringLiteral("D formReceber_NOVA"));
    QCOMPARE(b.coluna(QStringLiteral("VALOR"), QStringLiteral("formReceber_NOVA")), QString());
    QCOMPARE(b.q()->state(), Dataset::State::Browse);
}

QTEST_MAIN(TestConfiguracoes)
#include "tst_configuracoes.moc"
