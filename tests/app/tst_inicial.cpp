/*
 * Tests the program's main window and its start-up path. The menu, status bar, clock, notice panel
 * and cash-gated agenda are checked against a freshly built window. The start-up path is driven
 * through JanelaInicialTeste in a PastaPrograma folder holding a chosen config-local.ini and
 * database file. Message boxes are captured by MessageCatcher, the settings window is intercepted
 * by AoAbrir, and hand-over scripts are captured by Lancamentos instead of being run. The tests
 * then read the messages, the counters and the recorded restore script. init and cleanup reset the
 * shared globals (the start-up log, the cash flag, formBanco and the agenda factory) so each test
 * starts from the same state.
 */
#include "BackupTool.h"
#include "BarraStatusPaineis.h"
#include "ConexaoBanco.h"
#include "FuncoesData.h"
#include "Globais.h"
#include "HandOver.h"
#include "JanelaModal.h"
#include "JanelaInicialTeste.h"
#include "LogInicial.h"
#include "MessageCatcher.h"
#include "PastaPrograma.h"
#include "Programa.h"
#include "TformBanco.h"
#include "TformModuloConfigBanco.h"
#include "uController.h"

#include <QAction>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTime>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closing sentence of every connection failure; bancoExiste appends it after two carriage returns,
// so both texts share the same ending.
const QString naoConectou = QStringLiteral(
    "ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!");
// Shown when the database file is present but the connection still fails, so the message points at
// the engine instead of the path.
const QString bancoExiste = QStringLiteral(
    "Seu banco de dados existe no caminho informado. Mas não obtivemos sucesso na conexão, verifique o Firebird "
    "está instalado e iniciado.\r\r") + naoConectou;
// Opening of the first-run creation question; the tests append the support contact to it before
// comparing the whole text.
const QString perguntaCriacao = QStringLiteral(
    "Não foi localizado o Banco de Dados. É a primeira vez que você vai utilizar o programa?\rCaso seja a primeira "
    "vez que está executando o programa clique em sim para que seu Banco de Dados seja criado.\rSe estiver tendo "
    "alguma dificuldade entre em contato conosco pelo e-mail: ");

// An error box of the connection check: the sentence, then the driver's text in quotes.
bool ehErroDeConexao(const MessageRequest& m, const QString& frase)
{
    // The suffix after the sentence is 26 characters long (two carriage returns, the label, the
    // colon, a space, a quote and a space). Requiring a length above frase.size() + 27 leaves at
    // least 2 more characters: the closing quote plus at least one character of driver text, so an
    // empty quote pair does not count.
    return m.icon == QMessageBox::Critical && m.text.startsWith(frase + QStringLiteral("\r\rDados técnicos do erro: \" "))
        && m.text.endsWith(QLatin1Char('"')) && m.text.size() > frase.size() + 27;
}

// The settings window points to the restore of the empty backup whenever the database is missing
// from this computer; these tests look at what comes around it.
void semAvisoDePrimeiraExecucao(MessageCatcher& mensagens)
{
    // Drops the first-run note wherever it sits in the list, so the indexes and counts checked
    // afterwards depend only on the error boxes.
    mensagens.messages.removeIf([](const MessageRequest& m) {
        return m.text.startsWith(QStringLiteral("Caso seja a primeira execução do programa"));
    });
}

// While alive, records every hand-over launch (the script's path and the script itself) instead of
// running anything, so a test can inspect the restore that start-up would have started.
struct Lancamentos {
    QList<HandOverScript> scripts;
    QStringList caminhos;
    Lancamentos()
    {
        // Returning true reports the launch as done, so the code under test carries on as after a
        // real launch.
        HandOver::redirectLaunch([this](const QString& caminho, const HandOverScript& script) {
            caminhos << caminho;
            scripts << script;
            return true;
        });
    }
    // Passes an empty callback on destruction, so the recording stays bound to this object's
    // lifetime.
    ~Lancamentos() { HandOver::redirectLaunch({}); }
};

// The first bytes of a database file (header page, 8192-byte pages) and nothing more.
QByteArray cabecalhoDeBanco()
{
    // 64 zero bytes with two set, enough to pass for the start of a database file while the rest
    // of the file is absent.
    QByteArray bytes(64, '\0');
    bytes[0] = 1;
    bytes[17] = 0x20;
    return bytes;
}

// The app folder cannot be written while alive; root, whom permissions do not stop, acts as
// nobody meanwhile.
struct PastaSemGravacao {
    // Folder whose mode is changed; the destructor sets it back to 0700 so the temporary folder
    // can be emptied and removed.
    QString pasta;
    // 0555 removes write permission for everyone, including the owner. The effective user is
    // changed only when running as root, and QVERIFY aborts the constructor if that change fails.
    explicit PastaSemGravacao(const QString& p) : pasta(p)
    {
        ::chmod(QFile::encodeName(pasta).constData(), 0555);
        if (::geteuid() == 0)
            QVERIFY(::seteuid(65534) == 0);
    }
    // Goes back to effective user 0 only when the real user is root, which is the only case where
    // the constructor changed it. The folder's mode is then restored either way.
    ~PastaSemGravacao()
    {
        if (::getuid() == 0)
            [[maybe_unused]] const int r = ::seteuid(0);
        ::chmod(QFile::encodeName(pasta).constData(), 0700);
    }
};

