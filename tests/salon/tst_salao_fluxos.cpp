/*
 * Drives the salon windows end to end against a test database. Each test seeds rows through the
 * SalaoTeste fixture and opens the list or the book. It answers the windows these open with
 * handlers registered before the click that opens them, because the click only returns after its
 * window has been handled. The helpers type into the editor, add a service by code and pay in
 * cash. naProximaJanela records the class of whatever window opens next and rejects it if it is
 * still visible. The checks then read the database, the visible cards and the caught messages. fx
 * is created once, limpar runs before every test, and the picker hooks always return client 3 and
 * professional 7.
 */
#include "AgendaTeste.h"
#include "CadastroClienteAgendado.h"
#include "CartaoAtendimento.h"
#include "Controle.h"
#include "Dataset.h"
#include "Digitar.h"
#include "EscolhaCadastro.h"
#include "JanelaModal.h"
#include "JanelasModulos.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PosicaoDataset.h"
#include "ReciboAtendimento.h"
#include "SalaoTeste.h"
#include "TformAgendaSalao.h"
#include "TformAtendimentoSalao.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// The salon windows together: the list and the book open the real editor, it finishes the
// attendance, and what they show afterwards is what the database holds.

namespace {

void clicar(const QWidget& janela, const char* botao)
{
    QTest::mouseClick(controle<QPushButton>(janela, botao), Qt::LeftButton);
}

// In the open editor: one service through the services window, by its code.
void adicionarServico(QDialog* editor, const QString& codigo)
{
    // This handler must exist before bntServicos is clicked, since it runs inside that click and
    // the click returns only once the services window is gone.
    quandoAbrir("TformServicosVendas", [codigo](QDialog* servicos) {
        digitar(*servicos, "ed_codigo_barras", codigo);
        // Return in the code field picks the service, and bntVoltar then leaves the services
        // window for the editor.
        QTest::keyClick(controle<QLineEdit>(*servicos, "ed_codigo_barras"), Qt::Key_Return);
        clicar(*servicos, "bntVoltar");
    });
    clicar(*editor, "bntServicos");
}

void pagarEmDinheiro(QDialog* editor, const QString& valor)
{
    digitar(*editor, "ed_valor_sendo_pago", valor);
    // The form of payment is written as the combo's edit text instead of being picked by item
    // index.
    controle<QComboBox>(*editor, "edFormadePagamentoSendoFeita")->setEditText(QStringLiteral("DINHEIRO"));
    clicar(*editor, "bntAdicionarPagamento");
}

// One "CORTE" (45,00), paid in cash.
void servicoPagoEmDinheiro(QDialog* editor)
{
    // Service code 1 is the 45,00 cut, so paying 45,00 settles it in full.
    adicionarServico(editor, QStringLiteral("1"));
    pagarEmDinheiro(editor, QStringLiteral("45,00"));
}

// Answers the next modal window whatever it is, so a wrong window fails the check instead of
// waiting forever; `classe` is where the window's class name goes.
void naProximaJanela(QString* classe, std::function<void(QDialog*)> acao = {})
{
    // The handler matches any QDialog, so whatever opens next is recorded. The class name is
    // stored first, so it survives even if acao fails a check.
    quandoAbrir("QDialog", [classe, acao = std::move(acao)](QDialog* janela) {
        *classe = QString::fromLatin1(janela->metaObject()->className());
        // The guard runs however the handler ends, including an early return inside acao. It
        // rejects the window only if the window is still open, so the click that opened it can
        // return.
        const auto fim = qScopeGuard([janela] {
            if (janela->isVisible())
                janela->reject();
        });
        if (acao)
            acao(janela);
    });
}

// The "Caixa" page of the details window: its rows as "form entry".
QStringList caixaNosDetalhes(QDialog* detalhes)
{
    auto* paginas = controle<QTabWidget>(*detalhes, "PageControl");
    auto* grade = controle<QTableView>(*detalhes, "gradeCaixa");
    // The tab is switched to the grid's page before its model is read.
    paginas->setCurrentWidget(grade);
    const QAbstractItemModel* m = grade->model();
    // Columns are found by a case-insensitive part of their header, not by position. A missing
    // title gives -1, whose index is invalid and reads as empty text.
    const auto coluna = [m](const QString& titulo) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().contains(titulo, Qt::CaseInsensitive))
                return c;
        return -1;
    };
    const int forma = coluna(QStringLiteral("pagamento"));
    const int entrada = coluna(QStringLiteral("entrada"));
    QStringList linhas;
    for (int r = 0; r < m->rowCount(); ++r)
        linhas << m->index(r, forma).data().toString() + QLatin1Char(' ') + m->index(r, entrada).data().toString();
    return linhas;
}

