/*
 * Seeds an embedded Firebird database with a company, clients, receivables, payables, products and
 * configuration keys. It then starts the initial window once and checks what that start produces:
 * the log order, the status bar and title, the notice counters, config-driven visibility, the
 * reports opened from the counters, keyboard use, the closed-cash prompt, the first-steps panel
 * and the minimum-stock list. All slots share the program folder, the started window, globals such
 * as Globais::CodigoFuncionarioLogado and Globais::CaixaAberto, and hooks that each test sets and
 * resets. The slots run in declaration order, and later ones change the data for good, for example
 * by deleting EMPRESA.
 */
#include "Avisos.h"
#include "BarraStatusPaineis.h"
#include "ConnectionSettings.h"
#include "Dataset.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "JanelaInicialTeste.h"
#include "JanelaModal.h"
#include "LogInicial.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PastaPrograma.h"
#include "PosicaoDataset.h"
#include "Relatorio.h"
#include "TformModuloRelatorios.h"
#include "QueryFunctions.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformBancoExclusivo.h"
#include "TformEstoqueMinimo.h"
#include "TformModuloConfigBanco.h"
#include "funcaoConfiguracoes.h"
#include "PainelPrimeirosPassos.h"
#include "Permissoes.h"
#include "SenhaFuncionario.h"
#include "SenhaHash.h"
#include "TformModuloFuncionariosCadastro.h"
#include "uController.h"

#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Connection name used only while seeding; semear removes it at the end so it does not stay
// registered beside the program's own connections.
const QString semente = QStringLiteral("semente");

// Rows the notices count: birthdays, open receivables and payables around today.
void semear(const QString& arquivo)
{
    // Opens the file directly through the embedded protocol, with no server, at the path the
    // caller passes.
    ConnectionSettings s;
    s.protocol = QLatin1String(ConnectionSettings::EmbeddedProtocol);
    s.database = arquivo;
    {
        // The handle lives in an inner scope so that every QSqlDatabase copy is gone before
        // removeDatabase runs; Qt warns that the connection is still in use if one survives.
        QSqlDatabase db = Connections::addFirebird(semente, s);
        Connections::open(db);
        const QDate hoje = QDate::currentDate();
        // A second day of the current month that is never today: the 1st, or the 2nd when today is
        // the 1st. For example, on the 15th it is the 1st, and on the 1st it is the 2nd. It
        // therefore counts for "this month" but never for "today".
        const QDate outroDia(hoje.year(), hoje.month(), hoje.day() == 1 ? 2 : 1);
        // Runs UTF-8 SQL on the seed connection with named parameters; the map defaults to empty
        // for statements without placeholders.
        const auto exec = [&db](const char* sql, const QVariantMap& p = {}) { SqlRunner::execute(db, QString::fromUtf8(sql), p); };

        // EMP_APELIDO feeds "Licenciado para" and the window title in barraDeStatusECaption;
        // EMP_NOME is what appears once the nickname is blank.
        exec("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
             "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('Bela Vista Ltda', 'Salão Bela Vista', "
             "'11.222.333/0001-81', '(11) 98765-4321', 'Rua A', '1', 'Centro', '01000-000', 'São Paulo', 'SP', "
             "'Brasil')");

        // Inserts a client with only a name and a birth date.
        const auto cliente = [&](const char* nome, const QDate& nascimento) {
            exec("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES (:nome, :nasc)",
                 {{"nome", QString::fromUtf8(nome)}, {"nasc", nascimento}});
        };
        // Birth year differs from today's but month and day match, so this client counts as a
        // birthday today and also in the month, which gives the counters [1] and [2].
        cliente("Aniversariante de hoje", QDate(1992, hoje.month(), hoje.day()));
        cliente("Aniversariante do mês", QDate(1985, hoje.month(), outroDia.day()));
        // Month after the current one: `% 12 + 1` turns December (12) into January (1), so this
        // client never counts this month.
        cliente("Outro mês", QDate(1970, hoje.month() % 12 + 1, 1));

        // Binds the same parameter names into either the RECEBER or the PAGAR insert; emission is
        // always today at 10:00.
        const auto conta = [&](const char* sql, const QDate& vencimento, double total, const QVariant& pago) {
            exec(sql, {{"venc", vencimento}, {"total", total}, {"pago", pago}, {"hoje", hoje},
                       {"hora", QTime(10, 0)}});
        };
        // Expected sums, traced: receivable today 100 (the settled 50 is left out). Receivable
        // this month 100 + 30,50 = 130,50, with last year's 1000 in the same month left out.
        // Payable today 150. Payable this month is also 150, since 70 is next month and 500 is
        // last year.
        const char* receber = "INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                              "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('VENDA', :hoje, :hora, :venc, :total, :pago)";
        // An empty QVariant is bound as NULL, so "nothing received" is a null value rather than 0.
        conta(receber, hoje, 100, QVariant());           // open, nothing received yet
        conta(receber, hoje, 50, 50.0);                  // settled
        conta(receber, outroDia, 30.5, 10.0);            // this month, partly received
        conta(receber, hoje.addYears(-1), 1000, 0.0);    // same month, last year
        const char* pagar = "INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, "
                            "PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('LUZ', :hoje, :hora, :venc, :total, :pago)";
        conta(pagar, hoje, 150, 0.0);
        conta(pagar, hoje.addMonths(1), 70, 0.0);
        conta(pagar, hoje.addYears(-1), 500, 0.0);       // same month, last year

        // One product under its minimum, one above it.
        exec("INSERT INTO PRODUTOS (PRO_CODIGO, PRO_NOME, PRO_QTD_ESTOQUE, PRO_MIN_ESTOQUE, PRO_CON_ESTOQUE, "
             "PRO_P_VAREJO) VALUES (1, 'Esmalte Vermelho', 1, 3, 1, 12.5)");
        // Both products have PRO_CON_ESTOQUE = 1. contagemEstoqueMinimo shows that only that value
        // is counted, so product 1 (1 ≤ 3) counts and product 2 (10 > 3) does not, giving the
        // counter [1].
        exec("INSERT INTO PRODUTOS (PRO_CODIGO, PRO_NOME, PRO_QTD_ESTOQUE, PRO_MIN_ESTOQUE, PRO_CON_ESTOQUE, "
             "PRO_P_VAREJO) VALUES (2, 'Xampu Neutro', 10, 3, 1, 20)");

        // Firebird's UPDATE OR INSERT ... MATCHING updates the key when it exists and inserts it
        // otherwise, so a key is never duplicated.
        const auto config = [&](const char* chave, const char* valor) {
            exec("UPDATE OR INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES (:c, :v) MATCHING (CHAVE)",
                 {{"c", QString::fromUtf8(chave)}, {"v", QString::fromUtf8(valor)}});
        };
        // The start reads these three keys. The newer button key says "false" while the older one
        // says "true"; contadoresDosAvisos checks that the button menu still shows.
        config("formPrincipal_AVISOS", "true");
        config("formPrincipal_MENU_BOTOES", "false");
        config("formInicial_MENU_BOTOES", "true");
        // Closed before the scope ends so the removal below finds no open handle.
        db.close();
    }
    // Safe only here, after `db` has left scope.
    QSqlDatabase::removeDatabase(semente);
}

}  // namespace

