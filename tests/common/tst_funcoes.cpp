/*
 * Tests the free helper functions: money text and its parsing, amounts written out in words, CPF
 * and CNPJ check digits and formatting, digit extraction and phone formatting, e-mail checks,
 * accent removal, line wrapping, MD5 digests and image resizing. Slots are declared in the class
 * and defined below it, and each _data function fills rows that the matching body fetches by
 * column name. ConversionError marks input a helper refuses outright, as distinct from returning
 * false or an error text.
 */
#include "ConversionError.h"
#include "FuncoesImagem.h"
#include "FuncoesMoeda.h"
#include "FuncoesTexto.h"
#include "funcaoCNPJCPF.h"

#include <QtTest>

#include <limits>

class TestFuncoes : public QObject {
    Q_OBJECT

private slots:
    void moedaFormataEmReais_data();
    void moedaFormataEmReais();
    void moedaNaoFinitaFalha();
    void moedaValor_data();
    void moedaValor();
    void moedaValorInvalido_data();
    void moedaValorInvalido();
    void moedaExtenso_data();
    void moedaExtenso();

    void documentoValidaCpfECnpj_data();
    void documentoValidaCpfECnpj();
    void formatarCNPJCPF_data();
    void formatarCNPJCPF();

    void soNumerosETelefone_data();
    void soNumerosETelefone();
    void verificarEmail_data();
    void verificarEmail();
    void removerAcentos_data();
    void removerAcentos();
    void quebraLinha_data();
    void quebraLinha();
    void md5_data();
    void md5();

    void resizeBitmap();
};

void TestFuncoes::moedaFormataEmReais_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero") << 0.0 << "R$ 0,00";
    QTest::newRow("half") << 4567.5 << "R$ 4567,50";
    // 4567890.891 loses its tenth of a cent and prints without thousands separators.
    QTest::newRow("thousands removed, rounded down") << 4567890.891 << "R$ 4567890,89";
    QTest::newRow("millions") << 1234567.0 << "R$ 1234567,00";
    // The double for 2.675 is slightly below it, yet it rounds as its text reads, to 2,68.
    QTest::newRow("2.675 rounds as it reads") << 2.675 << "R$ 2,68";
    QTest::newRow("1.005 rounds as it reads") << 1.005 << "R$ 1,01";
    QTest::newRow("half cent up") << 0.005 << "R$ 0,01";
    // Rounding 9.999 carries into the integer part, giving 10,00.
    QTest::newRow("carry into integer") << 9.999 << "R$ 10,00";
    QTest::newRow("carry over thousands") << 999.995 << "R$ 1000,00";
    QTest::newRow("small fraction") << 0.1 << "R$ 0,10";
    QTest::newRow("negative") << -12.5 << "R$ -12,50";
    // A negative amount that rounds to zero prints with no minus sign.
    QTest::newRow("negative rounds to zero") << -0.001 << "R$ 0,00";
    // funcaoMoeda prints 1e20 in full, even though Dinheiro refuses that value.
    QTest::newRow("huge") << 1e20 << "R$ 100000000000000000000,00";
}

void TestFuncoes::moedaFormataEmReais()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(funcaoMoeda(valor), texto);
    // Parsing the produced text and formatting it again must return the same text, including for
    // the huge value.
    QCOMPARE(funcaoMoeda(funcaoMoedaValor(texto)), texto);
}

void TestFuncoes::moedaNaoFinitaFalha()
{
    // NaN and infinity throw instead of producing text.
    QVERIFY_THROWS_EXCEPTION(ConversionError, funcaoMoeda(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY_THROWS_EXCEPTION(ConversionError, funcaoMoeda(std::numeric_limits<double>::infinity()));
}

void TestFuncoes::moedaValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    // Empty text is zero, but blank text made only of spaces throws further down.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("money text") << "R$ 12,50" << 12.5;
    QTest::newRow("point decimal") << "12.50" << 12.5;
    QTest::newRow("comma decimal") << "12,50" << 12.5;
    QTest::newRow("lower-case r") << "r$10.5" << 10.5;
    QTest::newRow("spaces around") << "  7 " << 7.0;
    QTest::newRow("negative money") << "R$ -3,25" << -3.25;
    // Large amounts without separators parse fine; grouped ones are refused below.
    QTest::newRow("big, no separators") << "R$ 4567890,89" << 4567890.89;
}

void TestFuncoes::moedaValor()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(funcaoMoedaValor(texto), valor);
}

