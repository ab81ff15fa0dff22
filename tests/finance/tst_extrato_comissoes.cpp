// The commission statement: its lines, the payments and what remains, and the staff payment
// that takes the same figure.
#include "Controle.h"
#include "ExtratoComissoes.h"
#include "FileDialogService.h"
#include "JanelaModal.h"
#include "JanelasFixture.h"
#include "MessageCatcher.h"
#include "PagamentoFuncionario.h"
#include "PlanilhaLida.h"
#include "ParaVer.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "TformExtratoComissoes.h"
#include "TformModuloFuncionariosPagar.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QDate dia(const char* texto)
{
    return QDate::fromString(QLatin1String(texto), Qt::ISODate);
}

}  // namespace

class TestExtratoComissoes : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFixture> fx;

    void atendimento(int codigo, const char* cliente, const QStringList& servicos, const QStringList& produtos)
    {
        fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_NOME, ATE_PROFISSIONAL, ATE_STATUS) VALUES (:c, :n, 7, 1)"),
                 {{"c", codigo}, {"n", QLatin1String(cliente)}});
        for (const QString& s : servicos)
            fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE) "
                                    "VALUES (:c, 1, :n, 1)"),
                     {{"c", codigo}, {"n", s}});
        for (const QString& p : produtos)
            fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, APROD_QUANTIDADE) "
                                    "VALUES (:c, 1, :n, 1)"),
                     {{"c", codigo}, {"n", p}});
    }

    // A cash entry with its commission, amounts in cents.
    void lancamento(const char* data, int funcionario, const char* conta, const QVariant& vpagamento, qint64 entrada,
                    qint64 comissao, const QVariant& cliente = {})
    {
        fx->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_VPAGAMENTO, CAIXA_ENTRADA, "
                                "CAIXA_VCOMISSAO, CAIXA_CLIENTE, CAIXA_IDCONTROLE) VALUES (:conta, :d, :f, :vp, :e, :c, :cli, :p)"),
                 {{"conta", QLatin1String(conta)},
                  {"d", dia(data)},
                  {"f", funcionario},
                  {"vp", vpagamento},
                  {"e", QVariant::fromValue(Dinheiro::deCentavos(entrada))},
                  {"c", QVariant::fromValue(Dinheiro::deCentavos(comissao))},
                  {"cli", cliente},
                  {"p", fx->periodo}});
    }

    void pagamento(int funcionario, const char* inicial, const char* final, qint64 comissao, qint64 salario = 0)
    {
        fx->exec(QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, FPAG_DT_INICIAL, "
                                "FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO) VALUES (:f, :fim, CURRENT_TIME, :i, :fim, "
                                ":s, :c, 0)"),
                 {{"f", funcionario},
                  {"i", dia(inicial)},
                  {"fim", dia(final)},
                  {"s", QVariant::fromValue(Dinheiro::deCentavos(salario))},
                  {"c", QVariant::fromValue(Dinheiro::deCentavos(comissao))}});
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<JanelasFixture>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro()));
        // The statement's template, from the app folder the build laid out.
        const QString modelo = QStringLiteral("relatorios/modulo/FuncionariosComissoes.fr3");
        QDir().mkpath(QFileInfo(fx->programa->arquivo(modelo)).absolutePath());
        QVERIFY(QFile::copy(qEnvironmentVariable("VELORA_APP_DIR") + QLatin1Char('/') + modelo, fx->programa->arquivo(modelo)));
        fx->limpar();
        for (const char* t : {"ATENDIMENTOS_SERVICOS", "ATENDIMENTOS_PRODUTOS", "ATENDIMENTOS"})
            fx->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        atendimento(101, "MARIA DAS DORES", {"CORTE"}, {"SHAMPOO"});
        atendimento(102, "BEATRIZ LIMA", {"ESCOVA", "HIDRATAÇÃO"}, {});
        lancamento("2026-03-02", 7, "ATENDIMENTO", 101, 15000, 1000);
        // One attendance paid in two forms: the commission split between them.
        lancamento("2026-03-10", 7, "ATENDIMENTO", 102, 3333, 333);
        lancamento("2026-03-10", 7, "ATENDIMENTO", 102, 6667, 667);
        // A receivable of client 3 settled later carries its share.
        lancamento("2026-03-15", 7, "RECEBIMENTO", QVariant(), 2000, 1, 3);
        // Entries the employee booked as the user carry no commission of his.
        lancamento("2026-03-05", 7, "VENDA", QVariant(), 5000, 0);
        lancamento("2026-03-20", 1, "ATENDIMENTO", QVariant(), 5000, 500);
        lancamento("2026-04-01", 7, "ATENDIMENTO", QVariant(), 7000, 700);
        pagamento(7, "2026-02-01", "2026-03-07", 1200);
        pagamento(7, "2026-01-01", "2026-01-31", 5000);
        pagamento(7, "2026-03-01", "2026-03-31", 0, 150000);  // salary only
        pagamento(1, "2026-03-01", "2026-03-31", 500);
    }

    void cleanupTestCase()
    {
        Relatorio::setVisualizador({});
        fx.reset();
    }

    // Each line "date|attendance|client|items|base|rate|commission", the payments' codes by their
    // commission, and the three totals.
    void extratoListaComissoesDoPeriodo_data()
    {
        QTest::addColumn<int>("funcionario");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("pagos");
        QTest::addColumn<QString>("comissao");
        QTest::addColumn<QString>("pago");
        QTest::addColumn<QString>("restante");

        QTest::newRow("março") << 7 << dia("2026-03-01") << dia("2026-03-31")
                               << QStringList{"2026-03-02|101|MARIA DAS DORES|CORTE, SHAMPOO|150.00|6,67 %|10.00",
                                              "2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|33.33|9,99 %|3.33",
                                              "2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|66.67|10,00 %|6.67",
                                              "2026-03-15|0|ANA SILVA|RECEBIMENTO|20.00|0,05 %|0.01"}
                               << QStringList{"12.00"} << "20.01" << "12.00" << "8.01";
        QTest::newRow("um dia, sem pagamento") << 7 << dia("2026-03-10") << dia("2026-03-10")
                                               << QStringList{"2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|33.33|9,99 %|3.33",
                                                              "2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|66.67|10,00 %|6.67"}
                                               << QStringList{} << "10.00" << "0.00" << "10.00";
        QTest::newRow("pago a mais") << 7 << dia("2026-01-01") << dia("2026-02-28") << QStringList{}
                                     << QStringList{"50.00", "12.00"} << "0.00" << "62.00" << "-62.00";
        QTest::newRow("outro funcionário") << 1 << dia("2026-03-01") << dia("2026-03-31")
                                           << QStringList{"2026-03-20|0||ATENDIMENTO|50.00|10,00 %|5.00"} << QStringList{"5.00"}
                                           << "5.00" << "5.00" << "0.00";
    }

    void extratoListaComissoesDoPeriodo()
    {
        QFETCH(int, funcionario);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, pagos);
        QFETCH(QString, comissao);
        QFETCH(QString, pago);
        QFETCH(QString, restante);

        const QString banco = ConnectionNames::Banco;
        QStringList obtidas;
        Dinheiro somaLinhas;
        for (const ExtratoComissoes::Linha& l : ExtratoComissoes::linhas(banco, funcionario, inicial, final)) {
            obtidas << QStringList{l.data.toString(Qt::ISODate), QString::number(l.atendimento), l.cliente, l.itens,
                                   l.base.toString(), l.taxa, l.comissao.toString()}
                           .join(QLatin1Char('|'));
            somaLinhas += l.comissao;
        }
        QCOMPARE(obtidas, linhas);
        QStringList obtidos;
        Dinheiro somaPagos;
        for (const ExtratoComissoes::Pagamento& p : ExtratoComissoes::pagamentos(banco, funcionario, inicial, final)) {
            obtidos << p.comissao.toString();
            somaPagos += p.comissao;
        }
        QCOMPARE(obtidos, pagos);

        const ExtratoComissoes::Totais t = ExtratoComissoes::totais(banco, funcionario, inicial, final);
        QCOMPARE(t.comissao.toString(), comissao);
        QCOMPARE(t.pago.toString(), pago);
        QCOMPARE(t.restante().toString(), restante);
        // Every figure is the sum of its rows, and the staff payment takes the same commission.
        QCOMPARE(t.comissao, somaLinhas);
        QCOMPARE(t.pago, somaPagos);
        QCOMPARE(PagamentoFuncionario::comissaoNoPeriodo(banco, funcionario, inicial, final), t.comissao);
    }

    // The window shows the statement, prints it through the report engine, exports it to a
    // spreadsheet and closes with Esc.
    void janelaMostraImprimeEExportaExtrato()
    {
        TformExtratoComissoes j;
        j.resize(1280, 720);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.preparar(7, dia("2026-03-01"), dia("2026-03-31"));
        QCOMPARE(controle<QLineEdit>(j, "ed_funcionario")->text(), QStringLiteral("JOANA PRADO"));
        QCOMPARE(controle<QTableWidget>(j, "gradeComissoes")->rowCount(), 4);
        QCOMPARE(controle<QTableWidget>(j, "gradeComissoes")->item(0, 6)->text(), QStringLiteral("10,00"));
        QCOMPARE(controle<QTableWidget>(j, "gradePagamentos")->rowCount(), 1);
        QCOMPARE(controle<QLineEdit>(j, "ed_total_comissao")->text(), QStringLiteral("20,01"));
        QCOMPARE(controle<QLineEdit>(j, "ed_total_pago")->text(), QStringLiteral("12,00"));
        QCOMPARE(controle<QLineEdit>(j, "ed_a_pagar")->text(), QStringLiteral("8,01"));
        ParaVer::guardar(&j, QStringLiteral("extrato_comissoes"));

        QTemporaryDir pasta;
        QString texto;
        bool mostrado = false;
        Relatorio::setVisualizador([&](Relatorio& r) {
            mostrado = true;
            QVERIFY(r.temLista());
            r.exportarXlsx(pasta.filePath(QStringLiteral("extrato.xlsx")));
            r.exportarCsv(pasta.filePath(QStringLiteral("extrato.csv")));
            r.exportarTexto(pasta.filePath(QStringLiteral("extrato.txt")));
            QFile arquivo(pasta.filePath(QStringLiteral("extrato.txt")));
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            texto = QString::fromUtf8(arquivo.readAll());
            if (const QString png = ParaVer::caminho(QStringLiteral("extrato_comissoes_relatorio.png")); !png.isEmpty())
                r.exportarPng(png);
            for (const RelatorioCorte& c : r.documento()->cortes)
                QVERIFY2(!c.fixo, qPrintable(c.descricao()));
        });
        MessageCatcher mensagens;
        controle<QPushButton>(j, "bntImprimir")->click();
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        QVERIFY(mostrado);
        // The totals are numbers in the spreadsheet, beside their labels, as printed.
        const PlanilhaLida planilha = lerPlanilha(pasta.filePath(QStringLiteral("extrato.xlsx")));
        const auto aoLado = [&planilha](const QString& rotulo) {
            const QString ref = planilha.valores.key(rotulo);
            const QString valor = QStringLiteral("G") + ref.mid(1);
            return ref.isEmpty() ? QString() : planilha.tipos.value(valor) + QLatin1Char('|') + planilha.valores.value(valor);
        };
        QCOMPARE(aoLado(QStringLiteral("Comissões do período:")), QStringLiteral("n|20.01"));
        QCOMPARE(aoLado(QStringLiteral("Já pago:")), QStringLiteral("n|12"));
        QCOMPARE(aoLado(QStringLiteral("Restante a pagar:")), QStringLiteral("n|8.01"));
        // The CSV writes amounts as plain decimals, the currency in the titles.
        QFile csv(pasta.filePath(QStringLiteral("extrato.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QStringList> linhas = lerCsv(csv.readAll());
        QVERIFY(linhas.size() == 5);
        QCOMPARE(linhas[0].mid(4), (QStringList{"Base (R$)", "Taxa (%)", "Comissão (R$)"}));
        QCOMPARE(linhas[1].value(6), QStringLiteral("10,00"));
        for (const QStringList& linha : linhas)
            QVERIFY2(!linha.join(QLatin1Char(';')).contains(QStringLiteral("R$ ")), qPrintable(linha.join(QLatin1Char(';'))));
        for (const char* esperado : {"Extrato de Comissões", "7 - JOANA PRADO", "01/03/2026 a 31/03/2026", "MARIA DAS DORES",
                                     "CORTE, SHAMPOO", "6,67", "10,00", "R$ 10,00", "R$ 20,01", "R$ 12,00", "R$ 8,01"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);

        QTest::keyClick(&j, Qt::Key_Escape);
        QVERIFY(!j.isVisible());
    }

    // "Pagar Funcionários" calculates the commission the statement it opens shows.
    void pagarUsaOMesmoValor()
    {
        TformModuloFuncionariosPagar pagar;
        pagar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagar));
        QTest::keyClicks(controle<QLineEdit>(pagar, "ed_codigo_funcionario"), QStringLiteral("7"));
        controle<QDateEdit>(pagar, "datainicial")->setDate(dia("2026-03-01"));
        controle<QDateEdit>(pagar, "datafinal")->setDate(dia("2026-03-31"));
        pagar.calcularComissao();
        QCOMPARE(controle<QLineEdit>(pagar, "ed_comissao")->text(), QStringLiteral("20,01"));
        ParaVer::guardar(&pagar, QStringLiteral("pagar_funcionarios"));

        QString doExtrato;
        AoAbrir<TformExtratoComissoes> extrato([&](TformExtratoComissoes* e) {
            doExtrato = controle<QLineEdit>(*e, "ed_total_comissao")->text();
            e->reject();
        });
        controle<QPushButton>(pagar, "bntExtratoComissoes")->click();
        QCOMPARE(extrato.vezes, 1);
        QCOMPARE(doExtrato, QStringLiteral("20,01"));
        pagar.hide();
    }
};

QTEST_MAIN(TestExtratoComissoes)
#include "tst_extrato_comissoes.moc"
