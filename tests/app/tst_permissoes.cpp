/*
 * Tests the permission system: the stored grant value, funcaoVerificarPermissao, controller
 * routines that refuse without a grant, and the TformModuloPermissoes window that shows, presets
 * and saves grants. init runs before every test and data row: it clears the database and inserts
 * employees 1, 7 and 8, who share one password hash computed once. Employee 7 is then logged in
 * and the cash register marked open. conceder writes PERMISSOES rows directly, with the right
 * value being funcaoMD5 of the employee code followed by the action name, and concedidasNoBanco
 * reads them back. In the window, each check box's object name is its action name.
 */
#include "Acao.h"
#include "FuncoesTexto.h"
#include "Globais.h"
#include "LogInicial.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "Permissoes.h"
#include "PesquisaSelecao.h"
#include "ProgramVersion.h"
#include "ProgramaComLogin.h"
#include "SenhaHash.h"
#include "TformBanco.h"
#include "TformModuloPermissoes.h"
#include "TformModuloFuncionariosPesquisa.h"
#include "uController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using Rotina = std::function<void()>;
// Registers std::function<void()> as a metatype so whole routines can be passed as a QTest data
// column.
Q_DECLARE_METATYPE(Rotina)

namespace {

// Every refusal message checked here starts with this sentence.
const QString Recusa = QStringLiteral("Você não tem permissão para executar esta ação.");
// The refusal of an action of the permissions window: the sentence, its caption and who grants it.
QString recusaDe(const char* legenda)
{
    // For example, recusaDe("Consultar Contas a Pagar") gives the sentence, a blank line, the
    // quoted caption with a full stop, and a line naming employee 1 or the holder of "Controle
    // Total do Sistema". The caption is read as UTF-8 from the literal.
    return Recusa + QStringLiteral("\n\nPermissão necessária: \"") + QString::fromUtf8(legenda)
        + QStringLiteral("\".\nQuem pode conceder: o funcionário 1 ou quem tem \"Controle Total do Sistema\", no menu "
                         "Cadastros > Permissões...");
}

// T1 and T2 differ only in one or two spaces before "Mensagem". Each refusal row names the one its
// routine must use, so the exact spacing of each routine's title is pinned.
QString T1() { return Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral(" - Mensagem"); }
QString T2() { return Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe() + QStringLiteral(" -  Mensagem"); }

// Action names in the order acoesDaJanela gives them. The same names are the object names of the
// window's check boxes.
QStringList todasAsAcoes()
{
    QStringList acoes;
    for (const Permissoes::Acao& a : Permissoes::acoesDaJanela())
        acoes << QLatin1String(a.nome);
    return acoes;
}

// Relies on a check box named after each action. The result is sorted so it can be compared with
// lists built by ordenadas.
QStringList marcadas(const TformModuloPermissoes& janela)
{
    QStringList acoes;
    for (const QString& acao : todasAsAcoes())
        if (janela.findChild<QCheckBox*>(acao)->isChecked())
            acoes << acao;
    acoes.sort();
    return acoes;
}

// Takes its argument by value and returns a sorted copy, so test lists can be written in any
// order.
QStringList ordenadas(QStringList acoes)
{
    acoes.sort();
    return acoes;
}

// For example, menos(todasAsAcoes(), {"AcessoTotalAoSistema"}) gives the other 33 actions, sorted.
QStringList menos(const QStringList& todas, const QStringList& fora)
{
    QStringList resto;
    for (const QString& a : todas)
        if (!fora.contains(a))
            resto << a;
    return ordenadas(resto);
}

}  // namespace