// QtTest runs initTestCase once, then each slot in declaration order, then cleanupTestCase, so
// every slot sees the single window started at the beginning.
class TestInicialBanco : public QObject {
    Q_OBJECT

private slots:
    // The log is cleared first so that inicioCompleto only sees this start's lines. The empty
    // database is restored and seeded before the window starts, because the start reads the
    // company, the counters and the config keys from it.
    void initTestCase()
    {
        LogInicial::limpar();
        m_pasta = std::make_unique<PastaPrograma>();
        VERIFICAR_OK(m_pasta->restaurarBancoVazio());
        semear(m_pasta->caminho(QStringLiteral("SALAO_DADOS.FDB")));

        // Collects any message shown while the window starts; inicioCompleto requires the
        // collection to be empty.
        MessageCatcher mensagens;
        m_teste = std::make_unique<JanelaInicialTeste>();
        m_teste->iniciar();
        m_mensagens = mensagens.texts();
    }
    // The window goes first, then the global formBanco, and the folder last because the database
    // file and config-local.ini live inside it.
    void cleanupTestCase()
    {
        m_teste.reset();
        delete formBanco;
        m_pasta.reset();
    }

    // Later slots delete EMPRESA, SERVICOS, CAIXA and extra employees and rewrite config keys, so
    // a new slot placed later sees that altered state.
    void inicioCompleto();
    void barraDeStatusECaption();
    void contadoresDosAvisos();
    void visibilidadeConformeConfiguracao_data();
    void visibilidadeConformeConfiguracao();
    void avisoSemLinhas_data();
    void avisoSemLinhas();
    void configuracaoDaConexao();
    void relatorioDosContadores();
    void contadorERelatorioMostramAsMesmasContas_data();
    void contadorERelatorioMostramAsMesmasContas();
    void contadoresPeloTeclado_data();
    void contadoresPeloTeclado();
    void empresaSemApelidoUsaONome();
    void semEmpresaMantemOsTextos();
    void caixaFechadoOfereceAbrir_data();
    void caixaFechadoOfereceAbrir();
    void primeirosPassos();
    void contagemEstoqueMinimo_data();
    void contagemEstoqueMinimo();
    void listaEstoqueMinimoAbreEntrada();

private:
    // Program folder holding SALAO_DADOS.FDB and config-local.ini for the whole run.
    std::unique_ptr<PastaPrograma> m_pasta;
    // Harness that owns the started TformInicial and counts logins, endings and daily copies.
    std::unique_ptr<JanelaInicialTeste> m_teste;
    // Message texts caught during the start in initTestCase.
    QStringList m_mensagens;
};

void TestInicialBanco::inicioCompleto()
{
    QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(QLatin1Char('\n'))));
    QCOMPARE(m_teste->logins, 1);
    QCOMPARE(m_teste->terminos, 0);
    // Exactly one login and one day's copy for a single start.
    QCOMPARE(m_teste->copiasDoDia, 1);  // the day's copy starts once the database is reached
    // formBanco is a global set up by the start; a connected one is the precondition for every
    // other slot.
    QVERIFY(formBanco && formBanco->conectado());
    QVERIFY(formBancoExclusivo);
    // The salon tables are read by the windows that show them, not by the start.
    for (const Dataset* d : formBancoExclusivo->findChildren<Dataset*>())
        QVERIFY2(!d->isActive(), qPrintable(d->objectName()));
    // The configuration dataset is the only one the start is expected to open.
    QVERIFY(formBanco->qConfiguracoes->isActive());
    QCOMPARE(Globais::CaminhoBancoPadrao, m_pasta->caminho(QStringLiteral("SALAO_DADOS.FDB")));
    // The empty database has the cash-control table and no period.
    QCOMPARE(Globais::CodigoCaixaAberto, -1);
    QCOMPARE(Globais::CaixaAberto, false);
    // After a successful start the local config records that the database need not be created
    // again.
    QVERIFY(m_pasta->ler(QStringLiteral("config-local.ini")).contains(QStringLiteral("Criar_Banco=nao")));

    // The start-up's log lines, in the order of the steps.
    const QStringList esperadas{
        QStringLiteral("Banco de Dados Conectado.\r"),
        QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"),
        QStringLiteral("# PRONTO! STATUS MUDADO!).!"),
        QStringLiteral("vamos chamar os avisos agora.!"),
        QStringLiteral("# Vende se é para mostrar ou não os botões :).!"),
    };
    const QStringList linhas = LogInicial::linhas();
    // Checks order, not adjacency: each search begins after the previous match, and indexOf
    // returns -1 when a line is absent, which fails `onde > depois`. For example, if the first
    // line is found at index 3, the second must be found at index 4 or later.
    int depois = -1;
    for (const QString& linha : esperadas) {
        const int onde = linhas.indexOf(linha, depois + 1);
        QVERIFY2(onde > depois, qPrintable(linha));
        depois = onde;
    }
    QVERIFY(m_teste->janela->log->toPlainText().contains(QStringLiteral("# PRONTO! STATUS MUDADO!).!")));
    QVERIFY(!m_teste->janela->ImgFundo->pixmap().isNull());
}

