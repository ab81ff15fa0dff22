// The balance of receivables and payables, and the staff payment windows.
#include "Controle.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "OutraEstacao.h"
#include "ParaVer.h"
#include "QueryFunctions.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "LancamentosCaixa.h"
#include "MessageCatcher.h"
#include "PagamentoFuncionario.h"
#include "PosicaoDataset.h"
#include "Relatorio.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloBalancoReceberPagar.h"
#include "TformModuloFuncionariosPagamentos.h"
#include "TformModuloFuncionariosPagar.h"
#include "TformModuloFuncionariosPagarConfirmar.h"
#include "TformModuloRelatorios.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Taken once when the program starts, so every row, every expected text and the balance window's
// default range (checked as this day through a month later) all use the same day.
const QDate hoje = QDate::currentDate();

// Answers the nested windows of a payment while it runs: clicks "FINALIZAR PAGAMENTO" and
// closes the history it opens.
struct Finalizador {
    // Set by the history hook below; the tests read it to prove that a finished payment opened the
    // history.
    bool historicoAberto = false;
    // Queued: the click opens a window of its own while the answers must keep coming.
    AoAbrir<TformModuloFuncionariosPagarConfirmar> confirmar{[](TformModuloFuncionariosPagarConfirmar* f) {
        // Only a confirmation that is not yet paid gets the click, so the button is pressed at
        // most once per confirmation.
        if (!f->pago)
            QTimer::singleShot(0, controle<QPushButton>(*f, "Button1"), &QPushButton::click);
    }};
    // Rejecting the history as soon as it opens lets the click that paid return to the test, and
    // the flag records that the history did open.
    AoAbrir<TformModuloFuncionariosPagamentos> historico{[this](QDialog* h) {
        historicoAberto = true;
        h->reject();
    }, EnquantoAberta};
};

}  // namespace

// Every test works on the shared installed program in fx; init empties it before each one, so rows
// written by one test never reach the next.
class TestBalancoFuncionarios : public TesteJanelasContas {
    Q_OBJECT

    Resultado comissao(const QDate& dia, int funcionario, int centavos)
    {
        // A sale row in the fixture's open period with a commission and no cash entry, so it adds
        // to an employee's commission sum without moving the balance. A failed insert is handed
        // back to the caller, which checks it with VERIFICAR_OK.
        REPASSAR_FALHA(fx->exec(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_ENTRADA, "
                                "CAIXA_IDCONTROLE) VALUES ('VENDA', :d, :f, :c, 0, :p)"),
                 {{"d", dia}, {"f", funcionario}, {"c", QVariant::fromValue(Dinheiro::deCentavos(centavos))}, {"p", fx->periodo}}));
        return {};
    }

    // The payment window with employee 7 typed in and the commission of the last month summed.
    std::unique_ptr<TformModuloFuncionariosPagar> janelaComFuncionario()
    {
        // The window is shown before typing, so the code typed into the employee box fills the
        // employee's name and salary, as the tests read back from ed_funcionario and ed_salario.
        auto j = std::make_unique<TformModuloFuncionariosPagar>();
        j->show();
        QTest::keyClicks(controle<QLineEdit>(*j, "ed_codigo_funcionario"), QStringLiteral("7"));
        // Sums the commission over the window's date range. With 10,00 a month ago and 5,00 today
        // for employee 7 it shows 15,00, so the default range includes both of its ends.
        controle<QPushButton>(*j, "bntFiltrarDatas")->click();
        return j;
    }

