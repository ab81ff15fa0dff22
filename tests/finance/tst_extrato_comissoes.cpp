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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Parses an ISO date such as "2026-03-02". Every date in the data below goes through it.
QDate dia(const char* texto)
{
    return QDate::fromString(QLatin1String(texto), Qt::ISODate);
}

}  // namespace

// The fixture and all the data are created once in `initTestCase`. Every slot after that only
// reads them, so rows can run in any order.
class TestExtratoComissoes : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFixture> fx;

    Resultado atendimento(int codigo, const char* cliente, const QStringList& servicos, const QStringList& produtos)
    {
        // ATE_PROFISSIONAL is 7 for every attendance here, whoever the cash entries name. Each
        // service and product adds one row with quantity 1.
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_NOME, ATE_PROFISSIONAL, ATE_STATUS) VALUES (:c, :n, 7, 1)"),
                 {{"c", codigo}, {"n", QLatin1String(cliente)}}));
        for (const QString& s : servicos)
            REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE) "
                                    "VALUES (:c, 1, :n, 1)"),
                     {{"c", codigo}, {"n", s}}));
        for (const QString& p : produtos)
            REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, APROD_QUANTIDADE) "
                                    "VALUES (:c, 1, :n, 1)"),
                     {{"c", codigo}, {"n", p}}));
        return {};
    }

    // A cash entry with its commission, amounts in cents.
    Resultado lancamento(const char* data, int funcionario, const char* conta, const QVariant& vpagamento, qint64 entrada,
                    qint64 comissao, const QVariant& cliente = {}, const QVariant& documento = {})
    {
        // CAIXA_VPAGAMENTO carries the attendance code, or null. Every entry is booked in the
        // fixture's period.
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_VPAGAMENTO, CAIXA_ENTRADA, "
                                "CAIXA_VCOMISSAO, CAIXA_CLIENTE, CAIXA_DOCUMENTO, CAIXA_IDCONTROLE) "
                                "VALUES (:conta, :d, :f, :vp, :e, :c, :cli, :doc, :p)"),
                 {{"conta", QLatin1String(conta)},
                  {"doc", documento},
                  {"d", dia(data)},
                  {"f", funcionario},
                  {"vp", vpagamento},
                  {"e", QVariant::fromValue(Dinheiro::deCentavos(entrada))},
                  {"c", QVariant::fromValue(Dinheiro::deCentavos(comissao))},
                  {"cli", cliente},
                  {"p", fx->periodo}}));
        return {};
    }

    // A receivable issued on `emissao` with the professional's commission; `recebido` in cents or null.
    Resultado receber(const char* emissao, int funcionario, const char* conta, const char* documento, qint64 total,
                 const QVariant& recebido, qint64 comissao)
    {
        // Converts cents to a money QVariant. A null `recebido` stays null rather than becoming 0.
        const auto centavos = [](qint64 c) { return QVariant::fromValue(Dinheiro::deCentavos(c)); };
        // Every receivable belongs to client 3, is installment "1/1" and falls due seven days
        // after issue.
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO) "
                                "VALUES (:conta, '1/1', :doc, 3, :e, '10:00:00', :v, :t, :r, :f, :c)"),
                 {{"conta", QLatin1String(conta)},
                  {"doc", QLatin1String(documento)},
                  {"e", dia(emissao)},
                  {"v", dia(emissao).addDays(7)},
                  {"t", centavos(total)},
                  {"r", recebido.isNull() ? QVariant() : centavos(recebido.toLongLong())},
                  {"f", funcionario},
                  {"c", centavos(comissao)}}));
        return {};
    }

    Resultado pagamento(int funcionario, const char* inicial, const char* final, qint64 comissao, qint64 salario = 0)
    {
        // The payment date is the final day of the period it covers, and its cost is 0.
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, FPAG_DT_INICIAL, "
                                "FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO) VALUES (:f, :fim, CURRENT_TIME, :i, :fim, "
                                ":s, :c, 0)"),
                 {{"f", funcionario},
                  {"i", dia(inicial)},
                  {"fim", dia(final)},
                  {"s", QVariant::fromValue(Dinheiro::deCentavos(salario))},
                  {"c", QVariant::fromValue(Dinheiro::deCentavos(comissao))}}));
        return {};
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<JanelasFixture>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro()));
        // The statement's template, from the app folder the build laid out.
        const QString modelo = QStringLiteral("relatorios/modulo/FuncionariosComissoes.fr3");
        // The template is copied into the program's own folder, creating the directory first,
        // because the statement is printed from there.
        QDir().mkpath(QFileInfo(fx->programa->arquivo(modelo)).absolutePath());
        QVERIFY(QFile::copy(qEnvironmentVariable("VELORA_APP_DIR") + QLatin1Char('/') + modelo, fx->programa->arquivo(modelo)));
        // The tables are emptied before the inserts, and the attendance tables are cleared items
        // first, then the attendances.
        VERIFICAR_OK(fx->limpar());
        for (const char* t : {"ATENDIMENTOS_SERVICOS", "ATENDIMENTOS_PRODUTOS", "ATENDIMENTOS"})
            VERIFICAR_OK(fx->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
        VERIFICAR_OK(atendimento(101, "MARIA DAS DORES", {"CORTE"}, {"SHAMPOO"}));
        VERIFICAR_OK(atendimento(102, "BEATRIZ LIMA", {"ESCOVA", "HIDRATAÇÃO"}, {}));
        // 150,00 with a commission of 10,00, which the statement shows as a rate of 6,67 %.
        VERIFICAR_OK(lancamento("2026-03-02", 7, "ATENDIMENTO", 101, 15000, 1000));
        // One attendance paid in two forms: the commission split between them.
        VERIFICAR_OK(lancamento("2026-03-10", 7, "ATENDIMENTO", 102, 3333, 333));
        VERIFICAR_OK(lancamento("2026-03-10", 7, "ATENDIMENTO", 102, 6667, 667));
        // A receivable of client 3 settled later carries its share.
        VERIFICAR_OK(lancamento("2026-03-15", 7, "RECEBIMENTO", QVariant(), 2000, 1, 3));
        // Entries the employee booked as the user carry no commission of his.
        VERIFICAR_OK(lancamento("2026-03-05", 7, "VENDA", QVariant(), 5000, 0));
        // These fall outside March for employee 7: one belongs to employee 1 and one is in April.
        VERIFICAR_OK(lancamento("2026-03-20", 1, "ATENDIMENTO", QVariant(), 5000, 500));
        VERIFICAR_OK(lancamento("2026-04-01", 7, "ATENDIMENTO", QVariant(), 7000, 700));
        // This payment covers 01/02–07/03. Within March only 01–07/03 count, and those days earned
        // the 10,00 of attendance 101, giving "12.00|10.00".
        VERIFICAR_OK(pagamento(7, "2026-02-01", "2026-03-07", 1200));
        // In January no commission was earned, so the "pago a mais" row shows this 50,00 with 0,00
        // of it in the period.
        VERIFICAR_OK(pagamento(7, "2026-01-01", "2026-01-31", 5000));
        // A payment with 0 commission is absent from the March payment list, which shows one
        // payment only.
        VERIFICAR_OK(pagamento(7, "2026-03-01", "2026-03-31", 0, 150000));  // salary only
        // Employee 1's payment of 5,00 matches the 5,00 he earned on 20/03.
        VERIFICAR_OK(pagamento(1, "2026-03-01", "2026-03-31", 500));

        // November of BRUNA (8) and DANIELA (9). BRUNA's payment covers 01–14/11: 32,67 + 20,00 +
        // 13,33 + 18,00 = 84,00, all she earned on those days.
        VERIFICAR_OK(fx->exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (8, 'BRUNA ALVES')")));
        VERIFICAR_OK(fx->exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (9, 'DANIELA REIS')")));
        VERIFICAR_OK(atendimento(9, "CARLA MENDES", {"COLORACAO", "ESCOVA"}, {}));
        VERIFICAR_OK(atendimento(201, "PAULA NUNES", {"CORTE"}, {}));
        VERIFICAR_OK(atendimento(202, "RITA SOUZA", {"ESCOVA"}, {}));
        VERIFICAR_OK(atendimento(203, "LIA GOMES", {"MANICURE"}, {}));
        VERIFICAR_OK(atendimento(204, "EVA LOPES", {"PEDICURE"}, {}));
        VERIFICAR_OK(atendimento(205, "MARINA COSTA", {"MECHAS"}, {"MASCARA"}));
        VERIFICAR_OK(atendimento(210, "SONIA DIAS", {"CORTE"}, {}));
        VERIFICAR_OK(atendimento(211, "TANIA VAZ", {"ESCOVA"}, {}));
        VERIFICAR_OK(lancamento("2026-11-03", 8, "ATENDIMENTO", 201, 32670, 3267));
        VERIFICAR_OK(lancamento("2026-11-08", 8, "ATENDIMENTO", 202, 20000, 2000));
        // Attendance 9 went to receivables; its settlement on 11/11 carries the attendance as the
        // document and leaves CAIXA_VPAGAMENTO empty.
        VERIFICAR_OK(lancamento("2026-11-11", 8, "ATENDIMENTO", QVariant(), 13330, 1333, 3, QStringLiteral("9")));
        VERIFICAR_OK(lancamento("2026-11-12", 8, "ATENDIMENTO", 203, 18000, 1800));
        VERIFICAR_OK(lancamento("2026-11-20", 8, "ATENDIMENTO", 204, 16000, 1600));
        // 8400 cents covers 01–14/11. The test rows cut it to the days inside each period.
        VERIFICAR_OK(pagamento(8, "2026-11-01", "2026-11-14", 8400));
        VERIFICAR_OK(receber("2026-11-04", 8, "ATENDIMENTO", "9", 13330, 13330, 1333));   // received on 11/11
        // Issued on 15/11 and not received. Its 30,00 is the only pending commission in BRUNA's
        // November.
        VERIFICAR_OK(receber("2026-11-15", 8, "ATENDIMENTO", "205", 30000, QVariant(), 3000));
        VERIFICAR_OK(receber("2026-11-10", 8, "ATENDIMENTO", "206", 5000, 5000, 500));    // received
        VERIFICAR_OK(receber("2026-10-28", 8, "VENDAS", "D1", 8000, 0, 800));              // before the period
        VERIFICAR_OK(receber("2026-11-16", 8, "VENDAS", "D2", 9000, QVariant(), 0));       // no commission
        // DANIELA was paid 40,00 for 01–14/11 but earned 25,00 on those days.
        VERIFICAR_OK(lancamento("2026-11-05", 9, "ATENDIMENTO", 210, 25000, 2500));
        VERIFICAR_OK(lancamento("2026-11-20", 9, "ATENDIMENTO", 211, 10000, 1000));
        // 40,00 paid against the 25,00 earned by attendance 210, leaving 15,00 paid beyond.
        VERIFICAR_OK(pagamento(9, "2026-11-01", "2026-11-14", 4000));
        // 20,00 × 170,00 / 200,00 = 17,00 and 10,00 × 20,00 / 30,00 = 6,666… → 6,67 still to come.
        VERIFICAR_OK(receber("2026-11-18", 9, "VENDAS", "D3", 20000, 3000, 2000));
        VERIFICAR_OK(receber("2026-11-19", 9, "VENDAS", "D4", 3000, 1000, 1000));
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
        // `restante` equals commission − paid − paid beyond. For March: 20,01 − 10,00 − 2,00 =
        // 8,01.
        QTest::addColumn<int>("funcionario");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("pagos");
        QTest::addColumn<QString>("comissao");
        QTest::addColumn<QString>("pago");
        QTest::addColumn<QString>("restante");
        QTest::addColumn<QString>("pagoAMais");
        QTest::addColumn<QStringList>("pendentes");
        QTest::addColumn<QString>("aReceber");

        // 10,00 + 3,33 + 6,67 + 0,01 = 20,01. The payment of 12,00 covered days that earned 10,00,
        // so 2,00 counts as paid beyond.
        QTest::newRow("março") << 7 << dia("2026-03-01") << dia("2026-03-31")
                               << QStringList{"2026-03-02|101|MARIA DAS DORES|CORTE, SHAMPOO|150.00|6,67 %|10.00",
                                              "2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|33.33|9,99 %|3.33",
                                              "2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|66.67|10,00 %|6.67",
                                              "2026-03-15|0|ANA SILVA|RECEBIMENTO|20.00|0,05 %|0.01"}
                               << QStringList{"12.00|10.00"} << "20.01" << "10.00" << "8.01" << "2.00" << QStringList{}
                               << "0.00";
        // Only 10/03 is in the period, and no payment covers it, so the whole 10,00 remains.
        QTest::newRow("um dia, sem pagamento") << 7 << dia("2026-03-10") << dia("2026-03-10")
                                               << QStringList{"2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|33.33|9,99 %|3.33",
                                                              "2026-03-10|102|BEATRIZ LIMA|ESCOVA, HIDRATAÇÃO|66.67|10,00 %|6.67"}
                                               << QStringList{} << "10.00" << "0.00" << "10.00" << "0.00" << QStringList{}
                                               << "0.00";
        // Nothing was earned in January or February. The two payments total 50,00 + 12,00 = 62,00,
        // yet only 52,00 counts as paid beyond, so `pagoAMais` is not simply the sum of the
        // payments.
        QTest::newRow("pago a mais") << 7 << dia("2026-01-01") << dia("2026-02-28") << QStringList{}
                                     << QStringList{"50.00|0.00", "12.00|0.00"} << "0.00" << "0.00" << "-52.00" << "52.00"
                                     << QStringList{} << "0.00";
        // Employee 1's entry has no attendance or client, so the line shows 0, an empty client and
        // the account name as items.
        QTest::newRow("outro funcionário") << 1 << dia("2026-03-01") << dia("2026-03-31")
                                           << QStringList{"2026-03-20|0||ATENDIMENTO|50.00|10,00 %|5.00"}
                                           << QStringList{"5.00|5.00"} << "5.00" << "5.00" << "0.00" << "0.00" << QStringList{}
                                           << "0.00";
        // Only the days 08–14/11 of the payment are in the period: 20,00 + 13,33 + 18,00.
        QTest::newRow("pagamento cobre parte do período")
            << 8 << dia("2026-11-08") << dia("2026-11-30")
            << QStringList{"2026-11-08|202|RITA SOUZA|ESCOVA|200.00|10,00 %|20.00",
                           "2026-11-11|9|CARLA MENDES|COLORACAO, ESCOVA|133.30|10,00 %|13.33",
                           "2026-11-12|203|LIA GOMES|MANICURE|180.00|10,00 %|18.00",
                           "2026-11-20|204|EVA LOPES|PEDICURE|160.00|10,00 %|16.00"}
            << QStringList{"84.00|51.33"} << "67.33" << "51.33" << "16.00" << "0.00"
            << QStringList{"2026-11-15|205|MARINA COSTA|MECHAS, MASCARA|300.00|30.00"} << "30.00";
        // Only attendance 201 falls in 01–07/11, so its 32,67 is both earned and paid.
        QTest::newRow("período dentro do pagamento")
            << 8 << dia("2026-11-01") << dia("2026-11-07")
            << QStringList{"2026-11-03|201|PAULA NUNES|CORTE|326.70|10,00 %|32.67"} << QStringList{"84.00|32.67"} << "32.67"
            << "32.67" << "0.00" << "0.00" << QStringList{}
            << "0.00";
        // 35,00 earned, 25,00 of it paid, and 15,00 paid beyond what 01–14/11 earned.
        QTest::newRow("pago mais do que ganhou")
            << 9 << dia("2026-11-01") << dia("2026-11-30")
            << QStringList{"2026-11-05|210|SONIA DIAS|CORTE|250.00|10,00 %|25.00",
                           "2026-11-20|211|TANIA VAZ|ESCOVA|100.00|10,00 %|10.00"}
            << QStringList{"40.00|25.00"} << "35.00" << "25.00" << "-5.00" << "15.00"
            << QStringList{"2026-11-18|0|ANA SILVA|VENDAS|170.00|17.00", "2026-11-19|0|ANA SILVA|VENDAS|20.00|6.67"} << "23.67";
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
        QFETCH(QString, pagoAMais);
        QFETCH(QStringList, pendentes);
        QFETCH(QString, aReceber);

        // All the calls read through the program's main connection, the same one the window and
        // the staff payment use.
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
            // Each payment appears as "its whole commission|the part that falls in the period".
            obtidos << p.comissao.toString() + QLatin1Char('|') + p.doPeriodo.toString();
            somaPagos += p.doPeriodo;
        }
        QCOMPARE(obtidos, pagos);
        QStringList aguardando;
        Dinheiro somaPendentes;
        for (const ExtratoComissoes::Pendente& p : ExtratoComissoes::pendentes(banco, funcionario, inicial, final)) {
            aguardando << QStringList{p.emissao.toString(Qt::ISODate), QString::number(p.atendimento), p.cliente, p.itens,
                                      p.emAberto.toString(), p.comissao.toString()}
                              .join(QLatin1Char('|'));
            somaPendentes += p.comissao;
        }
        QCOMPARE(aguardando, pendentes);

        // The totals are computed by their own call, and the checks below compare them with the
        // sums of the lists.
        const ExtratoComissoes::Totais t = ExtratoComissoes::totais(banco, funcionario, inicial, final);
        QCOMPARE(t.comissao.toString(), comissao);
        QCOMPARE(t.pago.toString(), pago);
        QCOMPARE(t.restante().toString(), restante);
        QCOMPARE(t.pagoAMais.toString(), pagoAMais);
        QCOMPARE(t.aReceber.toString(), aReceber);
        // Every figure is the sum of its rows (no two payments here cover the same day), and the
        // staff payment takes the same commission.
        QCOMPARE(t.comissao, somaLinhas);
        QCOMPARE(t.pago, somaPagos);
        QCOMPARE(t.aReceber, somaPendentes);
        // The staff payment's calculation must give exactly the statement's commission for the
        // same employee and days.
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
        // Fills the window for employee 7 and March, the same figures as the "março" row.
        j.preparar(7, dia("2026-03-01"), dia("2026-03-31"));
        QCOMPARE(controle<QLineEdit>(j, "ed_funcionario")->text(), QStringLiteral("JOANA PRADO"));
        QCOMPARE(controle<QTableWidget>(j, "gradeComissoes")->rowCount(), 4);
        // Column 6 of the first line is the commission of attendance 101, 10,00.
        QCOMPARE(controle<QTableWidget>(j, "gradeComissoes")->item(0, 6)->text(), QStringLiteral("10,00"));
        QCOMPARE(controle<QTableWidget>(j, "gradePagamentos")->rowCount(), 1);
        QCOMPARE(controle<QLineEdit>(j, "ed_total_comissao")->text(), QStringLiteral("20,01"));
        QCOMPARE(controle<QLineEdit>(j, "ed_total_pago")->text(), QStringLiteral("10,00"));
        QCOMPARE(controle<QLineEdit>(j, "ed_a_pagar")->text(), QStringLiteral("8,01"));
        ParaVer::guardar(&j, QStringLiteral("extrato_comissoes"));

        QTemporaryDir pasta;
        QString texto;
        bool mostrado = false;
        // Printing calls this callback instead of a viewer. `cleanupTestCase` clears it again.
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
        // Finds the cell whose value is the label and reads column G of the same row, for example
        // "A12" to "G12". It returns "type|value", or an empty string when the label is missing.
        const auto aoLado = [&planilha](const QString& rotulo) {
            const QString ref = planilha.valores.key(rotulo);
            const QString valor = QStringLiteral("G") + ref.mid(1);
            return ref.isEmpty() ? QString() : planilha.tipos.value(valor) + QLatin1Char('|') + planilha.valores.value(valor);
        };
        QCOMPARE(aoLado(QStringLiteral("Comissões do período:")), QStringLiteral("n|20.01"));
        QCOMPARE(aoLado(QStringLiteral("Já pago:")), QStringLiteral("n|10"));
        QCOMPARE(aoLado(QStringLiteral("Restante a pagar:")), QStringLiteral("n|8.01"));
        // The CSV writes amounts as plain decimals, the currency in the titles.
        QFile csv(pasta.filePath(QStringLiteral("extrato.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QStringList> linhas = lerCsv(csv.readAll());
        // Five records: the title row and the four March lines.
        QVERIFY(linhas.size() == 5);
        QCOMPARE(linhas[0].mid(4), (QStringList{"Base (R$)", "Taxa (%)", "Comissão (R$)"}));
        // The first line's commission. Its currency appears only in the titles checked above.
        QCOMPARE(linhas[1].value(6), QStringLiteral("10,00"));
        for (const QStringList& linha : linhas)
            QVERIFY2(!linha.join(QLatin1Char(';')).contains(QStringLiteral("R$ ")), qPrintable(linha.join(QLatin1Char(';'))));
        for (const char* esperado : {"Extrato de Comissões", "7 - JOANA PRADO", "01/03/2026 a 31/03/2026", "MARIA DAS DORES",
                                     "CORTE, SHAMPOO", "6,67", "10,00", "R$ 10,00", "R$ 20,01", "R$ 12,00", "R$ 8,01"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);

        // Esc must hide the window.
        QTest::keyClick(&j, Qt::Key_Escape);
        QVERIFY(!j.isVisible());
    }

    // Beside the three totals, the commission that waits for the clients stays apart, and a
    // payment above what its days earned is said in a line of its own, on screen and printed.
    void janelaSeparaAReceberEAvisaPagoAMais_data()
    {
        QTest::addColumn<int>("funcionario");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QStringList>("caixas");  // comissão, já pago, restante, a receber
        QTest::addColumn<int>("aReceber");       // rows of the list apart
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QStringList>("impresso");

        QTest::newRow("BRUNA") << 8 << dia("2026-11-08") << QStringList{"67,33", "51,33", "16,00", "30,00"} << 1 << QString()
                               << QStringList{"9", "COLORACAO, ESCOVA", "MARINA COSTA", "R$ 67,33", "R$ 51,33", "R$ 16,00",
                                              "R$ 30,00"};
        QTest::newRow("DANIELA") << 9 << dia("2026-11-01") << QStringList{"35,00", "25,00", "-5,00", "23,67"} << 2
                                 << QStringLiteral("Pago a mais do que o ganho: os pagamentos que cobrem o período pagaram "
                                                   "R$ 15,00 além das comissões dos dias que cobrem.")
                                 << QStringList{"R$ 35,00", "R$ 25,00", "R$ -5,00", "R$ 17,00", "R$ 6,67", "R$ 23,67",
                                                "Pago a mais do que o ganho"};
    }

    void janelaSeparaAReceberEAvisaPagoAMais()
    {
        QFETCH(int, funcionario);
        QFETCH(QDate, inicial);
        QFETCH(QStringList, caixas);
        QFETCH(int, aReceber);
        QFETCH(QString, aviso);
        QFETCH(QStringList, impresso);

        TformExtratoComissoes j;
        j.resize(1280, 720);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // Both rows end on 30/11. Only the first day changes.
        j.preparar(funcionario, inicial, dia("2026-11-30"));
        QStringList obtidas;
        for (const char* nome : {"ed_total_comissao", "ed_total_pago", "ed_a_pagar", "ed_a_receber"})
            obtidas << controle<QLineEdit>(j, nome)->text();
        QCOMPARE(obtidas, caixas);
        QCOMPARE(controle<QTableWidget>(j, "gradeAReceber")->rowCount(), aReceber);
        auto* linhaAviso = controle<QLabel>(j, "lbPagoAMais");
        // The warning line is shown only when something was paid beyond. For DANIELA it states the
        // same 15,00 as `pagoAMais`.
        QCOMPARE(linhaAviso->isVisible(), !aviso.isEmpty());
        QCOMPARE(linhaAviso->text(), aviso);
        ParaVer::guardar(&j, QStringLiteral("extrato_comissoes_") + QLatin1String(QTest::currentDataTag()));

        QTemporaryDir pasta;
        QString texto;
        Relatorio::setVisualizador([&](Relatorio& r) {
            r.exportarTexto(pasta.filePath(QStringLiteral("extrato.txt")));
            QFile arquivo(pasta.filePath(QStringLiteral("extrato.txt")));
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            texto = QString::fromUtf8(arquivo.readAll());
            if (const QString png = ParaVer::caminho(QStringLiteral("extrato_comissoes_%1_relatorio.png")
                                                         .arg(QLatin1String(QTest::currentDataTag())));
                !png.isEmpty())
                r.exportarPng(png);
        });
        controle<QPushButton>(j, "bntImprimir")->click();
        for (const QString& esperado : impresso)
            QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral(" em:\n") + texto));
        // The printed text carries the warning exactly when the screen shows it.
        QCOMPARE(texto.contains(QStringLiteral("Pago a mais")), !aviso.isEmpty());
    }

    // "Pagar Funcionários" calculates the commission the statement it opens shows.
    void pagarUsaOMesmoValor()
    {
        TformModuloFuncionariosPagar pagar;
        pagar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagar));
        // The employee code is typed into the field as a user would, and the dates are set
        // directly.
        QTest::keyClicks(controle<QLineEdit>(pagar, "ed_codigo_funcionario"), QStringLiteral("7"));
        controle<QDateEdit>(pagar, "datainicial")->setDate(dia("2026-03-01"));
        controle<QDateEdit>(pagar, "datafinal")->setDate(dia("2026-03-31"));
        // 20,01 is the same figure the "março" statement computes for employee 7.
        pagar.calcularComissao();
        QCOMPARE(controle<QLineEdit>(pagar, "ed_comissao")->text(), QStringLiteral("20,01"));
        ParaVer::guardar(&pagar, QStringLiteral("pagar_funcionarios"));

        QString doExtrato;
        // The statement opened from the payment window must show the same total. The window is
        // then rejected, so the click returns.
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