void TestInicialBanco::barraDeStatusECaption()
{
    const BarraStatusPaineis* barra = m_teste->janela->BarraStatus;
    // Panels are read by index: 0 program and version, 1 licensee, 2 long-form date.
    QCOMPARE(barra->texto(0), QStringLiteral("Velora Salão de Beleza 1.0.0.0"));
    QCOMPARE(barra->texto(1), QStringLiteral("Licenciado para: Salão Bela Vista."));
    QCOMPARE(barra->texto(2), funcaoDataExtenso(QDate::currentDate()));
    QCOMPARE(m_teste->janela->windowTitle(),
             QStringLiteral(".:: Velora Salão de Beleza :: Salão Bela Vista :: (11) 987654321 :: "
                            "www.velorasistemas.com.br ::."));
    // Panels 0-2 fit their texts; the clock keeps the rest of the width.
    const QFontMetrics medida(barra->font());
    // Each text panel is its text's pixel advance plus two panel borders plus 20. For example, a
    // 100-pixel text with a border of 1 gives 100 + 2 + 20 = 122.
    for (int painel : {0, 1, 2})
        QCOMPARE(barra->largura(painel), medida.horizontalAdvance(barra->texto(painel)) + 2 * barra->bordaEntrePaineis() + 20);
}

void TestInicialBanco::contadoresDosAvisos()
{
    const TformInicial* j = m_teste->janela.get();
    QCOMPARE(j->lbClientesAniversarioHoje->text(), QStringLiteral("Clientes Fazendo Aniversário Hoje [1]"));
    // [2] includes today's birthday as well as the one on outroDia; the next-month client is left
    // out.
    QCOMPARE(j->lbClientesAniversarioMes->text(), QStringLiteral("Clientes Fazendo Aniversário no Mês [2]"));
    QCOMPARE(j->lbContasReceberHoje->text(), QStringLiteral("Contas a Receber Hoje [R$ 100,00]"));
    // 100 open today + 30,50 due on outroDia = 130,50. The 50 already received and last year's
    // 1000 are not added.
    QCOMPARE(j->lbContasReceberMes->text(), QStringLiteral("Contas a Receber Neste Mês [R$ 130,50]"));
    QCOMPARE(j->lbContasPagarHoje->text(), QStringLiteral("Contas a Pagar Hoje [R$ 150,00]"));
    // Only the 150 due today: the 70 falls next month and the 500 last year.
    QCOMPARE(j->lbContasPagarMes->text(), QStringLiteral("Contas a Pagar Neste Mês [R$ 150,00]"));
    QCOMPARE(j->lbEstoqueMinimo->text(), QStringLiteral("Produtos no Estoque Mínimo [1]"));
    QVERIFY(j->panelAvisos->isVisibleTo(j->ImgFundo));
    // formPrincipal_MENU_BOTOES is "false" but the older key says "true".
    QVERIFY(j->formPrincipal_MENU_BOTOES->isVisibleTo(j->ImgFundo));
}

// Only lowercase "true" shows anything. The button menu shows when either the newer key or the
// older formInicial_ key is "true". The last row leaves all three keys empty, which hides the
// notices for later slots until something shows them again.
void TestInicialBanco::visibilidadeConformeConfiguracao_data()
{
    QTest::addColumn<QString>("avisos");
    QTest::addColumn<QString>("botoes");
    QTest::addColumn<QString>("botoesAntigo");
    QTest::addColumn<bool>("avisosVisiveis");
    QTest::addColumn<bool>("botoesVisiveis");

    QTest::newRow("tudo true") << "true" << "true" << "" << true << true;
    QTest::newRow("só minúsculas valem") << "True" << "TRUE" << "True" << false << false;
    QTest::newRow("chave antiga") << "" << "false" << "true" << false << true;
    QTest::newRow("tudo vazio") << "" << "" << "" << false << false;
}

void TestInicialBanco::visibilidadeConformeConfiguracao()
{
    QFETCH(QString, avisos);
    QFETCH(QString, botoes);
    QFETCH(QString, botoesAntigo);
    QFETCH(bool, avisosVisiveis);
    QFETCH(bool, botoesVisiveis);

    // Writes each value under its key; chamarAvisos and chamarMenuBotoes then read the keys back
    // and set visibility.
    QVERIFY(funcaoAtualizaConfig(avisos, QStringLiteral("formPrincipal_AVISOS")));
    QVERIFY(funcaoAtualizaConfig(botoes, QStringLiteral("formPrincipal_MENU_BOTOES")));
    QVERIFY(funcaoAtualizaConfig(botoesAntigo, QStringLiteral("formInicial_MENU_BOTOES")));
    chamarAvisos();
    chamarMenuBotoes();
    const TformInicial* j = m_teste->janela.get();
    QCOMPARE(j->panelAvisos->isVisibleTo(j->ImgFundo), avisosVisiveis);
    QCOMPARE(j->formPrincipal_MENU_BOTOES->isVisibleTo(j->ImgFundo), botoesVisiveis);
    // The counters are refreshed whether the panel shows or not.
    QCOMPARE(j->lbContasPagarHoje->text(), QStringLiteral("Contas a Pagar Hoje [R$ 150,00]"));
}

// montarAviso(title, sql, type) returns "title [value]". MOEDA formats a currency, so an empty SUM
// (NULL) prints R$ 0,00; COUNT over no rows prints 0; a query that yields no row at all returns an
// empty string, not a bracketed value.
void TestInicialBanco::avisoSemLinhas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("texto");

    QTest::newRow("soma vazia") << "SELECT SUM(PAG_VR_TOTAL) AS RESULTADO FROM PAGAR WHERE PAG_CODIGO < 0" << "MOEDA"
                                << "Aviso [R$ 0,00]";
    QTest::newRow("contagem vazia") << "SELECT COUNT(CLI_CODIGO) AS RESULTADO FROM CLIENTES WHERE CLI_CODIGO < 0"
                                    << "string" << "Aviso [0]";
    QTest::newRow("sem linha") << "SELECT CLI_CODIGO AS RESULTADO FROM CLIENTES WHERE CLI_CODIGO < 0" << "string" << "";
}

void TestInicialBanco::avisoSemLinhas()
{
    QFETCH(QString, sql);
    QFETCH(QString, tipo);
    QFETCH(QString, texto);
    QCOMPARE(montarAviso(QStringLiteral("Aviso"), sql, tipo), texto);
}

