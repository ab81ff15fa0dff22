/*
 * Tests funcaoExibirNotificacao, which opens a frameless TformFuncaoExibirNotificacao and points
 * the guarded global formFuncaoExibirNotificacao at the newest one. The checks cover background
 * colour by kind, placement near the bottom-right of the available screen area, the title and
 * message labels, focus left with the calling form, closing by click, key or a 5 s single-shot
 * "Timer1", stacking of several notices, and moving away from the buttons of the active window.
 * abertas finds every open notice among the top-level widgets. cleanup deletes them, so leftover
 * notices cannot change where the next test's notice is placed.
 */
#include "ParaVer.h"
#include "TformFuncaoExibirNotificacao.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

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
    void naoCobreOsBotoesDaJanelaAtiva_data();
    void naoCobreOsBotoesDaJanelaAtiva();
    void saiDosBotoesDaJanelaQueFicaAtiva();

private:
    static QList<TformFuncaoExibirNotificacao*> abertas();
    static void dispararTimer(TformFuncaoExibirNotificacao* notificacao);
};

// Notices are top-level windows, so the top-level list plus qobject_cast finds each one without
// relying on the global pointer, which holds only the newest.
QList<TformFuncaoExibirNotificacao*> TestNotificacao::abertas()
{
    QList<TformFuncaoExibirNotificacao*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<TformFuncaoExibirNotificacao*>(w))
            r << n;
    return r;
}

// Emits the timer's timeout signal directly, so a test sees the notice expire without waiting 5 s.
void TestNotificacao::dispararTimer(TformFuncaoExibirNotificacao* notificacao)
{
    auto* timer = notificacao->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

void TestNotificacao::cleanup()
{
    qDeleteAll(abertas());
}

void TestNotificacao::corPorTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QColor>("cor");
    // Kinds are matched exactly; an unknown one, including "Success" with a capital S, falls back
    // to the palette's button colour.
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
    funcaoExibirNotificacao(nullptr, tipo, QStringLiteral("Título"), QStringLiteral("Mensagem"));
    QVERIFY(formFuncaoExibirNotificacao);
    // Without autoFillBackground the Window colour set in the palette would not be painted.
    QVERIFY(formFuncaoExibirNotificacao->autoFillBackground());
    QCOMPARE(formFuncaoExibirNotificacao->palette().color(QPalette::Window), cor);
}

