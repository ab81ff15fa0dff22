// The static PIX payload: the published example, the key kinds, the limits of each field and
// what is refused.
#include "PixBrCode.h"

#include <QtTest>

#include <optional>

// Lets QTest data columns hold an optional amount. An empty optional, like a zero amount, is
// expected to leave the amount field 54 out of the payload.
Q_DECLARE_METATYPE(std::optional<Dinheiro>)

namespace {

// The fixed first subfield of the merchant account: ID 00, the two-digit length 14, then the
// 14-character domain.
const QString contaPix = QStringLiteral("0014br.gov.bcb.pix");

// The merchant account field holding `chave`.
QString conta(const QString& chave)
{
    // Nests TLV fields: ID 01 with the key's zero-padded two-digit length, then everything wrapped
    // in ID 26 with the inner length. The 36-character key of the published example gives
    // 18+4+36=58, hence "2658…0136".
    const QString dentro = contaPix + QStringLiteral("01%1").arg(chave.size(), 2, 10, QLatin1Char('0')) + chave;
    return QStringLiteral("26%1").arg(dentro.size(), 2, 10, QLatin1Char('0')) + dentro;
}

// Rows give amounts in cents; reais(1050) is expected to appear as "10.50" inside "540510.50".
std::optional<Dinheiro> reais(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

// Walks the fields: each length must be right and the CRC must close the text.
bool bemFormado(const QString& p)
{
    // Each field is a two-character ID, a two-digit length, then that many characters; i always
    // lands on the start of a field.
    qsizetype i = 0;
    QString ultimo;
    while (i + 4 <= p.size()) {
        ultimo = p.mid(i, 2);
        bool ok = false;
        const int n = p.mid(i + 2, 2).toInt(&ok);
        // A non-numeric length, or one that runs past the end, rejects the text.
        if (!ok || i + 4 + n > p.size())
            return false;
        i += 4 + n;
    }
    // Valid only when the fields end exactly at the end of the text, the last field is 63, and its
    // four characters equal the CRC computed over everything before them, including "6304" itself.
    return i == p.size() && ultimo == QLatin1String("63") && Pix::crc16(p.left(p.size() - 4).toLatin1()) == p.right(4);
}

}  // namespace

class TestPix : public QObject {
    Q_OBJECT

private slots:
    // A published reference payload with no amount and the default reference. The CRC of the text
    // ending in "6304" must be the given four characters, and payload() must rebuild exactly that
    // text from the same key, name and city.
    void exemploPublicado()
    {
        const QString semCrc = QStringLiteral(
            "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de Tal"
            "6008BRASILIA62070503***6304");
        QCOMPARE(Pix::crc16(semCrc.toLatin1()), QStringLiteral("1D3D"));
        CobrancaPix c;
        c.chave = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");
        c.nome = QStringLiteral("Fulano de Tal");
        c.cidade = QStringLiteral("BRASILIA");
        QCOMPARE(Pix::payload(c), semCrc + QStringLiteral("1D3D"));
    }

    void codigoPixBemFormadoParaCadaChave_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<std::optional<Dinheiro>>("valor");
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("esperado");  // without the CRC; empty: refused

        const QString inicio = QStringLiteral("000201");
        // Fields 52 and 53 are identical in every row. The optional amount field 54 follows them,
        // ahead of country field 58.
        const QString moeda = QStringLiteral("52040000") + QStringLiteral("5303986");
        const QString fim = QStringLiteral("6304");
        const QString salao = QStringLiteral("5802BR5922Salao Beleza Pura Ltda6008CAMPINAS");
        // Field 62 with subfield 05 set to "***", used when no reference is given.
        const QString semRef = QStringLiteral("62070503***");

        // CPF punctuation is stripped. An 8-character reference gives "0508RECIBO42" inside
        // "6212".
        QTest::newRow("cpf formatado, centavos exatos")
            << "529.982.247-25" << "Salão Beleza Pura Ltda" << "CAMPINAS" << reais(1050) << "RECIBO42"
            << inicio + conta("52998224725") + moeda + "540510.50" + salao + "62120508RECIBO42" + fim;
        QTest::newRow("cnpj")
            << "11.222.333/0001-81" << "Salão Beleza Pura Ltda" << "CAMPINAS" << reais(13335) << ""
            << inicio + conta("11222333000181") + moeda + "5406133.35" + salao + semRef + fim;
        // A +55 phone keeps the plus sign and loses spaces, parentheses and the dash.
        QTest::newRow("celular com +55")
            << "+55 (11) 98765-4321" << "Salão Beleza Pura Ltda" << "CAMPINAS" << reais(5) << ""
            << inicio + conta("+5511987654321") + moeda + "54040.05" + salao + semRef + fim;
        // A mobile number written without a country code gets +55 prefixed.
        QTest::newRow("celular com DDD entre parênteses")
            << "(19) 99333-4444" << "Salão Beleza Pura Ltda" << "CAMPINAS" << std::optional<Dinheiro>() << ""
            << inicio + conta("+5519993334444") + moeda + salao + semRef + fim;
        // Surrounding spaces are trimmed and the e-mail is lowered. A zero amount produces no
        // field 54, just as an empty optional does.
        QTest::newRow("e-mail em minúsculas")
            << " Contato@BelezaPura.com.BR " << "Salão Beleza Pura Ltda" << "CAMPINAS" << reais(0) << ""
            << inicio + conta("contato@belezapura.com.br") + moeda + salao + semRef + fim;
        // 100000000 cents becomes "1000000.00", ten characters, so the field reads "5410".
        QTest::newRow("chave aleatória em minúsculas")
            << "123E4567-E12B-12D1-A456-426655440000" << "Salão Beleza Pura Ltda" << "CAMPINAS" << reais(100000000) << ""
            << inicio + conta("123e4567-e12b-12d1-a456-426655440000") + moeda + "54101000000.00" + salao + semRef + fim;
        // After accents are removed, the name is cut to 25 characters and the city to 15. The
        // reference keeps only letters and digits. 999999999999 cents, one below the refused
        // 1000000000000, prints as 13 characters.
        QTest::newRow("nome e cidade cortados, sem acentos")
            << "52998224725" << "Maria Aparecida Conceição Vasconcelos" << "São José dos Campos" << reais(999999999999) << "Parcela 1/3 - Ação"
            << inicio + conta("52998224725") + moeda + "54139999999999.99" + "5802BR5925Maria Aparecida Conceicao"
                   + "6015Sao Jose dos Ca" + "62170513Parcela13Acao" + fim;
        // A 30-character reference is cut to 25, giving "0525" inside "6229".
        QTest::newRow("referência cortada em 25")
            << "52998224725" << "Bela" << "Rio" << std::optional<Dinheiro>() << QString(30, QLatin1Char('A'))
            << inicio + conta("52998224725") + moeda + "5802BR5904Bela6003Rio" + "62290525" + QString(25, QLatin1Char('A')) + fim;
        // A 64-letter local part plus the 13-character domain makes 77 characters, which still
        // fits. One more letter is refused below.
        QTest::newRow("e-mail de 77 caracteres cabe")
            << QString(64, QLatin1Char('a')) + "@salao.com.br" << "Bela" << "Rio" << std::optional<Dinheiro>() << ""
            << inicio + conta(QString(64, QLatin1Char('a')) + "@salao.com.br") + moeda + "5802BR5904Bela6003Rio" + semRef + fim;