// Where the shared datasets the list used to move stand, each opened on its whole table.
QList<PosicaoDataset> compartilhados()
{
    // One position per shared dataset, in a fixed order, so two calls can be compared to show that
    // nothing moved them.
    QList<PosicaoDataset> posicoes;
    for (Dataset* d : {formBancoExclusivo->qAtendimentos, formBanco->qClientes, formBanco->qFuncionarios})
        posicoes << PosicaoDataset(*d);
    return posicoes;
}

QList<PosicaoDataset> abrirCompartilhados()
{
    // Called before the list opens. Later, compartilhados alone reads where the same datasets
    // stand, for comparison.
    for (Dataset* d : {formBancoExclusivo->qAtendimentos, formBanco->qClientes, formBanco->qFuncionarios})
        PosicaoDataset::abrirInteiro(*d);
    return compartilhados();
}

// Owns the attendance list window for the test's scope and shows it on construction; a window that
// is never exposed only logs a warning.
struct Lista {
    Lista()
    {
        janela.show();
        if (!QTest::qWaitForWindowExposed(&janela))
            qWarning("list not exposed");
    }
    CartaoAtendimento* cartao(int posicao) const
    {
        // Cards are child widgets named cartao0, cartao1 and so on, up to CartoesPorPagina - 1.
        return controle<CartaoAtendimento>(janela, qPrintable(QStringLiteral("cartao%1").arg(posicao)));
    }
    QStringList cartoesVisiveis() const
    {
        QStringList vistos;
        // A visible card reads as the client, the ATE_TOTAL label text, and " F" when
        // checkFinalizado is ticked, e.g. "ANA SILVA R$ 45,00 F". Hidden cards are skipped, so a
        // page with fewer attendances gives a shorter list.
        for (int i = 0; i < TformAtendimentoSalao::CartoesPorPagina; ++i)
            if (cartao(i)->isVisible())
                vistos << cartao(i)->cliente() + QLatin1Char(' ') + controle<QLabel>(*cartao(i), "ATE_TOTAL")->text()
                              + (controle<QCheckBox>(*cartao(i), "checkFinalizado")->isChecked() ? QStringLiteral(" F")
                                                                                                 : QString());
        return vistos;
    }
    TformAtendimentoSalao janela;
};

}  // namespace

