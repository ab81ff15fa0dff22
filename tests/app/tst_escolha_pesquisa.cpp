/*
 * Checks that a search window opened to pick a record hands its caller the picked row through
 * PesquisaSelecao or EscolhaCadastro, while the shared datasets on formBanco and
 * formBancoExclusivo keep their rows and current row. It also checks that full-list reports get
 * datasets of their own. initTestCase logs in, prepares the salon module and inserts two rows per
 * registry, so that a filter narrows a search to one row. FiltrarEEscolher drives the next search
 * window through AoAbrir, and PosicaoDataset snapshots taken before and after show that shared
 * state did not move. init resets the logged-in employee that the cash test changes.
 */
#include "Acao.h"
#include "Dataset.h"
#include "Digitar.h"
#include "EscolhaCadastro.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "JanelaPesquisa.h"
#include "JanelasModulos.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PeriodoCaixaTeste.h"
#include "PesquisaSelecao.h"
#include "PosicaoDataset.h"
#include "ProgramaComLogin.h"
#include "TformBanco.h"
#include "ModuloSalaoTeste.h"
#include "TformBancoExclusivo.h"
#include "TformModuloCaixaEditar.h"
#include "uController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QTest>

#include <functional>
#include <memory>

using Rotina = std::function<void()>;
// Registered so that a report routine can be carried as a data column in
// relatorioCompletoTemDadosProprios_data.
Q_DECLARE_METATYPE(Rotina)

namespace {

// In the search that opens next: the rows whose name holds `nome`, then the pick (F3).
struct FiltrarEEscolher {
    explicit FiltrarEEscolher(const QString& nome)
        : aoAbrir([nome, this](JanelaPesquisa* janela) {
              // Reset on every run, so a reading of -1 afterwards means the search count was never
              // reached.
              linhasDaPesquisa = -1;
              digitar(janela->findChild<QComboBox*>(QStringLiteral("TextoPesquisa")), nome);
              janela->pesquisar();
              linhasDaPesquisa = janela->dados()->recordCount();
              ParaVer::guardar(janela, janela->objectName() + QStringLiteral("_escolha"));
              janela->duploClique();
          })
    {
    }
    // Stays -1 until a search window has opened and been filtered.
    int linhasDaPesquisa = -1;
    AoAbrir<JanelaPesquisa> aoAbrir;
};

}  // namespace