        // Refusal rows carry a null reference and a null expected text; an empty expected value
        // means payload() must return an empty string.
        const auto recusa = [](const char* nome, const QString& chave, const QString& pessoa, const QString& cidade,
                               std::optional<Dinheiro> valor) {
            QTest::newRow(nome) << chave << pessoa << cidade << valor << QString() << QString();
        };
        recusa("sem chave", "", "Bela", "Rio", reais(100));
        recusa("cpf com dígito errado", "529.982.247-24", "Bela", "Rio", reais(100));
        recusa("onze dígitos que não são cpf", "11987654321", "Bela", "Rio", reais(100));
        recusa("telefone de outro país", "+1 415 555 0100", "Bela", "Rio", reais(100));
        recusa("telefone sem número inteiro", "+55 11 9876", "Bela", "Rio", reais(100));
        // A bank app finds phone keys by mobile number only.
        recusa("fixo escrito com DDD entre parênteses", "(19) 3333-4444", "Bela", "Rio", reais(100));
        // Landlines are refused as keys even when written with +55.
        recusa("fixo com +55", "+55 19 3234-5678", "Bela", "Rio", reais(100));
        // Eleven digits whose first digit after the area code is not 9 are not taken as a mobile
        // number.
        recusa("onze dígitos sem o 9 do celular", "(19) 83333-4444", "Bela", "Rio", reais(100));
        recusa("e-mail sem domínio", "contato@salao", "Bela", "Rio", reais(100));
        recusa("e-mail com acento", "joão@salao.com.br", "Bela", "Rio", reais(100));
        recusa("e-mail longo demais", QString(65, QLatin1Char('a')) + "@salao.com.br", "Bela", "Rio", reais(100));
        recusa("texto qualquer", "minha chave", "Bela", "Rio", reais(100));
        // A name made only of spaces counts as missing.
        recusa("sem nome", "52998224725", "  ", "Rio", reais(100));
        recusa("nome sem letra latina", "52998224725", "美容院", "Rio", reais(100));
        recusa("sem cidade", "52998224725", "Bela", "", reais(100));
        recusa("valor negativo", "52998224725", "Bela", "Rio", reais(-1));
        // One cent above the largest amount accepted earlier.
        recusa("valor grande demais", "52998224725", "Bela", "Rio", reais(1000000000000));
    }
    // telefoneFixo recognises landline phone keys, with a leading space tolerated. Ten bare digits
    // with no phone punctuation or +55 are not taken as a landline.
    void telefoneFixo_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("fixo");
        QTest::newRow("fixo com DDD") << "(19) 3234-5678" << true;
        QTest::newRow("fixo com +55") << " +55 19 3234-5678" << true;
        QTest::newRow("celular") << "(19) 99234-5678" << false;
        QTest::newRow("cpf") << "529.982.247-25" << false;
        QTest::newRow("dez dígitos sem jeito de telefone") << "1932345678" << false;
        QTest::newRow("e-mail") << "fixo@salao.com.br" << false;
    }
    void telefoneFixo()
    {
        QFETCH(QString, chave);
        QFETCH(bool, fixo);
        QCOMPARE(Pix::telefoneFixo(chave), fixo);
    }

    void codigoPixBemFormadoParaCadaChave()
    {
        QFETCH(QString, chave);
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QFETCH(std::optional<Dinheiro>, valor);
        QFETCH(QString, referencia);
        QFETCH(QString, esperado);
        // Aggregate initialisation in the order key, name, city, amount, reference.
        const QString p = Pix::payload({chave, nome, cidade, valor, referencia});
        if (esperado.isEmpty()) {
            QCOMPARE(p, QString());
            return;
        }
        // The last four characters are the CRC. It is checked by bemFormado rather than spelled
        // out in each row.
        QCOMPARE(p.left(p.size() - 4), esperado);
        QVERIFY2(bemFormado(p), qPrintable(p));
    }
};

QTEST_APPLESS_MAIN(TestPix)
#include "tst_pix.moc"
