/*
 * Drives the financial generator window through its two modes. Opened from the salon program's
 * menu, it shows only three buttons and uses the salon's company dataset. Run on its own, it fills
 * in the program globals, the menu, the status bar and the advertising panel. Each test builds an
 * AmbienteGerador on the embedded engine, and AoAbrir hooks act on windows as they open.
 * MessageCatcher collects any message boxes, and JanelasFalsas records which other module windows
 * were shown. Further tests cover the generator's database file and the transactional "Limpar
 * Tudo".
 */
#include "AmbienteGerador.h"
#include "Controle.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelasModulos.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "ProgramaComLogin.h"
#include "Relatorio.h"
#include "TformBanco.h"
#include "TformGeradorCarnes.h"
#include "TformGeradorEmpresa.h"
#include "TformInicial.h"
#include "TformModuloRecibo.h"
#include "TformProgramaGerador.h"
#include "uController.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using Engine = TestDatabase::Engine;

namespace {

// Checks a fixed list of child names and returns those that exist and are visible, in list order.
// Expected lists must therefore follow this order.
QStringList visiveis(const QWidget& janela)
{
    QStringList nomes;
    for (const char* nome : {"bntGerarCarne", "bntRecibo", "btnCalcularTroco", "bntConfigurar", "lb_programa", "lb_descricao",
                             "BarraStatus", "MenuGerador", "WebBrowser1"}) {
        const auto* w = janela.findChild<QWidget*>(QLatin1String(nome));
        if (w && w->isVisible())
            nomes << QLatin1String(nome);
    }
    return nomes;
}

// The program's globals as the salon program sets them, restored afterwards.
struct Globals {
    // Snapshots the three globals on construction and writes them back on destruction, so a test
    // that changes them cannot leak into the next one.
    Globals() : nome(Globais::NomePrograma), versao(Globais::VersaoPrograma), executavel(Globais::NomeExecutavel) {}
    ~Globals()
    {
        Globais::NomePrograma = nome;
        Globais::VersaoPrograma = versao;
        Globais::NomeExecutavel = executavel;
    }
    QString nome, versao, executavel;
};

}  // namespace

class TestProgramaGerador : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFalsas> m_outras;

