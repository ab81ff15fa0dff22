// The registers of receivables and payables, the same window for both sides.
#include "Controle.h"
#include "JanelaModal.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaContas.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "LancamentosCaixa.h"
#include "ListaTardia.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PosicaoDataset.h"
#include "PrimeiroParagrafo.h"
#include "QueryFunctions.h"
#include "ModeloContas.h"
#include "Permissoes.h"
#include "EscolhaCadastro.h"
#include "FuncoesMoeda.h"
#include "JanelaContaEditar.h"
#include "JanelaContaQuitar.h"
#include "Relatorio.h"
#include "TformBanco.h"
#include "TformModuloRelatorios.h"
#include "funcaoConfiguracoes.h"
#include "funcaoGerarImpressaoReceberRecibo.h"
#include "funcaoPosicoesDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QAbstractItemView>
#include <QTableView>
#include <QTest>

namespace {

// Taken once at start; the seeded due dates sit relative to it: five days before, yesterday, today
// and ten days ahead.
const QDate hoje = QDate::currentDate();

// true picks the receivables side, false the payables side; the tests are written once against the
// side's column names.
const LadoConta& lado(bool receber) { return receber ? LadosConta::receber() : LadosConta::pagar(); }

// The rows the register lists, by the remark that names them.
QSet<QString> listadas(JanelaContas& j)
{
    // A set, so the register's order and any duplicates do not matter to the comparisons.
    QSet<QString> nomes;
    Dataset& d = *j.dados();
    // The remark column's name comes from the side (REC_OBS for receivables, as used below), so
    // one helper serves both.
    const int obs = d.fieldIndex(j.lado().coluna("OBS"));
    for (int i = 0; i < d.recordCount(); ++i)
        nomes << d.valueAt(i, obs).toString();
    return nomes;
}

// The side's accounts in the data module, which the register never filters or moves.
Dataset& compartilhadas(bool receber) { return receber ? *formBanco->qReceber : *formBanco->qPagar; }

QSet<QString> conjunto(const QString& nomes)
{
    // Empty parts are dropped, so an empty text gives an empty set.
    const QStringList partes = nomes.split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(partes.begin(), partes.end());
}

}  // namespace

// Checks JanelaContas on both sides against five seeded rows, with the data module's shared
// datasets as the control that must stay untouched.
class TestRegistroContas : public QObject {
    Q_OBJECT

    std::unique_ptr<JanelasFixture> fx;