// Object names of a menu's actions in menu order, separators included, so a comparison checks both
// membership and position.
QStringList nomesDoMenu(const QMenu* menu)
{
    QStringList nomes;
    for (const QAction* a : menu->actions())
        nomes << a->objectName();
    return nomes;
}

}  // namespace

// Widget tests build a TformInicial directly. Start-up tests use JanelaInicialTeste, whose
// counters terminos and logins tell whether the program ended or reached the login.
class TestInicial : public QObject {
    Q_OBJECT

public slots:
    // Registered as the https URL handler in paginaECalculadoraDizemOQueFalta, so opening the home
    // page lands in m_paginasAbertas instead of a browser.
    void abrirNavegador(const QUrl& url) { m_paginasAbertas << url.toString(); }

private slots:
    // Every test starts with an empty start-up log and the cash closed, because several tests read
    // the log or depend on the cash state.
    void init()
    {
        LogInicial::limpar();
        Globais::CaixaAberto = false;
    }
    // formBanco may be left behind by start-up tests. Deleting a null pointer does nothing, so
    // this is harmless when it was never created.
    void cleanup()
    {
        delete formBanco;
        // Undoes the counting agenda factory installed by agendaExigeCaixaAberto, so later windows
        // use the default again.
        janelasModulos().TformAgendaSalao = {};
    }

    void menuPrincipalNaOrdem_data();
    void menuPrincipalNaOrdem();
    void itensDoMenu_data();
    void itensDoMenu();
    void paginaECalculadoraDizemOQueFalta_data();
    void paginaECalculadoraDizemOQueFalta();
    void botoesAvisosEBarraDeStatus();
    void relogioAtualizaOPainel3();
    void ajusteDaBarraDeStatus();
    void agendaExigeCaixaAberto();

    void falhaDeConexao_data();
    void falhaDeConexao();
    void criacaoNoPrimeiroUso_data();
    void criacaoNoPrimeiroUso();
    void inicioExplicaOQueEstaErrado_data();
    void inicioExplicaOQueEstaErrado();
    void destinoDaRestauracao_data();
    void destinoDaRestauracao();

private:
    QStringList m_paginasAbertas;
};

// One row per top-level menu with its expected item names in order. Names such as N4 mark
// separator positions.
void TestInicial::menuPrincipalNaOrdem_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<QStringList>("itens");

    QTest::newRow("Cadastros") << "Cadastros" << true
                               << QStringList{"MenuClientes", "MenuFornecedores", "Funcionarios1", "N4", "Servios1",
                                              "Produtos1", "Horrios1", "N1", "GrupodeClientes1",
                                              "PermissesdeFuncionarios1", "N2", "Empresa1", "N3", "Sair1"};
    QTest::newRow("Controle") << "Controle" << true
                              << QStringList{"MenuAgenda", "MenuAtendimento", "N5", "EntradanoEstoque1"};
    QTest::newRow("Controle Financeiro")
        << "Controle Financeiro" << true
        << QStringList{"MenuControleCaixa", "N6", "HistricodoCaixa1", "MenuCaixa", "SaldoemCaixa1", "N10",
                       "MenuReceber", "ContasaReceberporCliente1", "MenuPagar", "ContasaPagarporFornecedor1",
                       "BalanoReceberPagar1", "N12", "PagarFuncionarios1", "ConsultarPagamentos1",
                       "GeradorFinanceiro1"};
    QTest::newRow("Gráficos") << "Gráficos" << true
                              << QStringList{"CaixaporPerodoAnual1", "CaixaporPerodoMensal1", "CaixaporPerodoDiriol1",
                                             "N23", "InabiplnciaporPerodo1", "N22", "PaineldoSalao1"};
    QTest::newRow("Relatórios") << "Relatórios" << true
                                << QStringList{"Clientes1", "Fornecedores1", "Funcionarios2", "N29", "SaldoemCaixa2",
                                               "LivrodoCaixa1", "ContasaPagar1", "ContasaReceber1",
                                               "FuncionariosPagamentos1", "ExtratodeComissoes1"};
    QTest::newRow("Ferramentas") << "Ferramentas" << true
                                 << QStringList{"BackupRestaurao1", "OtimizarBancodeDados1", "N15", "Calculadora1",
                                                "N16", "rocadeUsurio1", "N18", "configConexao",
                                                "ConfiguraesGerais1", "ConfiguraesdeFormulrios1",
                                                "ImportarCadastrosdeLista1"};
    QTest::newRow("Ajuda?") << "Ajuda?" << true
                            << QStringList{"MenuIndiceAjuda", "DicasdoPrograma1", "N13", "MenuPaginaInicial", "N24",
                                           "Atualizar1", "DvidasSugestesCrticasElogios1", "N25", "SobreoPrograma1"};
}