private slots:
    void init()
    {
        // Every test starts from the same 1000,00 balance, which the saldo checks subtract from
        // (100000 cents).
        VERIFICAR_OK(fx->limpar());
        Globais::CodigoFuncionarioLogado = 1;
        // The shared payments dataset is closed after the tables are emptied, so a window that
        // uses it has to open it again.
        formBanco->qFuncionariosPagamentos->close();
    }

    void balancoSubtraiPagarDoReceberDoPeriodo_data()
    {
        QTest::addColumn<bool>("comReceber");
        QTest::addColumn<QString>("receber");
        QTest::addColumn<QString>("pagar");
        QTest::addColumn<QString>("lucro");
        QTest::newRow("só a pagar") << false << "R$ 0,00" << "R$ 300,00" << "R$ -300,00";
        // Traced: "parcial" is 100,00 less 40,00 paid, so 60,00; "quitada" adds nothing; "vazia no
        // fim" has no paid amount and falls due on the range's last day, so 1050,00 counts. 60,00
        // + 1050,00 = 1.110,00, and 1.110,00 - 300,00 = 810,00. With no receivables the profit is
        // -300,00.
        QTest::newRow("aberto, quitado, vazio e fora do período") << true << "R$ 1.110,00" << "R$ 300,00" << "R$ 810,00";
    }
    void balancoSubtraiPagarDoReceberDoPeriodo()
    {
        QFETCH(bool, comReceber);
        QFETCH(QString, receber);
        QFETCH(QString, pagar);
        QFETCH(QString, lucro);
        const LadoConta& r = LadosConta::receber();
        if (comReceber) {
            fx->conta(r, QStringLiteral("parcial"), 10000, 4000, hoje);                 // 60,00
            fx->conta(r, QStringLiteral("quitada"), 10000, 10000, hoje);                // nothing
            fx->conta(r, QStringLiteral("vazia no fim"), 105000, QVariant(), hoje.addMonths(1));  // 1050,00
            // Due one day after the range ends, so its 70,00 must not count.
            fx->conta(r, QStringLiteral("depois do fim"), 7000, 0, hoje.addMonths(1).addDays(1));
        }
        fx->conta(LadosConta::pagar(), QStringLiteral("a pagar"), 30000, 0, hoje);
        MessageCatcher mensagens;
        TformModuloBalancoReceberPagar j;
        j.show();
        // Nothing is computed until the filter button is clicked.
        QVERIFY(controle<QLineEdit>(j, "ed_receber")->text().isEmpty());
        controle<QPushButton>(j, "bntFiltrar")->click();
        QCOMPARE(controle<QLineEdit>(j, "ed_receber")->text(), receber);
        QCOMPARE(controle<QLineEdit>(j, "ed_pagar")->text(), pagar);
        QCOMPARE(controle<QLineEdit>(j, "ed_lucro")->text(), lucro);
        QCOMPARE(controle<QLabel>(j, "status")->text(),
                 QStringLiteral("Exibindo valores com base nos lançamentos entre as datas: %1 e %2.")
                     .arg(hoje.toString(QStringLiteral("dd/MM/yyyy")), hoje.addMonths(1).toString(QStringLiteral("dd/MM/yyyy"))));
        // The filter must finish without showing any message box.
        QVERIFY(mensagens.messages.isEmpty());
        ParaVer::guardar(&j, QStringLiteral("balanco"));
    }

    // A payment writes its row and its cash entry together, tells the balance, opens the history.
    // The shared employees stay as they were.
    void pagamentoGravaLinhaELancamentoJuntos()
    {
        VERIFICAR_OK(comissao(hoje.addMonths(-1), 7, 1000));
        VERIFICAR_OK(comissao(hoje, 7, 500));
        // Employee 8's 9,99 falls in the same range and must not enter employee 7's commission.
        VERIFICAR_OK(comissao(hoje, 8, 999));
        // Snapshot of the shared employees dataset, compared after the payment to prove the
        // payment windows left it where it was.
        const PosicaoDataset funcionarios = PosicaoDataset::abrirInteiro(*formBanco->qFuncionarios);
        // Yes answers both the save question and the balance notice.
        MessageCatcher mensagens(QMessageBox::Yes);
        auto j = janelaComFuncionario();
        QCOMPARE(controle<QLineEdit>(*j, "ed_funcionario")->text(), QStringLiteral("JOANA PRADO"));
        QCOMPARE(controle<QLineEdit>(*j, "ed_salario")->text(), QStringLiteral("1500,00"));
        QCOMPARE(controle<QLineEdit>(*j, "ed_comissao")->text(), QStringLiteral("15,00"));
        controle<QLineEdit>(*j, "ed_extras")->setText(QStringLiteral("2,50"));
        ParaVer::guardar(j.get(), QStringLiteral("funcionarios-pagar"));
        // Must exist before the click, because its hooks have to answer windows that open during
        // the click.
        Finalizador finalizador;
        controle<QPushButton>(*j, "bntConfirmar")->click();
        QVERIFY(j->pago());
        QVERIFY(finalizador.historicoAberto);
        // Traced: salary 1500,00 + commission 15,00 + extras 2,50 = 1517,50 to debit from 1000,00,
        // so the balance ends at 100000 - 151750 = -51750 cents.
        QCOMPARE(mensagens.texts(), (QStringList{QStringLiteral("Confirmar salvamento de dados desta conta?"),
                                                 QStringLiteral("Seu saldo é de: R$ 1000 Débitaremos: R$ 1517,5")}));
        const int codigo = fx->valor(QStringLiteral("SELECT FPAG_CODIGO FROM FUNCIONARIOS_PAGAMENTOS")).toInt();
        // The payment's cash entry carries the new row's code as its document, which ties the two
        // rows together.
        QCOMPARE(fx->valor(QStringLiteral("SELECT CAIXA_DOCUMENTO FROM CAIXA WHERE CAIXA_CONTA = 'PAGAMENTOS DE FUNCIONARIOS'")).toString(),
                 QString::number(codigo));
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT FPAG_COMISSAO FROM FUNCIONARIOS_PAGAMENTOS")).centavos(), 1500LL);
        QCOMPARE(fx->saldo().centavos(), 100000 - 151750);
        QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), funcionarios);

        // The same commissions again: the earlier payment is named, and No stops here.
        mensagens.messages.clear();
        // No to the overlap question, which must stop before anything is written.
        mensagens.answers = {QMessageBox::No};
        auto outra = janelaComFuncionario();
        controle<QPushButton>(*outra, "bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{PagamentoFuncionario::perguntaSobreposicao(codigo)});
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 1);
        // Yes is restored because a window with an employee chosen asks before it closes (see
        // fecharSemPagamento), and reject must be able to close it.
        mensagens.answers = {QMessageBox::Yes};
        outra->reject();
    }

    // An untouched window closes at once (close button or Esc): no question, no employee search.
    // With an employee chosen it asks, and "Não" keeps it.
    void fecharSemPagamento_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("botão de fechar") << false;
        QTest::newRow("Esc") << true;
    }
    void fecharSemPagamento()
    {
        QFETCH(bool, esc);
        int buscas = 0;
        // Stub for the employee search: it counts its calls and chooses nothing. buscas must stay
        // 0, since closing must never open the search.
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, [&buscas](QWidget*) {
            ++buscas;
            return std::optional<EscolhaCadastro::Escolhido>{};
        });
        // Esc goes to the focused widget, or to the window when nothing has focus.
        const auto fechar = [esc](TformModuloFuncionariosPagar& j) {
            if (esc)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &j, Qt::Key_Escape);
            else
                j.close();
        };
        {
            MessageCatcher mensagens;
            TformModuloFuncionariosPagar j;
            j.show();
            // Waits until the window is on screen, so the close acts on a window that is really
            // shown.
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            fechar(j);
            QVERIFY(!j.isVisible());
            // On failure, the messages that appeared are printed joined with '|'.
            QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('|'))));
            QCOMPARE(buscas, 0);
        }
        MessageCatcher mensagens(QMessageBox::No);
        auto j = janelaComFuncionario();
        // Drops any messages raised while the employee was filled in and the commission summed, so
        // only the cancel question is compared.
        mensagens.messages.clear();
        fechar(*j);
        QVERIFY(j->isVisible());
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")});
        QCOMPARE(buscas, 0);
        mensagens.answers = {QMessageBox::Yes};
        fechar(*j);
        QVERIFY(!j->isVisible());
        // Removes the stub so later tests use the normal employee search.
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, {});
    }

    // Refusals before anything is written.
    void pagamentoRecusado_data()
    {
        QTest::addColumn<QString>("salario");
        QTest::addColumn<bool>("caixaFechado");
        QTest::addColumn<QString>("mensagem");
        // Salary 0,00 and no commission rows in the range leave salary+commission at zero, so the
        // 100,00 of extras alone is refused.
        QTest::newRow("só custos extras") << "0,00" << false << "A soma do salário+comissão não pode ser igual ou menor que zero.";
        QTest::newRow("caixa fechado") << "100,00" << true << LancamentosCaixa::mensagemCaixaFechado();
    }
    void pagamentoRecusado()
    {
        QFETCH(QString, salario);
        QFETCH(bool, caixaFechado);
        QFETCH(QString, mensagem);
        // Status 1 on every cash period makes the cash count as closed.
        if (caixaFechado)
            VERIFICAR_OK(fx->exec(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1")));
        MessageCatcher mensagens(QMessageBox::Yes);
        auto j = janelaComFuncionario();
        mensagens.messages.clear();  // the commission notice of an empty range
        controle<QLineEdit>(*j, "ed_salario")->setText(salario);
        controle<QLineEdit>(*j, "ed_extras")->setText(QStringLiteral("100,00"));
        controle<QPushButton>(*j, "bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        QVERIFY(!j->pago());
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 0);
        // No cash rows at all: the tables were emptied and this test adds no commission rows.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
        j->reject();
        // Puts the program's cash flags back on the fixture's open period before the next test.
        Globais::CaixaAberto = true;
        Globais::CodigoCaixaAberto = fx->periodo;
    }

    // A negative part is refused by the window and by the payment routine alike: it would book
    // an expense that raises the cash.
    void parteNegativaRecusada_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::newRow("custos extras") << "ed_extras" << "-2000,00";
        QTest::newRow("salário") << "ed_salario" << "-100,00";
        QTest::newRow("comissão") << "ed_comissao" << "-1,00";
    }
    void parteNegativaRecusada()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        // Gives employee 7 a 5,00 commission, so the commission box can also be set to a negative
        // value.
        VERIFICAR_OK(comissao(hoje, 7, 500));
        MessageCatcher mensagens(QMessageBox::Yes);
        auto j = janelaComFuncionario();
        j->activateWindow();
        // The window must be active for the focus check after the refusal to see which box holds
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        controle<QLineEdit>(*j, qPrintable(caixa))->setText(texto);
        Finalizador finalizador;
        controle<QPushButton>(*j, "bntConfirmar")->click();
        QCOMPARE(mensagens.texts(), QStringList{PagamentoFuncionario::mensagemParteNegativa()});
        // The refusal puts the focus back in the box that held the negative part.
        QCOMPARE(QApplication::focusWidget(), controle<QLineEdit>(*j, qPrintable(caixa)));
        QVERIFY(!j->pago());
        j->reject();

        PedidoPagamentoFuncionario p;
        p.funcionario = 7;
        p.nomeFuncionario = QStringLiteral("JOANA PRADO");
        p.inicial = p.final = hoje;
        p.salario = Dinheiro::deCentavos(150000);
        // Calling the routine directly: 1500,00 of salary with -2000,00 of extras must be refused
        // even without the window.
        p.extras = Dinheiro::deCentavos(-200000);
        p.usuario = 1;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, PagamentoFuncionario::pagar(ConnectionNames::Banco, p));
        // An all-zero payment is refused too.
        p.salario = Dinheiro();
        p.extras = Dinheiro();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, PagamentoFuncionario::pagar(ConnectionNames::Banco, p));
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 0);
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CONTA = 'PAGAMENTOS DE FUNCIONARIOS'")).toInt(), 0);
        // Both refusals leave the balance at the starting 1000,00.
        QCOMPARE(fx->saldo().centavos(), 100000LL);
    }

    // Another employee or another range after the commission was calculated zeroes it and asks
    // for a new calculation; the payment stores the range that calculation used.
    void comissaoRecalculadaAoMudar_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<qint64>("recalculada");
        QTest::newRow("outro funcionário") << "funcionario" << 300LL;
        QTest::newRow("data inicial") << "inicial" << 500LL;
        QTest::newRow("data final") << "final" << 1000LL;
    }
    void comissaoRecalculadaAoMudar()
    {
        QFETCH(QString, mudanca);
        QFETCH(qint64, recalculada);
        VERIFICAR_OK(comissao(hoje.addMonths(-1), 7, 1000));
        VERIFICAR_OK(comissao(hoje, 7, 500));
        // Employee 1 gets 3,00 today. Traced: employee 1 sums 300 cents; a start date of today
        // keeps only today's 500; an end date of yesterday keeps only last month's 1000.
        VERIFICAR_OK(comissao(hoje, 1, 300));
        MessageCatcher mensagens(QMessageBox::Yes);
        auto j = janelaComFuncionario();
        auto* valor = controle<QLineEdit>(*j, "ed_comissao");
        QCOMPARE(valor->text(), QStringLiteral("15,00"));
        if (mudanca == QLatin1String("funcionario"))
            controle<QLineEdit>(*j, "ed_codigo_funcionario")->setText(QStringLiteral("1"));
        else if (mudanca == QLatin1String("inicial"))
            controle<QDateEdit>(*j, "datainicial")->setDate(hoje);
        else
            controle<QDateEdit>(*j, "datafinal")->setDate(hoje.addDays(-1));
        // Any of the three changes zeroes the commission that was already summed and shows one
        // message asking for a new sum.
        QCOMPARE(valor->text(), QStringLiteral("0,00"));
        QCOMPARE(mensagens.texts(), QStringList{TformModuloFuncionariosPagar::mensagemRecalcularComissao()});
        controle<QPushButton>(*j, "bntFiltrarDatas")->click();
        // Reads the box the way the window reads it, with "Comissão" as the field's label.
        QCOMPARE(Dinheiro::daCaixa(valor->text(), QStringLiteral("Comissão")).centavos(), recalculada);
        controle<QLineEdit>(*j, "ed_salario")->setText(QStringLiteral("100,00"));
        Finalizador finalizador;
        controle<QPushButton>(*j, "bntConfirmar")->click();
        QVERIFY(j->pago());
        QCOMPARE(fx->dinheiro(QStringLiteral("SELECT FPAG_COMISSAO FROM FUNCIONARIOS_PAGAMENTOS")).centavos(), recalculada);
        // The stored employee and dates must be those shown after the change, not those of the
        // first sum.
        QCOMPARE(fx->valor(QStringLiteral("SELECT FPAG_FUNCIONARIO FROM FUNCIONARIOS_PAGAMENTOS")).toInt(),
                 controle<QLineEdit>(*j, "ed_codigo_funcionario")->text().toInt());
        QCOMPARE(fx->valor(QStringLiteral("SELECT FPAG_DT_INICIAL FROM FUNCIONARIOS_PAGAMENTOS")).toDate(),
                 controle<QDateEdit>(*j, "datainicial")->date());
        QCOMPARE(fx->valor(QStringLiteral("SELECT FPAG_DT_FINAL FROM FUNCIONARIOS_PAGAMENTOS")).toDate(),
                 controle<QDateEdit>(*j, "datafinal")->date());
    }

    // The history cancels a payment only after the password, and its cash entry stays. Its receipt
    // prints its own row; the shared payments and employees stay as they were.
    void historicoCancela()
    {
        PedidoPagamentoFuncionario p;
        p.funcionario = 7;
        p.nomeFuncionario = QStringLiteral("JOANA PRADO");
        p.inicial = p.final = hoje;
        p.salario = Dinheiro::deCentavos(10000);
        p.usuario = 1;
        // A 100,00 payment made through the routine on the "Banco" connection, so the history
        // opens with one row.
        PagamentoFuncionario::pagar(QStringLiteral("Banco"), p);
        const PosicaoDataset pagamentos = PosicaoDataset::abrirInteiro(*formBanco->qFuncionariosPagamentos);
        const PosicaoDataset funcionarios = PosicaoDataset::abrirInteiro(*formBanco->qFuncionarios);
        bool senhaCerta = false;
        // The password hook returns whatever senhaCerta holds: false first, so the first
        // cancellation must be refused.
        GanchosFinanceiro::confirmarSenha = [&](QWidget*) { return senhaCerta; };
        MessageCatcher mensagens(QMessageBox::Yes);
        TformModuloFuncionariosPagamentos j;
        j.show();
        // Writes a minimal report template at the path the program reads, so printing the receipt
        // can open it.
        const QString recibo = fx->programa->arquivo(QStringLiteral("relatorios/modulo/documentos/FuncionariosRecibo.fr3"));
        QDir().mkpath(QFileInfo(recibo).absolutePath());
        QFile modelo(recibo);
        QVERIFY(modelo.open(QIODevice::WriteOnly));
        modelo.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"Recibo\">\n</report>\n");
        modelo.close();
        TformModuloRelatorios relatorios;
        // The global points at the local reports window only while printing, and is cleared before
        // that window is destroyed.
        formModuloRelatorios = &relatorios;
        QStringList impressos;
        // Instead of showing the report, the viewer collects FUNCIONARIO_NOME from each row of the
        // payments dataset, so the test sees exactly which rows would print.
        Relatorio::setVisualizador([&](Relatorio& r) {
            Dataset& d = *r.dataset(QStringLiteral("FuncionariosPagamentos"));
            for (d.first(); !d.eof(); d.next())
                impressos << d.text(QStringLiteral("FUNCIONARIO_NOME"));
        });
        controle<QPushButton>(j, "bntImprimirComprovante")->click();
        Relatorio::setVisualizador({});
        formModuloRelatorios = nullptr;
        QCOMPARE(impressos, QStringList{QStringLiteral("JOANA PRADO")});
        QCOMPARE(j.dados()->recordCount(), 1);
        QCOMPARE(PosicaoDataset(*formBanco->qFuncionariosPagamentos), pagamentos);
        QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), funcionarios);
        controle<QPushButton>(j, "bntTodos")->click();
        ParaVer::guardar(&j, QStringLiteral("funcionarios-pagamentos"));
        // With the wrong password: no message, and the row stays.
        controle<QPushButton>(j, "bntEntornoCancelamento")->click();
        QVERIFY(mensagens.messages.isEmpty());
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 1);

        controle<QPlainTextEdit>(j, "ed_obs")->setPlainText(QStringLiteral("ADIANTAMENTO"));
        controle<QPushButton>(j, "bntSalvar")->click();
        // The notes are saved on the only payment row.
        QCOMPARE(SqlTextoDe(fx->valor(QStringLiteral("SELECT FPAG_OBS FROM FUNCIONARIOS_PAGAMENTOS"))), QStringLiteral("ADIANTAMENTO"));

        senhaCerta = true;
        controle<QPushButton>(j, "bntEntornoCancelamento")->click();
        // With the right password the row is deleted; the one cash row written by the payment
        // stays.
        QCOMPARE(mensagens.texts().last(), QStringLiteral("Este pagamento foi excluído desta lista!"));
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")).toInt(), 0);
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 1);
        // The hook is cleared so later tests do not use this password stub.
        GanchosFinanceiro::confirmarSenha = nullptr;
    }

    // An employee registered and paid on another workstation after the history opened: listed
    // again, her payment shows what her receipt prints of her, never a blank.
    void funcionarioCadastradoDepois()
    {
        TformModuloFuncionariosPagamentos j;
        j.show();
        // The history is open before the other workstation writes, so its rows must be read again
        // after that.
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        {
            // The other workstation lives only in this scope, so its connection ends before the
            // history lists again.
            OutraEstacao outra;
            VERIFICAR_OK(outra.preparo);
            VERIFICAR_OK(outra.exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_DOC_FIN, FUN_SALARIO) "
                                                   "VALUES (9, 'BRUNA NOVA', '123.456.789-09', 1500.25)")));
            PedidoPagamentoFuncionario p;
            p.funcionario = 9;
            p.nomeFuncionario = QStringLiteral("BRUNA NOVA");
            p.inicial = p.final = hoje;
            p.salario = Dinheiro::deCentavos(10000);
            p.usuario = 1;
            PagamentoFuncionario::pagar(outra.nome(), p);
        }
        // Listing all again must bring in employee 9's payment together with her name, document
        // and salary.
        controle<QPushButton>(j, "bntTodos")->click();
        Dataset& d = *j.dados();
        QVERIFY(d.locate(QStringLiteral("FPAG_FUNCIONARIO"), 9));
        QCOMPARE(d.text(QStringLiteral("FUNCIONARIO_NOME")), QStringLiteral("BRUNA NOVA"));
        QCOMPARE(d.text(QStringLiteral("FUNCIONARIO_CPF")), QStringLiteral("123.456.789-09"));
        // 1500,25 as stored in the insert, shown in the display format.
        QCOMPARE(d.displayText(QStringLiteral("FUNCIONARIO_SALARIO")), QStringLiteral("R$ 1500,25"));
    }

    // Notes typed and not saved are not dropped by listing again: the user saves them, drops
    // them, or cancels and keeps typing.
    void observacoesNaoSalvasPerguntam_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("mostrado");
        for (const char* botao : {"bntTodos", "bntFiltrarDatas"}) {
            // Each button gets three answers: Yes stores and keeps the text, No stores nothing and
            // clears the box, Cancel stores nothing and leaves the typed text in place.
            QTest::addRow("%s, salvar", botao) << botao << int(QMessageBox::Yes) << "ADIANTAMENTO" << "ADIANTAMENTO";
            QTest::addRow("%s, descartar", botao) << botao << int(QMessageBox::No) << "" << "";
            QTest::addRow("%s, cancelar", botao) << botao << int(QMessageBox::Cancel) << "" << "ADIANTAMENTO";
        }
    }
    void observacoesNaoSalvasPerguntam()
    {
        QFETCH(QString, botao);
        QFETCH(int, resposta);
        QFETCH(QString, gravado);
        QFETCH(QString, mostrado);
        PedidoPagamentoFuncionario p;
        p.funcionario = 7;
        p.nomeFuncionario = QStringLiteral("JOANA PRADO");
        p.inicial = p.final = hoje;
        p.salario = Dinheiro::deCentavos(10000);
        p.usuario = 1;
        PagamentoFuncionario::pagar(QStringLiteral("Banco"), p);
        MessageCatcher mensagens{QMessageBox::StandardButton(resposta)};
        TformModuloFuncionariosPagamentos j;
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        auto* obs = controle<QPlainTextEdit>(j, "ed_obs");
        // Focus first, so the typed keys go into the notes box.
        obs->setFocus();
        QTest::keyClicks(obs, QStringLiteral("ADIANTAMENTO"));
        controle<QPushButton>(j, qPrintable(botao))->click();
        // The first message must be the question about unsaved notes, asked before the list is
        // reloaded.
        QCOMPARE(mensagens.texts().value(0),
                 QStringLiteral("As observações deste pagamento ainda não foram salvas. Deseja salvá-las agora?"));
        QCOMPARE(SqlTextoDe(fx->valor(QStringLiteral("SELECT FPAG_OBS FROM FUNCIONARIOS_PAGAMENTOS"))), gravado);
        QCOMPARE(obs->toPlainText(), mostrado);
    }

private:
    // A value read back as bytes is decoded as UTF-8; any other value goes through toString, so a
    // null note compares as an empty string.
    static QString SqlTextoDe(const QVariant& v) { return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString(); }
};

// QTEST_MAIN builds the application and runs each slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestBalancoFuncionarios)
#include "tst_balanco_funcionarios.moc"
