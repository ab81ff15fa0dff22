/*
 * Exercises the notification popup that funcaoExibirNotificacao shows: its background colour per
 * kind, frameless placement at the bottom-right of the primary screen's available area, its title
 * and message labels, keeping focus on the form, closing on a click or key, self-destruction by
 * its single-shot timer, and stacking of several popups. Each test creates popups through the free
 * function and reads the newest one back through the global formFuncaoExibirNotificacao, which
 * becomes null once that popup is destroyed. Child widgets are found by object name (lblTitulo,
 * lblMensagem, Timer1). cleanup deletes every remaining popup after each run, so no leftover one
 * shifts the positions that later rows compare.
 */
#include "TformFuncaoExibirNotificacao.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// The stacking and corner checks compare screen positions, so each run depends on cleanup having
// removed the popups of earlier runs.
class TestNotificacao : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void corPorTipo_data();
    void corPorTipo();
    void janelaSemBordaNoCanto();
    void titulosEMensagem_data();
    void titulosEMensagem();
    void naoTiraOFocoDoFormulario();
    void fechaComCliqueOuTecla_data();
    void fechaComCliqueOuTecla();
    void destroiSeAposCincoSegundos();
    void empilhaEDesapareceIndependente();

private:
    // Filters the top-level widgets with qobject_cast, so other windows, such as a test's own
    // form, are never included.
    static QList<TformFuncaoExibirNotificacao*> abertas();
    static void dispararTimer(TformFuncaoExibirNotificacao* notificacao);
};

QList<TformFuncaoExibirNotificacao*> TestNotificacao::abertas()
{
    QList<TformFuncaoExibirNotificacao*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<TformFuncaoExibirNotificacao*>(w))
            r << n;
    return r;
}

// Emits the timer's timeout signal directly through the meta-object instead of waiting five
// seconds. A failing QVERIFY here returns only from this helper, not from the calling test.
void TestNotificacao::dispararTimer(TformFuncaoExibirNotificacao* notificacao)
{
    auto* timer = notificacao->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

void TestNotificacao::cleanup()
{
    // Deletes the popups immediately rather than scheduling deletion, so the next run starts with
    // the corner free.
    qDeleteAll(abertas());
}

void TestNotificacao::corPorTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QColor>("cor");
    // Unknown kinds are expected to fall back to the palette's Button colour. Matching is
    // case-sensitive, so "Success" gets this neutral colour, as does the empty kind.
    const QColor neutra = QApplication::palette().color(QPalette::Button);
    // Colours as red, green, blue.
    QTest::newRow("success") << "success" << QColor(0xD4, 0xED, 0xC9);
    QTest::newRow("danger") << "danger" << QColor(0xF8, 0xD8, 0xD9);
    QTest::newRow("warning") << "warning" << QColor(0xFF, 0xF3, 0xCD);
    QTest::newRow("info") << "info" << QColor(0xD1, 0xEC, 0xF1);
    QTest::newRow("capital S is unknown") << "Success" << neutra;
    QTest::newRow("empty kind") << "" << neutra;
}

void TestNotificacao::corPorTipo()
{
    QFETCH(QString, tipo);
    QFETCH(QColor, cor);
    // A null parent is accepted; the popup is read back through the global pointer.
    funcaoExibirNotificacao(nullptr, tipo, QStringLiteral("Título"), QStringLiteral("Mensagem"));
    QVERIFY(formFuncaoExibirNotificacao);
    // Without autoFillBackground the Window colour set in the popup's palette would not be
    // painted.
    QVERIFY(formFuncaoExibirNotificacao->autoFillBackground());
    QCOMPARE(formFuncaoExibirNotificacao->palette().color(QPalette::Window), cor);
}