private slots:
    void initTestCase()
    {
        // Registered once for the whole run, before any window is created.
        Dinheiro::registrarTipo();
        registrarJanelasModulos();
    }
    // The windows of other parts of the program that the generator opens.
    void init()
    {
        // Recreated for every test, so `mostradas` starts empty and only records what the current
        // test opened.
        m_outras = std::make_unique<JanelasFalsas>(
            QStringList{"TformModuloCalcularTroco", "TformModuloAjuda", "TformModuloContato"});
    }
    void cleanup() { m_outras.reset(); }

    // From the salon program's menu: only the three buttons, the salon's company, Esc closes.
    void dentroDoPrograma()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        a.inserirEmpresa();
        // Declared after the environment so it is destroyed first, restoring the globals while the
        // environment still exists.
        Globals globais;
        QStringList vistos;
        QString titulo;
        Dataset* empresa = nullptr;
        // Runs while the generator is open, so everything checked later is captured here before
        // Esc closes the window.
        AoAbrir<TformProgramaGerador> aoAbrir([&](TformProgramaGerador* g) {
            titulo = g->windowTitle();
            vistos = visiveis(*g);
            empresa = g->empresa();
            ParaVer::guardar(g, QStringLiteral("gerador_embutido"));
            controle<QPushButton>(*g, "btnCalcularTroco")->click();
            QTest::keyClick(g, Qt::Key_Escape);
        });
        // Created before the call so it catches every message box raised while the generator is
        // open.
        MessageCatcher mensagens;
        chamarGeradorFinanceiro();
        // The window must have opened exactly once.
        QCOMPARE(aoAbrir.vezes, 1);
        QCOMPARE(mensagens.texts(), QStringList());
        QCOMPARE(titulo, QStringLiteral(".:: Gerador Financeiro ::."));
        QCOMPARE(vistos, (QStringList{"bntGerarCarne", "bntRecibo", "btnCalcularTroco"}));
        // Embedded, the generator must reuse the salon's company dataset rather than its own.
        QCOMPARE(empresa, formBanco->qEmpresa);
        QCOMPARE(m_outras->mostradas, QStringList{QStringLiteral("TformModuloCalcularTroco")});
        // Opening from the salon program must leave the program name it set untouched.
        QCOMPARE(Globais::NomePrograma, globais.nome);
    }

    // Run on its own: the menu, labels and status bar; Esc does not end it.
    void comoProgramaProprio()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        // The company row goes into the generator's own database, whose nickname the status bar
        // shows below.
        a.gerador(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO) VALUES ('PAPELARIA CENTRAL LTDA', 'PAPELARIA CENTRAL')"));
        Globals globais;
        // Cleared so the next check proves the window itself filled in the name.
        Globais::NomePrograma.clear();
        TformProgramaGerador g;
        MessageCatcher mensagens;
        g.show();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QCOMPARE(Globais::NomePrograma, QStringLiteral("Velora Gerador Financeiro"));
        QCOMPARE(Globais::VersaoPrograma, QStringLiteral("1.0"));
        QCOMPARE(visiveis(g), (QStringList{"bntGerarCarne", "bntRecibo", "btnCalcularTroco", "bntConfigurar", "lb_programa",
                                           "lb_descricao", "BarraStatus", "MenuGerador", "WebBrowser1"}));
        QCOMPARE(g.empresa(), g.qEmpresa);
        QCOMPARE(controle<QLabel>(g, "BarraStatusPainel1")->text(), QStringLiteral("PAPELARIA CENTRAL"));
        // Only the current year is checked, so the test does not depend on the full date text.
        QVERIFY(controle<QLabel>(g, "BarraStatusPainel2")->text().contains(QDate::currentDate().toString(QStringLiteral("yyyy"))));
        QTest::keyClick(&g, Qt::Key_Escape);
        // Run on its own, Esc leaves the window open.
        QVERIFY(g.isVisible());

        // The advertising panel is filled by its timer only while advertising is on.
        auto* painel = controle<QLabel>(g, "WebBrowser1");
        auto* inicio = controle<QTimer>(g, "TimerIniciaPropaganda");
        // A zero interval makes the timer fire on the next event-loop pass. QTRY_VERIFY keeps
        // processing events until the panel gets text.
        inicio->start(0);
        QTRY_VERIFY(!painel->text().isEmpty());
        painel->clear();
        // Clearing first means any text seen afterwards could only come from the second timeout.
        g.setDesativarPropaganda(-1);
        QSignalSpy disparou(inicio, &QTimer::timeout);  // connected after the window's own slot
        inicio->start(0);
        // The spy's slot runs after the window's slot, so by the time it fires the window has
        // already handled the timeout and left the panel empty.
        QVERIFY(disparou.wait());
        QVERIFY(painel->text().isEmpty());
        ParaVer::guardar(&g, QStringLiteral("gerador_proprio"));

        // Triggering the menu actions must show the help and contact windows, recorded in that
        // order.
        for (const char* item : {"MenuIndiceAjuda", "MenuContato"})
            controle<QAction>(g, item)->trigger();
        QCOMPARE(m_outras->mostradas, (QStringList{"TformModuloAjuda", "TformModuloContato"}));
        QCOMPARE(mensagens.texts(), QStringList());
    }

    // The buttons open the receipt and booklet windows on this generator's datasets, and
    // "Configurar" its own company data.
    void botoesAbremJanelasNosDadosDoGerador()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        // Uses the standalone generator window that the environment already created.
        TformProgramaGerador& g = *a.programa;
        QStringList abertas;
        AoAbrir<TformModuloRecibo> recibo([&](TformModuloRecibo* j) {
            abertas << j->windowTitle();
            QCOMPARE(formModuloRecibo, j);
            j->reject();
        });
        AoAbrir<TformGeradorCarnes> carne([&](TformGeradorCarnes* j) {
            abertas << j->windowTitle();
            j->reject();
        });
        AoAbrir<TformGeradorEmpresa> empresa([&](TformGeradorEmpresa* j) {
            abertas << j->windowTitle();
            // The name is typed in lower case, but the query below reads it back in upper case, so
            // saving stores it upper-cased.
            preencher(controle<QLineEdit>(*j, "ed_nome"), QStringLiteral("papelaria central ltda"),
                    controle<QLineEdit>(*j, "ed_apelido"));
            preencher(controle<QLineEdit>(*j, "ed_apelido"), QStringLiteral("PAPELARIA CENTRAL"), controle<QLineEdit>(*j, "ed_cidade"));
            ParaVer::guardar(j, QStringLiteral("gerador_empresa"));
            controle<QPushButton>(*j, "bntSalvar")->click();
        });
        MessageCatcher mensagens;
        // The three clicks run in sequence, which fixes the order of the titles compared below.
        controle<QPushButton>(g, "bntRecibo")->click();
        controle<QPushButton>(g, "bntGerarCarne")->click();
        controle<QPushButton>(g, "bntConfigurar")->click();
        QCOMPARE(mensagens.texts(), QStringList());
        QCOMPARE(abertas, (QStringList{".:: Recibo de Pagamento ::.", ".:: Carnês, Promissórias e Duplicatas ::.",
                                       ".:: Dados da Empresa ::."}));
        QCOMPARE(formModuloRecibo, nullptr);
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT EMP_NOME, EMP_APELIDO FROM EMPRESA")),
                 QStringList{QStringLiteral("PAPELARIA CENTRAL LTDA | PAPELARIA CENTRAL")});
        // Opening and cancelling these windows must not add any client.
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
    }

    // gerador_dados.db3 lives in the app folder: a missing one is made from the program's
    // script; one that is no database is reported.
    void arquivoDoGerador()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        // The window is destroyed before its database file is removed, and a fresh window's
        // FormShow then recreates the file.
        a.programa.reset();
        const QString arquivo = a.arquivo(QStringLiteral("gerador_dados.db3"));
        QVERIFY(QFile::remove(arquivo));
        a.programa = std::make_unique<TformProgramaGerador>();
        a.programa->FormShow();
        // ORDER BY name keeps the expected table list in alphabetical order.
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
                 (QStringList{"CLIENTES", "EMPRESA", "RECEBER", "RECIBOS"}));
        a.programa.reset();
        QVERIFY(QFile::remove(arquivo));
        QFile estragado(arquivo);
        QVERIFY(estragado.open(QIODevice::WriteOnly));
        // Writing 4096 bytes of 'x' leaves a file that is not an SQLite database.
        estragado.write(QByteArray(4096, 'x'));
        estragado.close();
        TformProgramaGerador g;
        MessageCatcher mensagens;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // The bad file must be reported exactly once, as a critical message.
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Critical);
        // The receipts dataset stays closed after the failed open.
        QVERIFY(!g.qRecibos->isActive());
    }

    // "Limpar Tudo" empties the three tables in one transaction.
    void limparTudo()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        // One row in each of the three tables, so the counts show whether each table was emptied.
        for (const char* sql : {"INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA')", "INSERT INTO RECEBER (REC_PARCELA) VALUES ('1/1')",
                                "INSERT INTO RECIBOS (RECIBO_NUMERO) VALUES (1)"})
            a.gerador(QLatin1String(sql));
        const auto contagens = [&] {
            return a.linhasGerador(QStringLiteral("SELECT (SELECT COUNT(*) FROM CLIENTES), (SELECT COUNT(*) FROM RECEBER), "
                                                  "(SELECT COUNT(*) FROM RECIBOS)"));
        };
        // The trigger makes deleting from RECIBOS fail, which forces a rollback.
        a.gerador(QStringLiteral("CREATE TRIGGER falha BEFORE DELETE ON RECIBOS BEGIN SELECT RAISE(ABORT, 'falha de teste'); END"));
        auto* limpar = controle<QAction>(*a.programa, "MenuLimparTudo");
        {
            // Scoped so the failure message is counted apart from the success message caught
            // later.
            MessageCatcher mensagens;
            limpar->trigger();
            QCOMPARE(mensagens.messages.size(), 1);
            QVERIFY(mensagens.texts().first().contains(QLatin1String("falha de teste")));
        }
        // All three counts are still 1 after the failure. The CLIENTES and RECEBER deletes were
        // undone with the failed RECIBOS one, so the three run in one transaction.
        QCOMPARE(contagens(), QStringList{QStringLiteral("1 | 1 | 1")});
        a.gerador(QStringLiteral("DROP TRIGGER falha"));
        MessageCatcher mensagens;
        limpar->trigger();
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Dados apagados com sucesso!")});
        // With the trigger gone, the same action empties every table and reports success.
        QCOMPARE(contagens(), QStringList{QStringLiteral("0 | 0 | 0")});
    }
};

QTEST_MAIN(TestProgramaGerador)
#include "tst_programa_gerador.moc"
