/*
 * Tests `funcaoPosicoesFormulario::carregar` and `salvar`, which keep a widget's geometry and
 * window state in a per-employee INI file named configs/<code>config-forms.ini, under a section
 * named after the widget's objectName. Each test function gets a fresh `AppFolderSandbox` from
 * `init` and drops it in `cleanup`, and the tests expect the file numbered 3 to be the one used.
 * The data rows pin down how loading validates each key. The other tests save a shown window and
 * read the file back, or load it again, and check that an unusable folder leaves the window as
 * designed.
 */
#include "AppFolderSandbox.h"
#include "IniFile.h"
#include "funcaoPosicoesFormulario.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

// The tests expect this to be both the widget's objectName and the INI section the functions read
// and write.
const QString secao = QStringLiteral("formModuloClientesPesquisa");

// A window as designed: 640 x 480 at (100, 100), normal.
struct JanelaProjetada : QWidget {
    JanelaProjetada()
    {
        // `carregar` and `salvar` are shown only the widget, so this name is what ties the window
        // to its section.
        setObjectName(secao);
        resize(640, 480);
        move(100, 100);
    }
};

}  // namespace

class TestPosicoesFormulario : public QObject {
    Q_OBJECT

private slots:
    // A fresh sandbox per test keeps files written by one row or test out of the next.
    void init() { m_pasta.emplace(3); }
    void cleanup() { m_pasta.reset(); }

    void carregaPosicaoGuardadaDoFuncionarioOuProjetada_data()
    {
        QTest::addColumn<int>("funcionario");  // whose file holds the keys
        QTest::addColumn<QStringList>("chaves");
        QTest::addColumn<QRect>("esperado");
        QTest::addColumn<bool>("maximizada");
        const QRect projetado(100, 100, 640, 480);
        // Keys are read in the order Width, Height, Left, Top, WindowState, and each valid one is
        // applied on its own.
        QTest::newRow("tudo aplicado") << 3 << QStringList{"Width=1024", "Height=768", "Left=10", "Top=20", "WindowState=wsNormal"}
                                       << QRect(10, 20, 1024, 768) << false;
        // A size is taken only when it is above 800 x 600 (801 passes, 800 does not), while the
        // position from the same row still applies.
        QTest::newRow("800 x 600 não se aplicam") << 3 << QStringList{"Width=800", "Height=600", "Left=5", "Top=6"}
                                                  << QRect(5, 6, 640, 480) << false;
        QTest::newRow("801 x 601 se aplicam") << 3 << QStringList{"Width=801", "Height=601"} << QRect(100, 100, 801, 601) << false;
        // Each negative coordinate is clamped to 0 separately, as the next row shows with only Top
        // below zero.
        QTest::newRow("posição negativa vai a 0") << 3 << QStringList{"Left=-50", "Top=-8"} << QRect(0, 0, 640, 480) << false;
        QTest::newRow("só o topo negativo") << 3 << QStringList{"Left=30", "Top=-1"} << QRect(30, 0, 640, 480) << false;
        QTest::newRow("maximizada") << 3 << QStringList{"Width=1024", "Height=768", "WindowState=wsMaximized"}
                                    << QRect(100, 100, 1024, 768) << true;
        QTest::newRow("outro estado fica o projetado") << 3 << QStringList{"WindowState=wsMinimized"} << projetado << false;
        // A non-numeric value stops reading there. Here Width fails first, so nothing applies, not
        // even wsMaximized. In the next row Width=1024 is applied before Height "7,5" stops Left
        // and the state.
        QTest::newRow("largura não numérica para tudo")
            << 3 << QStringList{"Width=abc", "Height=768", "Left=10", "Top=20", "WindowState=wsMaximized"} << projetado << false;
        QTest::newRow("altura não numérica para o resto")
            << 3 << QStringList{"Width=1024", "Height=7,5", "Left=10", "WindowState=wsMaximized"} << QRect(100, 100, 1024, 480)
            << false;
        // An empty value is skipped rather than stopping the read, so Top=15 still applies after
        // two blank keys.
        QTest::newRow("chaves vazias") << 3 << QStringList{"Width=", "Left=", "Top=15"} << QRect(100, 15, 640, 480) << false;
        QTest::newRow("sem arquivo") << 0 << QStringList{} << projetado << false;
        QTest::newRow("arquivo de outro funcionário") << 4 << QStringList{"Width=1024", "Height=768", "Left=10", "Top=20"}
                                                      << projetado << false;
    }

