/*
 * Tests the program's UI and helper conventions. InputStyle::aplicar is applied to a sample form
 * or a small window, and the tests then check focus colours, Enter moving to the next control,
 * Escape closing and labels naming their boxes. Real key events only reach a shown and active
 * window, so each UI test first calls mostrarAtiva, and dono maps the focused inner widget back to
 * the box that owns it. Other tests cover Acao's exception-to-message wrapping, the date text
 * functions, the LogInicial line store and replacing file dialogs with a handler.
 */
#include "Acao.h"
#include "FileDialogService.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "InputStyle.h"
#include "LogInicial.h"
#include "MessageCatcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// A small input window: the kinds of controls the program's windows hold, in tab order.
class JanelaDeEntrada : public QWidget {
public:
    // Creates the controls in the order the Enter tests expect. Qt's default tab order follows
    // creation order, so ed_ultimo comes last, bntOK sits between ed_pesquisa and ed_ultimo, and
    // checkAtivo has no label.
    JanelaDeEntrada()
    {
        auto* layout = new QFormLayout(this);
        layout->addRow(QStringLiteral("&Nome:"), criar<QLineEdit>("ed_nome"));
        auto* combo = criar<QComboBox>("ed_combo");
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        layout->addRow(QStringLiteral("Lista"), combo);
        auto* editavel = criar<QComboBox>("ed_comboEditavel");
        editavel->setEditable(true);
        layout->addRow(QStringLiteral("Cidade"), editavel);
        layout->addRow(QStringLiteral("Quantidade"), criar<QSpinBox>("ed_quantidade"));
        layout->addRow(QStringLiteral("Data"), criar<QDateEdit>("ed_data"));
        layout->addRow(criar<QCheckBox>("checkAtivo"));
        layout->addRow(QStringLiteral("Observações"), criar<QPlainTextEdit>("ed_obs"));
        layout->addRow(QStringLiteral("Pesquisa"), criar<QLineEdit>("ed_pesquisa"));
        layout->addRow(criar<QPushButton>("bntOK"));
        layout->addRow(QStringLiteral("Último"), criar<QLineEdit>("ed_ultimo"));
    }

    // Parents each control to the window, which deletes it. The object name is what controle later
    // searches for.
    template <typename T>
    T* criar(const char* nome)
    {
        auto* w = new T(this);
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    }

    // findChild searches all descendants by object name and gives nullptr when none matches. The
    // tests dereference the result, so the names must match those used in criar.
    QWidget* controle(const QString& nome) const { return findChild<QWidget*>(nome); }
};

// Returns false if the window does not become active within QTest's timeout, which the callers
// turn into a test failure through QVERIFY.
bool mostrarAtiva(QWidget& janela)
{
    janela.show();
    QApplication::setActiveWindow(&janela);
    return QTest::qWaitForWindowActive(&janela);
}

// The box that holds the focus, for controls that pass it to an inner edit line.
QWidget* dono(QWidget* foco)
{
    // Climbs from the focused widget and stops at the first editable box, or at a widget that sits
    // directly under the window or has no parent. For example, focus inside an editable combo's
    // inner line edit resolves to the combo itself. A null focus gives null.
    for (QWidget* w = foco; w; w = w->parentWidget())
        if (InputStyle::ehCaixaEditavel(w) || !w->parentWidget() || w->parentWidget()->isWindow())
            return w;
    return foco;
}

} // namespace

class TestConventions : public QObject {
    Q_OBJECT

private slots:
    void caixasAmarelasEVerdesComFoco_data();
    void caixasAmarelasEVerdesComFoco();
    void enterAvanca_data();
    void enterAvanca();
    void enterNoBotaoClica();
    void controleQueTrataEnterFicaComEle();
    void escapeFechaSoQuandoPedido_data();
    void escapeFechaSoQuandoPedido();
    void rotulosNomeiamCaixas();

    void acaoMostraErroTecnico_data();
    void acaoMostraErroTecnico();
    void acaoSilenciosaEOk();
    void acaoEmSlotNaoDeixaEscapar();

    void dataPorExtenso_data();
    void dataPorExtenso();
    void dataTexto();

    void logInicialAvisaEGuarda();
    void dialogoDeArquivoRespondidoPeloTeste();
};