class TestSalaoFluxos : public QObject {
    Q_OBJECT

private slots:
    // The fixture must report ready or the whole run stops with its error.
    void initTestCase()
    {
        fx = std::make_unique<SalaoTeste>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro));
        registrarJanelasModulos();
        // The picker hooks are replaced for the whole run, so choosing a person never opens a
        // search window. Codes 3 and 7 are also the ones the seeded SQL in the tests uses.
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Cliente, [](QWidget*) {
            return std::optional<EscolhaCadastro::Escolhido>({3, QStringLiteral("ANA SILVA")});
        });
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, [](QWidget*) {
            return std::optional<EscolhaCadastro::Escolhido>({7, QStringLiteral("JOANA PRADO")});
        });
    }
    void cleanupTestCase()
    {
        // Empty functions are passed to both hooks before the fixture is destroyed.
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Cliente, {});
        EscolhaCadastro::definir(EscolhaCadastro::Tipo::Funcionario, {});
        fx.reset();
    }
    void init() { VERIFICAR_OK(fx->limpar()); }

    // A walk-in from "Novo Atendimento" to the finished card: the people picked at "Confirmar",
    // one service paid in cash; the cash entry carries the commission and moves the balance;
    // the finished card opens its details, never the editor.
    void novoAtendimentoDaListaAteOsDetalhes()
    {
        // Catches the message boxes the flow shows so that their texts can be compared at the end.
        MessageCatcher mensagens;
        // Started later: the new attendance is not the list's last row.
        const int outro = fx->valor("INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_INICIO, ATE_STATUS) "
                                    "VALUES (3, 'OUTRA', 7, CURRENT_TIMESTAMP + 1, 0) RETURNING ATE_CODIGO")
                              .toInt();
        Lista l;
        int codigo = 0;
        QString aberta;
        // Registered before bntNovo is clicked and run inside that click.
        naProximaJanela(&aberta, [&](QDialog* editor) {
            clicar(*editor, "bntConfirmar");  // asks for the client, then the professional
            clicar(*editor, "bntConfirmar");
            // The third Confirmar, with both people filled by the hooks, starts the attendance;
            // only after it is ed_codigo read.
            clicar(*editor, "bntConfirmar");
            codigo = controle<QLineEdit>(*editor, "ed_codigo")->text().toInt();
            servicoPagoEmDinheiro(editor);
            clicar(*editor, "bntFinalizar");
        });
        clicar(l.janela, "bntNovo");
        QCOMPARE(aberta, QStringLiteral("TformAtendimentoSalaoNovo"));
        // Three messages: the two missing-person warnings from the first two Confirmar clicks,
        // then the receipt question for 45,00 from finishing.
        QCOMPARE(mensagens.texts(), (QStringList{"Informe o cliente.", "Informe o profissional.",
                                                 ReciboAtendimento::pergunta(Dinheiro::deCentavos(4500))}));
        QVERIFY(codigo > 0 && codigo != outro);
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", codigo}}).toInt(), 1);
        QCOMPARE(fx->valor("SELECT ATE_NOME || ATE_STATUS || COALESCE(ATE_TOTAL, 0) FROM ATENDIMENTOS WHERE ATE_CODIGO = :a",
                           {{"a", outro}})
                     .toString(),
                 QStringLiteral("OUTRA00.00"));
        // The cash entry carries 4,50, which is 10 % of 45,00, and is filed under the fixture's
        // period.
        QCOMPARE(fx->valor("SELECT CAIXA_FPAGAMENTO || ' ' || CAIXA_ENTRADA || ' ' || CAIXA_VCOMISSAO || ' ' || "
                           "CAIXA_IDCONTROLE FROM CAIXA WHERE CAIXA_DOCUMENTO = :d",
                           {{"d", QString::number(codigo)}})
                     .toString(),
                 QStringLiteral("DINHEIRO 45.00 4.50 %1").arg(fx->periodo));
        // The balance is 45,00 above 1000,00 after the one cash entry.
        QCOMPARE(fx->saldo(), Dinheiro::deCentavos(104500));
        // The finished one stays where it was, marked finished, without pressing "Finalizados".
        QCOMPARE(l.cartoesVisiveis(), (QStringList{"ANA SILVA R$ 45,00 F", "OUTRA R$ 0,00"}));
        // The list's current row stays on the attendance just finished.
        QCOMPARE(l.janela.dados()->value("ATE_CODIGO").toInt(), codigo);
        // Filtering to unfinished leaves only OUTRA; the finished one comes back under
        // Finalizados.
        clicar(l.janela, "bntNaoFinalizados");
        QCOMPARE(l.cartoesVisiveis(), QStringList{"OUTRA R$ 0,00"});

        clicar(l.janela, "bntFinalizados");
        QCOMPARE(l.cartoesVisiveis(), QStringList{"ANA SILVA R$ 45,00 F"});
        QStringList caixa;
        naProximaJanela(&aberta, [&caixa](QDialog* detalhes) { caixa = caixaNosDetalhes(detalhes); });
        clicar(l.janela, "bntFinalizar");
        QCOMPARE(aberta, QStringLiteral("TformAtendimentoSalaoDetalhes"));
        QCOMPARE(caixa, QStringList{"DINHEIRO R$ 45,00"});
        // Opening the details adds no message, so there are still only the three from before.
        QCOMPARE(mensagens.messages.size(), 3);
    }

    // "Finalizar Atendimento" on an open card: the editor in edit with its end time, and the
    // list read again however it closes; one finished at another workstation meanwhile opens
    // its details instead.
    void atendimentoAbertoDaLista_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fimGravado");
        QTest::addColumn<QStringList>("cartoes");  // the open ones afterwards, and the one just finished
        const QString editor = QStringLiteral("TformAtendimentoSalaoNovo");
        // Closing after adding service 2 keeps the attendance open with 30,00 + 30,00 written and
        // an end time stored. Esc stores nothing, so the card keeps showing 0,00.
        QTest::newRow("fechar janela") << "fechar" << editor << 0 << true << QStringList{"ANA SILVA R$ 60,00"};
        // Finishing pays the 20,00 still owed, which is 30,00 less the 10,00 paid before, so the
        // total is 30,00 and the status is 1.
        QTest::newRow("finalizar") << "finalizar" << editor << 1 << true << QStringList{"ANA SILVA R$ 30,00 F"};
        QTest::newRow("esc") << "esc" << editor << 0 << false << QStringList{"ANA SILVA R$ 0,00"};
        // Setting the status to 1 after the list has loaded makes the list open the details, and
        // no open card remains.
        QTest::newRow("finalizado noutra estacao") << "outra" << "TformAtendimentoSalaoDetalhes" << 1 << false << QStringList{};
    }
    void atendimentoAbertoDaLista()
    {
        QFETCH(QString, acao);
        QFETCH(QString, janela);
        QFETCH(int, status);
        QFETCH(bool, fimGravado);
        QFETCH(QStringList, cartoes);
        MessageCatcher mensagens;
        // An escova and 10,00 paid before, the total not yet written: the editor works it out.
        const int a = fx->atendimento();
        // Service code 2, one unit (1000 thousandths) at 30,00.
        fx->linha(ItensAtendimento::Tipo::Servico, a, 2, 1000, 3000);
        fx->pagamento(a, 1000, false);
        const QList<PosicaoDataset> antes = abrirCompartilhados();
        Lista l;
        // The card reads 0,00 because ATE_TOTAL has not been written yet.
        QCOMPARE(l.cartoesVisiveis(), QStringList{"ANA SILVA R$ 0,00"});
        if (acao == QLatin1String("outra"))
            VERIFICAR_OK(fx->exec("UPDATE ATENDIMENTOS SET ATE_STATUS = 1 WHERE ATE_CODIGO = :a", {{"a", a}}));
        QString aberta;
        QStringList visto;
        naProximaJanela(&aberta, [&](QDialog* editor) {
            // For these two cases the handler does nothing and the guard rejects the window; on
            // the editor that is the Esc case.
            if (acao == QLatin1String("outra") || acao == QLatin1String("esc"))
                return;
            // Read on opening: the list row's code, the started state (Confirmar hidden), an end
            // time filled in, and 20,00 still to pay.
            visto << controle<QLineEdit>(*editor, "ed_codigo")->text()
                  << (controle(*editor, "bntConfirmar")->isVisible() ? "confirmar" : "iniciado")
                  << (controle<QLineEdit>(*editor, "ed_fim")->text().isEmpty() ? "sem fim" : "com fim")
                  << controle<QLabel>(*editor, "lbValorRestante")->text();
            if (acao == QLatin1String("finalizar")) {
                pagarEmDinheiro(editor, QStringLiteral("20,00"));
                clicar(*editor, "bntFinalizar");
                return;
            }
            adicionarServico(editor, QStringLiteral("2"));
            clicar(*editor, "bntFechar");
        });
        clicar(l.janela, "bntFinalizar");
        QCOMPARE(aberta, janela);
        if (!visto.isEmpty())
            QCOMPARE(visto, (QStringList{QString::number(a), "iniciado", "com fim", "R$ 20,00"}));
        // Only closing or finishing through the editor stores ATE_FIM; a rejected window leaves it
        // null.
        QCOMPARE(!fx->valor("SELECT ATE_FIM FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).isNull(), fimGravado);
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).toInt(), status);
        QCOMPARE(l.cartoesVisiveis(), cartoes);
        // The list's dataset is back in Browse however the editor was closed.
        QCOMPARE(l.janela.dados()->state(), Dataset::State::Browse);
        // The editor worked on the list's row: the shared attendances never moved.
        QCOMPARE(compartilhados(), antes);
        // Only finishing asks, for the receipt.
        const QStringList esperadas = acao == QLatin1String("finalizar")
                                          ? QStringList{ReciboAtendimento::pergunta(Dinheiro::deCentavos(3000))}
                                          : QStringList();
        QCOMPARE(mensagens.texts(), esperadas);
    }

    // A booking started from the book: the editor comes prefilled, "Confirmar" marks the
    // booking in attendance, finishing (started again from the book, or from the list the
    // book's "Atendimento" opens) marks it finished, and then it opens the details.
    void agendamentoIniciadoNaAgenda_data()
    {
        QTest::addColumn<bool>("pelaLista");
        QTest::newRow("pela agenda") << false;
        QTest::newRow("pela lista") << true;
    }
    void agendamentoIniciadoNaAgenda()
    {
        QFETCH(bool, pelaLista);
        MessageCatcher mensagens;
        // Only 09:00 and 09:15 are slots, so 09:15 is somewhere to move the selection off the
        // booked row.
        VERIFICAR_OK(fx->exec("DELETE FROM HORARIOS_CONFIG"));
        for (const char* hora : {"09:00", "09:15"})
            VERIFICAR_OK(fx->exec("INSERT INTO HORARIOS_CONFIG (HOR_HORA, HOR_STATUS) VALUES (:h, 1)", {{"h", QTime::fromString(hora)}}));
        const int horario = fx->agendamento(2);
        const QTime nove(9, 0);
        AgendaTeste::Janela agenda;
        agenda.escolherProfissional(QStringLiteral("JOANA PRADO"));
        // Starting goes through the context menu: the 09:00 slot is selected, then prepararMenu
        // runs before the action is triggered.
        const auto iniciar = [&] {
            agenda.irPara(nove);
            agenda->prepararMenu();
            controle<QAction>(*agenda, "mnIniciarAtendimento")->trigger();
        };
        // The slot's colour with the selection moved off it, and the status the book read.
        const auto situacao = [&] {
            // Reads the status from the book's dataset, then moves the selection to 09:15 so the
            // 09:00 cell paints unselected. It then samples one pixel 4 px in from the cell's
            // right edge, at mid height.
            const int status = agenda->qHorarios->valueAt(agenda.linha(nove), agenda->qHorarios->fieldIndex("HAGE_STATUS")).toInt();
            agenda.irPara(QTime(9, 15));
            QTableView* grade = agenda.grade();
            const QRect celula = grade->visualRect(grade->model()->index(agenda.linha(nove), 1));
            const QImage imagem = grade->viewport()->grab().toImage();
            return QStringLiteral("%1 %2").arg(status).arg(QColor(imagem.pixel(celula.right() - 4, celula.center().y())).name());
        };

        QString aberta;
        QStringList visto;
        naProximaJanela(&aberta, [&](QDialog* editor) {
            visto << controle<QLineEdit>(*editor, "ed_cliente")->text()
                  << controle<QComboBox>(*editor, "ed_cliente_nome")->currentText()
                  << controle<QComboBox>(*editor, "ed_profissional_nome")->currentText();
            clicar(*editor, "bntConfirmar");
            clicar(*editor, "bntFechar");
        });
        iniciar();
        QCOMPARE(aberta, QStringLiteral("TformAtendimentoSalaoNovo"));
        QCOMPARE(visto, (QStringList{"3", "ANA SILVA", "JOANA PRADO"}));
        // Status 3 after Confirmar, together with the colour drawn for it.
        QCOMPARE(situacao(), QStringLiteral("3 #d5ffd5"));
        // The attendance is tied to the booking through ATE_HORARIO.
        const int a = fx->valor("SELECT ATE_CODIGO FROM ATENDIMENTOS WHERE ATE_HORARIO = :h", {{"h", horario}}).toInt();
        QVERIFY(a > 0);

        const auto finalizar = [](QDialog* editor) {
            servicoPagoEmDinheiro(editor);
            clicar(*editor, "bntFinalizar");
        };
        if (pelaLista) {
            QString editor;
            // The list's handler registers the editor's handler before clicking bntFinalizar, so
            // each window gets its own answer in the order the windows open.
            naProximaJanela(&aberta, [&](QDialog* lista) {
                naProximaJanela(&editor, finalizar);
                clicar(*lista, "bntFinalizar");
            });
            clicar(*agenda, "btnAtendimento");
            QCOMPARE(aberta, QStringLiteral("TformAtendimentoSalao"));
            QCOMPARE(editor, QStringLiteral("TformAtendimentoSalaoNovo"));
        } else {
            // Starting again from the book on a booking already in attendance reopens the same
            // attendance in the editor.
            naProximaJanela(&aberta, finalizar);
            iniciar();
            QCOMPARE(aberta, QStringLiteral("TformAtendimentoSalaoNovo"));
        }
        QCOMPARE(fx->valor("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a", {{"a", a}}).toInt(), 1);
        // Finishing moves the booking to status 4, and its colour changes with it.
        QCOMPARE(situacao(), QStringLiteral("4 #c0c0c0"));

        QStringList detalhe;
        naProximaJanela(&aberta, [&detalhe](QDialog* detalhes) {
            detalhe << controle<QLineEdit>(*detalhes, "ed_cliente_nome")->text() << caixaNosDetalhes(detalhes);
        });
        // Double-clicking a finished booking opens its details.
        agenda.duploClique(nove);
        QCOMPARE(aberta, QStringLiteral("TformAtendimentoSalaoDetalhes"));
        QCOMPARE(detalhe, (QStringList{"ANA SILVA", "DINHEIRO R$ 45,00"}));
        // One attendance and one cash entry: both starts used the same attendance.
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM ATENDIMENTOS").toInt(), 1);
        QCOMPARE(fx->valor("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        QCOMPARE(mensagens.texts(), QStringList{ReciboAtendimento::pergunta(Dinheiro::deCentavos(4500))});
    }

    // A booking whose client was typed by hand: "Iniciar Atendimento" offers to register the
    // client with the booked name filled in, and the visit goes on with that client; declined,
    // the visit opens without one, and "Confirmar" offers again before asking for a client.
    void clienteAgendadoSemCadastro_data()
    {
        QTest::addColumn<bool>("cadastra");
        QTest::newRow("cadastra") << true;
        QTest::newRow("recusa") << false;
    }
    void clienteAgendadoSemCadastro()
    {
        QFETCH(bool, cadastra);
        // Removes any BEATRIZ NOVA left by the other row, so both rows start without that client.
        VERIFICAR_OK(fx->exec("DELETE FROM CLIENTES WHERE CLI_NOME = 'BEATRIZ NOVA'"));
        VERIFICAR_OK(fx->exec("DELETE FROM HORARIOS_CONFIG"));
        VERIFICAR_OK(fx->exec("INSERT INTO HORARIOS_CONFIG (HOR_HORA, HOR_STATUS) VALUES ('09:00', 1)"));
        // The booking carries a description but no client code; the book builds its offer to
        // register from that name.
        const int horario = fx->valor("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                      "HAGE_DESCRICAO, HAGE_STATUS) VALUES (7, CURRENT_DATE, '09:00', '09:30', "
                                      "'BEATRIZ NOVA', 1) RETURNING HAGE_CODIGO")
                                .toInt();
        // The catcher is given Yes for the row that registers and No for the row that declines.
        MessageCatcher mensagens(cadastra ? QMessageBox::Yes : QMessageBox::No);
        AgendaTeste::Janela agenda;
        agenda.escolherProfissional(QStringLiteral("JOANA PRADO"));
        QString cadastro, editor;
        QStringList visto;
        const auto noEditor = [&](QDialog* e) {
            visto << controle<QLineEdit>(*e, "ed_cliente")->text() << controle<QComboBox>(*e, "ed_cliente_nome")->currentText();
            clicar(*e, "bntConfirmar");
            visto << (controle(*e, "bntConfirmar")->isVisible() ? "confirmar" : "iniciado");
            clicar(*e, "bntFechar");
        };
        if (cadastra)
            naProximaJanela(&cadastro, [&](QDialog* c) {
                // The registration form opens with the booked name. The editor's handler is
                // registered before saving, because the editor opens from inside that click.
                visto << controle<QLineEdit>(*c, "ed_nome")->text();
                ParaVer::guardar(c, QStringLiteral("cliente_agendado_cadastro"));
                naProximaJanela(&editor, noEditor);
                clicar(*c, "bntSalvarCadastro");
            });
        else
            naProximaJanela(&editor, noEditor);
        agenda.irPara(QTime(9, 0));
        agenda->prepararMenu();
        controle<QAction>(*agenda, "mnIniciarAtendimento")->trigger();
        QCOMPARE(editor, QStringLiteral("TformAtendimentoSalaoNovo"));
        const QString pergunta = CadastroClienteAgendado::pergunta(QStringLiteral("BEATRIZ NOVA"));
        if (cadastra) {
            QCOMPARE(cadastro, QStringLiteral("TformModuloClientesCadastro"));
            const int cliente = fx->valor("SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME = 'BEATRIZ NOVA'").toInt();
            QVERIFY(cliente > 0);
            // The form's name first, then the editor's code and name for the new client, then the
            // started state.
            QCOMPARE(visto, (QStringList{"BEATRIZ NOVA", QString::number(cliente), "BEATRIZ NOVA", "iniciado"}));
            QCOMPARE(fx->valor("SELECT ATE_CLIENTE || ' ' || ATE_NOME || ' ' || ATE_STATUS FROM ATENDIMENTOS "
                               "WHERE ATE_HORARIO = :h", {{"h", horario}}).toString(),
                     QStringLiteral("%1 BEATRIZ NOVA 0").arg(cliente));
            // The booking now points at the new client.
            QCOMPARE(fx->valor("SELECT HAGE_CLIENTE FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :h", {{"h", horario}}).toInt(),
                     cliente);
            QCOMPARE(mensagens.texts(), QStringList{pergunta});
        } else {
            // Declined twice: the search gives the client (ANA SILVA here) as before.
            QCOMPARE(visto, (QStringList{"", "", "confirmar"}));
            // Asked once at Iniciar and again at Confirmar; declining both times leaves Confirmar
            // asking for a client, so the editor stays unstarted.
            QCOMPARE(mensagens.texts(), (QStringList{pergunta, pergunta, "Informe o cliente."}));
            QCOMPARE(fx->valor("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = 'BEATRIZ NOVA'").toInt(), 0);
        }
    }

private:
    // Created once in initTestCase and shared by every test; init clears it before each one.
    std::unique_ptr<SalaoTeste> fx;
};

QTEST_MAIN(TestSalaoFluxos)
#include "tst_salao_fluxos.moc"