void TestInicialBanco::configuracaoDaConexao()
{
    // Built with an empty callback; the fields are filled from config-local.ini and Globais.
    TformModuloConfigBanco janela([] {});
    janela.show();
    QCOMPARE(janela.windowTitle(), QStringLiteral(".:: Velora Salão de Beleza 1.0.0.0 - Configuração da conexão com o "
                                                  "Banco de Dados ::."));
    // Keys missing from config-local.ini show their defaults.
    QCOMPARE(janela.ed_Database->text(), Globais::CaminhoBancoPadrao);
    QCOMPARE(janela.ed_HostName->text(), QStringLiteral("127.0.0.1"));
    // A port of 0 is the default when the key is absent.
    QCOMPARE(janela.ed_Port->text(), QStringLiteral("0"));
    QCOMPARE(janela.ed_User->text(), QStringLiteral("SYSDBA"));
    // The stored password is never shown back; it is changed through its button.
    QVERIFY(janela.ed_Password->text().isEmpty());
    QVERIFY(!janela.ed_Password->isEnabled());
    QVERIFY(janela.bntAlterarSenha->isEnabled());
    // Never readable over a shoulder.
    QCOMPARE(janela.ed_Password->echoMode(), QLineEdit::Password);
    QCOMPARE(janela.ed_Protocol->currentText(), QStringLiteral("firebird-embedded"));

    MessageCatcher mensagens;
    // The unchanged settings point to the seeded database, so the test connects.
    janela.bntTestar->click();
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Conectado com sucesso!")});

    janela.ed_Database->setText(m_pasta->caminho(QStringLiteral("nao-existe.fdb")));
    // The same catcher keeps collecting, so the failure is the second message, at index 1. Its
    // title has two spaces before "Mensagem", unlike the permission warning.
    janela.bntOK->click();
    QCOMPARE(mensagens.messages.size(), 2);
    QVERIFY(mensagens.messages[1].text.startsWith(
        QStringLiteral("Conexão mal sucedida, ocorreu o seguinte erro: \r")));
    QCOMPARE(mensagens.messages[1].title, QStringLiteral("Velora Salão de Beleza 1.0.0.0 -  Mensagem"));
    // A failed test saves nothing.
    QVERIFY(!m_pasta->ler(QStringLiteral("config-local.ini")).contains(QStringLiteral("nao-existe")));
    // The window stays open after a failed OK so the settings can be corrected.
    QVERIFY(janela.isVisible());
}