// ed_pesquisa and ed_ultimo get no rows of their own, but the test body still checks their resting
// colour.
void TestConventions::caixasAmarelasEVerdesComFoco_data()
{
    QTest::addColumn<QString>("nome");
    for (const char* nome : {"ed_nome", "ed_combo", "ed_comboEditavel", "ed_quantidade", "ed_data",
                             "ed_obs"})
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

void TestConventions::caixasAmarelasEVerdesComFoco()
{
    QFETCH(QString, nome);
    JanelaDeEntrada janela;
    InputStyle::aplicar(&janela);
    QVERIFY(mostrarAtiva(janela));

    const QStringList caixas = {"ed_nome", "ed_combo", "ed_comboEditavel", "ed_quantidade",
                                "ed_data", "ed_obs", "ed_pesquisa", "ed_ultimo"};
    // Puts focus on the button first so that no box holds focus while the resting colour is
    // checked.
    janela.controle("bntOK")->setFocus();
    for (const QString& c : caixas)
        QCOMPARE(janela.controle(c)->palette().color(QPalette::Base), QColor(255, 255, 193));

    QWidget* caixa = janela.controle(nome);
    caixa->setFocus();
    // Waits because focus arrives through events. Spin and date boxes pass focus to an inner edit
    // line, which is why an ancestor of the focus widget also counts.
    QTRY_VERIFY(caixa->hasFocus() || caixa->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(caixa->palette().color(QPalette::Base), QColor(210, 255, 210));
    for (const QString& c : caixas)
        if (c != nome)
            QCOMPARE(janela.controle(c)->palette().color(QPalette::Base), QColor(255, 255, 193));

    janela.controle("ed_ultimo")->setFocus();
    // After focus leaves, the box must go back to the resting colour, which can take an event
    // round to apply.
    QTRY_COMPARE(caixa->palette().color(QPalette::Base), QColor(255, 255, 193));
    if (qobject_cast<QComboBox*>(caixa))  // a plain combo paints its box with the button colour
        QCOMPARE(caixa->palette().color(QPalette::Button), QColor(255, 255, 193));
}

void TestConventions::enterAvanca_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    QTest::addColumn<bool>("teclado");  // Enter of the numeric keypad
    QTest::newRow("edição") << "ed_nome" << "ed_combo" << false;
    QTest::newRow("edição, teclado numérico") << "ed_nome" << "ed_combo" << true;
    QTest::newRow("combo") << "ed_combo" << "ed_comboEditavel" << false;
    QTest::newRow("combo editável") << "ed_comboEditavel" << "ed_quantidade" << false;
    // Also uses the keypad Enter, this time on a spin box.
    QTest::newRow("número") << "ed_quantidade" << "ed_data" << true;
    QTest::newRow("data") << "ed_data" << "checkAtivo" << false;
    QTest::newRow("caixa de marcar") << "checkAtivo" << "ed_obs" << false;
    // ed_ultimo is the last control created, so advancing from it wraps to ed_nome.
    QTest::newRow("último volta ao primeiro") << "ed_ultimo" << "ed_nome" << false;
}

void TestConventions::enterAvanca()
{
    QFETCH(QString, de);
    QFETCH(QString, para);
    QFETCH(bool, teclado);
    JanelaDeEntrada janela;
    InputStyle::aplicar(&janela);
    QVERIFY(mostrarAtiva(janela));

    janela.controle(de)->setFocus();
    // Waits until focus has settled in the source control before pressing the key.
    QTRY_COMPARE(dono(QApplication::focusWidget()), janela.controle(de));
    if (teclado)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Checked at once without QTRY, so the move is expected to happen during the key event itself.
    QCOMPARE(dono(QApplication::focusWidget()), janela.controle(para));
}

void TestConventions::enterNoBotaoClica()
{
    JanelaDeEntrada janela;
    InputStyle::aplicar(&janela);
    QVERIFY(mostrarAtiva(janela));
    auto* ok = qobject_cast<QPushButton*>(janela.controle("bntOK"));
    QSignalSpy cliques(ok, &QPushButton::clicked);

    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(cliques.count(), 1);
    // The button keeps focus, so Enter on a button clicks it instead of advancing.
    QVERIFY(ok->hasFocus());

    // The memo keeps Enter for its new lines.
    auto* obs = qobject_cast<QPlainTextEdit*>(janela.controle("ed_obs"));
    obs->setFocus();
    QTest::keyClicks(obs, QStringLiteral("a"));
    QTest::keyClick(obs, Qt::Key_Return);
    QTest::keyClicks(obs, QStringLiteral("b"));
    QVERIFY(obs->hasFocus());
    QCOMPARE(obs->toPlainText(), QStringLiteral("a\nb"));
}

void TestConventions::controleQueTrataEnterFicaComEle()
{
    JanelaDeEntrada janela;
    auto* pesquisa = qobject_cast<QLineEdit*>(janela.controle("ed_pesquisa"));
    // Marks the search line before aplicar runs on the window. Enter must then reach returnPressed
    // exactly once and leave focus where it is.
    InputStyle::manterEnter(pesquisa);
    InputStyle::aplicar(&janela);
    QVERIFY(mostrarAtiva(janela));
    QSignalSpy enter(pesquisa, &QLineEdit::returnPressed);

    pesquisa->setFocus();
    QTest::keyClick(pesquisa, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    QVERIFY(pesquisa->hasFocus());
}

void TestConventions::escapeFechaSoQuandoPedido_data()
{
    QTest::addColumn<bool>("dialogo");
    QTest::addColumn<bool>("pedido");
    QTest::addColumn<bool>("fecha");
    // Dialogs close whether or not the flag is passed, while a plain window closes only with
    // EscapeFecha.
    QTest::newRow("diálogo, pedido") << true << true << true;
    QTest::newRow("diálogo, sem pedido") << true << false << true;
    QTest::newRow("outra janela, pedido") << false << true << true;
    QTest::newRow("outra janela, sem pedido") << false << false << false;
}

// Every dialog closes on Escape (through its reject, which asks where edits would be lost);
// another window only when it asks for it.
void TestConventions::escapeFechaSoQuandoPedido()
{
    QFETCH(bool, dialogo);
    QFETCH(bool, pedido);
    // Holding a QDialog in a std::unique_ptr<QWidget> is valid because QWidget's destructor is
    // virtual.
    std::unique_ptr<QWidget> janela = dialogo ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(janela.get());
    auto* edicao = new QLineEdit(janela.get());
    layout->addWidget(edicao);
    InputStyle::aplicar(janela.get(), pedido ? InputStyle::EscapeFecha : InputStyle::Nenhuma);
    QVERIFY(mostrarAtiva(*janela));
    edicao->setFocus();

    QTest::keyClick(edicao, Qt::Key_Escape);
    // QTEST compares the value against the current row's "fecha" column.
    QTEST(!janela->isVisible(), "fecha");
}

void TestConventions::rotulosNomeiamCaixas()
{
    QWidget janela;
    auto* grade = new QGridLayout(&janela);
    // The trailing colon is dropped from the derived name: "Telefone:" becomes "Telefone".
    auto* rotuloAoLado = new QLabel(QStringLiteral("Telefone:"), &janela);
    auto* telefone = new QLineEdit(&janela);
    // The mnemonic ampersand is dropped: "E-&mail" becomes "E-mail".
    auto* rotuloAcima = new QLabel(QStringLiteral("E-&mail"), &janela);
    auto* email = new QLineEdit(&janela);
    grade->addWidget(rotuloAoLado, 0, 0);
    grade->addWidget(telefone, 0, 1);
    // The label is at row 1 and the box at row 2 of the same column, so the label sits above its
    // box.
    grade->addWidget(rotuloAcima, 1, 2);
    grade->addWidget(email, 2, 2);

    // Laid out by hand, as designed windows often are: the label sits above its box.
    auto* painel = new QWidget(&janela);
    grade->addWidget(painel, 3, 0, 1, 3);
    auto* rotuloSolto = new QLabel(QStringLiteral("Bairro"), painel);
    rotuloSolto->setGeometry(10, 10, 60, 16);
    auto* bairro = new QLineEdit(painel);
    // The box starts two pixels below the label's bottom edge (10 + 16 = 26, box at 28) at the
    // same x, which makes the label its buddy.
    bairro->setGeometry(10, 28, 150, 21);
    auto* longe = new QLineEdit(painel);
    // On the same row but 290 pixels to the right of the label's left edge, so this box gets no
    // buddy and no name.
    longe->setGeometry(300, 28, 150, 21);

    auto* jaNomeada = new QLineEdit(&janela);
    // A name that is already set must survive even though a label sits beside the box.
    jaNomeada->setAccessibleName(QStringLiteral("CEP do cliente"));
    grade->addWidget(new QLabel(QStringLiteral("CEP"), &janela), 4, 0);
    grade->addWidget(jaNomeada, 4, 1);

    JanelaDeEntrada formulario;
    InputStyle::aplicar(&janela);
    // The sample form is styled too, so that its form-layout labels name their boxes: "&Nome:"
    // becomes "Nome".
    InputStyle::aplicar(&formulario);

    QCOMPARE(rotuloAoLado->buddy(), telefone);
    QCOMPARE(telefone->accessibleName(), QStringLiteral("Telefone"));
    QCOMPARE(rotuloAcima->buddy(), email);
    QCOMPARE(email->accessibleName(), QStringLiteral("E-mail"));
    QCOMPARE(rotuloSolto->buddy(), bairro);
    QCOMPARE(bairro->accessibleName(), QStringLiteral("Bairro"));
    QVERIFY(longe->accessibleName().isEmpty());
    QCOMPARE(jaNomeada->accessibleName(), QStringLiteral("CEP do cliente"));
    QCOMPARE(formulario.controle("ed_nome")->accessibleName(), QStringLiteral("Nome"));
    QCOMPARE(formulario.controle("ed_quantidade")->accessibleName(), QStringLiteral("Quantidade"));
}

void TestConventions::acaoMostraErroTecnico_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("detalhe");
    // Covers three thrown kinds: a std::exception with a message, std::bad_alloc, and a
    // non-exception value whose detail is expected to read "erro desconhecido".
    QTest::newRow("erro de banco") << 0 << QStringLiteral("conexão recusada: ação inválida");
    QTest::newRow("erro qualquer") << 1 << QStringLiteral("std::bad_alloc");
    QTest::newRow("sem tipo") << 2 << QStringLiteral("erro desconhecido");
}

void TestConventions::acaoMostraErroTecnico()
{
    QFETCH(int, tipo);
    QFETCH(QString, detalhe);
    MessageCatcher mensagens;
    bool depoisDoErro = false;

    const bool terminou = Acao::executar([&] {
        if (tipo == 0)
            throw std::runtime_error(detalhe.toStdString());
        if (tipo == 1)
            throw std::bad_alloc();
        throw 42;
        // Sits after the throw, and the test checks that it never runs.
        depoisDoErro = true;
    });

    QVERIFY(!terminou);
    QVERIFY(!depoisDoErro);
    QCOMPARE(mensagens.messages.size(), 1);
    const MessageRequest& m = mensagens.messages.first();
    QCOMPARE(m.title, Globais::NomePrograma + QStringLiteral(" - Mensagem"));
    QCOMPARE(m.icon, QMessageBox::Critical);
    // The detail follows a quote and one space and ends with a closing quote, after two carriage
    // returns that separate it from the standard phrase.
    QCOMPARE(m.text, Acao::fraseErroPadrao() + QStringLiteral("\r\rDados técnicos do erro: \" ")
                         + detalhe + QStringLiteral("\""));
}

void TestConventions::acaoSilenciosaEOk()
{
    MessageCatcher mensagens;
    int passos = 0;
    QVERIFY(!Acao::executar([&] {
        ++passos;
        // SilentAbort makes executar return false without showing any message, and the second
        // increment is skipped.
        throw SilentAbort{};
        ++passos;
    }));
    QVERIFY(Acao::executar([&] { ++passos; }));
    QCOMPARE(passos, 2);
    QVERIFY(mensagens.messages.isEmpty());

    // This overload takes the leading phrase and the title in place of the defaults.
    QVERIFY(!Acao::executar([] { throw std::runtime_error("falhou"); }, QStringLiteral("Erro ao salvar cadastro."),
                            QStringLiteral("Mensagem")));
    QCOMPARE(mensagens.texts(),
             QStringList{QStringLiteral("Erro ao salvar cadastro.\r\rDados técnicos do erro: \" falhou\"")});
    QCOMPARE(mensagens.messages.first().title, QStringLiteral("Mensagem"));
}

void TestConventions::acaoEmSlotNaoDeixaEscapar()
{
    MessageCatcher mensagens;
    QLineEdit edicao;
    QString recebido;
    QObject::connect(&edicao, &QLineEdit::textChanged, &edicao,
                     Acao::protegido([&](const QString& texto) {
                         recebido = texto;
                         throw std::runtime_error("texto recusado");
                     }));
    // setText emits textChanged synchronously, so the slot has already run when the next lines
    // check it.
    edicao.setText(QStringLiteral("abc"));
    QCOMPARE(recebido, QStringLiteral("abc"));
    QCOMPARE(mensagens.messages.size(), 1);
    QVERIFY(mensagens.messages.first().text.endsWith(QStringLiteral("\" texto recusado\"")));
}

void TestConventions::dataPorExtenso_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("texto");
    QTest::newRow("domingo") << QDate(2011, 8, 14) << "Domingo, 14 de agosto de 2011";
    // Day numbers are padded to two digits.
    QTest::newRow("dia de um dígito, acento") << QDate(2024, 3, 1) << "Sexta-feira, 01 de março de 2024";
    QTest::newRow("sábado") << QDate(2023, 12, 30) << "Sábado, 30 de dezembro de 2023";
    QTest::newRow("inválida") << QDate() << "";
}