    // One row per state, the empty paid amount included.
    Resultado semear(bool receber)
    {
        // Clears first, so each test starts from exactly these five rows.
        REPASSAR_FALHA(fx->limpar());
        const LadoConta& l = lado(receber);
        // 100.00 of 100.00 paid, due yesterday. By document, D1 holds quitada, atrasada and hoje,
        // D2 vazia and emdia; by account, VENDAS holds quitada, vazia and hoje, SERVICOS atrasada
        // and emdia.
        fx->conta(l, QStringLiteral("quitada"), 10000, 10000, hoje.addDays(-1), QStringLiteral("D1"), QStringLiteral("VENDAS"));
        // 40.00 of 100.00 paid, due yesterday.
        fx->conta(l, QStringLiteral("atrasada"), 10000, 4000, hoje.addDays(-1), QStringLiteral("D1"), QStringLiteral("SERVICOS"));
        // A NULL paid amount five days overdue; the expectations treat it as open and overdue,
        // like a zero payment.
        fx->conta(l, QStringLiteral("vazia"), 10000, QVariant(), hoje.addDays(-5), QStringLiteral("D2"), QStringLiteral("VENDAS"));
        fx->conta(l, QStringLiteral("hoje"), 10000, 0, hoje, QStringLiteral("D1"), QStringLiteral("VENDAS"));
        fx->conta(l, QStringLiteral("emdia"), 10000, 0, hoje.addDays(10), QStringLiteral("D2"), QStringLiteral("SERVICOS"));
        return {};
    }

private slots:
    void initTestCase()
    {
        fx = std::make_unique<JanelasFixture>();
        QVERIFY2(fx->pronto(), qPrintable(fx->erro()));
        // The global report module is built here; listaAgrupada later checks its project's
        // dataset.
        formModuloRelatorios = new TformModuloRelatorios;
        QDir().mkpath(fx->programa->arquivo(QStringLiteral("relatorios/modulo/documentos")));
        // Near-empty report files: the tests inspect datasets, variables and file names through
        // the viewer hook, not the printed layout.
        for (const char* nome : {"ContasReceber.fr3", "ContasPagar.fr3", "documentos/Duplicata.fr3"}) {
            QFile modelo(fx->programa->arquivo(QStringLiteral("relatorios/modulo/") + QLatin1String(nome)));
            QVERIFY(modelo.open(QIODevice::WriteOnly));
            modelo.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"Contas\">\n</report>\n");
        }
    }
    void cleanupTestCase()
    {
        // Deleted and reset to null before the fixture goes.
        delete formModuloRelatorios;
        formModuloRelatorios = nullptr;
        fx.reset();
    }
    void init()
    {
        // Reset before each test function because acoesDoRegistroExigemPermissaoELinha switches to
        // user 2; user 1 is the one the expectations let act.
        Globais::CodigoFuncionarioLogado = 1;
        // The closed-cash case shuts the cash in the database instead, so this flag stays open.
        Globais::CaixaAberto = true;
    }

    // Each state box lists its rows; the searches keep to the box last ticked, and unticking it
    // drops its condition at once (both sides alike).
    void estadoEPesquisa_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("comDocumentoD1");
        // Per side: the state box to tick, the remarks it lists, and those left after searching
        // document D1 within it.
        for (bool receber : {true, false}) {
            const LadoConta& l = lado(receber);
            const QString s = receber ? QStringLiteral("receber ") : QStringLiteral("pagar ");
            // Under "Todas", D1 keeps quitada, atrasada and hoje.
            QTest::newRow(qPrintable(s + "Todas")) << receber << "checaTodas" << "quitada atrasada vazia hoje emdia"
                                                   << "quitada atrasada hoje";
            // Open is everything not fully paid, vazia's NULL payment included.
            QTest::newRow(qPrintable(s + "abertas")) << receber << l.nomeCheckAbertas << "atrasada vazia hoje emdia"
                                                     << "atrasada hoje";
            QTest::newRow(qPrintable(s + "quitadas")) << receber << l.nomeCheckQuitadas << "quitada" << "quitada";
            // Overdue is due before today and not settled: atrasada and vazia, not quitada though
            // it is also due yesterday.
            QTest::newRow(qPrintable(s + "Atrasadas")) << receber << "checaAtrasadas" << "atrasada vazia" << "atrasada";
            QTest::newRow(qPrintable(s + "Vence Hoje")) << receber << "checaVenceHoje" << "hoje" << "hoje";
            // "Em dias" takes today's row as well as the future one, so hoje shows in two boxes.
            QTest::newRow(qPrintable(s + "Em dias")) << receber << "checaEmDias" << "hoje emdia" << "hoje";
        }
    }
    void estadoEPesquisa()
    {
        QFETCH(bool, receber);
        QFETCH(QString, caixa);
        QFETCH(QString, estado);
        QFETCH(QString, comDocumentoD1);
        VERIFICAR_OK(semear(receber));
        // The shared dataset, opened in full, is snapshotted to prove at the end that the register
        // neither filtered nor moved it.
        const PosicaoDataset antes = PosicaoDataset::abrirInteiro(compartilhadas(receber));
        MessageCatcher mensagens;
        JanelaContas j(lado(receber));
        j.show();
        // Opening lists every row before any box is clicked.
        QCOMPARE(listadas(j), conjunto(QStringLiteral("quitada atrasada vazia hoje emdia")));
        auto* todas = controle<QCheckBox>(j, "checaTodas");
        auto* box = controle<QCheckBox>(j, qPrintable(caixa));
        // "Todas" starts ticked, so it is clicked twice to come back on through its own handler;
        // any other box needs "Todas" off first.
        if (box == todas) {
            todas->click();  // off
            todas->click();  // on again
        } else {
            todas->click();
            box->click();
        }
        QCOMPARE(listadas(j), conjunto(estado));
        // The caption ends with a full stop whatever filter it names.
        QVERIFY(controle<QLabel>(j, "exibindo")->text().endsWith(QLatin1Char('.')));

        auto* documento = controle<QLineEdit>(j, "ed_documento");
        documento->setText(QStringLiteral("D1"));
        controle<QPushButton>(j, "bntPesquisarDocumento")->click();
        // The search keeps the box's condition: Atrasadas with D1 leaves atrasada alone, since
        // vazia is D2.
        QCOMPARE(listadas(j), conjunto(comDocumentoD1));
        QCOMPARE(controle<QLabel>(j, "exibindo")->text(), j.exibeFiltro() + QStringLiteral(" com o Documento: D1."));
        // The red "no results" line is hidden whenever the search found rows.
        QCOMPARE(controle<QLabel>(j, "lbNenhumResultado")->isHidden(), !comDocumentoD1.isEmpty());

        if (box != todas) {
            // With the box unticked the account search sees every state: VENDAS gives quitada,
            // vazia and hoje.
            box->click();  // unticked: its condition goes with it
            auto* conta = controle<QComboBox>(j, "ed_conta");
            conta->setCurrentText(QStringLiteral("VENDAS"));
            controle<QPushButton>(j, "bntPesquisarConta")->click();
            QCOMPARE(listadas(j), conjunto(QStringLiteral("quitada vazia hoje")));
            QCOMPARE(controle<QLabel>(j, "exibindo")->text(),
                     QStringLiteral("Exibindo todas as contas existentes para a conta: VENDAS."));
        }
        // No message box may have come up on any step.
        QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(u'|')));
        // The shared dataset ends where it stood.
        QCOMPARE(PosicaoDataset(compartilhadas(receber)), antes);
        ParaVer::guardar(&j, QStringLiteral("registro-") + (receber ? "receber" : "pagar"));
    }

    // Opening reads no counterpart list and no account list: the names and what the booklets
    // print of the counterpart come by key for the rows read; the accounts are read when the
    // list is first opened, each once. The shared counterpart list is left as it was.
    void aberturaLeSoOQueMostra_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::newRow("receber") << true;
        QTest::newRow("pagar") << false;
    }
    void aberturaLeSoOQueMostra()
    {
        QFETCH(bool, receber);
        VERIFICAR_OK(semear(receber));
        const LadoConta& l = lado(receber);
        // Clients for receivables, suppliers for payables; closed first so any read of it would
        // show in isActive().
        Dataset* cps = receber ? formBanco->qClientes : formBanco->qFornecedores;
        cps->close();
        {
            JanelaContas j(l);
            j.show();
            QVERIFY(!cps->isActive());
            auto* conta = controle<QComboBox>(j, "ed_conta");
            // The account combo's model is a ListaTardia, unread at opening and read by the first
            // click that opens the popup.
            auto* lista = qobject_cast<ListaTardia*>(conta->model());
            QVERIFY(lista);
            QVERIFY(!lista->lida());
            // No account is preselected, before or after reading, so no account condition applies
            // by itself.
            QCOMPARE(conta->currentIndex(), -1);
            QTest::mouseClick(conta, Qt::LeftButton);
            QVERIFY(lista->lida());
            QVERIFY(conta->view()->isVisible());
            QCOMPARE(conta->currentIndex(), -1);
            // The two distinct accounts in name order; VENDAS is seeded first, yet SERVICOS comes
            // first.
            QCOMPARE(conta->view()->model()->rowCount(), 2);
            QCOMPARE((QStringList{conta->itemText(0), conta->itemText(1)}), (QStringList{"SERVICOS", "VENDAS"}));
            conta->hidePopup();

            Dataset& d = *j.dados();
            d.first();
            // The first row's counterpart key, looked up straight from its table to compare with
            // what the register shows.
            const QVariant codigo = d.value(l.colunaContraparte);
            QCOMPARE(d.text(l.contraparte.lookup),
                     fx->valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(l.contraparte.nome, l.contraparte.tabela,
                                                                                    l.contraparte.codigo),
                               {{"c", codigo}})
                         .toString());
            // Receivables also show the client's CLI_DOC_FIN, read by the same key.
            if (receber)
                QCOMPARE(d.text(l.contraparte.documento),
                         fx->valor(QStringLiteral("SELECT CLI_DOC_FIN FROM CLIENTES WHERE CLI_CODIGO = :c"), {{"c", codigo}})
                             .toString());
        }
        // After the window is gone the list is still closed, has no listed columns and is back on
        // its design SQL.
        QVERIFY(!cps->isActive());
        QVERIFY(cps->listColumns().isEmpty());
        QCOMPARE(cps->sql(), cps->designSql());
        // Reopened for the tests that follow.
        cps->open();
    }

    // Before any click the searches already carry the order and the caption of "Todas".
    void pesquisaAntesDeQualquerCliqueTemOrdem()
    {
        VERIFICAR_OK(semear(false));
        JanelaContas j(lado(false));
        j.show();
        controle<QComboBox>(j, "ed_conta")->setCurrentText(QStringLiteral("SERVICOS"));
        controle<QPushButton>(j, "bntPesquisarConta")->click();
        // The payables query already carries its ordering by PAG_DT_EMISSAO although no box was
        // clicked.
        QVERIFY(j.dados()->sql().endsWith(QLatin1String(" ORDER BY PAG_DT_EMISSAO ASC")));
        QCOMPARE(controle<QLabel>(j, "exibindo")->text(), QStringLiteral("Exibindo todas as contas existentes para a conta: SERVICOS."));
        // SERVICOS holds atrasada and emdia.
        QCOMPARE(listadas(j), conjunto(QStringLiteral("atrasada emdia")));
    }

    void linhasColoridasPeloEstadoDaConta()
    {
        VERIFICAR_OK(semear(true));
        JanelaContas j(lado(true));
        j.show();
        // Expected state per remark; vazia, past due with no payment, colors as overdue.
        const QHash<QString, RegrasContas::Estado> esperado{{"quitada", RegrasContas::Estado::Quitada},
                                                            {"atrasada", RegrasContas::Estado::Atrasada},
                                                            {"vazia", RegrasContas::Estado::Atrasada},
                                                            {"hoje", RegrasContas::Estado::VenceHoje},
                                                            {"emdia", RegrasContas::Estado::EmDia}};
        Dataset& d = *j.dados();
        const int obs = d.fieldIndex(QStringLiteral("REC_OBS"));
        for (int i = 0; i < d.recordCount(); ++i) {
            // The background comes from the model's BackgroundRole in column 0 and must equal
            // RegrasContas::cor for that state.
            const QColor cor = j.modelo()->data(j.modelo()->index(i, 0), Qt::BackgroundRole).value<QBrush>().color();
            QCOMPARE(cor, RegrasContas::cor(esperado.value(d.valueAt(i, obs).toString())));
        }
        // The title, three trailing spaces included, is compared exactly.
        QCOMPARE(j.modelo()->headerData(j.modelo()->columnOf(QStringLiteral("REC_VR_TOTAL")), Qt::Horizontal).toString(),
                 QStringLiteral("Vr. Total   "));
    }

    // The gates of the register's actions, for both sides.
    void acoesDoRegistroExigemPermissaoELinha_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<bool>("caixaAberto");
        QTest::addColumn<QString>("linha");  // the row selected (by remark); empty: an empty list
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("mensagem");
        // The exact texts the first message must start with.
        const QString semPermissao = QStringLiteral("Você não tem permissão para executar esta ação.");
        const QString nenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
        for (bool receber : {true, false}) {
            const LadoConta& l = lado(receber);
            const QString s = receber ? QStringLiteral("receber ") : QStringLiteral("pagar ");
            // The settle button's name is built from the side's verb.
            const QString quitar = QStringLiteral("bnt") + l.verbo;
            for (const QString& b : {quitar, QStringLiteral("bntAdicionar"), QStringLiteral("bntEditar"), QStringLiteral("bntApagar")})
                QTest::newRow(qPrintable(s + "sem permissão " + b)) << receber << 2 << true << "hoje" << b << semPermissao;
            // Cash closed: only the settle action is tried.
            QTest::newRow(qPrintable(s + "caixa fechado")) << receber << 1 << false << "hoje" << quitar
                                                           << LancamentosCaixa::mensagemCaixaFechado();
            // Settling a fully paid row gives the side's own message.
            QTest::newRow(qPrintable(s + "já quitada")) << receber << 1 << true << "quitada" << quitar << l.mensagemJaQuitada;
            // On an empty list settling and deleting both answer with the no-results text.
            QTest::newRow(qPrintable(s + "lista vazia")) << receber << 1 << true << "" << quitar << nenhum;
            QTest::newRow(qPrintable(s + "apagar lista vazia")) << receber << 1 << true << "" << "bntApagar" << nenhum;
        }
    }
    void acoesDoRegistroExigemPermissaoELinha()
    {
        QFETCH(bool, receber);
        QFETCH(int, usuario);
        QFETCH(bool, caixaAberto);
        QFETCH(QString, linha);
        QFETCH(QString, botao);
        QFETCH(QString, mensagem);
        VERIFICAR_OK(semear(receber));
        Globais::CodigoFuncionarioLogado = usuario;
        // The register asks the database, not what the program read at start.
        if (!caixaAberto)
            VERIFICAR_OK(fx->exec(QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1")));
        MessageCatcher mensagens;
        JanelaContas j(lado(receber));
        j.show();
        if (linha.isEmpty()) {
            // "NENHUM" matches no seeded document, leaving the list empty.
            controle<QLineEdit>(j, "ed_documento")->setText(QStringLiteral("NENHUM"));
            controle<QPushButton>(j, "bntPesquisarDocumento")->click();
        } else {
            // Otherwise the register's cursor goes to the row named by the remark.
            QVERIFY(j.dados()->locate(lado(receber).coluna("OBS"), linha));
        }
        // The query before the click, to show a refused action leaves the search alone.
        const QString antes = j.dados()->sql();
        controle<QPushButton>(j, qPrintable(botao))->click();
        // Exactly one message, compared by its first paragraph.
        QCOMPARE(primeirosParagrafos(mensagens.texts()), QStringList{mensagem});
        // Nothing written: the side's table still has its five rows and no cash entry was made.
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(lado(receber).tabela)).toInt(), 5);
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
        QCOMPARE(j.dados()->sql(), antes);
    }

    // The simple list prints the register's rows; the grouped list one row per counterpart and
    // gives the register its search back. The shared accounts keep every row.
    void listaAgrupada_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::newRow("receber") << true;
        QTest::newRow("pagar") << false;
    }
    void listaAgrupada()
    {
        QFETCH(bool, receber);
        VERIFICAR_OK(semear(receber));
        const LadoConta& l = lado(receber);
        JanelaContas j(l);
        j.show();
        // D2 narrows the register to vazia and emdia.
        controle<QLineEdit>(j, "ed_documento")->setText(QStringLiteral("D2"));
        controle<QPushButton>(j, "bntPesquisarDocumento")->click();
        // Snapshot taken after the search, so only the printing is checked against it.
        const PosicaoDataset antes = PosicaoDataset::abrirInteiro(compartilhadas(receber));
        QSet<QString> naLista;
        Relatorio::setVisualizador([&](Relatorio& r) {
            // The simple list's report dataset must carry exactly the register's rows.
            Dataset& d = *r.dataset(l.datasetRelatorio);
            for (d.first(); !d.eof(); d.next())
                naLista << d.text(l.coluna("OBS"));
        });
        j.relatorioLista();
        // The two D2 rows, not the five the shared accounts hold.
        QCOMPARE(naLista, conjunto(QStringLiteral("vazia emdia")));
        const QString sql = j.dados()->sql();
        QString impresso;
        int linhas = -1;
        // While the grouped report is shown, the register must run the side's grouped query.
        Relatorio::setVisualizador([&](Relatorio& r) {
            impresso = r.arquivo();
            // Counted inside the hook, while the grouped query is in effect.
            linhas = j.dados()->recordCount();
            QCOMPARE(j.dados()->sql(), l.consultaAgrupada);
        });
        j.relatorioAgrupado();
        Relatorio::setVisualizador({});
        QVERIFY(impresso.endsWith(receber ? QLatin1String("ContasReceber.fr3") : QLatin1String("ContasPagar.fr3")));
        QCOMPARE(linhas, 1);  // one counterpart
        // Afterwards the register's query and rows are back as they were before the grouped list.
        QCOMPARE(j.dados()->sql(), sql);
        QCOMPARE(listadas(j), conjunto(QStringLiteral("vazia emdia")));
        QCOMPARE(PosicaoDataset(compartilhadas(receber)), antes);
        // The report project points the side's dataset at the shared accounts again.
        QCOMPARE(formModuloRelatorios->FastProjeto->dataset(l.datasetRelatorio), &compartilhadas(receber));
    }

    // A document for the selected row leaves the list on that row; the amount goes in words.
    void duplicataDoSelecionado()
    {
        VERIFICAR_OK(semear(true));
        JanelaContas j(lado(true));
        j.show();
        // atrasada: total 100.00, of which 40.00 paid.
        QVERIFY(j.dados()->locate(QStringLiteral("REC_OBS"), QStringLiteral("atrasada")));
        QString extenso;
        // The hook only reads the report variable valorporextenso.
        Relatorio::setVisualizador([&](Relatorio& r) { extenso = r.variable(QStringLiteral("valorporextenso")); });
        for (QAction* a : controle<QMenu>(j, "PopDocumentos")->actions())
            if (a->text() == QLatin1String("Duplicata p/ Selecionado..."))
                a->trigger();
        Relatorio::setVisualizador({});
        // The words are for 100.00, the row's total, not the 60.00 still owed, passed through
        // textoRelatorio.
        QCOMPARE(extenso, textoRelatorio(funcaoMoedaExtenso(100.0)));
        // The register is left showing only that row.
        QCOMPARE(listadas(j), conjunto(QStringLiteral("atrasada")));
    }

    // A receipt for the selected row prints that row and leaves the list as it was.
    void reciboNaoReduzALista_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("térmica") << "Recibo Impressão Térmica...";
        QTest::newRow("A4") << "Recibo Impressão A4...";
    }
    void reciboNaoReduzALista()
    {
        QFETCH(QString, item);
        VERIFICAR_OK(semear(true));
        MessageCatcher mensagens;
        JanelaContas j(lado(true));
        j.show();
        const QSet<QString> antes = listadas(j);
        QCOMPARE(antes.size(), 5);
        QVERIFY(j.dados()->locate(QStringLiteral("REC_OBS"), QStringLiteral("atrasada")));
        QString impresso;
        // The A4 hook receives the receipt's referente text, here the row's remark.
        GanchosFinanceiro::mostrarReciboA4 = [&](const GanchosFinanceiro::ReciboA4& r) { impresso = r.referente; };
        // The thermal dialog is rejected as soon as it opens, after reading the paid amount left
        // in Globais.
        quandoAbrir("TformImpressaoTermica", [&](QDialog* janela) {
            impresso = Globais::ReciboValorPago;
            janela->reject();
        });
        for (QAction* a : controle<QMenu>(j, "PopDocumentos")->actions())
            if (a->text() == item)
                a->trigger();
        GanchosFinanceiro::mostrarReciboA4 = nullptr;
        // A4 gives the remark; thermal gives "R$ 100,00" for this row.
        QCOMPARE(impresso, item.contains(QLatin1String("A4")) ? QStringLiteral("atrasada") : QStringLiteral("R$ 100,00"));
        // Unlike the duplicate, the list keeps all five rows and the cursor stays on atrasada.
        QCOMPARE(listadas(j), antes);
        QCOMPARE(j.dados()->text(QStringLiteral("REC_OBS")), QStringLiteral("atrasada"));
    }

    // Double click (F3, Enter) opens the editor on a settled row and the settlement on an open one,
    // both on the register's row while the shared accounts stand on another.
    void duploClique_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("editor");
        // Settled rows open the editor, open ones the settlement: hoje on receivables, vazia with
        // its NULL payment on payables.
        QTest::newRow("receber quitada") << true << "quitada" << true;
        QTest::newRow("receber aberta") << true << "hoje" << false;
        QTest::newRow("pagar quitada") << false << "quitada" << true;
        QTest::newRow("pagar aberta") << false << "vazia" << false;
    }
    void duploClique()
    {
        QFETCH(bool, receber);
        QFETCH(QString, linha);
        QFETCH(bool, editor);
        VERIFICAR_OK(semear(receber));
        MessageCatcher mensagens;
        JanelaContas j(lado(receber));
        j.show();
        QVERIFY(j.dados()->locate(lado(receber).coluna("OBS"), linha));
        Dataset& outras = compartilhadas(receber);
        // The shared accounts are opened in full and set on quitada, a dataset separate from the
        // register's even when the remark matches.
        PosicaoDataset::abrirInteiro(outras);
        QVERIFY(outras.locate(lado(receber).coluna("OBS"), QStringLiteral("quitada")));
        const PosicaoDataset antes(outras);
        QString aberta;
        // Whatever modal opens is identified, checked and rejected at once, so keyClick returns.
        AoAbrir<QDialog> aoAbrir([&](QDialog* modal) {
            if (auto* e = qobject_cast<JanelaContaEditar*>(modal)) {
                aberta = QStringLiteral("editor");
                // The editor works on the register's own dataset, not the shared one.
                QCOMPARE(e->dataset(), j.dados());
            } else if (auto* q = qobject_cast<JanelaContaQuitar*>(modal)) {
                aberta = QStringLiteral("quitar");
                // The settlement is offered the full 100.00: hoje has 0 paid and vazia a NULL
                // payment.
                QCOMPARE(q->devido().centavos(), 10000LL);
            }
            modal->reject();
        });
        // Return on the grid does what a double click does.
        QTest::keyClick(controle<QTableView>(j, "ExibeDados"), Qt::Key_Return);
        QCOMPARE(aberta, editor ? QStringLiteral("editor") : QStringLiteral("quitar"));
        QVERIFY(mensagens.messages.isEmpty());
        // The shared dataset is still on quitada.
        QCOMPARE(PosicaoDataset(outras), antes);
    }

    // Deleting asks first and keeps the cash; a settled row opens the editor, an open one the
    // settlement (through the double click).
    void apagarPergunta()
    {
        VERIFICAR_OK(semear(true));
        // Every question is answered Yes.
        MessageCatcher mensagens(QMessageBox::Yes);
        JanelaContas j(lado(true));
        j.show();
        // emdia: open, due in ten days.
        QVERIFY(j.dados()->locate(QStringLiteral("REC_OBS"), QStringLiteral("emdia")));
        controle<QPushButton>(j, "bntApagar")->click();
        // First the side's confirmation text, then the success notice.
        QCOMPARE(mensagens.texts(), (QStringList{LadosConta::receber().dicaApagar, QStringLiteral("Conta excluída com sucesso!")}));
        QCOMPARE(fx->valor(QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE REC_OBS = 'emdia'")).toInt(), 0);
    }

    // A register opened on an empty list: an account added there shows without the red
    // "no results" line over it, and its amounts show whole in columns sized by their titles.
    void listaVaziaRecebeContaNova()
    {
        // No rows at all, so the register opens on an empty list.
        VERIFICAR_OK(fx->limpar());
        const LadoConta& l = lado(true);
        MessageCatcher mensagens;
        JanelaContas j(l);
        auto* grade = controle<QTableView>(j, "ExibeDados");
        // Any saved column layout for this grid is deleted, so the widths come from the register's
        // own sizing.
        QFile::remove(funcaoPosicoesDBGrid::arquivo(&j, grade));  // columns never sized by hand
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        auto* nenhum = controle<QLabel>(j, "lbNenhumResultado");
        QVERIFY(nenhum->isVisible());
        // While the editor is open, the row goes straight into the table and the editor is
        // cancelled; the register must still show it once the editor closes.
        quandoAbrir("JanelaContaEditar", [this, &l](QDialog* editor) {
            // Total 12,345.67, nothing paid, due in three days.
            fx->conta(l, QStringLiteral("nova"), 1234567, 0, hoje.addDays(3));
            editor->reject();
        });
        // The add menu's first action opens the editor.
        controle<QMenu>(j, "PopAdicionar")->actions().constFirst()->trigger();
        QCOMPARE(listadas(j), conjunto(QStringLiteral("nova")));
        QVERIFY(!nenhum->isVisible());
        // The cost, total and paid columns must each fit their text plus 8 pixels.
        for (const QString& campo : {l.coluna("VR_CUSTO"), l.coluna("VR_TOTAL"), l.colunaQuitado}) {
            const int coluna = j.modelo()->columnOf(campo);
            const QString texto = j.modelo()->index(0, coluna).data().toString();
            QVERIFY2(grade->columnWidth(coluna) >= grade->fontMetrics().horizontalAdvance(texto) + 8,
                     qPrintable(QStringLiteral("%1: %2 in %3 px").arg(campo, texto).arg(grade->columnWidth(coluna))));
        }
    }
};

QTEST_MAIN(TestRegistroContas)
#include "tst_registro_contas.moc"