// Each row also re-checks the full list and order of top-level titles, so a reordered menu bar
// fails every row.
void TestInicial::menuPrincipalNaOrdem()
{
    QFETCH(QString, titulo);
    QFETCH(bool, visivel);
    QFETCH(QStringList, itens);

    TformInicial janela;
    const QList<QAction*> menus = janela.MenuPrincipal->actions();
    QStringList titulos;
    for (const QAction* m : menus)
        titulos << m->text();
    QCOMPARE(titulos, (QStringList{"Cadastros", "Controle", "Controle Financeiro", "Gráficos", "Relatórios",
                                   "Ferramentas", "Ajuda?"}));

    // titulos.indexOf picks the top-level action whose text matches this row; the comparison above
    // guarantees that it exists.
    const QAction* menu = menus.at(titulos.indexOf(titulo));
    QCOMPARE(menu->isVisible(), visivel);
    QCOMPARE(nomesDoMenu(menu->menu()), itens);
    // Only names made of N followed by a positive number must be separators. For example, "N12"
    // gives mid(1) = "12", so it must be a separator, while "MenuClientes" must not be one. A bare
    // "N" would give 0 and must not be a separator either.
    for (const QAction* a : menu->menu()->actions())
        QCOMPARE(a->isSeparator(), a->objectName().startsWith(QLatin1Char('N'))
                                       && a->objectName().mid(1).toInt() > 0);
}

// padrao marks the item that its menu reports as defaultAction; at most one item per menu can be
// the default.
void TestInicial::itensDoMenu_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<bool>("padrao");

    QTest::newRow("Clientes") << "MenuClientes" << "Clientes..." << true << true;
    QTest::newRow("Horários") << "Horrios1" << "Horários..." << true << false;
    QTest::newRow("Permissões") << "PermissesdeFuncionarios1" << "Permissões..." << true << false;
    QTest::newRow("Sair") << "Sair1" << "Sair" << true << false;
    QTest::newRow("Agenda") << "MenuAgenda" << "Agenda..." << true << false;
    QTest::newRow("Atendimento") << "MenuAtendimento" << "Atendimento..." << true << true;
    QTest::newRow("Estoque") << "EntradanoEstoque1" << "Entrada no Estoque..." << true << false;
    QTest::newRow("Controle do Caixa") << "MenuControleCaixa" << "Controle do Caixa..." << true << true;
    QTest::newRow("Saldo em Caixa (oculto)") << "SaldoemCaixa1" << "Saldo em Caixa..." << false << false;
    QTest::newRow("Balanço") << "BalanoReceberPagar1" << "Balanço Receber/Pagar..." << true << false;
    QTest::newRow("Consultar Pagamentos") << "ConsultarPagamentos1" << "Consultar Pagamentos" << true << false;
    QTest::newRow("Inadimplência") << "InabiplnciaporPerodo1" << "Inadimplência..." << true << false;
    QTest::newRow("Painel do Salão") << "PaineldoSalao1" << "Painel do Salão..." << true << false;
    QTest::newRow("Relatório Saldo (oculto)") << "SaldoemCaixa2" << "Saldo em Caixa..." << false << false;
    QTest::newRow("Funcionários Pagamentos (oculto)")
        << "FuncionariosPagamentos1" << "Funcionários Pagamentos..." << false << false;
    QTest::newRow("Backup") << "BackupRestaurao1" << "Backup/Restauração..." << true << false;
    QTest::newRow("Otimizar (oculto)") << "OtimizarBancodeDados1" << "Otimizar Banco de Dados..." << false << false;
    QTest::newRow("Troca de Usuário") << "rocadeUsurio1" << "Troca de Usuário..." << true << false;
    QTest::newRow("Conexão") << "configConexao" << "Config. de Conexão..." << true << false;
    QTest::newRow("Configurações Gerais") << "ConfiguraesGerais1" << "Configurações Gerais..." << true << true;
    QTest::newRow("Formulários (oculto)")
        << "ConfiguraesdeFormulrios1" << "Configurações de Formulários..." << false << false;
    QTest::newRow("Dicas (oculto)") << "DicasdoPrograma1" << "Dicas do Programa..." << false << false;
    QTest::newRow("Dúvidas") << "DvidasSugestesCrticasElogios1" << "Dúvidas/Sugestões/Críticas/Elogios" << true
                             << false;
    QTest::newRow("Sobre") << "SobreoPrograma1" << "Sobre o Programa..." << true << false;
}

void TestInicial::itensDoMenu()
{
    QFETCH(QString, nome);
    QFETCH(QString, titulo);
    QFETCH(bool, visivel);
    QFETCH(bool, padrao);

    TformInicial janela;
    // Finds the action by object name; QVERIFY stops the row if the name is not found.
    const QAction* item = janela.item(nome);
    QVERIFY(item);
    QCOMPARE(item->text(), titulo);
    QCOMPARE(item->isVisible(), visivel);
    // The item's parent must be the QMenu that holds it, since the default-action check asks that
    // menu.
    const auto* menu = qobject_cast<QMenu*>(item->parent());
    QVERIFY(menu);
    QCOMPARE(menu->defaultAction() == item, padrao);
}

// falta is the start of the information message shown when the program the item needs cannot be
// found.
void TestInicial::paginaECalculadoraDizemOQueFalta_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("falta");

    QTest::newRow("Calculadora") << "Calculadora1" << "Nenhuma calculadora foi encontrada neste computador.";
    QTest::newRow("Página Inicial") << "MenuPaginaInicial"
                                    << "Nenhum navegador de internet foi encontrado neste computador";
}