// A search opened to choose hands its caller the picked row; what it filters is its own, so
// the data modules' datasets other windows read stay as they were.
class TestEscolhaPesquisa : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaComLogin> programa;
    std::unique_ptr<ModuloSalaoTeste> salao;

    // Maps a search class name to the shared dataset behind it by substring. Anything unmatched
    // falls through to products; for example "TformProdutosPesquisa" matches none of the four
    // names and gets qProdutos.
    static Dataset* compartilhado(const QString& classe)
    {
        if (classe.contains(QLatin1String("Clientes")))
            return formBanco->qClientes;
        if (classe.contains(QLatin1String("Fornecedores")))
            return formBanco->qFornecedores;
        if (classe.contains(QLatin1String("Funcionarios")))
            return formBanco->qFuncionarios;
        if (classe.contains(QLatin1String("Servicos")))
            return formBancoExclusivo->qServicos;
        return formBancoExclusivo->qProdutos;
    }

    // The same substring mapping as compartilhado, but to the registry passed to
    // PesquisaSelecao::escolher, with Produtos as the fallback.
    static PesquisaSelecao::Cadastro cadastroDe(const QString& classe)
    {
        using C = PesquisaSelecao::Cadastro;
        for (const auto& [nome, cadastro] : {std::pair{"Clientes", C::Clientes}, std::pair{"Fornecedores", C::Fornecedores},
                                             std::pair{"Funcionarios", C::Funcionarios}, std::pair{"Servicos", C::Servicos}})
            if (classe.contains(QLatin1String(nome)))
                return cadastro;
        return C::Produtos;
    }

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaComLogin>();
        VERIFICAR_OK(programa->preparo);
        salao = std::make_unique<ModuloSalaoTeste>();
        VERIFICAR_OK(salao->preparo);
        registrarJanelasModulos();
        // Employee 1 is the one logged in by init. Employees 2 and 3 give the search a second name
        // to filter, and employee 3 gets a city so an extra column can be checked.
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("x"));
        programa->inserirFuncionario(2, QStringLiteral("ANA CORTES"), QStringLiteral("x"));
        programa->inserirFuncionario(3, QStringLiteral("BRUNO TINTAS"), QStringLiteral("x"));
        programa->exec(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_CIDADE = 'CAMPINAS' WHERE FUN_CODIGO = 3"));
        // Two rows in each table, so every filter in the data rows leaves exactly one. For
        // example, filter "BEATRIZ" keeps only client 12, and the reports expect 2 rows (3 for
        // employees).
        for (const char* sql : {
                 "INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_CELULAR) VALUES (11, 'ANA SOUZA', '11911112222')",
                 "INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_CELULAR) VALUES (12, 'BEATRIZ LIMA', '11933334444')",
                 "INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME, FOR_CIDADE) VALUES (21, 'ACME COSMETICOS', 'SANTOS')",
                 "INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME, FOR_CIDADE) VALUES (22, 'BELA DISTRIBUIDORA', 'SOROCABA')",
                 "INSERT INTO SERVICOS (SER_CODIGO, SER_NOME, SER_PRECO) VALUES (31, 'CORTE', 40)",
                 "INSERT INTO SERVICOS (SER_CODIGO, SER_NOME, SER_PRECO) VALUES (32, 'ESCOVA', 55.5)",
                 "INSERT INTO PRODUTOS (PRO_CODIGO, PRO_NOME, PRO_BARRAS, PRO_FORNECEDOR) VALUES (41, 'CONDICIONADOR', '789001', 21)",
                 "INSERT INTO PRODUTOS (PRO_CODIGO, PRO_NOME, PRO_BARRAS, PRO_FORNECEDOR) VALUES (42, 'SHAMPOO', '789002', 22)",
                 "INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (1, 'VIP')",
                 "INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (2, 'NOIVAS')",
                 "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_FUNCIONARIO) VALUES ('CORTE', 2)",
                 "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_FUNCIONARIO) VALUES ('ESCOVA', 3)",
                 "INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                 "VALUES ('CORTE', 11, '2026-01-05', '10:00', 40)",
                 "INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                 "VALUES ('ESCOVA', 12, '2026-01-06', '10:00', 55)",
                 "INSERT INTO PAGAR (PAG_CONTA, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_VR_TOTAL) "
                 "VALUES ('SHAMPOO', 21, '2026-01-05', '10:00', 90)",
                 "INSERT INTO PAGAR (PAG_CONTA, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_VR_TOTAL) "
                 "VALUES ('TINTA', 22, '2026-01-06', '10:00', 80)",
                 "INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, FPAG_DT_INICIAL, "
                 "FPAG_DT_FINAL) VALUES (2, '2026-01-05', '10:00', '2025-12-01', '2025-12-31')",
                 "INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, FPAG_DT_INICIAL, "
                 "FPAG_DT_FINAL) VALUES (3, '2026-01-06', '10:00', '2025-12-01', '2025-12-31')",
             })
            programa->exec(QLatin1String(sql));
    }
    void cleanupTestCase()
    {
        salao.reset();
        programa.reset();
    }
    // Put back to employee 1 before each test, because escolhaDeFuncionarioNaoMudaOCaixa logs in
    // employee 2.
    void init() { Globais::CodigoFuncionarioLogado = 1; }

    // Each registry search: the choice carries the picked row's code, name and other values,
    // lookups included, and the data module's dataset keeps its rows and its current row.
    void escolhaLevaALinhaEscolhida_data()
    {
        // Each row gives the search class, the text typed, and the expected code, name, and one
        // more field with its value.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::newRow("clientes") << "TformModuloClientesPesquisa" << "BEATRIZ" << 12 << "BEATRIZ LIMA" << "CLI_CELULAR"
                                  << "11933334444";
        QTest::newRow("fornecedores") << "TformModuloFornecedoresPesquisa" << "BELA" << 22 << "BELA DISTRIBUIDORA"
                                      << "FOR_CIDADE" << "SOROCABA";
        QTest::newRow("funcionários") << "TformModuloFuncionariosPesquisa" << "BRUNO" << 3 << "BRUNO TINTAS" << "FUN_CIDADE"
                                      << "CAMPINAS";
        QTest::newRow("serviços") << "TformServicosPesquisa" << "ESCOVA" << 32 << "ESCOVA" << "SER_PRECO" << "55.5";
        // The product row checks FORNECEDOR_NOME, which comes from the supplier looked up by
        // PRO_FORNECEDOR, not from the product table itself.
        QTest::newRow("produtos") << "TformProdutosPesquisa" << "SHAMPOO" << 42 << "SHAMPOO" << "FORNECEDOR_NOME"
                                  << "BELA DISTRIBUIDORA";
    }
    void escolhaLevaALinhaEscolhida()
    {
        QFETCH(QString, classe);
        QFETCH(QString, filtro);
        QFETCH(QString, nome);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        // What another window may be reading: the supplier names of the products too.
        PosicaoDataset::abrirInteiro(*formBanco->qFornecedores);
        Dataset& dados = *compartilhado(classe);
        const PosicaoDataset antes = PosicaoDataset::abrirInteiro(dados);
        // At least two rows are needed, so that a filter down to one would show up in the snapshot
        // if it leaked into the shared dataset.
        QVERIFY(antes.linhas >= 2);
        MessageCatcher mensagens;
        FiltrarEEscolher usuario(filtro);

        // Opens the search window, which the FiltrarEEscolher handler filters and picks from.
        const std::optional<EscolhaPesquisa> escolha = PesquisaSelecao::escolher(cadastroDe(classe));

        // The window opened once and was narrowed to one row. The choice carries that row's
        // values, the shared dataset compares equal to its earlier snapshot, and no message was
        // shown.
        QCOMPARE(usuario.aoAbrir.vezes, 1);
        QCOMPARE(usuario.linhasDaPesquisa, 1);
        QVERIFY(escolha.has_value());
        QTEST(escolha->codigo, "codigo");
        QCOMPARE(escolha->nome, nome);
        QCOMPARE(escolha->texto(campo), valor);
        QCOMPARE(PosicaoDataset(dados), antes);
        QVERIFY(mensagens.messages.isEmpty());
    }

    // A search closed without a pick hands nothing.
    void semEscolhaNadaVolta()
    {
        {
            // Rejecting the window must give an empty optional through both entry points. The
            // inner block destroys the first handler before the second one is installed.
            AoAbrir<JanelaPesquisa> aoAbrir([](JanelaPesquisa* janela) { janela->reject(); });
            QVERIFY(!PesquisaSelecao::escolher(PesquisaSelecao::Cadastro::Funcionarios));
            QCOMPARE(aoAbrir.vezes, 1);
        }
        AoAbrir<JanelaPesquisa> aoAbrir([](JanelaPesquisa* janela) { janela->reject(); });
        QVERIFY(!EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, nullptr));
        QCOMPARE(aoAbrir.vezes, 1);
    }

    // The employee search narrowed to another employee and picked from a finance window: the
    // picked employee comes back, the shared employees stay whole and on their row, and a new
    // cash entry still goes to the employee logged in, named from the whole list.
    void escolhaDeFuncionarioNaoMudaOCaixa()
    {
        const PosicaoDataset antes = PosicaoDataset::abrirInteiro(*formBanco->qFuncionarios);
        // All three employees are loaded, and the current row starts on employee 1.
        QCOMPARE(antes.linhas, 3);
        FiltrarEEscolher usuario(QStringLiteral("BRUNO"));

        const std::optional<EscolhaCadastro::Escolhido> escolhido =
            EscolhaCadastro::escolher(EscolhaCadastro::Tipo::Funcionario, nullptr);

        QCOMPARE(usuario.linhasDaPesquisa, 1);
        QVERIFY(escolhido.has_value());
        QCOMPARE(escolhido->codigo, 3);
        QCOMPARE(escolhido->nome, QStringLiteral("BRUNO TINTAS"));
        QCOMPARE(escolhido->valor(QStringLiteral("FUN_CODIGO")).toInt(), 3);
        QCOMPARE(PosicaoDataset(*formBanco->qFuncionarios), antes);
        // After the narrowed pick of employee 3, the shared employees are still on their first
        // row.
        QCOMPARE(formBanco->qFuncionarios->text(QStringLiteral("FUN_NOME")), QStringLiteral("FUNCIONARIO PADRAO"));

        // Ana books the entry.
        Globais::CodigoFuncionarioLogado = 2;
        PeriodoCaixaTeste periodo;
        periodo.abriu = 2;
        Globais::CodigoCaixaAberto = periodo.gravar(QSqlDatabase::database(ConnectionNames::Banco));
        Globais::CaixaAberto = true;
        Dataset& caixa = *formBanco->qCaixa;
        // The shared cash dataset is re-pointed at this period's rows only, with its parameters
        // cleared and set again before opening.
        caixa.close();
        caixa.setSql(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_IDCONTROLE = :p ORDER BY CAIXA_CODIGO"));
        caixa.clearParams();
        caixa.setParam(QStringLiteral("p"), Globais::CodigoCaixaAberto);
        caixa.open();
        {
            MessageCatcher mensagens;
            TformModuloCaixaEditar editor;
            // The new entry is started on the dataset before the editor is shown, and e_adicionar
            // marks the editor as adding.
            TformModuloCaixaEditar::novoLancamento(caixa);
            editor.e_adicionar = true;
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            // The new entry goes to employee 2, the one logged in, and the combo shows that
            // employee's name taken from the whole list, not from the narrowed search.
            QCOMPARE(caixa.value(QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), 2);
            QCOMPARE(editor.findChild<QComboBox*>(QStringLiteral("ed_funcionario"))->currentText(),
                     QStringLiteral("ANA CORTES"));
            editor.reject();
        }
        // A pending insert is cancelled, and the cash globals are reset, so later tests see no
        // open period.
        if (caixa.state() != Dataset::State::Browse)
            caixa.cancel();
        Globais::CaixaAberto = false;
        Globais::CodigoCaixaAberto = 0;
    }

    // A full-list report reads the whole tables into datasets of its own: the report gets them
    // under the names its template reads, and the shared datasets other windows stand on keep
    // their text, rows and current row.
    void relatorioCompletoTemDadosProprios_data()
    {
        // Each row gives the report routine, its template path, the single dataset name, the row
        // count, and the field and value read from its first row.
        QTest::addColumn<Rotina>("rotina");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::newRow("clientes") << Rotina(relatorioClientes) << "relatorios/modulo/ClientesLista.fr3" << "Clientes" << 2
                                  << "CLI_NOME" << "ANA SOUZA";
        QTest::newRow("fornecedores") << Rotina(relatorioFornecedores) << "relatorios/modulo/FornecedoresLista.fr3"
                                      << "Fornecedores" << 2 << "FOR_NOME" << "ACME COSMETICOS";
        QTest::newRow("funcionários") << Rotina(relatorioFuncionarios) << "relatorios/modulo/FuncionariosLista.fr3"
                                      << "Funcionarios" << 3 << "FUN_NOME" << "FUNCIONARIO PADRAO";
        QTest::newRow("livro do caixa") << Rotina(relatorioLivroCaixa) << "relatorios/modulo/CaixaLista.fr3" << "Caixa" << 2
                                        << "FuncionarioNome" << "BRUNO TINTAS";
        QTest::newRow("contas a pagar") << Rotina(relatorioContasPagar) << "relatorios/modulo/ContasPagar.fr3" << "Pagar" << 2
                                        << "FornecedorNome" << "BELA DISTRIBUIDORA";
        QTest::newRow("contas a receber") << Rotina(relatorioContasReceber) << "relatorios/modulo/ContasReceber.fr3"
                                          << "Receber" << 2 << "ClienteNome" << "BEATRIZ LIMA";
        QTest::newRow("pagamentos de funcionários")
            << Rotina(relatorioPagamentosFuncionarios) << "relatorios/modulo/FuncionariosPagamentos.fr3"
            << "FuncionariosPagamentos" << 2 << "FUNCIONARIO_NOME" << "BRUNO TINTAS";
    }
    void relatorioCompletoTemDadosProprios()
    {
        QFETCH(Rotina, rotina);
        QFETCH(QString, nome);
        QFETCH(QString, campo);
        // Every shared dataset a full-list report read before, narrowed and on its second row.
        const PosicoesCompartilhadas compartilhados({
            {formBanco->qClientesGrupo, "SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID DESC"},
            {formBanco->qClientes, "SELECT * FROM CLIENTES ORDER BY CLI_NOME DESC"},
            {formBanco->qFornecedores, "SELECT * FROM FORNECEDORES ORDER BY FOR_NOME DESC"},
            {formBanco->qFuncionarios, "SELECT * FROM FUNCIONARIOS WHERE FUN_CODIGO > 1 ORDER BY FUN_NOME"},
            {formBanco->qCaixa, "SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO"},
            {formBanco->qPagar, "SELECT * FROM PAGAR ORDER BY PAG_CODIGO"},
            {formBanco->qReceber, "SELECT * FROM RECEBER ORDER BY REC_CODIGO"},
            {formBanco->qFuncionariosPagamentos, "SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_CODIGO"},
        });
        QString modelo;
        QStringList nomes;
        int linhas = -1;
        QString valor;
        // Replaces showing the report. It records the template and, for each dataset handed over,
        // checks that it is active and reads its row count and its first row's campo. With several
        // datasets only the last would count, but the test expects exactly one name.
        ControllerHooks::mostrarRelatorio = [&](const QString& m, const DatasetsDoRelatorio& proprios) {
            modelo = m;
            for (const auto& [n, dados] : proprios) {
                nomes << n;
                QVERIFY(dados && dados->isActive());
                linhas = dados->recordCount();
                dados->first();
                valor = dados->text(campo);
            }
        };
        MessageCatcher mensagens;
        // The hook is cleared right after the run, so no later test ends up in this capture.
        QVERIFY(Acao::executar(rotina));
        ControllerHooks::mostrarRelatorio = {};

        QTEST(modelo, "modelo");
        QCOMPARE(nomes, QStringList{nome});
        QTEST(linhas, "linhas");
        QTEST(valor, "valor");
        // The shared datasets must end exactly as they were narrowed, and exactly one message is
        // expected from the run.
        QCOMPARE(compartilhados.agora(), compartilhados.antes);
        QCOMPARE(mensagens.messages.size(), 1);
    }
};

QTEST_MAIN(TestEscolhaPesquisa)
#include "tst_escolha_pesquisa.moc"