void TestFuncoes::moedaValorInvalido_data()
{
    QTest::addColumn<QString>("texto");
    // funcaoMoedaValor does not accept thousands separators.
    QTest::newRow("thousands separators") << "4.567,89";
    QTest::newRow("grouped money") << "R$ 1.234.567,00";
    QTest::newRow("letters") << "abc";
    QTest::newRow("only the symbol") << "R$";
    // Spaces only, unlike the empty string, are refused.
    QTest::newRow("blank") << "   ";
    QTest::newRow("inner space") << "1 000";
    QTest::newRow("trailing garbage") << "12,5x";
    QTest::newRow("infinity") << "inf";
}

void TestFuncoes::moedaValorInvalido()
{
    QFETCH(QString, texto);
    QVERIFY_THROWS_EXCEPTION(ConversionError, funcaoMoedaValor(texto));
}

void TestFuncoes::moedaExtenso_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("extenso");
    QTest::newRow("0") << 0.0 << "zero";
    QTest::newRow("1") << 1.0 << "um real";
    QTest::newRow("2") << 2.0 << "dois reais";
    QTest::newRow("11") << 11.0 << "onze reais";
    QTest::newRow("21") << 21.0 << "vinte e um reais";
    QTest::newRow("100") << 100.0 << "cem reais";
    QTest::newRow("101") << 101.0 << "cento e um reais";
    QTest::newRow("110") << 110.0 << "cento e dez reais";
    QTest::newRow("999") << 999.0 << "novecentos e noventa e nove reais";
    // Thousands are written with "um", as in "um mil".
    QTest::newRow("1000") << 1000.0 << "um mil reais";
    // A comma joins the thousands to the units below them.
    QTest::newRow("1001") << 1001.0 << "um mil, um real";
    QTest::newRow("1100") << 1100.0 << "um mil, cem reais";
    QTest::newRow("1500,50") << 1500.50 << "um mil, quinhentos reais e cinquenta centavos";
    QTest::newRow("2005") << 2005.0 << "dois mil, cinco reais";
    // Exact millions take "de reais".
    QTest::newRow("1000000") << 1000000.0 << "um milhão de reais";
    QTest::newRow("2000000") << 2000000.0 << "dois milhões de reais";
    QTest::newRow("1000000,01") << 1000000.01 << "um milhão de reais e um centavo";
    QTest::newRow("1001000") << 1001000.0 << "um milhão, um mil reais";
    QTest::newRow("2000000000") << 2000000000.0 << "dois bilhões de reais";
    QTest::newRow("1 trillion") << 1e12 << "um trilhão de reais";
    QTest::newRow("largest")
        << 999999999999999.0
        << "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
           "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
           "novecentos e noventa e nove reais";
    QTest::newRow("0,01") << 0.01 << "um centavo";
    QTest::newRow("0,25") << 0.25 << "vinte e cinco centavos";
    QTest::newRow("0,5") << 0.5 << "cinquenta centavos";
    // The binary double for 0.29 lies just below it, but it still reads as 29 centavos.
    QTest::newRow("0,29 (binary just below)") << 0.29 << "vinte e nove centavos";
    QTest::newRow("1,15") << 1.15 << "um real e quinze centavos";
    // Sub-cent amounts round like the money text instead of giving "cem centavos".
    QTest::newRow("1,999 reads as R$ 2,00") << 1.999 << "dois reais";
    QTest::newRow("0,001 reads as R$ 0,00") << 0.001 << "zero";
    // Past 999 trillion the function returns this error text instead of throwing.
    QTest::newRow("16 digits") << 1e15 << "Erro: valor superior a 999 trilhões.";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                              << "Erro: valor superior a 999 trilhões.";
}