class TestPermissoes : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaComLogin> programa;
    QString m_hash;  // one stored password for every employee: hashing takes its time on purpose

    // Values are bound as parameters, so an empty string or any text can be stored. Nothing stops
    // two rows for one action, which verificarPermissao uses.
    void conceder(int funcionario, const QString& acao, const QString& valor)
    {
        programa->exec(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) "
                                      "VALUES (:f, :a, :v)"),
                       {{QStringLiteral("f"), funcionario}, {QStringLiteral("a"), acao}, {QStringLiteral("v"), valor}});
    }
    // Writes the right grant for each action. For employee 7 and "PesquisarClientes" the value is
    // funcaoMD5("7PesquisarClientes").
    void conceder(int funcionario, const QStringList& acoes)
    {
        for (const QString& acao : acoes)
            conceder(funcionario, acao, funcaoMD5(QString::number(funcionario) + acao));
    }
    // What PERMISSOES grants to the employee, by the grant value (empty rows kept apart).
    QStringList concedidasNoBanco(int funcionario, QStringList* vazias = nullptr)
    {
        // One query per action. A row whose value is the right hash counts as granted. A null
        // result, meaning no row, is skipped. A row with an empty value goes to vazias when a list
        // is passed. Any other value lands in neither list.
        QStringList concedidas;
        for (const QString& acao : todasAsAcoes()) {
            const QVariant valor = programa->valor(
                QStringLiteral("SELECT PER_PERMISSAO FROM PERMISSOES WHERE PER_FUNCIONARIO = :f AND PER_ACAO = :a"),
                {{QStringLiteral("f"), funcionario}, {QStringLiteral("a"), acao}});
            if (valor.toString() == funcaoMD5(QString::number(funcionario) + acao))
                concedidas << acao;
            else if (vazias && !valor.isNull() && valor.toString().isEmpty())
                *vazias << acao;
        }
        return ordenadas(concedidas);
    }

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaComLogin>();
        VERIFICAR_OK(programa->preparo);
        // Computed once here and reused by init for all three employees on every test.
        m_hash = SenhaHash::gerar(QStringLiteral("SEGREDO"));
    }
    void cleanupTestCase() { programa.reset(); }
    void init()
    {
        // Runs before each data row too, so grants from an earlier row never carry over.
        programa->limpar();
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), m_hash);
        programa->inserirFuncionario(7, QStringLiteral("ANA PAULA"), m_hash);
        programa->inserirFuncionario(8, QStringLiteral("BIA"), m_hash);
        // Employee 7 is not employee 1, so his checks depend on PERMISSOES rows. Tests that need
        // employee 1 set it themselves.
        Globais::CodigoFuncionarioLogado = 7;
        Globais::CaixaAberto = true;
    }

    void valorDaConcessao()
    {
        // Employee 7 and PesquisarClientes hash the 18 characters "7PesquisarClientes".
        QCOMPARE(Permissoes::valorConcedido(7, QStringLiteral("PesquisarClientes")),
                 QStringLiteral("A3B0DCF918C11BE71D1CE681F3FDE2D8"));
        // The window offers 34 actions. aplicarGrava's counts, 34 rows of which 3 are granted and
        // 31 empty, depend on this.
        QCOMPARE(Permissoes::acoesDaJanela().size(), std::size_t(34));
    }

    void verificarPermissao_data()
    {
        QTest::addColumn<int>("logado");
        QTest::addColumn<QStringList>("linhas");  // "employee|action|value", value "ok" = the right grant
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("permitido");
        // Employee 1 passes with no rows at all. A value hashed for employee 7 fails for employee
        // 8. The action name in the row must match in case. A wrong-case empty row placed first
        // does not hide the right one. CadastrarProdutos is refused to employee 7 because it is
        // not in the window.
        QTest::newRow("funcionário 1 sem nenhuma linha") << 1 << QStringList() << "CadastrarProdutos" << true;
        QTest::newRow("concedida") << 7 << QStringList{"7|PesquisarClientes|ok"} << "PesquisarClientes" << true;
        QTest::newRow("sem linha") << 7 << QStringList() << "PesquisarClientes" << false;
        QTest::newRow("valor vazio") << 7 << QStringList{"7|PesquisarClientes|"} << "PesquisarClientes" << false;
        QTest::newRow("outro texto") << 7 << QStringList{"7|PesquisarClientes|SIM"} << "PesquisarClientes" << false;
        QTest::newRow("linha copiada do funcionário 7 para o 8")
            << 8 << QStringList{"8|PesquisarClientes|" + funcaoMD5("7PesquisarClientes")} << "PesquisarClientes" << false;
        QTest::newRow("nome da ação com outra caixa")
            << 7 << QStringList{"7|cadastrarFonecedores|" + funcaoMD5("7CadastrarFonecedores")} << "CadastrarFonecedores"
            << false;
        QTest::newRow("outra caixa antes da linha certa")
            << 7 << QStringList{"7|CADASTRARFONECEDORES|", "7|CadastrarFonecedores|ok"} << "CadastrarFonecedores" << true;
        QTest::newRow("produtos só para o funcionário 1") << 7 << QStringList() << "CadastrarProdutos" << false;
    }
    void verificarPermissao()
    {
        QFETCH(int, logado);
        QFETCH(QStringList, linhas);
        QFETCH(QString, acao);
        for (const QString& linha : linhas) {
            // "ok" is replaced by the right hash of the first two parts. For example,
            // "7|PesquisarClientes|ok" stores funcaoMD5("7PesquisarClientes"). Any other third
            // part, empty included, is stored as written.
            const QStringList partes = linha.split(QLatin1Char('|'));
            const int funcionario = partes[0].toInt();
            const QString valor = partes[2] == QLatin1String("ok") ? funcaoMD5(partes[0] + partes[1]) : partes[2];
            conceder(funcionario, partes[1], valor);
        }
        // Set after the rows are written, to the row's logged-in employee.
        Globais::CodigoFuncionarioLogado = logado;
        QTEST(funcaoVerificarPermissao(acao), "permitido");
    }

    void rotinasDoControladorExigemPermissao_data()
    {
        QTest::addColumn<Rotina>("rotina");
        QTest::addColumn<QStringList>("concedidas");
        QTest::addColumn<QStringList>("titulos");  // of the refusal messages
        QTest::addColumn<QStringList>("janelas");  // module windows shown

        // An empty titles list means the routine must finish. Each title listed is one expected
        // refusal. Balance needs both receivable and payable grants, and import needs both client
        // and supplier grants, so one grant alone is refused. The backup row expects its window
        // with no grant at all.
        QTest::newRow("contas a pagar recusadas") << Rotina(chamarContasPagar) << QStringList() << QStringList{T1()}
                                                  << QStringList();
        QTest::newRow("contas a pagar") << Rotina(chamarContasPagar) << QStringList{"ConsultarContasPagar"}
                                        << QStringList() << QStringList{"TformModuloPagar"};
        QTest::newRow("balanço só com contas a receber")
            << Rotina(chamarBalancoReceberPagar) << QStringList{"ConsultarContasReceber"} << QStringList{T2()}
            << QStringList();
        QTest::newRow("balanço") << Rotina(chamarBalancoReceberPagar)
                                 << QStringList{"ConsultarContasReceber", "ConsultarContasPagar"} << QStringList()
                                 << QStringList{"TformModuloBalancoReceberPagar"};
        QTest::newRow("importação só com clientes") << Rotina(chamarImportarLista) << QStringList{"CadastrarClientes"}
                                                    << QStringList{T2()} << QStringList();
        QTest::newRow("importação") << Rotina(chamarImportarLista)
                                    << QStringList{"CadastrarClientes", "CadastrarFonecedores"} << QStringList()
                                    << QStringList{"TformModuloImportarDadosLista"};
        QTest::newRow("pagar funcionários recusado") << Rotina(chamarPagarFuncionarios) << QStringList()
                                                     << QStringList{"Mensagem"} << QStringList();
        QTest::newRow("configurações recusadas") << Rotina(chamarConfiguracoes) << QStringList() << QStringList{T2()}
                                                 << QStringList();
        QTest::newRow("conexão recusada") << Rotina(chamarConfigConexao) << QStringList() << QStringList{T1()}
                                          << QStringList();
        QTest::newRow("saldo do caixa") << Rotina(chamarSaldoCaixa) << QStringList{"ConsultarLivroDoCaixa"}
                                        << QStringList() << QStringList{"TformModuloCaixaSaldo"};
        QTest::newRow("backup sem verificação aqui") << Rotina(chamarBackup) << QStringList() << QStringList()
                                                     << QStringList{"TformModuloBackup"};
        QTest::newRow("relatório de clientes recusado") << Rotina(relatorioClientes) << QStringList()
                                                        << QStringList{"Mensagem"} << QStringList();
    }
    void rotinasDoControladorExigemPermissao()
    {
        QFETCH(Rotina, rotina);
        QFETCH(QStringList, concedidas);
        QFETCH(QStringList, titulos);
        QFETCH(QStringList, janelas);
        conceder(7, concedidas);
        // Stands in for every module window these routines open, recording the names of those
        // shown in mostradas. A refused routine must leave that list empty.
        JanelasFalsas falsas({"TformModuloPagar", "TformModuloBalancoReceberPagar", "TformModuloImportarDadosLista",
                              "TformModuloFuncionariosPagar", "TformModuloConfig", "TformModuloConfigBanco",
                              "TformModuloCaixaLivro", "TformModuloCaixaSaldo", "TformModuloBackup"});
        MessageCatcher mensagens;
        const bool terminou = Acao::executar(rotina);

        // A routine finishes only when no refusal is expected. For example, "contas a pagar
        // recusadas" expects {T1()}, so terminou must be false.
        QCOMPARE(terminou, titulos.isEmpty());
        QStringList titulosVistos;
        // Each message must be a Warning starting with the refusal prefix. Titles are collected in
        // order to compare with the row.
        for (const MessageRequest& m : mensagens.messages) {
            QVERIFY2(m.text.startsWith(Recusa + QStringLiteral("\n\nPermissão necessária: ")), qPrintable(m.text));
            QCOMPARE(m.icon, QMessageBox::Warning);
            titulosVistos << m.title;
        }
        QCOMPARE(titulosVistos, titulos);
        QCOMPARE(falsas.mostradas, janelas);
    }

    void empresaRegistraAntesDaVerificacao()
    {
        // The log line must be written even though the first call is refused. The status-bar hook
        // counts successes only: 0 after the refusal, 1 after the grant.
        LogInicial::limpar();
        int barraStatus = 0;
        ControllerHooks::chamarBarraStatus = [&barraStatus] { ++barraStatus; };
        MessageCatcher mensagens;
        QVERIFY(!Acao::executar(chamarEmpresa));
        QCOMPARE(LogInicial::linhas(), QStringList{"#Eu vou chamar o formulário de EMPRESA padrão do framework"});
        QCOMPARE(barraStatus, 0);
        conceder(7, {QStringLiteral("ModificarDadosDaEmpresa")});
        QVERIFY(Acao::executar(chamarEmpresa));
        QCOMPARE(barraStatus, 1);
        // Reset so the counter captured by reference is no longer used after this test returns.
        ControllerHooks::chamarBarraStatus = {};
    }

    // Each routine's log line names the window it calls, written before the permission check.
    void registroNomeiaAJanela_data()
    {
        QTest::addColumn<Rotina>("rotina");
        QTest::addColumn<QString>("linha");
        QTest::newRow("livro caixa") << Rotina(chamarLivroCaixa)
                                     << QStringLiteral("#Eu vou chamar o formulário de LIVRO CAIXA padrão do framework");
        QTest::newRow("saldo do caixa") << Rotina(chamarSaldoCaixa)
                                        << QStringLiteral("#Eu vou chamar o formulário de SALDO DO CAIXA padrão do framework");
    }
    void registroNomeiaAJanela()
    {
        QFETCH(Rotina, rotina);
        QFETCH(QString, linha);
        LogInicial::limpar();
        MessageCatcher mensagens;
        // Employee 7 has no grants, so the routine is refused, yet exactly its one log line is
        // written.
        QVERIFY(!Acao::executar(rotina));
        QCOMPARE(LogInicial::linhas(), QStringList{linha});
    }

    void relatorioSemPermissaoNecessaria()
    {
        QString modelo;
        QStringList abertos;
        // Captures the report template and the names of the report's own datasets that are active
        // when it is shown.
        ControllerHooks::mostrarRelatorio = [&](const QString& m, const DatasetsDoRelatorio& proprios) {
            modelo = m;
            for (const auto& [nome, dados] : proprios)
                if (dados->isActive())
                    abertos << nome;
        };
        // The shared employee list is given a filtered text, as another window might leave it. The
        // report must use its own dataset and leave this one alone.
        formBanco->qFuncionarios->setSql(QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE FUN_CODIGO = 7"));
        MessageCatcher mensagens;
        // Employee 7 has no grants here, and the routine must still finish.
        QVERIFY(Acao::executar(relatorioPagamentosFuncionarios));
        ControllerHooks::mostrarRelatorio = {};

        QCOMPARE(mensagens.texts(), QStringList{"Será o relatório com todos os dados, caso queira filtrar entre na "
                                                "pesquisa, faça sua busca e clique em Relatórios escolhendo a opção "
                                                "desejada."});
        QCOMPARE(modelo, QStringLiteral("relatorios/modulo/FuncionariosPagamentos.fr3"));
        QCOMPARE(abertos, QStringList{"FuncionariosPagamentos"});
        // The shared list keeps the text another window gave it.
        QCOMPARE(formBanco->qFuncionarios->sql(), QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE FUN_CODIGO = 7"));
        // Restores the design SQL so later tests see the unfiltered list.
        formBanco->qFuncionarios->restoreDesignSql();
    }

    void receberPorCliente_data()
    {
        QTest::addColumn<bool>("caixaAberto");
        QTest::addColumn<int>("selecionado");
        QTest::addColumn<QStringList>("janelas");
        QTest::addColumn<int>("mensagens");
        // With the register closed, the routine opens the register control window, shows one
        // message and returns false. With it open, a cancelled search shows only the search
        // window. A chosen client also opens the receiving window.
        QTest::newRow("caixa fechado") << false << 1 << QStringList{"TformModuloCaixaControle"} << 1;
        QTest::newRow("busca cancelada") << true << 0 << QStringList{"TformModuloClientesPesquisa"} << 0;
        QTest::newRow("cliente escolhido") << true << 1
                                           << QStringList{"TformModuloClientesPesquisa", "TformModuloReceberCliente"} << 0;
    }
    void receberPorCliente()
    {
        QFETCH(bool, caixaAberto);
        QFETCH(int, selecionado);
        Globais::CaixaAberto = caixaAberto;
        conceder(7, {QStringLiteral("ConsultarCaixaControle")});
        programa->exec(QStringLiteral("DELETE FROM CLIENTES"));
        programa->exec(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('CLARA')"));
        JanelasFalsas falsas({"TformModuloClientesPesquisa", "TformModuloReceberCliente", "TformModuloCaixaControle"},
                             [selecionado](JanelaFalsa* j) {
                                 // Only the search window acts. It must be in selection mode 1, it
                                 // reopens the shared client list with its design SQL so the
                                 // seeded client is present, and it hands back that row when
                                 // selecionado is non-zero.
                                 if (j->objectName() != QLatin1String("TformModuloClientesPesquisa"))
                                     return;
                                 QCOMPARE(j->property("ModoPesquisa").toInt(), 1);
                                 formBanco->qClientes->close();
                                 formBanco->qClientes->restoreDesignSql();
                                 formBanco->qClientes->open();
                                 if (selecionado)
                                     PesquisaSelecao::entregar(*j, EscolhaPesquisa::daLinha(*formBanco->qClientes,
                                                                                            QStringLiteral("CLI_CODIGO"),
                                                                                            QStringLiteral("CLI_NOME")));
                             });
        MessageCatcher mensagens;
        // The routine's result follows the register state: false when closed, true otherwise, even
        // when the search is cancelled.
        QCOMPARE(Acao::executar(chamarReceberPorCliente), caixaAberto);
        QTEST(falsas.mostradas, "janelas");
        QTEST(int(mensagens.messages.size()), "mensagens");
        if (!caixaAberto)
            QCOMPARE(mensagens.texts().first(), QStringLiteral("O Caixa encontra-se fechado no momento, para realizar "
                                                               "lançamentos faça a abertura do caixa."));
    }

    void janelaMostraAsConcessoes_data()
    {
        QTest::addColumn<QStringList>("concedidas");
        QTest::addColumn<QStringList>("marcadas");
        QTest::newRow("nenhuma") << QStringList() << QStringList();
        QTest::newRow("algumas") << QStringList{"PesquisarClientes", "ExcluirClientes"}
                                 << QStringList{"ExcluirClientes", "PesquisarClientes"};
        // Checking total access checks every box.
        QTest::newRow("acesso total") << QStringList{"AcessoTotalAoSistema"} << ordenadas(todasAsAcoes());
        // Granting FecharoCaixa alone also shows ConsultarCaixaControle checked.
        QTest::newRow("fechar o caixa") << QStringList{"FecharoCaixa"}
                                        << QStringList{"ConsultarCaixaControle", "FecharoCaixa"};
    }
    void janelaMostraAsConcessoes()
    {
        QFETCH(QStringList, concedidas);
        conceder(7, concedidas);
        // Every action is granted to employee 8, so any box checked beyond the row's list would
        // show that another employee's rows leak in.
        conceder(8, todasAsAcoes());  // another employee's grants do not show
        TformModuloPermissoes janela;
        // The employee is chosen before show, as in every window test here.
        janela.funcionario_sendo_editado = 7;
        janela.show();
        QTEST(marcadas(janela), "marcadas");
    }

    void predefinicaoMarcaSoAsAcoesDoPerfil_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QStringList>("marcadas");
        // Each preset button checks a fixed profile. Gerente gets every action except three, and
        // administrador gets all 34. The button object names are used as they stand.
        QTest::newRow("funcionário") << "bntMarcarFuncionario"
                                     << ordenadas({"PesquisarClientes", "PesquisarFornecedores",
                                                   "PesquisarGruposDeClientes", "ConsultarContasReceber",
                                                   "CadastrarClientes", "RealizarRecebimentoEmContasReceber"});
        QTest::newRow("supervisor") << "Button4"
                                    << ordenadas({"PesquisarClientes", "PesquisarFornecedores", "PesquisarFuncionarios",
                                                  "PesquisarGruposDeClientes", "ConsultarLivroDoCaixa",
                                                  "ConsultarContasReceber", "ConsultarContasPagar",
                                                  "ConsultarPagamentosDeFuncionarios", "CadastrarClientes",
                                                  "CadastrarFonecedores", "CadastrarGruposDeClientes",
                                                  "RealizarRecebimentoEmContasReceber", "ExcluirContasReceber",
                                                  "ApagarMovimentacoesDoCaixa", "RealizarBackupDoBancoDeDados",
                                                  "RestaurarBackupDoBancoDeDados", "AbriroCaixa",
                                                  "ConsultarCaixaControle"});
        QTest::newRow("gerente") << "Button3"
                                 << menos(todasAsAcoes(), {"RestaurarBackupDoBancoDeDados",
                                                           "AcessarAsConfiguracoesDoSistema", "AcessoTotalAoSistema"});
        QTest::newRow("administrador") << "Button6" << ordenadas(todasAsAcoes());
    }
    void predefinicaoMarcaSoAsAcoesDoPerfil()
    {
        QFETCH(QString, botao);
        // Boxes checked before a preset are cleared first.
        conceder(7, {QStringLiteral("AcessarAsConfiguracoesDoSistema"), QStringLiteral("AcessoTotalAoSistema")});
        TformModuloPermissoes janela;
        janela.funcionario_sendo_editado = 7;
        janela.show();
        janela.findChild<QCheckBox*>(QStringLiteral("ExcluirClientes"))->setChecked(false);
        janela.findChild<QPushButton*>(botao)->click();
        QTEST(marcadas(janela), "marcadas");
        // After a preset the "uncheck all" button is not visible.
        QVERIFY(!janela.findChild<QPushButton*>(QStringLiteral("bntDesmarcarTodos"))->isVisible());
    }

    void regrasDeClique()
    {
        TformModuloPermissoes janela;
        janela.funcionario_sendo_editado = 7;
        janela.show();
        auto* total = janela.findChild<QCheckBox*>(QStringLiteral("AcessoTotalAoSistema"));
        // A click on total access checks all 34 boxes.
        total->click();
        QCOMPARE(marcadas(janela), ordenadas(todasAsAcoes()));
        // Unchecking total access changes nothing else.
        total->click();
        QCOMPARE(marcadas(janela), menos(todasAsAcoes(), {"AcessoTotalAoSistema"}));
    }

    // The setup starts with ExcluirClientes and PesquisarClientes granted. ExcluirClientes is then
    // unchecked and AbriroCaixa clicked; the expected grants show that this click also checks
    // ConsultarCaixaControle.
    void aplicarGrava()
    {
        conceder(7, {QStringLiteral("ExcluirClientes"), QStringLiteral("PesquisarClientes")});
        TformModuloPermissoes janela;
        janela.funcionario_sendo_editado = 7;
        janela.show();
        janela.findChild<QCheckBox*>(QStringLiteral("ExcluirClientes"))->setChecked(false);
        janela.findChild<QCheckBox*>(QStringLiteral("AbriroCaixa"))->click();
        MessageCatcher mensagens;
        // Apply writes one row per action: 3 with the right hash and 31 with an empty value. That
        // makes 34, with no duplicates. It also shows one Information message titled with a single
        // space before "Mensagem", and closes the window.
        janela.findChild<QPushButton*>(QStringLiteral("bntAplicar"))->click();

        QStringList vazias;
        QCOMPARE(concedidasNoBanco(7, &vazias), ordenadas({"AbriroCaixa", "ConsultarCaixaControle", "PesquisarClientes"}));
        // Every action has its row, a revoked one with an empty value; one row per action.
        QCOMPARE(vazias.size(), 31);
        QVERIFY(vazias.contains(QStringLiteral("ExcluirClientes")));
        QCOMPARE(programa->valor(QStringLiteral("SELECT COUNT(*) FROM PERMISSOES WHERE PER_FUNCIONARIO = 7")).toInt(), 34);
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages.first().text, QStringLiteral("Suas preferências foram salvas com sucesso!"));
        QCOMPARE(mensagens.messages.first().title, Globais::NomePrograma + QStringLiteral(" - Mensagem"));
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Information);
        QVERIFY(!janela.isVisible());
        // The grants count at the next check.
        QVERIFY(funcaoVerificarPermissao(QStringLiteral("AbriroCaixa")));
        QVERIFY(!funcaoVerificarPermissao(QStringLiteral("ExcluirClientes")));
    }

    void acessoTotalGuardadoViraConcessoesReais()
    {
        // Only the total-access row exists, but its box checks every other one on show. Apply must
        // then store a right hash for all 34 actions.
        conceder(7, {QStringLiteral("AcessoTotalAoSistema")});
        TformModuloPermissoes janela;
        janela.funcionario_sendo_editado = 7;
        janela.show();
        MessageCatcher mensagens;
        janela.findChild<QPushButton*>(QStringLiteral("bntAplicar"))->click();
        QCOMPARE(concedidasNoBanco(7), ordenadas(todasAsAcoes()));
    }

    // The permissions' captions spell "Funcionários" (the permission names stay as stored).
    void legendasDosFuncionarios()
    {
        TformModuloPermissoes janela;
        // A fixed size makes the window image saved by ParaVer comparable from run to run.
        janela.resize(1280, 720);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        ParaVer::guardar(&janela, QStringLiteral("permissoes"));
        QStringList legendas;
        for (const QCheckBox* caixa : janela.findChildren<QCheckBox*>())
            if (caixa->objectName().contains(QStringLiteral("Funcionarios")))
                legendas << caixa->text();
        // Five boxes have "Funcionarios" in their object name, and each caption must spell the
        // word with its accent.
        QCOMPARE(legendas.size(), 5);
        for (const QString& legenda : std::as_const(legendas))
            QVERIFY2(legenda.contains(QStringLiteral("Funcionários")), qPrintable(legenda));
    }

    void escapeFechaSemGravar()
    {
        TformModuloPermissoes janela;
        janela.funcionario_sendo_editado = 7;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto* caixa = janela.findChild<QCheckBox*>(QStringLiteral("PesquisarClientes"));
        caixa->setFocus();
        // The mouse click checks the box and Return moves focus off it. Escape, sent to whichever
        // widget now has focus, must close the window with no PERMISSOES row written at all, the
        // table being empty after init.
        QTest::mouseClick(caixa, Qt::LeftButton);
        // Enter in a box moves on.
        QTest::keyClick(caixa, Qt::Key_Return);
        QVERIFY(!caixa->hasFocus());
        QVERIFY(caixa->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
        QCOMPARE(programa->valor(QStringLiteral("SELECT COUNT(*) FROM PERMISSOES")).toInt(), 0);
    }

    void chamarPermissoes_data()
    {
        QTest::addColumn<int>("logado");
        QTest::addColumn<bool>("acessoTotal");
        QTest::addColumn<int>("escolhido");  // 0: the search is cancelled
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("nomeNaJanela");  // empty: the permissions window is not shown
        // Without total access the refusal comes first and no search opens. A cancelled search
        // gives neither a message nor a window. Choosing employee 1 is refused with its own
        // sentence. Choosing employee 8 opens the window with his name upper-cased in the heading.
        QTest::newRow("sem acesso total") << 7 << false << 8
                                          << recusaDe("Controle Total do Sistema") << "";
        QTest::newRow("busca cancelada") << 7 << true << 0 << "" << "";
        QTest::newRow("funcionário 1") << 1 << false << 1
                                       << "O funcionário 1 tem que ter direito total sobre o programa, não pode ser "
                                          "modificado!"
                                       << "";
        QTest::newRow("outro funcionário") << 7 << true << 8 << "" << "ESSAS CONFIGURAÇÕES SÃO A RESPEITO DE: BIA";
    }
    void chamarPermissoes()
    {
        QFETCH(int, logado);
        QFETCH(bool, acessoTotal);
        QFETCH(int, escolhido);
        QFETCH(QString, mensagem);
        QFETCH(QString, nomeNaJanela);
        Globais::CodigoFuncionarioLogado = logado;
        if (acessoTotal)
            conceder(logado, {QStringLiteral("AcessoTotalAoSistema")});
        // Stands in for the employee search. It checks selection mode 1 and reopens the shared
        // list with its design SQL. It hands back a row only when a code was given and locate
        // finds it.
        JanelasFalsas busca({"TformModuloFuncionariosPesquisa"}, [escolhido](JanelaFalsa* j) {
            QCOMPARE(j->property("ModoPesquisa").toInt(), 1);
            Dataset* funcionarios = formBanco->qFuncionarios;
            funcionarios->close();
            funcionarios->restoreDesignSql();
            funcionarios->open();
            if (escolhido > 0 && funcionarios->locate(QStringLiteral("FUN_CODIGO"), escolhido))
                PesquisaSelecao::entregar(
                    *j, EscolhaPesquisa::daLinha(*funcionarios, QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME")));
        });
        QString nomeVisto;
        int editado = 0;
        AoAbrir<TformModuloPermissoes> aoAbrir([&](TformModuloPermissoes* janela) {
            nomeVisto = janela->ed_funcionario_nome->text();
            editado = janela->funcionario_sendo_editado;
            janela->reject();
        });
        MessageCatcher mensagens;
        // :: calls the program's routine rather than this test's own slot of the same name. Its
        // result is not checked because it differs between rows.
        Acao::executar(::chamarPermissoes);

        QCOMPARE(mensagens.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(nomeVisto, nomeNaJanela);
        // The search opens in every row except the refused one.
        QCOMPARE(busca.mostradas.size(), mensagem.startsWith(Recusa) ? 0 : 1);
        if (!nomeNaJanela.isEmpty())
            QCOMPARE(editado, escolhido);
    }

    // The refusal names the permission and who can grant it; an action the permissions window
    // cannot grant says that only employee 1 may do it.
    void recusaNomeiaAPermissao_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("da janela") << "ConsultarContasPagar" << recusaDe("Consultar Contas a Pagar");
        // An action outside the window is named by its raw name, with a sentence saying only
        // employee 1 may run it, in place of the list of who can grant it.
        QTest::newRow("fora da janela")
            << "CadastrarProdutos"
            << Recusa + "\n\nPermissão necessária: \"CadastrarProdutos\". Ela não está na janela de permissões: somente "
                        "o funcionário 1 pode executar esta ação.";
    }
    void recusaNomeiaAPermissao()
    {
        QFETCH(QString, acao);
        QFETCH(QString, texto);
        MessageCatcher mensagens;
        // exigirPermissao must refuse, so the action does not finish. textoSemPermissao must build
        // the same text on its own.
        QVERIFY(!Acao::executar([&acao] { exigirPermissao(acao, QStringLiteral("Mensagem")); }));
        QCOMPARE(mensagens.texts(), QStringList{texto});
        QCOMPARE(textoSemPermissao(acao), texto);
    }

    // After a new employee is saved the permissions window opens on him, behind the same check.
    void permissoesDeUmFuncionario()
    {
        int editado = 0;
        QString nome;
        AoAbrir<TformModuloPermissoes> aoAbrir([&](TformModuloPermissoes* janela) {
            editado = janela->funcionario_sendo_editado;
            nome = janela->ed_funcionario_nome->text();
            janela->reject();
        });
        MessageCatcher mensagens;
        // Without total access the window never opens and editado stays 0. After the grant it
        // opens on employee 8, with the heading built from the given name in upper case. The one
        // message is the first refusal.
        QVERIFY(!Acao::executar([] { chamarPermissoesDe(8, QStringLiteral("Bia")); }));
        QCOMPARE(editado, 0);
        conceder(7, {QStringLiteral("AcessoTotalAoSistema")});
        QVERIFY(Acao::executar([] { chamarPermissoesDe(8, QStringLiteral("Bia")); }));
        QCOMPARE(editado, 8);
        QCOMPARE(nome, QStringLiteral("ESSAS CONFIGURAÇÕES SÃO A RESPEITO DE: BIA"));
        QCOMPARE(mensagens.messages.size(), 1);
    }

    // The real employee search in selection mode: the employee picked there gets the window.
    void chamarPermissoesComAPesquisaDeFuncionarios()
    {
        // Employee 1 passes every check. The module factory is swapped for the real employee
        // search in selection mode, and the hook picks the row named BIA and presses F3 to choose
        // it.
        Globais::CodigoFuncionarioLogado = 1;
        janelasModulos().TformModuloFuncionariosPesquisa = [](bool escolher) {
            return std::make_unique<TformModuloFuncionariosPesquisa>(nullptr, escolher);
        };
        AoAbrir<TformModuloFuncionariosPesquisa> escolher([](TformModuloFuncionariosPesquisa* d) {
            QVERIFY(d->ModoPesquisa);
            QVERIFY(d->dados()->locate(QStringLiteral("FUN_NOME"), QStringLiteral("BIA")));
            QTest::keyClick(d, Qt::Key_F3);
        });
        int editado = 0;
        AoAbrir<TformModuloPermissoes> aoAbrir([&](TformModuloPermissoes* janela) {
            editado = janela->funcionario_sendo_editado;
            janela->reject();
        });
        MessageCatcher mensagens;
        QVERIFY(Acao::executar(::chamarPermissoes));
        // The factory is reset before the checks, so a failing check does not leave the real
        // search installed.
        janelasModulos().TformModuloFuncionariosPesquisa = {};
        QCOMPARE(escolher.vezes, 1);
        QCOMPARE(editado, 8);
        QVERIFY(mensagens.messages.isEmpty());
    }
};

QTEST_MAIN(TestPermissoes)
#include "tst_permissoes.moc"
