/*
 * Widget tests for the shared window helpers: a base whose hook runs when the window is first
 * shown, the box validator that changes case or keeps only digits, the upper-case box function,
 * and a row of buttons. JanelaContada counts its hook calls and can be made to throw. This lets
 * the tests check that the hook runs once, that it sees the window as already shown, and that its
 * failure reaches a message box while the window stays open.
 */
#include "CaixaAlta.h"
#include "LinhaBotoes.h"
#include "MessageCatcher.h"
#include "PrimeiraExibicao.h"
#include "ValidadorCaixa.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

#include <stdexcept>

namespace {

class JanelaContada : public PrimeiraExibicao<QDialog> {
public:
    using PrimeiraExibicao::PrimeiraExibicao;
    // How many times aoMostrar ran; primeiraExibicaoUmaVez expects 1 after show, hide and show
    // again.
    int vezes = 0;
    bool mostradaAoMostrar = false;
    bool falhar = false;

protected:
    void aoMostrar() override
    {
        ++vezes;
        // Records jaMostrada() at the moment of the call; the test expects true.
        mostradaAoMostrar = jaMostrada();
        // When set, the hook throws; the test expects the window still visible and one caught
        // message containing "falhou".
        if (falhar)
            throw std::runtime_error("falhou");
    }
};

}  // namespace

class TestBaseJanelas : public QObject {
    Q_OBJECT

private slots:
    void primeiraExibicaoUmaVez();
    void falhaNaPrimeiraExibicaoVaiParaACaixaDeErro();
    void validadorCaixa_data();
    void validadorCaixa();
    void caixaAltaSoNoQueOUsuarioDigita();
    void enterNaCaixaNaoApertaBotaoDaFileira();
};

void TestBaseJanelas::primeiraExibicaoUmaVez()
{
    JanelaContada janela;
    janela.show();
    janela.hide();
    janela.show();
    QCOMPARE(janela.vezes, 1);
    QVERIFY(janela.mostradaAoMostrar);
}

void TestBaseJanelas::falhaNaPrimeiraExibicaoVaiParaACaixaDeErro()
{
    MessageCatcher mensagens;
    JanelaContada janela;
    janela.falhar = true;
    janela.show();
    QVERIFY(janela.isVisible());
    QCOMPARE(mensagens.messages.size(), 1);
    QVERIFY(mensagens.texts().first().contains(QStringLiteral("falhou")));
}

void TestBaseJanelas::validadorCaixa_data()
{
    QTest::addColumn<bool>("minusculas");
    QTest::addColumn<bool>("soDigitos");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("cursorDepois");

    QTest::newRow("maiúsculas") << false << false << u"joão da silva"_qs << 4 << u"JOÃO DA SILVA"_qs << 4;
    QTest::newRow("minúsculas") << true << false << u"Ana@Exemplo.COM"_qs << 3 << u"ana@exemplo.com"_qs << 3;
    // In "123.456-78", cursor 7 sits after "123.456"; dropping the dot before it moves it to 6,
    // and the dash is dropped too, leaving 12345678.
    QTest::newRow("dígitos colados") << false << true << u"123.456-78"_qs << 7 << u"12345678"_qs << 6;
    QTest::newRow("vazio") << false << false << QString() << 0 << QString() << 0;
}

void TestBaseJanelas::validadorCaixa()
{
    QFETCH(bool, minusculas);
    QFETCH(bool, soDigitos);
    QFETCH(QString, digitado);
    QFETCH(int, cursor);
    ValidadorCaixa validador(minusculas ? ValidadorCaixa::Letras::Minusculas : ValidadorCaixa::Letras::Maiusculas);
    validador.setSoDigitos(soDigitos);
    // validate changes digitado and cursor in place, so the expected values are compared with them
    // afterwards.
    QCOMPARE(validador.validate(digitado, cursor), QValidator::Acceptable);
    QTEST(digitado, "texto");
    QTEST(cursor, "cursorDepois");
}

void TestBaseJanelas::caixaAltaSoNoQueOUsuarioDigita()
{
    QLineEdit caixa;
    funcaoCaixaAlta(&caixa);
    // Text set by code, like a stored hash, is left as given; only keys typed in are upper-cased.
    caixa.setText(u"hash guardado"_qs);
    QCOMPARE(caixa.text(), u"hash guardado"_qs);

    caixa.clear();
    QTest::keyClicks(&caixa, u"maria"_qs);
    QCOMPARE(caixa.text(), u"MARIA"_qs);
}

void TestBaseJanelas::enterNaCaixaNaoApertaBotaoDaFileira()
{
    // A dialog presses its first auto-default button on Enter: the row's buttons are none.
    QDialog janela;
    auto* raiz = new QVBoxLayout(&janela);
    auto* caixa = new QLineEdit(&janela);
    raiz->addWidget(caixa);
    LinhaBotoes linha(&janela);
    QPushButton* cancelar = linha.botao(QStringLiteral("bntCancelar"), QStringLiteral("Cancelar"));
    QPushButton* gravar = linha.separar(1).botao(QStringLiteral("bntGravar"), QStringLiteral("Gravar [F4]"));
    raiz->addLayout(linha.layout());
    QSignalSpy cancelou(cancelar, &QPushButton::clicked);
    QSignalSpy gravou(gravar, &QPushButton::clicked);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    caixa->setFocus();
    // Return in the box must neither click a row button nor close the dialog; the last check
    // confirms that the row created the button under its object name.
    QTest::keyClick(caixa, Qt::Key_Return);
    QCOMPARE(cancelou.count(), 0);
    QCOMPARE(gravou.count(), 0);
    QVERIFY(janela.isVisible());
    QCOMPARE(janela.findChild<QPushButton*>(QStringLiteral("bntGravar")), gravar);
}

QTEST_MAIN(TestBaseJanelas)
#include "tst_base_janelas.moc"