    void carregaPosicaoGuardadaDoFuncionarioOuProjetada()
    {
        QFETCH(int, funcionario);
        QFETCH(QStringList, chaves);
        QFETCH(QRect, esperado);
        QFETCH(bool, maximizada);
        if (funcionario > 0) {
            QVERIFY(QDir().mkpath(m_pasta->filePath(QStringLiteral("configs"))));
            QFile f(m_pasta->filePath(QStringLiteral("configs/%1config-forms.ini").arg(funcionario)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A different section is written first with Width=2000, so only the matching section
            // may count.
            f.write(QStringLiteral("[outraJanela]\nWidth=2000\n[%1]\n%2\n").arg(secao, chaves.join(QLatin1Char('\n'))).toUtf8());
        }

        JanelaProjetada janela;
        funcaoPosicoesFormulario::carregar(&janela);

        QCOMPARE(QRect(janela.pos(), janela.size()), esperado);
        QCOMPARE(janela.isMaximized(), maximizada);
        QVERIFY(!janela.isMinimized());
    }

    void salvarEVoltar()
    {
        {
            JanelaProjetada janela;
            janela.setGeometry(QRect(30, 40, 1024, 768));
            // `setGeometry` places the client area while `pos()` reports the frame, so the move
            // makes the saved Left and Top equal 30 and 40.
            janela.move(30, 40);
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            funcaoPosicoesFormulario::salvar(&janela);
        }
        // The window has been destroyed by this point, so the file is read only after the save has
        // finished.
        const IniFile ini(m_pasta->filePath(QStringLiteral("configs/3config-forms.ini")));
        QCOMPARE(ini.readString(secao, QStringLiteral("Width")), QStringLiteral("1024"));
        QCOMPARE(ini.readString(secao, QStringLiteral("Height")), QStringLiteral("768"));
        QCOMPARE(ini.readString(secao, QStringLiteral("Left")), QStringLiteral("30"));
        QCOMPARE(ini.readString(secao, QStringLiteral("Top")), QStringLiteral("40"));
        QCOMPARE(ini.readString(secao, QStringLiteral("WindowState")), QStringLiteral("wsNormal"));

        JanelaProjetada reaberta;
        funcaoPosicoesFormulario::carregar(&reaberta);
        QCOMPARE(QRect(reaberta.pos(), reaberta.size()), QRect(30, 40, 1024, 768));

        // With another employee code, loading reads a different file and the window stays as
        // designed.
        Globais::CodigoFuncionarioLogado = 4;
        JanelaProjetada deOutro;
        funcaoPosicoesFormulario::carregar(&deOutro);
        QCOMPARE(QRect(deOutro.pos(), deOutro.size()), QRect(100, 100, 640, 480));
    }

    void salvarMaximizadaOuMinimizada_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("maximizada") << int(Qt::WindowMaximized) << "wsMaximized";
        // A minimized window records no state, so loading it later gives a normal window.
        QTest::newRow("minimizada: sem estado") << int(Qt::WindowMinimized) << "";
    }

    void salvarMaximizadaOuMinimizada()
    {
        QFETCH(int, estado);
        QFETCH(QString, gravado);
        JanelaProjetada janela;
        janela.setGeometry(QRect(20, 30, 900, 700));
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.setWindowState(Qt::WindowState(estado));
        // The window system may apply the state later, so this waits until it is in effect before
        // saving.
        QTRY_VERIFY(janela.windowState() & Qt::WindowState(estado));
        funcaoPosicoesFormulario::salvar(&janela);

        const IniFile ini(m_pasta->filePath(QStringLiteral("configs/3config-forms.ini")));
        QCOMPARE(ini.readString(secao, QStringLiteral("WindowState")), gravado);
        // The size it returns to, not the whole screen.
        QCOMPARE(ini.readString(secao, QStringLiteral("Width")), QStringLiteral("900"));
        QCOMPARE(ini.readString(secao, QStringLiteral("Height")), QStringLiteral("700"));
    }

    void pastaImpossivelNaoFalha()
    {
        // A plain file named configs blocks the folder from being created. Both calls must then
        // return quietly and leave the window's designed geometry unchanged.
        QFile bloqueio(m_pasta->filePath(QStringLiteral("configs")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        JanelaProjetada janela;
        funcaoPosicoesFormulario::salvar(&janela);
        funcaoPosicoesFormulario::carregar(&janela);
        QCOMPARE(QRect(janela.pos(), janela.size()), QRect(100, 100, 640, 480));
    }

private:
    std::optional<AppFolderSandbox> m_pasta;
};

// `QTEST_MAIN` builds the application these widget tests need. The moc include supplies the
// meta-object code for the `Q_OBJECT` class defined in this file.
QTEST_MAIN(TestPosicoesFormulario)
#include "tst_posicoes_formulario.moc"