void TestFuncoes::moedaExtenso()
{
    QFETCH(double, valor);
    QFETCH(QString, extenso);
    QCOMPARE(funcaoMoedaExtenso(valor), extenso);
}

void TestFuncoes::documentoValidaCpfECnpj_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("resultado"); // "valido", "invalido" or "erro" (ConversionError)
    QTest::newRow("CPF valid") << "CPF" << "52998224725" << "valido";
    QTest::newRow("CPF valid 2") << "CPF" << "11144477735" << "valido";
    // Covers both the case where the first check digit works out to 0 and the case where the
    // second does.
    QTest::newRow("CPF first check digit 0") << "CPF" << "63634333200" << "valido";
    QTest::newRow("CPF second check digit 0") << "CPF" << "64845420740" << "valido";
    QTest::newRow("CPF first check digit wrong") << "CPF" << "52998224735" << "invalido";
    QTest::newRow("CPF second check digit wrong") << "CPF" << "52998224726" << "invalido";
    // Numbers made of one repeated digit are accepted.
    QTest::newRow("CPF repeated digits pass") << "CPF" << "11111111111" << "valido";
    QTest::newRow("CPF too short") << "CPF" << "5299822472" << "invalido";
    QTest::newRow("CPF too long") << "CPF" << "529982247250" << "invalido";
    // Punctuated text fails on length and returns false, while an eleven-character text containing
    // a non-digit throws.
    QTest::newRow("CPF formatted") << "CPF" << "529.982.247-25" << "invalido";
    QTest::newRow("CPF letter in base") << "CPF" << "5299822a725" << "erro";
    QTest::newRow("CPF letter in check digits") << "CPF" << "529982247x5" << "erro";
    QTest::newRow("CPF space") << "CPF" << "52998224 25" << "erro";
    QTest::newRow("CNPJ valid") << "CNPJ" << "11222333000181" << "valido";
    QTest::newRow("CNPJ valid 2") << "CNPJ" << "11444777000161" << "valido";
    QTest::newRow("CNPJ first check digit 0") << "CNPJ" << "44335195000104" << "valido";
    QTest::newRow("CNPJ second check digit 0") << "CNPJ" << "09959119000160" << "valido";
    QTest::newRow("CNPJ first check digit wrong") << "CNPJ" << "11222333000191" << "invalido";
    QTest::newRow("CNPJ second check digit wrong") << "CNPJ" << "11222333000182" << "invalido";
    // Eleven digits passed to the CNPJ validator fail on length.
    QTest::newRow("CNPJ given a CPF") << "CNPJ" << "52998224725" << "invalido";
    QTest::newRow("CNPJ too long") << "CNPJ" << "112223330001810" << "invalido";
    QTest::newRow("CNPJ letter") << "CNPJ" << "1122233300018A" << "erro";
    // A non-ASCII decimal digit throws just as a letter does.
    QTest::newRow("CNPJ non-ASCII digit") << "CNPJ" << QString::fromUtf8("1122233300018١") << "erro";
}

void TestFuncoes::documentoValidaCpfECnpj()
{
    QFETCH(QString, tipo);
    QFETCH(QString, numero);
    QFETCH(QString, resultado);
    // Both validators take the same argument and return bool, so either can be picked as a plain
    // function.
    const auto validar = tipo == QLatin1String("CPF") ? funcaoCNPJCPF::validarCPF
                                                      : funcaoCNPJCPF::validarCNPJ;
    if (resultado == QLatin1String("erro"))
        QVERIFY_THROWS_EXCEPTION(ConversionError, validar(numero));
    else
        QCOMPARE(validar(numero), resultado == QLatin1String("valido"));
}