void TestInicialBanco::relatorioDosContadores()
{
    QString modelo;
    // The report's own datasets, by name: whether open and their rows.
    QHash<QString, int> linhas;
    // Replaces showing the report: it records the template and each of the report's own datasets
    // by name, with its row count, or -1 when the dataset is closed.
    ControllerHooks::mostrarRelatorio = [&](const QString& m, const DatasetsDoRelatorio& proprios) {
        modelo = m;
        linhas.clear();
        for (const auto& [nome, dados] : proprios)
            linhas[nome] = dados->isActive() ? dados->recordCount() : -1;
    };
    // What other windows stand on stays where it stood.
    const PosicoesCompartilhadas compartilhados({
        {formBanco->qClientesGrupo, QStringLiteral("SELECT * FROM CLIENTES_GRUPO")},
        {formBanco->qClientes, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME DESC")},
        {formBanco->qReceber, QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO DESC")},
        {formBanco->qFornecedores, QStringLiteral("SELECT * FROM FORNECEDORES")},
        {formBanco->qPagar, QStringLiteral("SELECT * FROM PAGAR")},
    });
    TformInicial* j = m_teste->janela.get();
    // A real mouse click, so the counters must react to clicks on a QLabel.
    const auto clicar = [](QLabel* rotulo) { QTest::mouseClick(rotulo, Qt::LeftButton); };

    // An employee without the grant sees the refusal and nothing is prepared.
    Globais::CodigoFuncionarioLogado = 2;
    {
        MessageCatcher mensagens;
        clicar(j->lbContasReceberHoje);
        QCOMPARE(mensagens.texts(), QStringList{textoSemPermissao(QStringLiteral("ConsultarContasReceber"))});
        QCOMPARE(mensagens.messages[0].title, QStringLiteral("Velora Salão de Beleza 1.0.0.0 - Mensagem"));
        QCOMPARE(mensagens.messages[0].icon, QMessageBox::Warning);
        QVERIFY(modelo.isEmpty());
    }

    // Employee 1 may do everything: the datasets hold the report's rows, then the preview.
    Globais::CodigoFuncionarioLogado = 1;
    MessageCatcher mensagens;
    clicar(j->lbContasReceberHoje);
    QCOMPARE(modelo, QStringLiteral("relatorios/modulo/ContasReceber.fr3"));
    // The receivable with no received value yet is open: the report lists it as the counter sums it.
    QCOMPARE(linhas, (QHash<QString, int>{{QStringLiteral("Receber"), 1}}));
    // The birthday counter opens the list of those clients; its "Relatório" prints them.
    QStringList listados;
    // Runs when the birthday dialog opens. It takes the names in column 1, clicks "Relatório"
    // (which reaches the hook above), then closes the dialog so the click below returns.
    quandoAbrir("TformAniversariantes", [&listados](QDialog* lista) {
        auto* grade = lista->findChild<QTableWidget*>(QStringLiteral("gradeAniversariantes"));
        for (int linha = 0; linha < grade->rowCount(); ++linha)
            listados << grade->item(linha, 1)->text();
        lista->findChild<QPushButton*>(QStringLiteral("bntRelatorio"))->click();
        lista->reject();
    });
    clicar(j->lbClientesAniversarioMes);
    // Two names listed, as the counter's [2].
    QCOMPARE(listados.size(), 2);
    QCOMPARE(modelo, QStringLiteral("relatorios/modulo/ClientesLista.fr3"));
    QCOMPARE(linhas, (QHash<QString, int>{{QStringLiteral("Clientes"), 2}}));
    // Each click overwrites modelo and linhas, so only the last label, payables this month, is
    // checked; the first two only need to raise no message.
    for (const char* rotulo : {"lbContasReceberMes", "lbContasPagarHoje", "lbContasPagarMes"})
        clicar(j->findChild<QLabel*>(QLatin1String(rotulo)));
    QCOMPARE(modelo, QStringLiteral("relatorios/modulo/ContasPagar.fr3"));
    QVERIFY(linhas.contains(QStringLiteral("Pagar")));
    QVERIFY(mensagens.messages.isEmpty());
    // Cleared so that later slots show reports normally.
    ControllerHooks::mostrarRelatorio = {};
    QCOMPARE(compartilhados.agora(), compartilhados.antes);
}

// The counter's sum and the report its click opens, printed by its template: the same accounts
// and the same total. Seeded: receivables 100,00 due today with nothing received, 50,00 due today
// received, 30,50 due this month with 10,00 received, 1000,00 due this month last year; payables
// 150,00 due today, 70,00 next month, 500,00 this month last year.
void TestInicialBanco::contadorERelatorioMostramAsMesmasContas_data()
{
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("contador");
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("contas");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("saldo");  // total − received, nothing received counting as 0

    QTest::newRow("receber hoje") << "lbContasReceberHoje" << "Contas a Receber Hoje [R$ 100,00]" << "ContasReceber" << "1"
                                  << "100,00" << "Saldo a receber: R$ 100,00";
    // The balance traced: (100 − 0) + (30,50 − 10,00) = 120,50, while the total is 130,50 over 2
    // accounts.
    QTest::newRow("receber no mês") << "lbContasReceberMes" << "Contas a Receber Neste Mês [R$ 130,50]" << "ContasReceber"
                                    << "2" << "130,50" << "Saldo a receber: R$ 120,50";
    QTest::newRow("pagar hoje") << "lbContasPagarHoje" << "Contas a Pagar Hoje [R$ 150,00]" << "ContasPagar" << "1"
                                << "150,00" << "Saldo a pagar: R$ 150,00";
    QTest::newRow("pagar no mês") << "lbContasPagarMes" << "Contas a Pagar Neste Mês [R$ 150,00]" << "ContasPagar" << "1"
                                  << "150,00" << "Saldo a pagar: R$ 150,00";
}

void TestInicialBanco::contadorERelatorioMostramAsMesmasContas()
{
    QFETCH(QString, rotulo);
    QFETCH(QString, contador);
    QFETCH(QString, modelo);
    QFETCH(QString, contas);
    QFETCH(QString, total);
    QFETCH(QString, saldo);

    // Refreshes the counters even if the notices panel is hidden from the earlier rows.
    chamarAvisos();
    auto* label = m_teste->janela->findChild<QLabel*>(rotulo);
    QVERIFY(label);
    QCOMPARE(label->text(), contador);

    // The report goes through the holder the program prints lists with, on the template of the
    // app folder.
    for (const char* arquivo : {"ContasReceber.fr3", "ContasPagar.fr3"}) {
        // Copies the built template into the test folder under the same relative path. The old
        // file is removed first because QFile::copy does not overwrite an existing target.
        const QString relativo = QStringLiteral("relatorios/modulo/") + QLatin1String(arquivo);
        QDir().mkpath(QFileInfo(m_pasta->caminho(relativo)).absolutePath());
        QFile::remove(m_pasta->caminho(relativo));
        QVERIFY(QFile::copy(PastaPrograma::pastaConstruida() + QLatin1Char('/') + relativo, m_pasta->caminho(relativo)));
    }
    QString aberto;
    QStringList impresso;
    QTemporaryDir pasta;
    // This time the hook runs the real mostrarRelatorio through a fresh TformModuloRelatorios, so
    // the real template fills the report.
    ControllerHooks::mostrarRelatorio = [&aberto](const QString& m, const DatasetsDoRelatorio& proprios) {
        aberto = m;
        TformModuloRelatorios porta;
        mostrarRelatorio(*porta.FastProjeto, m, proprios);
    };
    // Instead of a preview, the report is exported as text and split into lines. If the file
    // cannot be opened, `impresso` stays empty and the summary check below fails with the
    // printout.
    Relatorio::setVisualizador([&](Relatorio& r) {
        r.exportarTexto(pasta.filePath(QStringLiteral("avisos.txt")));
        QFile arquivo(pasta.filePath(QStringLiteral("avisos.txt")));
        if (arquivo.open(QIODevice::ReadOnly))
            impresso = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    });
    Globais::CodigoFuncionarioLogado = 1;
    MessageCatcher mensagens;
    QTest::mouseClick(label, Qt::LeftButton);
    // Both hooks are cleared right after the click, before any check can return early, so a
    // failure cannot leave them set for later slots.
    ControllerHooks::mostrarRelatorio = {};
    Relatorio::setVisualizador({});
    QVERIFY2(mensagens.messages.isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
    const QStringList resumo = impresso.filter(QStringLiteral("Contas listadas:"));
    QVERIFY2(resumo.size() == 1, qPrintable(impresso.join(QLatin1Char('\n'))));
    // The trailing space keeps a count of "1" from matching "10".
    QVERIFY2(resumo[0].contains(QStringLiteral("Contas listadas: ") + contas + QLatin1Char(' ')), qPrintable(resumo[0]));
    QVERIFY2(resumo[0].contains(QStringLiteral("R$ ") + total), qPrintable(resumo[0]));
    // value(0) gives an empty string when no "Saldo a" line exists, so the comparison fails
    // instead of indexing out of range.
    QCOMPARE(impresso.filter(QStringLiteral("Saldo a")).value(0).trimmed(), saldo);
    QCOMPARE(aberto, QStringLiteral("relatorios/modulo/") + modelo + QStringLiteral(".fr3"));
}

void TestInicialBanco::contadoresPeloTeclado_data()
{
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("modelo");
    // Return, Space and the keypad's Enter must all open the report, as a click does.
    QTest::newRow("receber hoje, Enter") << "lbContasReceberHoje" << int(Qt::Key_Return) << "relatorios/modulo/ContasReceber.fr3";
    QTest::newRow("pagar no mes, Espaco") << "lbContasPagarMes" << int(Qt::Key_Space) << "relatorios/modulo/ContasPagar.fr3";
    QTest::newRow("receber no mes, Enter do teclado numerico")
        << "lbContasReceberMes" << int(Qt::Key_Enter) << "relatorios/modulo/ContasReceber.fr3";
}

// Every counter of the notices is reached with Tab, one after the other, and opens its list with
// the keyboard as with the mouse.
void TestInicialBanco::contadoresPeloTeclado()
{
    QFETCH(QString, rotulo);
    QFETCH(int, tecla);
    QFETCH(QString, modelo);
    TformInicial* j = m_teste->janela.get();
    // The last visibility row left the panel hidden, and hidden labels cannot take focus.
    j->panelAvisos->show();
    const QList<QLabel*> contadores{j->lbClientesAniversarioHoje, j->lbClientesAniversarioMes, j->lbContasReceberHoje,
                                    j->lbContasReceberMes,        j->lbContasPagarHoje,        j->lbContasPagarMes,
                                    j->lbEstoqueMinimo};
    j->activateWindow();
    // Focus and key events need the window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(j));
    contadores.first()->setFocus(Qt::TabFocusReason);
    // The list's order is the expected tab order: each label must hold focus before Tab moves it
    // on.
    for (QLabel* contador : contadores) {
        QVERIFY2(contador->hasFocus(), qPrintable(contador->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    QString aberto;
    ControllerHooks::mostrarRelatorio = [&](const QString& m, const DatasetsDoRelatorio&) { aberto = m; };
    Globais::CodigoFuncionarioLogado = 1;
    auto* contador = j->findChild<QLabel*>(rotulo);
    contador->setFocus(Qt::TabFocusReason);
    ParaVer::guardar(j, QStringLiteral("avisos_foco_") + rotulo);
    // The key comes back from the data column as an int and is cast to Qt::Key.
    QTest::keyClick(contador, Qt::Key(tecla));
    ControllerHooks::mostrarRelatorio = {};
    QCOMPARE(aberto, modelo);
}

void TestInicialBanco::empresaSemApelidoUsaONome()
{
    // The nickname is blanked only for the refresh and restored in the database at once; the texts
    // checked were set while it was blank, so they show EMP_NOME.
    QVERIFY(funcaoExecutaQuery(QStringLiteral("UPDATE EMPRESA SET EMP_APELIDO = ''")));
    chamarBarraStatus();
    QVERIFY(funcaoExecutaQuery(QStringLiteral("UPDATE EMPRESA SET EMP_APELIDO = 'Salão Bela Vista'")));
    QCOMPARE(m_teste->janela->BarraStatus->texto(1), QStringLiteral("Licenciado para: Bela Vista Ltda."));
    QVERIFY(m_teste->janela->windowTitle().startsWith(QStringLiteral(".:: Velora Salão de Beleza :: Bela Vista Ltda :: ")));
}

void TestInicialBanco::semEmpresaMantemOsTextos()
{
    // EMPRESA stays empty from here on; primeirosPassos inserts a company of its own.
    QVERIFY(funcaoExecutaQuery(QStringLiteral("DELETE FROM EMPRESA")));
    TformInicial* j = m_teste->janela.get();
    // A known text, so the check shows that the refresh left it alone.
    j->BarraStatus->setTexto(1, QStringLiteral("Uso Exclusivo para: SUA EMPRESA"));
    const QString titulo = j->windowTitle();
    // Cleared so that only this refresh's lines are compared: it still logs both steps even
    // without a company.
    LogInicial::limpar();
    chamarBarraStatus();
    QCOMPARE(j->BarraStatus->texto(1), QStringLiteral("Uso Exclusivo para: SUA EMPRESA"));
    QCOMPARE(j->windowTitle(), titulo);
    QCOMPARE(LogInicial::linhas(), (QStringList{QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"),
                                                QStringLiteral("# PRONTO! STATUS MUDADO!).!")}));
}

namespace {

using MembroJanela = JanelasModulos::Fabrica JanelasModulos::*;

// Puts in `janela`, while alive, a window that counts its openings and runs `aoAbrir`.
struct JanelaContada {
    // Swaps the factory member for one that counts each opening and returns a dialog. On the next
    // event-loop pass the dialog runs aoAbrir and accepts itself. The timer is tied to the dialog,
    // so it is dropped if the dialog is destroyed first.
    JanelaContada(MembroJanela janela, std::function<void()> aoAbrir = {}) : m_janela(janela)
    {
        janelasModulos().*janela = [this, aoAbrir] {
            ++vezes;
            auto d = std::make_unique<QDialog>();
            QTimer::singleShot(0, d.get(), [d = d.get(), aoAbrir] {
                if (aoAbrir)
                    aoAbrir();
                d->accept();
            });
            return d;
        };
    }
    // Empties the member, so the replacement lasts only as long as this object.
    ~JanelaContada() { janelasModulos().*m_janela = {}; }
    // Number of times the factory was called.
    int vezes = 0;
    // The member restored, as empty, on destruction.
    MembroJanela m_janela;
};

}  // namespace

// With the cash closed, Agenda offers to open it; the book follows only once it is open.
void TestInicialBanco::caixaFechadoOfereceAbrir_data()
{
    // No opens nothing. Yes opens the cash window once, and the book follows only if that window
    // leaves the cash open.
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("abreOCaixa");
    QTest::addColumn<int>("janelasDoCaixa");
    QTest::addColumn<int>("agendas");
    QTest::newRow("Não") << int(QMessageBox::No) << false << 0 << 0;
    QTest::newRow("Sim, mas o caixa continua fechado") << int(QMessageBox::Yes) << false << 1 << 0;
    QTest::newRow("Sim, e o caixa é aberto") << int(QMessageBox::Yes) << true << 1 << 1;
}

void TestInicialBanco::caixaFechadoOfereceAbrir()
{
    QFETCH(int, resposta);
    QFETCH(bool, abreOCaixa);
    Globais::CodigoFuncionarioLogado = 1;
    Globais::CaixaAberto = false;
    // Acts as the cash window would by setting CaixaAberto as the row asks.
    JanelaContada caixa(&JanelasModulos::TformModuloCaixaControle, [abreOCaixa] { Globais::CaixaAberto = abreOCaixa; });
    JanelaContada agenda(&JanelasModulos::TformAgendaSalao);
    // The catcher answers the question with the row's button.
    MessageCatcher mensagens{QMessageBox::StandardButton(resposta)};
    m_teste->janela->item(QStringLiteral("MenuAgenda"))->trigger();
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("O Caixa encontra-se fechado no momento, para realizar "
                                                           "lançamentos faça a abertura do caixa.\n\nAbrir o caixa agora?")});
    // QTEST compares the value with the named column of the current data row.
    QTEST(caixa.vezes, "janelasDoCaixa");
    QTEST(agenda.vezes, "agendas");
    // Reset so the next row and the next slots start with the cash closed.
    Globais::CaixaAberto = false;
}

// The first-day list: each step ticks itself once its data exists, opens its window, and the
// list goes once dismissed.
void TestInicialBanco::primeirosPassos()
{
    Globais::CodigoFuncionarioLogado = 1;
    Globais::CaixaAberto = false;
    // Empties what the steps look for, keeps employee 1, and writes the notices key back to
    // "true", since the visibility rows left it empty.
    for (const char* sql : {"DELETE FROM EMPRESA", "DELETE FROM SERVICOS", "DELETE FROM CAIXA", "DELETE FROM CAIXA_CONTROLE",
                            "DELETE FROM FUNCIONARIOS WHERE FUN_CODIGO <> 1",
                            "UPDATE OR INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_AVISOS', 'true') "
                            "MATCHING (CHAVE)"})
        QVERIFY(funcaoExecutaQuery(QString::fromUtf8(sql)));
    // An empty value clears a dismissal, so the panel may show.
    funcaoAtualizaConfig(QString(), QStringLiteral("formPrincipal_PRIMEIROS_PASSOS"));
    TformInicial* j = m_teste->janela.get();
    PainelPrimeirosPassos* passos = j->painelPrimeirosPassos;
    // Names of the steps whose "feito" property is true, in step order, not in the order they were
    // done.
    const auto feitos = [passos] {
        QStringList nomes;
        for (int p = 0; p < PainelPrimeirosPassos::QuantidadeDePassos; ++p)
            if (passos->botao(PainelPrimeirosPassos::Passo(p))->property("feito").toBool())
                nomes << passos->botao(PainelPrimeirosPassos::Passo(p))->objectName();
        return nomes;
    };
    chamarAvisos();
    QVERIFY(!passos->isHidden());
    // A new database comes with its slots.
    QCOMPARE(feitos(), QStringList{"btnPassoHorarios"});
    QCOMPARE(passos->botao(PainelPrimeirosPassos::Empresa)->text(), QStringLiteral("○ Dados da empresa"));

    QVERIFY(funcaoExecutaQuery(QStringLiteral(
        "INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, EMP_BAIRRO, "
        "EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('B', 'B', '1', '1', 'R', '1', 'B', '1', 'C', 'SP', 'BR')")));
    // A second employee and a service tick the professionals and services steps; the company ticks
    // its own.
    QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (2, 'ANA')")));
    QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_COMISSAO) VALUES ('CORTE', 50, 30)")));
    chamarAvisos();
    QCOMPARE(feitos(), (QStringList{"btnPassoEmpresa", "btnPassoHorarios", "btnPassoProfissionais", "btnPassoServicos"}));
    QCOMPARE(passos->botao(PainelPrimeirosPassos::Empresa)->text(), QStringLiteral("✔ Dados da empresa"));

    // The program still opens for anyone: the notices say so until employee 1 has a password.
    QVERIFY(!j->lbSemSenha->isHidden());
    QVERIFY(j->lbSemSenha->text().contains(QStringLiteral("qualquer pessoa neste computador")));
    QCOMPARE(passos->botao(PainelPrimeirosPassos::Senha)->text(), QStringLiteral("○ Defina a sua senha"));
    ParaVer::guardar(j, QStringLiteral("primeiros-passos-sem-senha"));
    {
        // "Defina a sua senha" opens employee 1 with the password box ready.
        janelasModulos().TformModuloFuncionariosSenha = []() -> JanelasModulos::Janela {
            return TformModuloFuncionariosCadastro::naSenha(QApplication::activeWindow(), 1);
        };
        MessageCatcher mensagens;
        QString focada;
        // Runs when the form opens. It records the focused field, types a password and e-mail, and
        // saves. If the form is still visible after saving, it is rejected so the click below
        // returns.
        AoAbrir<TformModuloFuncionariosCadastro> editor([&focada](TformModuloFuncionariosCadastro* e) {
            focada = e->focusWidget() ? e->focusWidget()->objectName() : QString();
            QTest::keyClicks(e->findChild<QLineEdit*>(QStringLiteral("ed_senha")), QStringLiteral("ROSA2024"));
            QTest::keyClicks(e->findChild<QLineEdit*>(QStringLiteral("ed_email")), QStringLiteral("dona@salao.com.br"));
            e->findChild<QPushButton*>(QStringLiteral("bntSalvarCadastro"))->click();
            if (e->isVisible())
                e->reject();
        });
        passos->botao(PainelPrimeirosPassos::Senha)->click();
        janelasModulos().TformModuloFuncionariosSenha = {};
        QCOMPARE(editor.vezes, 1);
        QCOMPARE(focada, QStringLiteral("ed_senha"));
        QCOMPARE(mensagens.texts(), QStringList());
        // Senha comes first because the list follows step order.
        QCOMPARE(feitos(), (QStringList{"btnPassoSenha", "btnPassoEmpresa", "btnPassoHorarios", "btnPassoProfissionais",
                                        "btnPassoServicos"}));
        QVERIFY(j->lbSemSenha->isHidden());
    }

    // A step opens what its menu item opens; opening the cash there ticks the last one and the
    // list gives way to what comes next: book, attend, close the cash, and the help.
    {
        MessageCatcher mensagens;
        // Each JanelaContada empties its factory member when its block ends.
        JanelaContada horarios(&JanelasModulos::TformHorariosConfig);
        passos->botao(PainelPrimeirosPassos::Horarios)->click();
        QCOMPARE(horarios.vezes, 1);
        JanelaContada caixa(&JanelasModulos::TformModuloCaixaControle, [] { Globais::CaixaAberto = true; });
        passos->botao(PainelPrimeirosPassos::Caixa)->click();
        QCOMPARE(caixa.vezes, 1);
        QVERIFY(!passos->isHidden());
        // With every step done, the buttons hide and the heading changes, but the panel itself
        // stays.
        QCOMPARE(passos->findChild<QLabel*>(QStringLiteral("lbPrimeirosPassos"))->text(), QStringLiteral("Tudo pronto! E agora?"));
        for (int p = 0; p < PainelPrimeirosPassos::QuantidadeDePassos; ++p)
            QVERIFY(passos->botao(PainelPrimeirosPassos::Passo(p))->isHidden());
        // Lets pending layout and paint events run before the snapshot.
        QCoreApplication::processEvents();
        ParaVer::guardar(j, QStringLiteral("primeiros-passos-e-agora"));
        // For each next-step button: its expected text, a name for the failure message and the
        // factory it must call.
        const struct {
            PainelPrimeirosPassos::Seguinte seguinte;
            const char* texto;
            const char* janela;
            MembroJanela membro;
        } seguintes[] = {
            {PainelPrimeirosPassos::Agendar, "→ Agende os clientes na Agenda", "TformAgendaSalao", &JanelasModulos::TformAgendaSalao},
            {PainelPrimeirosPassos::Atender, "→ Atenda e receba no Atendimento", "TformAtendimentoSalao",
             &JanelasModulos::TformAtendimentoSalao},
            {PainelPrimeirosPassos::FecharCaixa, "→ Feche o caixa no fim do dia", "TformModuloCaixaControle",
             &JanelasModulos::TformModuloCaixaControle},
            {PainelPrimeirosPassos::Ajuda, "→ Ajuda: o dia a dia passo a passo", "TformModuloAjuda", &JanelasModulos::TformModuloAjuda},
        };
        for (const auto& s : seguintes) {
            QPushButton* b = passos->botao(s.seguinte);
            QVERIFY(!b->isHidden());
            QCOMPARE(b->text(), QString::fromUtf8(s.texto));
            // Scoped to one iteration, so each factory is counted and then cleared.
            JanelaContada janela(s.membro);
            b->click();
            QVERIFY2(janela.vezes == 1, s.janela);
        }
        QVERIFY(mensagens.messages.isEmpty());
    }

    // Dismissed, it stays away even with a step missing.
    Globais::CaixaAberto = false;
    // The cash is closed again, so a step is missing and the panel returns.
    chamarAvisos();
    QVERIFY(!passos->isHidden());
    passos->btnDispensarPassos->click();
    QVERIFY(passos->isHidden());
    // Dismissing stores "false", which keeps the panel away on the next refresh.
    QCOMPARE(funcaoPegaConfig(QStringLiteral("formPrincipal_PRIMEIROS_PASSOS")), QStringLiteral("false"));
    chamarAvisos();
    QVERIFY(passos->isHidden());
    // Cleared so that a later run starts with the panel allowed.
    funcaoAtualizaConfig(QString(), QStringLiteral("formPrincipal_PRIMEIROS_PASSOS"));
    // Back to the factory password the other tests log in with.
    QVERIFY(funcaoExecutaQuery(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :s, FUN_EMAIL = NULL WHERE FUN_CODIGO = 1"),
                               {{QStringLiteral("s"), SenhaHash::gerar(SenhaPadraoFuncionario())}}));
}


// Counted only when PRO_CON_ESTOQUE is 1, the minimum is set and above zero, and the quantity is
// at most the minimum. A NULL or negative quantity counts; a NULL or zero minimum never counts.
void TestInicialBanco::contagemEstoqueMinimo_data()
{
    QTest::addColumn<QVariant>("quantidade");
    QTest::addColumn<QVariant>("minimo");
    QTest::addColumn<int>("controle");
    QTest::addColumn<int>("contado");

    QTest::newRow("abaixo") << QVariant(2) << QVariant(5) << 1 << 1;
    QTest::newRow("igual") << QVariant(5) << QVariant(5) << 1 << 1;
    QTest::newRow("acima") << QVariant(6) << QVariant(5) << 1 << 0;
    QTest::newRow("estoque negativo") << QVariant(-1) << QVariant(5) << 1 << 1;
    QTest::newRow("estoque vazio") << QVariant(QMetaType(QMetaType::Int)) << QVariant(5) << 1 << 1;
    QTest::newRow("sem mínimo (zero)") << QVariant(0) << QVariant(0) << 1 << 0;
    QTest::newRow("sem mínimo (vazio)") << QVariant(0) << QVariant(QMetaType(QMetaType::Int)) << 1 << 0;
    QTest::newRow("estoque não controlado") << QVariant(2) << QVariant(5) << 2 << 0;
}

void TestInicialBanco::contagemEstoqueMinimo()
{
    QFETCH(QVariant, quantidade);
    QFETCH(QVariant, minimo);
    QFETCH(int, controle);
    QFETCH(int, contado);

    const QSqlDatabase db = QSqlDatabase::database(ConnectionNames::Banco);
    const auto contar = [] {
        return montarAviso(QStringLiteral("N"), TformEstoqueMinimo::sqlContagem(), QStringLiteral("string"));
    };
    // Before the insert only seeded product 1 counts, hence "N [1]".
    const QString antes = contar();
    SqlRunner::execute(db,
                       QStringLiteral("INSERT INTO PRODUTOS (PRO_CODIGO, PRO_NOME, PRO_QTD_ESTOQUE, PRO_MIN_ESTOQUE, "
                                      "PRO_CON_ESTOQUE, PRO_P_VAREJO) VALUES (900, 'Caso', :q, :m, :c, 1)"),
                       {{"q", quantidade}, {"m", minimo}, {"c", controle}});
    const QString depois = contar();
    // Deleted before the comparisons, so a failing row does not leave product 900 behind for the
    // next rows.
    SqlRunner::execute(db, QStringLiteral("DELETE FROM PRODUTOS WHERE PRO_CODIGO = 900"), {});
    QCOMPARE(antes, QStringLiteral("N [1]"));
    // For example, "abaixo" expects "N [2]" and "acima" stays at "N [1]".
    QCOMPARE(depois, QStringLiteral("N [%1]").arg(1 + contado));
}

void TestInicialBanco::listaEstoqueMinimoAbreEntrada()
{
    TformInicial* j = m_teste->janela.get();
    MessageCatcher mensagens;
    QStringList vistos;
    QString produto;
    // Runs when the list opens: it reads name, quantity and minimum from columns 1 to 3, then sets
    // up the entry window's handler before pressing Return.
    quandoAbrir("TformEstoqueMinimo", [&](QDialog* lista) {
        auto* grade = lista->findChild<QTableWidget*>(QStringLiteral("gradeEstoqueMinimo"));
        // The `grade` check leaves `vistos` empty if the grid is missing, so the comparison fails
        // instead of crashing.
        for (int linha = 0; grade && linha < grade->rowCount(); ++linha)
            vistos << grade->item(linha, 1)->text() + QLatin1Char('/') + grade->item(linha, 2)->text()
                    + QLatin1Char('/') + grade->item(linha, 3)->text();
        // Registered before Return, because Return on the grid opens the entry window for the
        // chosen row.
        quandoAbrir("TformEstoqueEntrada", [&](QDialog* entrada) {
            produto = entrada->findChild<QLineEdit*>(QStringLiteral("ed_codigo_produto"))->text() + QLatin1Char('/')
                + entrada->findChild<QLineEdit*>(QStringLiteral("ed_produto_nome"))->text();
            // Records the code and name the entry window opened with, then closes it with Esc.
            QTest::keyClick(entrada, Qt::Key_Escape);
        });
        QTest::keyClick(grade, Qt::Key_Return);
        // Back on the list, Esc closes it.
        QTest::keyClick(lista, Qt::Key_Escape);
    });
    // The click blocks until both dialogs are closed by the handlers above.
    QTest::mouseClick(j->lbEstoqueMinimo, Qt::LeftButton);
    QCOMPARE(vistos, QStringList{QStringLiteral("Esmalte Vermelho/1/3")});
    // "Entrada no Estoque" opened on the chosen product.
    QCOMPARE(produto, QStringLiteral("1/Esmalte Vermelho"));
    // No modal window may be left open after the two Esc presses.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(mensagens.texts(), QStringList{});
}

// QTEST_MAIN creates the QApplication and runs the slots in declaration order.
QTEST_MAIN(TestInicialBanco)
#include "tst_inicial_banco.moc"
