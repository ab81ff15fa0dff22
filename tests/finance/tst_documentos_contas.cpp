// The documents printed from the receivables window ("Documentos"): the salon's company and
// each account's client, read back from the PDF as a person or a bank app reads them.
#include "AmbienteGerador.h"
#include "BancoContas.h"
#include "Controle.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaContas.h"
#include "LadoConta.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PdfTexto.h"
#include "QueryFunctions.h"
#include "TformBanco.h"
#include "TformModuloRelatorios.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

using Engine = TestDatabase::Engine;

// A single environment serves every row. It holds two receivables with the same due date and
// document: 150,00 for client 21 and 80,50 for client 22.
class TestDocumentosContas : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbienteGerador> a;
    // These are the account codes returned by the inserts. The expected PIX references are built
    // from them.
    int maria = 0;
    int joao = 0;

private slots:
    void initTestCase()
    {
        // The money type is registered first, before the environment and the inserts that pass
        // Dinheiro values.
        Dinheiro::registrarTipo();
        a = std::make_unique<AmbienteGerador>(Engine::Embedded);
        QVERIFY2(a->pronto(), qPrintable(a->erro));
        a->inserirEmpresa();
        // The PIX key set here is required in every booklet code that is read back.
        a->definirPix(QStringLiteral("contato@belezapura.com.br"), QStringLiteral("CAMPINAS"));
        // UPDATE OR INSERT ... MATCHING works whether or not employee 7 already exists.
        a->banco(QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (7, 'JOANA PRADO') MATCHING (FUN_CODIGO)"));
        // Client 21 has a full address. Client 22 has only a city and state, so JOAO's expected
        // lines have no street.
        a->banco(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, "
                                "CLI_CIDADE, CLI_ESTADO) VALUES (21, 'MARIA DA SILVA', '529.982.247-25', 'RUA DAS PALMEIRAS', "
                                "'45', 'JARDIM BOTÂNICO', 'VALINHOS', 'SP')"));
        a->banco(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_DOC_FIN, CLI_CIDADE, CLI_ESTADO) VALUES (22, "
                                "'JOAO PEREIRA', '111.444.777-35', 'SUMARÉ', 'SP')"));
        const QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
        ContaTeste c;
        // `c` is reused for both accounts. JOAO keeps the due date and the document "NF 88", and
        // only the total, the client and the observation change.
        c.vencimento = QDate(2026, 12, 20);
        c.total = 15000;
        c.quitado = 0;
        c.contraparte = 21;
        c.documento = QStringLiteral("NF 88");
        c.obs = QStringLiteral("MARIA");
        maria = inserirConta(db, LadosConta::receber(), c);
        c.total = 8050;
        c.contraparte = 22;
        c.obs = QStringLiteral("JOAO");
        joao = inserirConta(db, LadosConta::receber(), c);
        // As in the program after start-up: the shared company and clients are not open.
        formBanco->qEmpresa->close();
        formBanco->qClientes->close();
        // The reports module is created here and deleted in `cleanupTestCase`, so all rows share
        // it.
        formModuloRelatorios = new TformModuloRelatorios;
        Globais::CodigoFuncionarioLogado = 1;
    }
    void cleanupTestCase()
    {
        delete formModuloRelatorios;
        formModuloRelatorios = nullptr;
        a.reset();
    }

    // Each document, for the selected account and for all shown, carries the company's name and
    // document and each client's name, CPF and address; the booklet's PIX codes hold each
    // account's own amount and code.
    void documentoComEmpresaEPagador_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("esperado");
        const QStringList maria{"MARIA DA SILVA", "CPF/CNPJ: 529.982.247-25", "RUA DAS PALMEIRAS, 45 - JARDIM BOTÂNICO",
                                "VALINHOS/SP"};
        const QStringList joao{"JOAO PEREIRA", "CPF/CNPJ: 111.444.777-35", "SUMARÉ/SP"};
        // Each row's item must equal a menu action's text exactly. The expected strings are
        // searched for in the PDF text.
        QTest::newRow("carnê do selecionado") << "Carnê p/ Selecionado..." << QStringList{"BELEZA PURA", "Pague com PIX"} + maria;
        QTest::newRow("carnês de todos") << "Carnês p/ Todos..." << QStringList{"BELEZA PURA"} + maria + joao;
        QTest::newRow("duplicata do selecionado")
            << "Duplicata p/ Selecionado..." << QStringList{"SALÃO BELEZA PURA LTDA", "11.222.333/0001-81"} + maria;
        QTest::newRow("duplicatas de todos") << "Duplicatas p/ Todos..." << QStringList{"SALÃO BELEZA PURA LTDA"} + maria + joao;
        QTest::newRow("promissória do selecionado")
            << "Promissória p/ Selecionado..."
            << QStringList{"NOTA PROMISSÓRIA a SALÃO BELEZA PURA LTDA, CNPJ/CPF 11.222.333/0001-81", "CAMPINAS/SP"} + maria;
        QTest::newRow("promissórias de todos") << "Promissória p/ Todos..." << QStringList{"SALÃO BELEZA PURA LTDA"} + maria + joao;
    }
    void documentoComEmpresaEPagador()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, esperado);
        JanelaContas j(LadosConta::receber());
        j.show();
        QVERIFY(j.dados()->locate(QStringLiteral("REC_OBS"), QStringLiteral("MARIA")));
        // The file is removed first, so a PDF left by an earlier row cannot satisfy this row's
        // checks.
        const QString pdf = a->arquivo(QStringLiteral("documento.pdf"));
        QFile::remove(pdf);
        // Records the previews opened. Exactly one must open for each menu choice.
        Previas previas(pdf);
        MessageCatcher mensagens;
        bool achou = false;
        // Triggers every action whose text matches. `achou` fails the row when the menu has no
        // such item.
        for (QAction* acao : controle<QMenu>(j, "PopDocumentos")->actions()) {
            if (acao->text() == item) {
                achou = true;
                acao->trigger();
            }
        }
        QVERIFY(achou);
        QCOMPARE(previas.titulos.size(), 1);
        // `simplified` collapses line breaks and runs of spaces, so phrases that the PDF splits
        // across lines still match.
        const QString texto = PdfTexto::texto(pdf).simplified();
        for (const QString& e : esperado)
            QVERIFY2(texto.contains(e), qPrintable(e + QLatin1Char('\n') + texto));
        ParaVer::guardar(pdf, QStringLiteral("documento-contas-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
        // Only the booklet rows carry PIX codes. The other documents end here.
        if (!item.startsWith(QLatin1String("Carn")))
            return;
        // The amount (tag 54, after the currency) and the reference of each code.
        static const QRegularExpression campos(QStringLiteral("530398654\\d\\d([0-9.]+)5802BR.*(PARCELA\\d+)"));
        QStringList lidos;
        for (const QString& qr : PdfTexto::codigosQr(pdf)) {
            // Capture 1 is the amount and capture 2 starts at the reference. `left(12)` keeps
            // "PARCELA" plus its five digits.
            const QRegularExpressionMatch m = campos.match(qr);
            QVERIFY2(m.hasMatch() && qr.contains(QLatin1String("contato@belezapura.com.br")), qPrintable(qr));
            lidos << m.captured(1) + QLatin1Char('|') + m.captured(2).left(12);
        }
        lidos.sort();
        // Builds the expected "amount|reference" pair. For example, an account with code 3 gives
        // "150.00|PARCELA00003".
        const auto codigo = [](const char* valor, int conta) {
            return QString::fromLatin1(valor) + QStringLiteral("|PARCELA%1").arg(conta, 5, 10, QLatin1Char('0'));
        };
        QStringList esperados{codigo("150.00", maria)};
        if (item.contains(QLatin1String("Todos")))
            esperados << codigo("80.50", joao);
        // Both lists are sorted, so the order of the codes in the PDF does not matter.
        esperados.sort();
        QCOMPARE(lidos, esperados);
    }
};

QTEST_MAIN(TestDocumentosContas)
#include "tst_documentos_contas.moc"