void TestConventions::dataPorExtenso()
{
    QFETCH(QDate, data);
    QFETCH(QString, texto);
    // The machine's own locale must not matter.
    const QLocale antes;
    // A US English default is set to show that month and weekday names do not come from the
    // default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString obtido = funcaoDataExtenso(data);
    // Restored before QCOMPARE, because a failing compare returns from the function and would
    // leave the default locale changed for later tests.
    QLocale::setDefault(antes);
    QCOMPARE(obtido, texto);
}

void TestConventions::dataTexto()
{
    QCOMPARE(funcaoDataTexto(QDate(2011, 8, 4)), QStringLiteral("04/08/2011"));
    QCOMPARE(funcaoDataTexto(QDate()), QString());
    QCOMPARE(funcaoTextoData(QStringLiteral("04/08/2011")), QDate(2011, 8, 4));
    // An impossible day gives an invalid QDate rather than rolling over into March.
    QVERIFY(!funcaoTextoData(QStringLiteral("31/02/2011")).isValid());
    // Uses a dot for thousands and a comma for decimals: 1234.5 with two decimals gives
    // "1.234,50".
    QCOMPARE(localeBrasil().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}

void TestConventions::logInicialAvisaEGuarda()
{
    // Cleared first so lines left by earlier code neither count nor show up in linhas().
    LogInicial::limpar();
    QSignalSpy linhas(LogInicial::instancia(), &LogInicial::linhaAdicionada);
    LogInicial::adicionar(QStringLiteral("primeira"));
    LogInicial::adicionar(QStringLiteral("segunda"));
    QCOMPARE(linhas.count(), 2);
    // at(1) is the second emission and at(0) its first argument, the added line.
    QCOMPARE(linhas.at(1).at(0).toString(), QStringLiteral("segunda"));
    QCOMPARE(LogInicial::linhas(), (QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")}));
    LogInicial::limpar();
    QVERIFY(LogInicial::linhas().isEmpty());
}

void TestConventions::dialogoDeArquivoRespondidoPeloTeste()
{
    QList<FileDialogRequest> pedidos;
    // The handler answers in place of a real dialog. It returns a folder for folder requests and
    // an empty string, as a cancel would, for anything else.
    FileDialogService::setHandler([&](const FileDialogRequest& pedido) {
        pedidos << pedido;
        return pedido.tipo == FileDialogRequest::Tipo::Pasta ? QStringLiteral("/tmp/backups") : QString();
    });
    QCOMPARE(FileDialogService::escolherPasta(nullptr, QStringLiteral("Pasta do backup"), QStringLiteral("/tmp")),
             QStringLiteral("/tmp/backups"));
    QCOMPARE(FileDialogService::abrirArquivo(nullptr, QStringLiteral("Restaurar"), {},
                                             QStringLiteral("Backup (*.fbk)")),
             QString());
    // Cleared before the lambda's captured local list goes out of scope, so no later request
    // reaches it.
    FileDialogService::setHandler({});

    QCOMPARE(pedidos.size(), 2);
    QCOMPARE(pedidos.at(0).titulo, QStringLiteral("Pasta do backup"));
    QCOMPARE(pedidos.at(0).pastaOuArquivo, QStringLiteral("/tmp"));
    QCOMPARE(pedidos.at(1).tipo, FileDialogRequest::Tipo::AbrirArquivo);
    QCOMPARE(pedidos.at(1).filtro, QStringLiteral("Backup (*.fbk)"));
}

QTEST_MAIN(TestConventions)
#include "tst_conventions.moc"