void TestNotificacao::janelaSemBordaNoCanto()
{
    // Passes an empty message with an explicit width of 350 and height of 100, which the size
    // check expects exactly.
    funcaoExibirNotificacao(nullptr, QStringLiteral("success"), QStringLiteral("Salvo"), {}, 350, 100);
    TformFuncaoExibirNotificacao* n = formFuncaoExibirNotificacao;
    QVERIFY(n);
    QVERIFY(n->isVisible());
    QVERIFY(n->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(n->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(n->windowTitle().isEmpty());
    QCOMPARE(n->size(), QSize(350, 100));

    // The popup's bottom-right corner is expected 16 px in from the right edge and 46 px up from
    // the bottom of the available area. For example, a 1920x1040 area at the origin puts the
    // corner at (1904, 994), so a 350x100 popup sits at (1554, 894).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(n->x() + n->width(), area.x() + area.width() - 16);
    QCOMPARE(n->y() + n->height(), area.y() + area.height() - 46);
}

void TestNotificacao::titulosEMensagem_data()
{
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("two lines") << "Dados do lançamento salvos com sucesso!";
    // An empty message is expected to create no message label at all.
    QTest::newRow("title only") << "";
}

void TestNotificacao::titulosEMensagem()
{
    QFETCH(QString, mensagem);
    funcaoExibirNotificacao(nullptr, QStringLiteral("success"), QStringLiteral("LANÇAMENTO ATUALIZADO"),
                            mensagem);
    TformFuncaoExibirNotificacao* n = formFuncaoExibirNotificacao;
    QVERIFY(n);

    auto* titulo = n->findChild<QLabel*>(QStringLiteral("lblTitulo"));
    QVERIFY(titulo);
    QCOMPARE(titulo->text(), QStringLiteral("LANÇAMENTO ATUALIZADO"));
    QVERIFY(titulo->font().bold());
    QVERIFY(titulo->wordWrap());
    // The title hugs the top and the message the bottom, both centred horizontally.
    QCOMPARE(titulo->alignment(), Qt::AlignHCenter | Qt::AlignTop);

    auto* texto = n->findChild<QLabel*>(QStringLiteral("lblMensagem"));
    // With no message the lookup returns null and the row ends here.
    if (mensagem.isEmpty()) {
        QVERIFY(!texto);
        return;
    }
    QVERIFY(texto);
    QCOMPARE(texto->text(), mensagem);
    QVERIFY(!texto->font().bold());
    QVERIFY(texto->wordWrap());
    QCOMPARE(texto->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    // The message must start below the title's bottom edge, so the two never overlap.
    QVERIFY(texto->geometry().top() > titulo->geometry().bottom());
}

void TestNotificacao::naoTiraOFocoDoFormulario()
{
    QWidget formulario;
    auto* edit = new QLineEdit(&formulario);
    (new QVBoxLayout(&formulario))->addWidget(edit);
    formulario.show();
    formulario.activateWindow();
    // Waits until the form is really active before typing; otherwise the keystrokes could be lost
    // and the focus checks would fail for reasons unrelated to the popup.
    QVERIFY(QTest::qWaitForWindowActive(&formulario));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));

    funcaoExibirNotificacao(&formulario, QStringLiteral("success"), QStringLiteral("Salvo"),
                            QStringLiteral("ok"));
    QVERIFY(formFuncaoExibirNotificacao);
    QVERIFY(formFuncaoExibirNotificacao->isVisible());
    // Lets pending show and activation events run, so any focus change the popup would cause has
    // already happened before the checks.
    QCoreApplication::processEvents();

    QCOMPARE(QApplication::activeWindow(), &formulario);
    QCOMPARE(QApplication::focusWidget(), edit);
    // Typing through whatever widget now has focus proves keystrokes still reach the line edit,
    // which ends up holding both batches.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cd"));
    QCOMPARE(edit->text(), QStringLiteral("abcd"));
    QVERIFY(formFuncaoExibirNotificacao); // typing elsewhere leaves it alone
}

void TestNotificacao::fechaComCliqueOuTecla_data()
{
    QTest::addColumn<QString>("acao");
    QTest::newRow("click on the window") << "clique";
    QTest::newRow("click on the title") << "cliqueTitulo";
    QTest::newRow("key") << "tecla";
}

void TestNotificacao::fechaComCliqueOuTecla()
{
    QFETCH(QString, acao);
    funcaoExibirNotificacao(nullptr, QStringLiteral("info"), QStringLiteral("Aviso"),
                            QStringLiteral("Texto"));
    // A QPointer turns null when the popup is deleted, so the closing check can poll it without
    // touching a dangling pointer.
    QPointer<TformFuncaoExibirNotificacao> n = formFuncaoExibirNotificacao;
    QVERIFY(n);
    // Input is delivered only once the window is exposed, so the click or key waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(n));

    // Covers a click inside the window at (5, 5), a click on the title label (a child must close
    // the popup too), and an ordinary key press.
    if (acao == QLatin1String("clique"))
        QTest::mouseClick(n, Qt::LeftButton, {}, QPoint(5, 5));
    else if (acao == QLatin1String("cliqueTitulo"))
        QTest::mouseClick(n->findChild<QLabel*>(QStringLiteral("lblTitulo")), Qt::LeftButton);
    else
        QTest::keyClick(n, Qt::Key_A);

    // Straight after the event the popup must be gone or at least hidden. Deletion may be
    // deferred, so full destruction is then polled for up to 20 seconds.
    QVERIFY(!n || !n->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(n.isNull(), 20000);
}

void TestNotificacao::destroiSeAposCincoSegundos()
{
    funcaoExibirNotificacao(nullptr, QStringLiteral("warning"), QStringLiteral("Sem alterações"),
                            QStringLiteral("Nada mudou"));
    QPointer<TformFuncaoExibirNotificacao> n = formFuncaoExibirNotificacao;
    QVERIFY(n);
    auto* timer = n->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    // The popup's own timer must already be running, single-shot, with a 5000 ms interval.
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 5000);

    // Hidden by someone else, it is still destroyed by its own timer.
    n->hide();
    dispararTimer(n);
    QTRY_VERIFY_WITH_TIMEOUT(n.isNull(), 20000);
    // Once the newest popup is destroyed, the global pointer reads null as well.
    QVERIFY(formFuncaoExibirNotificacao.isNull());
}

void TestNotificacao::empilhaEDesapareceIndependente()
{
    QWidget formulario;
    formulario.show();
    funcaoExibirNotificacao(&formulario, QStringLiteral("success"), QStringLiteral("Primeira"));
    QPointer<TformFuncaoExibirNotificacao> primeira = formFuncaoExibirNotificacao;
    funcaoExibirNotificacao(&formulario, QStringLiteral("success"), QStringLiteral("Segunda"));
    QPointer<TformFuncaoExibirNotificacao> segunda = formFuncaoExibirNotificacao;
    // Each call creates a new popup, and the global pointer follows the latest one.
    QVERIFY(primeira && segunda && primeira != segunda);
    QCOMPARE(formFuncaoExibirNotificacao.data(), segunda.data());

    QVERIFY(primeira->isVisible() && segunda->isVisible());
    // Stacking is vertical: the same x, with the second popup lying entirely above the first.
    QCOMPARE(segunda->x(), primeira->x());
    QVERIFY(segunda->geometry().bottom() < primeira->geometry().top());

    // Only the first popup's timer is fired. The second's must still be running, so each popup
    // owns its own timer and lifetime.
    dispararTimer(primeira);
    QTRY_VERIFY_WITH_TIMEOUT(primeira.isNull(), 20000);
    QVERIFY(segunda && segunda->isVisible());
    QVERIFY(segunda->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());

    // The corner is free again: the next one takes it, below the one still open.
    funcaoExibirNotificacao(&formulario, QStringLiteral("info"), QStringLiteral("Terceira"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(formFuncaoExibirNotificacao->y() + formFuncaoExibirNotificacao->height(),
             area.y() + area.height() - 46);
    // The third popup is placed by the free slot, not by the number of open popups. The second
    // keeps its place and the third fills the gap beneath it.
    QVERIFY(formFuncaoExibirNotificacao->geometry().top() > segunda->geometry().bottom());
}

// QTEST_MAIN builds a QApplication, which the widgets and screen queries need.
QTEST_MAIN(TestNotificacao)
#include "tst_notificacao.moc"