void TestFuncoes::formatarCNPJCPF_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("formatado");
    // Fourteen digits get the CNPJ mask and eleven get the CPF mask.
    QTest::newRow("CNPJ") << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("CPF") << "52998224725" << "529.982.247-25";
    // Punctuation is stripped before the mask is applied, so formatted input comes back unchanged.
    QTest::newRow("already formatted CPF") << "529.982.247-25" << "529.982.247-25";
    // Any other count of digits returns just the digits.
    QTest::newRow("other length") << "12-345" << "12345";
    QTest::newRow("empty") << "" << "";
}

void TestFuncoes::formatarCNPJCPF()
{
    QFETCH(QString, texto);
    QFETCH(QString, formatado);
    QCOMPARE(::formatarCNPJCPF(texto), formatado);
}

void TestFuncoes::soNumerosETelefone_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("numeros");
    QTest::addColumn<QString>("telefone");
    // The phone keeps at most eleven digits, with the first two in parentheses and the rest after
    // a space.
    QTest::newRow("mobile") << "(11) 98765-4321" << "11987654321" << "(11) 987654321";
    QTest::newRow("landline") << "11 3456-7890" << "1134567890" << "(11) 34567890";
    // "5511987654321" is cut to "55119876543" before formatting.
    QTest::newRow("longer than 11 is cut") << "55 11 98765-4321" << "5511987654321"
                                            << "(55) 119876543";
    // With fewer than three digits the part after the space is empty.
    QTest::newRow("short") << "1" << "1" << "(1) ";
    QTest::newRow("no digits") << "abc" << "" << "() ";
    // Non-ASCII digits are dropped by both functions.
    QTest::newRow("non-ASCII digits dropped") << QString::fromUtf8("1٢3") << "13" << "(13) ";
}

void TestFuncoes::soNumerosETelefone()
{
    QFETCH(QString, texto);
    QFETCH(QString, numeros);
    QFETCH(QString, telefone);
    QCOMPARE(funcaoSoNumeros(texto), numeros);
    QCOMPARE(funcaoFormatarTelefone(texto), telefone);
}

void TestFuncoes::verificarEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valido");
    QTest::newRow("plain") << "maria@mail.com" << true;
    QTest::newRow("dots, dash, underscore") << "ana.souza_1-x@salao.com.br" << true;
    // The part after the at sign needs at least five characters.
    QTest::newRow("domain of exactly 5") << "a@b.com" << true;
    QTest::newRow("domain shorter than 5") << "a@b.co" << false;
    QTest::newRow("no at") << "maria.mail.com" << false;
    QTest::newRow("empty local part") << "@mail.com" << false;
    // The last dot must be at least two characters from the end.
    QTest::newRow("dot too near the end") << "a@mail.c" << false;
    QTest::newRow("dot two from the end") << "a@mail.co" << true;
    QTest::newRow("domain without dot") << "a@mailcom" << false;
    QTest::newRow("space in local part") << "ma ria@mail.com" << false;
    QTest::newRow("second at") << "a@b@mail.com" << false;
    // Non-ASCII letters in the local part are rejected.
    QTest::newRow("accent") << QString::fromUtf8("joão@mail.com") << false;
    QTest::newRow("empty") << "" << false;
}

void TestFuncoes::verificarEmail()
{
    QFETCH(QString, email);
    QFETCH(bool, valido);
    QCOMPARE(funcaoVerificarEmail(email), valido);
}

void TestFuncoes::removerAcentos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("semAcentos");
    // Each listed accented letter maps to its base letter, keeping case.
    QTest::newRow("all lower") << QString::fromUtf8("áéíóúàèìòùâêîôûäëïöüãõñç")
                               << "aeiouaeiouaeiouaeiouaonc";
    QTest::newRow("all upper") << QString::fromUtf8("ÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ")
                               << "AEIOUAEIOUAEIOUAEIOUAONC";
    QTest::newRow("file name") << QString::fromUtf8("Salão São João - 01/02.fbk")
                               << "Salao Sao Joao - 01/02.fbk";
    // Characters outside that list pass through unchanged.
    QTest::newRow("others stay") << QString::fromUtf8("ýÿ€ ok") << QString::fromUtf8("ýÿ€ ok");
}