// With neither a browser nor a calculator on this computer the items say what is missing;
// once one is installed they hand over to it without a word.
void TestInicial::paginaECalculadoraDizemOQueFalta()
{
    // The first half runs with PATH pointing only at an empty temporary folder, so no executable
    // can be found. The second half puts a script into that same folder.
    QFETCH(QString, nome);
    QFETCH(QString, falta);
    const QByteArray path = qgetenv("PATH");
    // The guard puts the original PATH back even when a QCOMPARE returns early, so later tests see
    // the real PATH.
    auto restaurar = qScopeGuard([&path] { qputenv("PATH", path); });
    QTemporaryDir vazia;
    qputenv("PATH", QFile::encodeName(vazia.path()));

    TformInicial janela;
    QAction* item = janela.item(nome);
    QVERIFY(item);
    {
        MessageCatcher mensagens;
        item->trigger();
        QCOMPARE(mensagens.messages.size(), 1);
        // For the home page the message also ends with the page address, so the user still learns
        // where to go.
        QVERIFY2(mensagens.messages.first().text.startsWith(falta), qPrintable(mensagens.messages.first().text));
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Information);
        if (nome == QLatin1String("MenuPaginaInicial"))
            QVERIFY(mensagens.messages.first().text.endsWith(Programa::paginaInicial()));
    }

    // Installed: a calculator on PATH (the stand-in records its start), a browser taking the page.
    const QString marca = vazia.filePath(QStringLiteral("iniciada"));
    QFile calculadora(vazia.filePath(QStringLiteral("gnome-calculator")));
    QVERIFY(calculadora.open(QIODevice::WriteOnly));
    calculadora.write("#!/bin/sh\n: > \"${0%/*}/iniciada\"\n");
    calculadora.close();
    // Without the owner execute bit the file would not be found as a runnable program on PATH.
    calculadora.setPermissions(calculadora.permissions() | QFileDevice::ExeOwner);
    m_paginasAbertas.clear();
    // Routes https URLs to abrirNavegador on this object; the guard below removes the handler when
    // the function returns.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abrirNavegador");
    auto semNavegador = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
    MessageCatcher mensagens;
    item->trigger();
    // The page is recorded during trigger(). The calculator runs as a separate process, so
    // QTRY_VERIFY polls until its mark file appears.
    if (nome == QLatin1String("MenuPaginaInicial"))
        QCOMPARE(m_paginasAbertas, QStringList{Programa::paginaInicial()});
    else
        QTRY_VERIFY(QFile::exists(marca));
    // Once the program is available, the item shows no message at all.
    QVERIFY(mensagens.messages.isEmpty());
}

void TestInicial::botoesAvisosEBarraDeStatus()
{
    TformInicial janela;
    // Constructing the window sets the global formInicial to it, and code elsewhere reaches the
    // window through that pointer.
    QCOMPARE(formInicial, &janela);

    QVERIFY(janela.formPrincipal_MENU_BOTOES->isHidden());
    QStringList botoes;
    // Buttons are listed as objectName=text in the order findChildren returns them, so both labels
    // and order are compared.
    for (const QPushButton* b : janela.formPrincipal_MENU_BOTOES->findChildren<QPushButton*>())
        botoes << b->objectName() + QLatin1Char('=') + b->text();
    QCOMPARE(botoes, (QStringList{"btnAgenda=Agenda", "btnAtendimentoSalao=Atendimento",
                                  "bntCaixa=Controle do Caixa...", "bntReceber=Contas a Receber",
                                  "bntPagar=Contas a Pagar", "bntClientes=Clientes",
                                  "bntFornecedores=Fornecedores", "bntPainelSalao=Painel do Salão"}));

    QVERIFY(janela.panelAvisos->isHidden());
    QCOMPARE(janela.label_avisos->text(), QStringLiteral("Avisos:"));
    QCOMPARE(janela.lbClientesAniversarioMes->text(), QStringLiteral("Clientes fazendo anivesário no Mês [0]"));
    QCOMPARE(janela.lbContasPagarMes->text(), QStringLiteral("Contas a Pagar Neste Mês [R$ 0,00]"));
    QVERIFY(janela.log->isHidden());

    // Four panels; only the widths of the first three are fixed here, and relogioAtualizaOPainel3
    // checks the contents of panels 2 and 3.
    QCOMPARE(janela.BarraStatus->paineis(), 4);
    QCOMPARE(janela.BarraStatus->texto(1), QStringLiteral("Uso Exclusivo para: SUA EMPRESA"));
    QCOMPARE(janela.BarraStatus->largura(0), 220);
    QCOMPARE(janela.BarraStatus->largura(1), 310);
    QCOMPARE(janela.BarraStatus->largura(2), 200);
    // The 10 ms single-shot start timer has not been started by construction alone, while the
    // clock timer already runs.
    QVERIFY(!janela.TimerComeca->isActive());
    QVERIFY(janela.TimerComeca->isSingleShot());
    QCOMPARE(janela.TimerComeca->interval(), 10);
    QVERIFY(janela.TimerRelogio->isActive());

    // The controller and the login open the connection settings by name.
    QVERIFY(qobject_cast<TformModuloConfigBanco*>(janelasModulos().TformModuloConfigBanco().get()));

    // The start-up log memo shows what was logged before and after the window existed.
    LogInicial::adicionar(QStringLiteral("linha de teste"));
    // The line is added after the window exists and must still reach its memo, so the memo follows
    // the log rather than copying it once.
    QVERIFY(janela.log->toPlainText().endsWith(QStringLiteral("linha de teste")));
}