void TestNotificacao::janelaSemBordaNoCanto()
{
    // The last two arguments are width and height; with no message only the title is shown.
    funcaoExibirNotificacao(nullptr, QStringLiteral("success"), QStringLiteral("Salvo"), {}, 350, 100);
    TformFuncaoExibirNotificacao* n = formFuncaoExibirNotificacao;
    QVERIFY(n);
    QVERIFY(n->isVisible());
    QVERIFY(n->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(n->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(n->windowTitle().isEmpty());
    QCOMPARE(n->size(), QSize(350, 100));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The right edge sits 16 px inside the available area and the bottom 46 px above it; on an
    // area of 1920×1040 at the origin, a 350×100 notice lands at x 1554, y 894.
    QCOMPARE(n->x() + n->width(), area.x() + area.width() - 16);
    QCOMPARE(n->y() + n->height(), area.y() + area.height() - 46);
}

void TestNotificacao::titulosEMensagem_data()
{
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("two lines") << "Dados do lançamento salvos com sucesso!";
    // An empty message means the notice creates no lblMensagem at all, not an empty label.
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
    QCOMPARE(titulo->alignment(), Qt::AlignHCenter | Qt::AlignTop);

    auto* texto = n->findChild<QLabel*>(QStringLiteral("lblMensagem"));
    if (mensagem.isEmpty()) {
        QVERIFY(!texto);
        return;
    }
    QVERIFY(texto);
    QCOMPARE(texto->text(), mensagem);
    QVERIFY(!texto->font().bold());
    QVERIFY(texto->wordWrap());
    QCOMPARE(texto->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    // The message lies wholly below the title.
    QVERIFY(texto->geometry().top() > titulo->geometry().bottom());
}

void TestNotificacao::naoTiraOFocoDoFormulario()
{
    QWidget formulario;
    auto* edit = new QLineEdit(&formulario);
    (new QVBoxLayout(&formulario))->addWidget(edit);
    formulario.show();
    formulario.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&formulario));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));

    // The form is passed as parent, yet it must stay the active window and keep focus in the edit.
    funcaoExibirNotificacao(&formulario, QStringLiteral("success"), QStringLiteral("Salvo"),
                            QStringLiteral("ok"));
    QVERIFY(formFuncaoExibirNotificacao);
    QVERIFY(formFuncaoExibirNotificacao->isVisible());
    // Lets any activation or focus events from showing the notice arrive before the checks.
    QCoreApplication::processEvents();

    QCOMPARE(QApplication::activeWindow(), &formulario);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cd"));
    // "ab" before and "cd" after the notice both land in the same edit.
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
    // Guarded, because the notice deletes itself and a raw pointer would dangle.
    QPointer<TformFuncaoExibirNotificacao> n = formFuncaoExibirNotificacao;
    QVERIFY(n);
    QVERIFY(QTest::qWaitForWindowExposed(n));

    if (acao == QLatin1String("clique"))
        QTest::mouseClick(n, Qt::LeftButton, {}, QPoint(5, 5));
    else if (acao == QLatin1String("cliqueTitulo"))
        QTest::mouseClick(n->findChild<QLabel*>(QStringLiteral("lblTitulo")), Qt::LeftButton);
    else
        QTest::keyClick(n, Qt::Key_A);

    // Right after the click or key the notice is hidden, or already gone; destruction may come
    // later, hence the wait below.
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
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    // One 5000 ms single-shot timer, already running when the call returns.
    QCOMPARE(timer->interval(), 5000);

    // Hidden by someone else, it is still destroyed by its own timer.
    n->hide();
    dispararTimer(n);
    QTRY_VERIFY_WITH_TIMEOUT(n.isNull(), 20000);
    // The global pointer goes null along with the notice.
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
    // Each call makes a new notice; the global follows the latest.
    QVERIFY(primeira && segunda && primeira != segunda);
    QCOMPARE(formFuncaoExibirNotificacao.data(), segunda.data());

    QVERIFY(primeira->isVisible() && segunda->isVisible());
    QCOMPARE(segunda->x(), primeira->x());
    // The second notice stacks directly above the first, in the same column.
    QVERIFY(segunda->geometry().bottom() < primeira->geometry().top());

    // Only the first notice expires; the second stays visible and keeps its own timer running.
    dispararTimer(primeira);
    QTRY_VERIFY_WITH_TIMEOUT(primeira.isNull(), 20000);
    QVERIFY(segunda && segunda->isVisible());
    QVERIFY(segunda->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());

    // The corner is free again: the next one takes it, below the one still open.
    funcaoExibirNotificacao(&formulario, QStringLiteral("info"), QStringLiteral("Terceira"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The third notice's bottom is back at the corner's 46 px margin, and its top is below the
    // second notice.
    QCOMPARE(formFuncaoExibirNotificacao->y() + formFuncaoExibirNotificacao->height(),
             area.y() + area.height() - 46);
    QVERIFY(formFuncaoExibirNotificacao->geometry().top() > segunda->geometry().bottom());
}

namespace {

enum class Botoes { ColunaADireita, PorTodaParte };

// A real window at `geometria`, active, with its buttons in a column down its right side (as
// the cash window has them) or all over it.
std::unique_ptr<QDialog> janelaAtiva(const QRect& geometria, Botoes botoes)
{
    // ColunaADireita pushes eight buttons to the right with a stretch and spaces them down a
    // column. PorTodaParte fills a 6×6 grid with 36 expanding buttons, so no part of the window is
    // free of buttons.
    auto janela = std::make_unique<QDialog>();
    if (botoes == Botoes::ColunaADireita) {
        auto* linha = new QHBoxLayout(janela.get());
        linha->addStretch();
        auto* coluna = new QVBoxLayout;
        for (int i = 0; i < 8; ++i) {
            coluna->addWidget(new QPushButton(QStringLiteral("Botão %1").arg(i), janela.get()));
            coluna->addStretch();
        }
        linha->addLayout(coluna);
    } else {
        auto* grade = new QGridLayout(janela.get());
        for (int i = 0; i < 36; ++i) {
            auto* b = new QPushButton(QStringLiteral("%1").arg(i), janela.get());
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grade->addWidget(b, i / 6, i % 6);
        }
    }
    janela->setGeometry(geometria);
    janela->show();
    janela->activateWindow();
    // Returns null when the window never becomes active, and the caller's QVERIFY then fails.
    if (!QTest::qWaitForWindowActive(janela.get()))
        return nullptr;
    return janela;
}

// The buttons of `janela` the notification lies over.
QStringList botoesCobertos(QWidget* janela, const QWidget* notificacao)
{
    // Compares each button's rectangle in global coordinates with the notice's geometry, which is
    // global because the notice is a top-level window.
    QStringList cobertos;
    for (QPushButton* b : janela->findChildren<QPushButton*>())
        if (QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).intersects(notificacao->geometry()))
            cobertos << b->text();
    return cobertos;
}

// With VELORA_TELAS set, the screen as a person sees it: the window and the notice over it.
void guardarTela(const QString& nome, QWidget* janela, QWidget* notificacao)
{
    // An empty path means no picture is wanted, so nothing is drawn.
    const QString arquivo = ParaVer::caminho(nome + QStringLiteral(".png"));
    if (arquivo.isEmpty())
        return;
    // Paints a fake screen: a dark cyan backdrop, the window's grab at its frame position, and the
    // notice at its own position on top.
    QImage tela(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
    tela.fill(Qt::darkCyan);
    QPainter pintor(&tela);
    pintor.drawPixmap(janela->frameGeometry().topLeft(), janela->grab());
    pintor.drawPixmap(notificacao->pos(), notificacao->grab());
    pintor.end();
    tela.save(arquivo);
}

}  // namespace

void TestNotificacao::naoCobreOsBotoesDaJanelaAtiva_data()
{
    QTest::addColumn<QRect>("geometria");
    QTest::addColumn<int>("botoes");
    QTest::addColumn<bool>("aoLado");
    QTest::addColumn<bool>("passaCliques");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // direita is the right half of the available area; meio is a 300×200 window centred in it.
    const QRect direita(area.x() + area.width() / 2, area.y(), area.width() / 2, area.height());
    const QRect meio(area.center() - QPoint(150, 100), QSize(300, 200));
    QTest::newRow("small window in the middle") << meio << int(Botoes::ColunaADireita) << true << false;
    QTest::newRow("window against the right edge") << direita << int(Botoes::ColunaADireita) << true << false;
    // A window that covers the whole area leaves no room beside it, so the notice overlaps it but
    // must miss its right-hand column of buttons.
    QTest::newRow("whole screen") << area << int(Botoes::ColunaADireita) << false << false;
    // When every spot is a button, the notice cannot avoid them and must let clicks pass instead.
    QTest::newRow("whole screen of buttons") << area << int(Botoes::PorTodaParte) << false << true;
}

// A notice never lies over a button of the window in use: beside it when there is room, else
// clear of its buttons; with buttons everywhere, clicks go through it to the button below.
void TestNotificacao::naoCobreOsBotoesDaJanelaAtiva()
{
    QFETCH(QRect, geometria);
    QFETCH(int, botoes);
    QFETCH(bool, aoLado);
    QFETCH(bool, passaCliques);
    const std::unique_ptr<QDialog> janela = janelaAtiva(geometria, Botoes(botoes));
    QVERIFY(janela);

    funcaoExibirNotificacao(janela.get(), QStringLiteral("success"), QStringLiteral("CAIXA ABERTO COM SUCESSO"),
                            QStringLiteral("SALDO INICIAL: R$ 100,00"));
    TformFuncaoExibirNotificacao* n = formFuncaoExibirNotificacao;
    QVERIFY(n && n->isVisible());
    // Wherever it moves, the notice stays inside the first screen's available area.
    QVERIFY(QApplication::screens().first()->availableGeometry().contains(n->geometry()));
    QCOMPARE(!n->geometry().intersects(janela->frameGeometry()), aoLado);
    QCOMPARE(n->deixaPassarCliques(), passaCliques);
    // Covered buttons are checked only when clicks do not pass through.
    if (!passaCliques)
        QCOMPARE(botoesCobertos(janela.get(), n), QStringList());
    // Placing the notice must not change which window is active.
    QCOMPARE(QApplication::activeWindow(), janela.get());
    // Spaces in the data tag become hyphens, so the picture file name has none.
    guardarTela(QStringLiteral("notificacao-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                janela.get(), n);
}

// An editor shows the notice and closes: the window below, active again, gets its buttons back.
void TestNotificacao::saiDosBotoesDaJanelaQueFicaAtiva()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::unique_ptr<QDialog> pesquisa = janelaAtiva(area, Botoes::ColunaADireita);
    QVERIFY(pesquisa);
    // A small editor in the top-left corner, active over the full-screen search window, so the
    // notice placed beside the editor falls on the search window's buttons.
    std::unique_ptr<QDialog> editor = janelaAtiva(QRect(area.topLeft() + QPoint(20, 20), QSize(300, 200)), Botoes::ColunaADireita);
    QVERIFY(editor);

    funcaoExibirNotificacao(editor.get(), QStringLiteral("success"), QStringLiteral("MARIA"),
                            QStringLiteral("Dados do cliente atualizados com sucesso!"));
    QPointer<TformFuncaoExibirNotificacao> n = formFuncaoExibirNotificacao;
    QVERIFY(n);
    // It stays for as long as the test looks at it.
    n->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    QVERIFY(!botoesCobertos(pesquisa.get(), n).isEmpty());

    // Closing the editor and activating the search window must make the notice move off its
    // buttons; QTRY waits because the move follows the change of active window.
    editor.reset();
    pesquisa->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pesquisa.get()));
    QTRY_COMPARE(botoesCobertos(pesquisa.get(), n), QStringList());
    // The notice is still shown and, with a free area left, it does not need to pass clicks
    // through.
    QVERIFY(n->isVisible() && !n->deixaPassarCliques());
}

QTEST_MAIN(TestNotificacao)
#include "tst_notificacao.moc"