void TestFuncoes::removerAcentos()
{
    QFETCH(QString, texto);
    QFETCH(QString, semAcentos);
    QCOMPARE(funcaoRemoverAcentos(texto), semAcentos);
}

void TestFuncoes::quebraLinha_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("resultado");
    // Pieces of largura characters are joined by CR LF; modo 0 returns all of them, 2 only the
    // first, 1 the rest starting with the break.
    QTest::newRow("all lines") << 3 << "abcdefg" << 0 << "abc\r\ndef\r\ng";
    QTest::newRow("first line") << 3 << "abcdefg" << 2 << "abc";
    QTest::newRow("following lines") << 3 << "abcdefg" << 1 << "\r\ndef\r\ng";
    QTest::newRow("exact multiple") << 3 << "abcdef" << 0 << "abc\r\ndef";
    // When the text fits, the lines after the first are empty.
    QTest::newRow("fits, following lines") << 10 << "abc" << 1 << "";
    QTest::newRow("fits, all lines") << 10 << "abc" << 0 << "abc";
    QTest::newRow("empty") << 3 << "" << 0 << "";
    QTest::newRow("empty, first line") << 3 << "" << 2 << "";
    // A width of zero leaves the text unbroken.
    QTest::newRow("no width keeps one line") << 0 << "abc" << 0 << "abc";
}

void TestFuncoes::quebraLinha()
{
    QFETCH(int, largura);
    QFETCH(QString, texto);
    QFETCH(int, modo);
    QFETCH(QString, resultado);
    QCOMPARE(funcaoQuebraLinha(largura, texto, modo), resultado);
}

void TestFuncoes::md5_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digest");
    // RFC 1321 test suite
    QTest::newRow("empty") << "" << "D41D8CD98F00B204E9800998ECF8427E";
    QTest::newRow("a") << "a" << "0CC175B9C0F1B6A831C399E269772661";
    QTest::newRow("abc") << "abc" << "900150983CD24FB0D6963F7D28E17F72";
    QTest::newRow("message digest") << "message digest" << "F96B697D7CB7938D525A2F31AAF161D0";
    // One byte per character, not UTF-8.
    QTest::newRow("latin-1 character") << QString::fromUtf8("é") << "3406877694691DDD1DFB0ACA54681407";
}

void TestFuncoes::md5()
{
    QFETCH(QString, texto);
    QFETCH(QString, digest);
    QCOMPARE(funcaoMD5(texto), digest);
}

void TestFuncoes::resizeBitmap()
{
    // A solid fill keeps the expected colour at any sampled pixel, whatever filter the scaling
    // uses.
    QImage origem(40, 20, QImage::Format_RGB32);
    origem.fill(QColor(10, 200, 30));

    // The result takes the exact requested size, changing the aspect ratio rather than preserving
    // it.
    const QImage menor = funcaoResizeBitmap(origem, 7, 13);
    QCOMPARE(menor.size(), QSize(7, 13));
    QCOMPARE(menor.pixelColor(3, 6), QColor(10, 200, 30));
    // The source image is left at its original size.
    QCOMPARE(origem.size(), QSize(40, 20));

    QCOMPARE(funcaoResizeBitmap(origem, 120, 300).size(), QSize(120, 300));
    // A null source still yields an image of the requested size.
    QCOMPARE(funcaoResizeBitmap(QImage(), 50, 60).size(), QSize(50, 60));
    // A zero width gives a null image.
    QVERIFY(funcaoResizeBitmap(origem, 0, 10).isNull());
}

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestFuncoes)
#include "tst_funcoes.moc"