void TestInicial::relogioAtualizaOPainel3()
{
    // Exactly two digits for hours, minutes and seconds, anchored at both ends, so any other text
    // on panel 3 fails.
    static const QRegularExpression hora(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    TformInicial janela;
    // The time and today's date from the start, before the first tick.
    const int diferenca = qAbs(QTime::currentTime().secsTo(QTime::fromString(janela.BarraStatus->texto(3), QStringLiteral("HH:mm:ss"))));
    // Allows 5 seconds of drift. The second bound covers a run that crosses midnight: at 23:59:58
    // with the panel showing 00:00:01, secsTo gives -86397, whose absolute value is at least
    // 86395.
    QVERIFY2(diferenca <= 5 || diferenca >= 86400 - 5, qPrintable(janela.BarraStatus->texto(3)));
    QCOMPARE(janela.BarraStatus->texto(2), funcaoDataExtenso(QDate::currentDate()));
    // Overwriting panel 3 with "--" means a match after the tick can only come from the timer
    // writing the time again.
    janela.BarraStatus->setTexto(3, QStringLiteral("--"));
    QSignalSpy tique(janela.TimerRelogio, &QTimer::timeout);
    // Waits up to 3 seconds for one timeout of the clock timer.
    QVERIFY(tique.wait(3000));
    QVERIFY2(hora.match(janela.BarraStatus->texto(3)).hasMatch(), qPrintable(janela.BarraStatus->texto(3)));
}

void TestInicial::ajusteDaBarraDeStatus()
{
    // Four panels with the same first three widths as the main window.
    BarraStatusPaineis barra({220, 310, 200, 50});
    barra.setTexto(0, QStringLiteral("Velora Salão de Beleza 1.0.0.0"));
    barra.setTexto(3, QStringLiteral("um texto bem comprido que não muda a largura do último painel"));
    const int ultimo = barra.largura(3);
    // Panel 0 takes its text width plus both borders plus 20. For example, text 180 wide with a
    // border of 2 gives 180 + 4 + 20 = 204. Panel 3 is the last one and keeps its width, and index
    // 9 does not exist, so that call must not change anything or fail.
    funcaoAjustaStatusBar(&barra, 0);
    funcaoAjustaStatusBar(&barra, 3);
    funcaoAjustaStatusBar(&barra, 9);
    QCOMPARE(barra.largura(0), QFontMetrics(barra.font()).horizontalAdvance(barra.texto(0))
                                   + 2 * barra.bordaEntrePaineis() + 20);
    QCOMPARE(barra.largura(3), ultimo);

    // With a single panel, index 0 is also the last panel, so adjusting it leaves the width
    // unchanged. A null bar must be accepted without effect.
    BarraStatusPaineis simples({100});
    simples.setTexto(0, QStringLiteral("um texto bem comprido para um painel só"));
    const int antes = simples.largura(0);
    funcaoAjustaStatusBar(&simples, 0);
    funcaoAjustaStatusBar(nullptr, 0);
    QCOMPARE(simples.largura(0), antes);
}

void TestInicial::agendaExigeCaixaAberto()
{
    int abertas = 0;
    // Replaces the agenda window factory with one that counts its calls. Its dialog accepts itself
    // on the next event-loop pass, so opening the agenda returns without user input.
    janelasModulos().TformAgendaSalao = [&abertas] {
        ++abertas;
        auto d = std::make_unique<QDialog>();
        QTimer::singleShot(0, d.get(), &QDialog::accept);
        return d;
    };
    TformInicial janela;
    // Counts triggers of the cash-control item: answering No must not open the cash window either.
    QSignalSpy caixa(janela.item(QStringLiteral("MenuControleCaixa")), &QAction::triggered);

    const QString fechado = QStringLiteral(
        "O Caixa encontra-se fechado no momento, para realizar lançamentos faça a abertura do caixa.\n\n"
        "Abrir o caixa agora?");
    {
        // "Não" to the offer: neither the cash window nor the book.
        MessageCatcher mensagens(QMessageBox::No);
        // Both the menu item and the toolbar button go through the same check, so the closed-cash
        // question appears twice and the agenda count stays at 0.
        Globais::CaixaAberto = false;
        janela.item(QStringLiteral("MenuAgenda"))->trigger();
        janela.btnAgenda->click();
        QCOMPARE(abertas, 0);
        QCOMPARE(caixa.count(), 0);
        QCOMPARE(mensagens.texts().count(fechado), 2);
        QCOMPARE(mensagens.messages[0].title, QStringLiteral("Mensagem"));
        QCOMPARE(mensagens.messages[0].icon, QMessageBox::Question);
        QCOMPARE(mensagens.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    {
        MessageCatcher mensagens;
        // With the cash open, the agenda opens directly: one factory call and no closed-cash
        // question.
        Globais::CaixaAberto = true;
        janela.item(QStringLiteral("MenuAgenda"))->trigger();
        QCOMPARE(abertas, 1);
        QCOMPARE(caixa.count(), 0);
        QVERIFY(!mensagens.texts().contains(fechado));
    }
}

// config uses '@' for the program folder. arquivoExistente names a file created there with a
// database header, and an empty value creates none. frases are the expected openings of the
// messages, in order.
void TestInicial::falhaDeConexao_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("arquivoExistente");
    QTest::addColumn<QStringList>("frases");  // how each message starts

    // A file that starts like a database but is cut short: the engine's own error.
    QTest::newRow("arquivo do Database existe")
        << "[Banco_Dados]\nProtocol=firebird-embedded\nDatabase=@/estragado.fdb\n" << "estragado.fdb"
        << QStringList{bancoExiste, naoConectou};
    // The configured file is absent, but the default-named database file exists, and the message
    // still says the database exists.
    QTest::newRow("banco padrão existe") << "[Banco_Dados]\nProtocol=firebird-embedded\nDatabase=@/outro.fdb\n"
                                         << "SALAO_DADOS.FDB" << QStringList{bancoExiste, naoConectou};
    // A server never reached: one message saying what happened, no creation offered.
    // Port 1 is privileged: nothing listens there.
    QTest::newRow("porta fechada") << "[Banco_Dados]\nProtocol=firebird-3.0\nHostName=127.0.0.1\nPort=1\n"
                                   << "SALAO_DADOS.FDB"
                                   << QStringList{"Não foi possível conectar ao servidor 127.0.0.1:1: conexão recusada.\r"};
    // The .invalid domain never resolves, so the name lookup itself fails. The message names the
    // default port 3050 because the config gives none.
    QTest::newRow("servidor inexistente")
        << "[Banco_Dados]\nProtocol=firebird-3.0\nHostName=salao.invalid\nDatabase=@/nada.fdb\n" << ""
        << QStringList{"Não foi possível conectar ao servidor salao.invalid:3050: servidor não encontrado na rede.\r"};
}

void TestInicial::falhaDeConexao()
{
    QFETCH(QString, config);
    QFETCH(QString, arquivoExistente);
    QFETCH(QStringList, frases);

    PastaPrograma pasta;
    // Every '@' in the config becomes the folder's path before the file is written.
    pasta.escrever(QStringLiteral("config-local.ini"), QString(config).replace(QLatin1Char('@'), pasta.caminho()).toUtf8());
    if (!arquivoExistente.isEmpty())
        pasta.escrever(arquivoExistente, cabecalhoDeBanco());

    Lancamentos lancamentos;
    MessageCatcher mensagens;
    // Intercepts each opening of the connection settings window, which is rejected and counted in
    // vezes.
    AoAbrir<TformModuloConfigBanco> configuracoes(rejeitar, EnquantoAberta);
    JanelaInicialTeste teste;
    teste.iniciar();

    // The first-run note can appear whenever the database is missing locally; it is dropped so the
    // count reflects only the expected messages.
    semAvisoDePrimeiraExecucao(mensagens);
    QCOMPARE(mensagens.messages.size(), frases.size());
    for (qsizetype i = 0; i < frases.size(); ++i) {
        const MessageRequest& m = mensagens.messages[i];
        // A message may be either the full technical-error form or just start with the expected
        // sentence; in both cases it must be Critical.
        QVERIFY2(ehErroDeConexao(m, frases[i]) || (m.text.startsWith(frases[i]) && m.icon == QMessageBox::Critical),
                 qPrintable(m.text));
        QVERIFY2(!m.text.contains(QStringLiteral("perdida")), qPrintable(m.text));
    }
    QCOMPARE(mensagens.messages[0].title, Globais::NomePrograma + QStringLiteral(" 1.0.0.0 - Mensagem"));
    // The settings window opens exactly once, and start-up ends without reaching the login or
    // launching any script.
    QCOMPARE(configuracoes.vezes, 1);
    QVERIFY(teste.terminos >= 1);
    QCOMPARE(teste.logins, 0);
    QVERIFY(lancamentos.scripts.isEmpty());
    // The start-up log must record that the connection failed and that the settings procedure was
    // called.
    QVERIFY(LogInicial::linhas().contains(
        QStringLiteral("## Erro ao conectar no banco.. chamar procedimentos de espace e configuração!\r")));
}

void TestInicial::criacaoNoPrimeiroUso_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QMessageBox::StandardButton>("resposta");
    QTest::addColumn<QString>("destino");

    // destino is the restore target that gbak must receive. '@' is the folder, and %H/%P are the
    // test server's host and port. An empty destino goes with No, where nothing is restored.
    QTest::newRow("embutido, Sim") << "[Banco_Dados]\nProtocol=firebird-embedded\n" << QMessageBox::Yes
                                   << "@/SALAO_DADOS.FDB";
    // The embedded engine has no server: a host name left in the file changes nothing.
    QTest::newRow("embutido com servidor, Sim")
        << "[Banco_Dados]\nProtocol=firebird-embedded\nHostName=outro-pc\n" << QMessageBox::Yes << "@/SALAO_DADOS.FDB";
    // A server that answers but has no such database (the private test server, "host/port").
    QTest::newRow("server local, Sim") << "[Banco_Dados]\nProtocol=firebird-3.0\nHostName=%H\nPort=%P\n"
                                          "Database=@/meu banco.fdb\n"
                                       << QMessageBox::Yes << "%H/%P:@/meu banco.fdb";
    // Declining creation leads to the settings window and the common connection error instead of a
    // restore.
    QTest::newRow("embutido, Não") << "[Banco_Dados]\nProtocol=firebird-embedded\n" << QMessageBox::No << "";
}

void TestInicial::criacaoNoPrimeiroUso()
{
    QFETCH(QString, config);
    QFETCH(QMessageBox::StandardButton, resposta);
    QFETCH(QString, destino);
    // VELORA_TEST_FB_SERVER holds "host/port". For "fb/3050", section 0 gives "fb" and section 1
    // gives "3050", so the server row's destino becomes "fb/3050:<folder>/meu banco.fdb".
    const QString servidor = qEnvironmentVariable("VELORA_TEST_FB_SERVER");
    if (config.contains(QLatin1String("%H"))) {
        if (servidor.isEmpty())
            QSKIP("no Firebird test server");
        for (QString* texto : {&config, &destino})
            texto->replace(QStringLiteral("%H"), servidor.section(QLatin1Char('/'), 0, 0))
                .replace(QStringLiteral("%P"), servidor.section(QLatin1Char('/'), 1));
    }

    PastaPrograma pasta;
    pasta.escrever(QStringLiteral("config-local.ini"), QString(config).replace(QLatin1Char('@'), pasta.caminho()).toUtf8());
    destino.replace(QLatin1Char('@'), pasta.caminho());

    Lancamentos lancamentos;
    MessageCatcher mensagens;
    // Queued answer for the first question box, the creation question.
    mensagens.answers << resposta;
    AoAbrir<TformModuloConfigBanco> configuracoes(rejeitar, EnquantoAberta);
    JanelaInicialTeste teste;
    teste.iniciar();

    QVERIFY(!mensagens.messages.isEmpty());
    const MessageRequest& pergunta = mensagens.messages.first();
    QCOMPARE(pergunta.text, perguntaCriacao + QStringLiteral("suporte@velorasistemas.com.br"));
    QCOMPARE(pergunta.icon, QMessageBox::Question);
    QCOMPARE(pergunta.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(pergunta.title, Globais::NomePrograma + QStringLiteral(" 1.0.0.0 - Mensagem"));
    QVERIFY(teste.terminos >= 1);
    QCOMPARE(teste.logins, 0);

    // On No the settings window opens twice: once after the refusal and once more at the common
    // end. The question and the connection error are the only messages left after the first-run
    // note is dropped.
    if (resposta == QMessageBox::No) {
        // The settings window, then the common end: the error box and the settings window again.
        semAvisoDePrimeiraExecucao(mensagens);
        QCOMPARE(configuracoes.vezes, 2);
        QCOMPARE(mensagens.messages.size(), 2);
        QVERIFY(ehErroDeConexao(mensagens.messages[1], naoConectou));
        QVERIFY(lancamentos.scripts.isEmpty());
        return;
    }

    // On Yes the question is the only message, no settings window opens and exactly one restore
    // script is handed over.
    QCOMPARE(mensagens.messages.size(), 1);
    QCOMPARE(configuracoes.vezes, 0);
    QCOMPARE(lancamentos.scripts.size(), 1);
    const HandOverScript& script = lancamentos.scripts.first();
    const ShellCommand gbak = script.commands().first();
    QCOMPARE(gbak.program, BackupTool::caminhoGbak());
    // A ':' in destino means a server target. For a server the restore is a single gbak command
    // that writes straight to host/port:path.
    if (destino.contains(QLatin1Char(':'))) {
        QCOMPARE(script.commands().size(), 1);
        QCOMPARE(gbak.arguments, (QStringList{"-c", "-v", pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk")), destino}));
    } else {
        // Embedded: restored beside the database, renamed only when gbak succeeded.
        QVERIFY(script.stopAtFailure());
        QCOMPARE(script.commands().size(), 2);
        QCOMPARE(gbak.arguments, (QStringList{"-c", "-v", pasta.caminho(QStringLiteral("SALAO_DADOS_VAZIO.fbk")),
                                              destino + QStringLiteral(".restaurando")}));
        // The last command's final two arguments move the restored file from .restaurando to
        // .novo.
        QCOMPARE(script.commands().last().arguments.mid(script.commands().last().arguments.size() - 2),
                 (QStringList{destino + QStringLiteral(".restaurando"), destino + QStringLiteral(".novo")}));
    }
    // The credentials travel in the script's environment, and the check below shows the written
    // file does not contain the password.
    QCOMPARE(script.environment().value(QStringLiteral("ISC_USER")), QStringLiteral("SYSDBA"));
    QCOMPARE(script.environment().value(QStringLiteral("ISC_PASSWORD")), ConnectionSettings::defaultPassword());
    QVERIFY(script.restart());

    // The script on disk stops this process, restores and starts the program again; the password
    // never appears in it.
    QCOMPARE(lancamentos.caminhos.first(), pasta.caminho(HandOverScript::fileName(HandOverScript::nativeShell())));
    // Reads the script file written to the program folder under the native shell's file name; it
    // must carry the gbak switches and stop this process by its PID.
    const QString texto = pasta.ler(HandOverScript::fileName(HandOverScript::nativeShell()));
    QVERIFY2(texto.contains(QStringLiteral(" -c -v ")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("kill -TERM %1").arg(QCoreApplication::applicationPid())));
    QVERIFY(!texto.contains(ConnectionSettings::defaultPassword()));
}

// Each case corrupts one thing in the program folder before start-up, and the first message must
// quote the affected path followed by frase.
void TestInicial::inicioExplicaOQueEstaErrado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("arquivo");     // named in the message
    QTest::addColumn<QString>("frase");       // the message, after the file's name
    QTest::addColumn<bool>("criacao");        // the creation is offered afterwards
    QTest::addColumn<int>("configuracoes");   // connection settings windows opened

    // Nothing in a zero-byte file: it makes way for a new database.
    QTest::newRow("banco com zero bytes") << "vazio" << "SALAO_DADOS.FDB" << "\" está vazio (0 bytes)" << true << 0;
    // 30000 bytes with no database header are reported as damaged, with no creation offered and
    // the settings window opened once.
    QTest::newRow("banco danificado") << "lixo" << "SALAO_DADOS.FDB" << "\" está danificado" << false << 1;
    QTest::newRow("config-local.ini danificado") << "ini" << "config-local.ini" << "\" está danificado" << false << 1;
    // An empty arquivo makes the message name the folder itself with a trailing separator.
    QTest::newRow("pasta sem gravação") << "pasta" << "" << "\" não permite gravação" << false << 0;
}

void TestInicial::inicioExplicaOQueEstaErrado()
{
    QFETCH(QString, caso);
    QFETCH(QString, arquivo);
    QFETCH(QString, frase);
    QFETCH(bool, criacao);
    QFETCH(int, configuracoes);

    PastaPrograma pasta;
    // The "pasta" case writes nothing. Its folder is made read-only only around iniciar, below.
    if (caso == QLatin1String("vazio"))
        pasta.escrever(QStringLiteral("SALAO_DADOS.FDB"), {});
    else if (caso == QLatin1String("lixo"))
        pasta.escrever(QStringLiteral("SALAO_DADOS.FDB"), QByteArray(30000, 'x'));
    else if (caso == QLatin1String("ini"))
        pasta.escrever(QStringLiteral("config-local.ini"), QByteArray("\0\x13\x7f", 3) + QByteArray("{binário}\nnão é ini\n"));

    Lancamentos lancamentos;
    MessageCatcher mensagens;
    // Ok closes the error box. Yes accepts the creation question, which only the zero-byte case
    // goes on to ask.
    mensagens.answers << QMessageBox::Ok << QMessageBox::Yes;
    AoAbrir<TformModuloConfigBanco> janelas(rejeitar, EnquantoAberta);
    JanelaInicialTeste teste;
    {
        // Write permission, and the effective user when root, come back as soon as start-up
        // returns, before any check runs or the folder is removed.
        std::unique_ptr<PastaSemGravacao> semGravacao;
        if (caso == QLatin1String("pasta"))
            semGravacao = std::make_unique<PastaSemGravacao>(pasta.caminho());
        teste.iniciar();
    }

    QVERIFY(!mensagens.messages.isEmpty());
    const MessageRequest& primeira = mensagens.messages.first();
    // The expected path is in native separators, because the message shows it that way.
    const QString nome = arquivo.isEmpty() ? QDir::toNativeSeparators(pasta.caminho() + QLatin1Char('/'))
                                           : QDir::toNativeSeparators(pasta.caminho(arquivo));
    QVERIFY2(primeira.text.contains(QLatin1Char('"') + nome + frase), qPrintable(primeira.text));
    QVERIFY(primeira.icon == QMessageBox::Critical || primeira.icon == QMessageBox::Warning);
    QCOMPARE(primeira.title, Globais::NomePrograma + QStringLiteral(" 1.0.0.0 - Mensagem"));
    // No word of the engine's installation: that is not what is wrong.
    QVERIFY(!primeira.text.contains(QStringLiteral("Firebird")));
    QCOMPARE(janelas.vezes, configuracoes);
    QCOMPARE(teste.logins, 0);
    QVERIFY(teste.terminos >= 1);
    // The creation question, when present, must be the second message, and it comes with exactly
    // one restore script.
    QCOMPARE(mensagens.messages.size() > 1 && mensagens.messages[1].text.startsWith(perguntaCriacao), criacao);
    QCOMPARE(lancamentos.scripts.size(), criacao ? 1 : 0);
    // The zero-byte file is removed, so that it does not stand in the way of the restored
    // database.
    if (criacao)
        QVERIFY(!QFile::exists(pasta.caminho(QStringLiteral("SALAO_DADOS.FDB"))));
}

void TestInicial::destinoDaRestauracao_data()
{
    QTest::addColumn<bool>("embutido");
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("destino");

    // Embedded: the target is the bare path, and the port is ignored.
    QTest::newRow("embutido") << true << "3050" << "/dados/SALAO_DADOS.FDB";
    // Port "0" adds no "/port" part, giving "srv:" followed by the path.
    QTest::newRow("servidor, porta padrão") << false << "0" << "srv:/dados/SALAO_DADOS.FDB";
    // Any other port is written after the server name with a slash, before the colon.
    QTest::newRow("servidor com porta") << false << "3051" << "srv/3051:/dados/SALAO_DADOS.FDB";
}

void TestInicial::destinoDaRestauracao()
{
    QFETCH(bool, embutido);
    QFETCH(QString, porta);
    QFETCH(QString, destino);

    CriacaoBanco c;
    c.embutido = embutido;
    c.servidor = QStringLiteral("srv");
    c.porta = porta;
    c.banco = QStringLiteral("/dados/SALAO_DADOS.FDB");
    QCOMPARE(c.destino(), destino);
    // Only the file name's extension changes: the ".FDB" inside the directory name stays, and
    // "_VAZIO.fbk" replaces ".FDB" at the end.
    QCOMPARE(caminhoBackupVazio(QStringLiteral("/a.FDB/SALAO_DADOS.FDB")), QStringLiteral("/a.FDB/SALAO_DADOS_VAZIO.fbk"));
}

// Builds the application object these widget tests need and runs every private slot above in
// order, with init before each test and cleanup after each.
QTEST_MAIN(TestInicial)
#include "tst_inicial.moc"
