/*
 * Qt Test suite that drives the client search window through its named child widgets against a
 * database prepared by ProgramaInstalado. initTestCase installs the program, adds four client
 * groups, seeds five clients with two receivables, and writes minimal report templates. init
 * resets the logged-in employee and the three stored search settings before every test row. Each
 * test opens a Janela, types, clicks or presses keys, then compares the codes in the shared client
 * dataset with codes read by plain SQL. The map `codigo`, filled while seeding, turns first names
 * into database-generated codes; data functions use it, so they rely on initTestCase having seeded
 * first.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PrimeiroParagrafo.h"
#include "Permissoes.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "Relatorio.h"
#include "TformBanco.h"
#include "TformModuloClientesCadastro.h"
#include "TformModuloClientesPesquisa.h"
#include "TformModuloRelatorios.h"
#include "funcaoConfiguracoes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include "Controle.h"

#include <QTest>
#include <QTimer>

#include <memory>

using AjudaJanelas::escolher;
using AjudaJanelas::valor;
using AjudaJanelas::ordenados;

namespace {

// Every helper and test reads the window's rows through this one dataset, obtained from
// formBanco's qClientes via AjudaJanelas::dadosDaPesquisa.
Dataset& clientes() { return AjudaJanelas::dadosDaPesquisa(*formBanco->qClientes); }


// Runs a parameterized statement through funcaoExecutaQuery and marks the current test failed,
// with the SQL as message, when it returns false. Because QVERIFY2 returns only from this helper,
// the caller keeps running after a failure.
void executar(const QString& sql, const QVariantMap& params = {})
{
    QVERIFY2(funcaoExecutaQuery(sql, params), qPrintable(sql));
}

// Codes of the rows of `sql` (literal SQL, run as written), in order.
QList<int> codigosDe(const QString& sql)
{
    QList<int> codigos;
    QSqlQuery q(QSqlDatabase::database(ConnectionNames::Banco));
    // A failing query ends the whole run with qFatal, unlike executar, which only fails the
    // current test.
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    while (q.next())
        codigos << q.value(0).toInt();
    return codigos;
}

// Lists the code of each row the window holds, reading row by row with valueAt in dataset order.
QList<int> codigosNaJanela()
{
    QList<int> codigos;
    // The index is looked up by name, so the dataset's column order does not matter.
    const int campo = clientes().fieldIndex(QStringLiteral("CLI_CODIGO"));
    for (int linha = 0; linha < clientes().recordCount(); ++linha)
        codigos << clientes().valueAt(linha, campo).toInt();
    return codigos;
}

// Refilled by semearClientes after each reseed, since the database assigns new codes on every
// insert; keys are the upper-case first names ANA, BRUNA, CARLA, DÉBORA and EDUARDO.
QMap<QString, int> codigo;  // client codes by first name

// The search window as the main window opens it.
class Janela {
public:
    // Sets the title fields and ModoPesquisa before show(). An empty tituloPlural gives the title
    // with "Clientes", as aberturaCarregaPorNomeEGrupos expects; a window that never becomes
    // active only logs a warning and the test goes on.
    explicit Janela(bool modoPesquisa = false, const QString& tituloPlural = {})
    {
        janela = std::make_unique<TformModuloClientesPesquisa>();
        janela->TituloTabela = QStringLiteral("Cliente");
        janela->TituloTabelaPlural = tituloPlural;
        janela->ModoPesquisa = modoPesquisa;
        janela->show();
        if (!QTest::qWaitForWindowActive(janela.get()))
            qWarning("window not active");
    }

    // Finds a child of the window by object name through controle; the default type is QWidget.
    template <typename T = QWidget>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }

    // The search box is an editable combo, so the same widget serves typed text and suggestion
    // lists.
    QComboBox* texto() const { return c<QComboBox>("TextoPesquisa"); }

    // Chooses the field, types the text into the search box and runs the search.
    void pesquisar(const QString& campo, const QString& digitado)
    {
        escolher(c<QComboBox>("ComboCampo"), campo);
        texto()->setFocus();
        teclar(texto(), digitado);
        c<QPushButton>("bntPesquisar")->click();
    }

    // Sends the key to whichever widget has focus, or to the window when none has, so it lands
    // where a user's key press would.
    void tecla(int k)
    {
        QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : janela.get();
        QTest::keyClick(alvo, Qt::Key(k));
    }

    // Matches the action's visible text exactly, ellipsis included; a missing text ends the
    // process through qFatal, so the final return is never reached.
    QAction* item(const char* menu, const QString& texto) const
    {
        for (QAction* a : c<QMenu>(menu)->actions())
            if (a->text() == texto)
                return a;
        qFatal("menu item %s not found", qPrintable(texto));
        return nullptr;
    }

    // Owned by the helper, so the window is destroyed when a test's Janela goes out of scope.
    std::unique_ptr<TformModuloClientesPesquisa> janela;
};

// Builds the column list and a matching :name placeholder for each map key. QVariantMap iterates
// in key order, so both lists line up; for example {CLI_NOME, CLI_SEXO} gives "INSERT INTO
// CLIENTES (CLI_NOME,CLI_SEXO) VALUES (:CLI_NOME,:CLI_SEXO)". No code is given, so the database
// assigns it.
void inserirCliente(const QVariantMap& colunas)
{
    QStringList nomes;
    QStringList parametros;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        parametros << QLatin1Char(':') + it.key();
    }
    executar(QStringLiteral("INSERT INTO CLIENTES (%1) VALUES (%2)").arg(nomes.join(u','), parametros.join(u',')), colunas);
}

// Adds one receivable issued at the current date and time; total minus received is the open amount
// the receivables report shows, for example 200 − 50 = 150.
void inserirReceber(int cliente, double total, double recebido)
{
    executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, "
                            "REC_VR_RECEBIDO) VALUES ('CONTA', :c, CURRENT_DATE, CURRENT_TIME, :t, :r)"),
             {{QStringLiteral("c"), cliente}, {QStringLiteral("t"), total}, {QStringLiteral("r"), recebido}});
}

}  // namespace

class TestClientesPesquisa : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;

    // Empties RECEIVER rows before clients because receivables refer to clients, then inserts five
    // clients whose values are chosen to overlap. ANA and BRUNA share birthday 05/03 in different
    // years, ANA and DÉBORA share salary 1500.5, ANA and CARLA share group 12 and registration
    // date, BRUNA is alone in group 123 and EDUARDO in group 3. Called again after a test deletes
    // a client.
    void semearClientes()
    {
        executar(QStringLiteral("DELETE FROM RECEBER"));
        executar(QStringLiteral("DELETE FROM CLIENTES"));
        inserirCliente({{"CLI_NOME", "ANA SILVA"}, {"CLI_APELIDO", "ANINHA"}, {"CLI_SEXO", "FEMININO"},
                        {"CLI_CIVIL", "CASADO(A)"}, {"CLI_DOC_FIN", "52998224725"}, {"CLI_DOC_ID", "MG123"},
                        {"CLI_NASCIMENTO", QDate(1990, 3, 5)}, {"CLI_TELEFONE", "1133334444"}, {"CLI_FAX", "1122223333"},
                        {"CLI_CELULAR", "11988887777"}, {"CLI_EMAIL", "ana@exemplo.com.br"}, {"CLI_GRUPO", 12},
                        {"CLI_CASA", "PRÓPRIA"}, {"CLI_PROFISSAO", "CABELEIREIRA"}, {"CLI_EMPRESA", "SALÃO BELA"},
                        {"CLI_SALARIO", 1500.5}, {"CLI_LIMITE", 300.0}, {"CLI_CADASTRO", QDate(2024, 1, 10)},
                        {"CLI_ALTERACAO", QDate(2024, 2, 20)}, {"CLI_LOGADOURO", "RUA DAS FLORES"},
                        {"CLI_BAIRRO", "CENTRO"}, {"CLI_CEP", "01310100"}, {"CLI_CIDADE", "SÃO PAULO"}, {"CLI_ESTADO", "SP"},
                        {"CLI_PAIS", "BRASIL"}, {"CLI_PAI", "JOSÉ SILVA"}, {"CLI_MAE", "MARIA SILVA"},
                        {"CLI_CONJUGUE", "PEDRO SOUZA"}});
        inserirCliente({{"CLI_NOME", "BRUNA D'ÁVILA"}, {"CLI_SEXO", "FEMININO"}, {"CLI_CIVIL", "SOLTEIRO(A)"},
                        {"CLI_NASCIMENTO", QDate(1985, 3, 5)}, {"CLI_GRUPO", 123}, {"CLI_SALARIO", 2000.0},
                        {"CLI_CIDADE", "CAMPINAS"}, {"CLI_ESTADO", "SP"}, {"CLI_EMAIL", "bruna@correio.net"}});
        inserirCliente({{"CLI_NOME", "CARLA SOUZA"}, {"CLI_SEXO", "FEMININO"}, {"CLI_NASCIMENTO", QDate(1990, 5, 3)},
                        {"CLI_GRUPO", 12}, {"CLI_CADASTRO", QDate(2024, 1, 10)}, {"CLI_EMAIL", "carla@exemplo.com"},
                        {"CLI_CIDADE", "SÃO PAULO"}, {"CLI_MAE", "ANA SOUZA"}});
        inserirCliente({{"CLI_NOME", "DÉBORA LIMA"}, {"CLI_SEXO", "FEMININO"}, {"CLI_CASA", "ALUGADA"},
                        {"CLI_SALARIO", 1500.5}});
        inserirCliente({{"CLI_NOME", "EDUARDO COSTA"}, {"CLI_SEXO", "MASCULINO"}, {"CLI_GRUPO", 3}});
        // Each first name is read back with STARTING WITH; each prefix matches exactly one seeded
        // name.
        codigo.clear();
        for (const char* nome : {"ANA", "BRUNA", "CARLA", "DÉBORA", "EDUARDO"})
            codigo[QString::fromUtf8(nome)] =
                valor(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME STARTING WITH :n"),
                      {{QStringLiteral("n"), QString::fromUtf8(nome)}})
                    .toInt();
        // ANA's receivable is fully received and BRUNA's leaves 150 open; either one is enough to
        // refuse deleting that client.
        inserirReceber(codigo["ANA"], 100, 100);   // settled
        inserirReceber(codigo["BRUNA"], 200, 50);  // open: 150
    }

private slots:
    // Runs once before every test and every _data function, so the map `codigo` is filled when the
    // data rows are built.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        // Group 7 gets no client, so filtering by it finds nothing; 123 covers a three-digit id.
        for (const auto& [id, nome] : {std::pair{3, "VIP"}, {12, "NOIVAS"}, {123, "ESTUDANTES"}, {7, "VAZIO"}})
            executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (:i, :n)"),
                     {{QStringLiteral("i"), id}, {QStringLiteral("n"), QString::fromLatin1(nome)}});
        // Checks that the three-digit group id reads back with its name before any test relies on
        // it.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO WHERE CLI_GRUPO_ID = 123")),
                 QStringLiteral("ESTUDANTES"));
        semearClientes();
        // The report form is created once for the whole run and deleted in cleanupTestCase.
        formModuloRelatorios = new TformModuloRelatorios;
        QDir().mkpath(programa->arquivo(QStringLiteral("relatorios/modulo")));
        // Writes one bare XML template per report, under the names that relatorioAbreSeuModelo and
        // relatorioDeContasAReceber expect to be opened.
        for (const char* nome : {"ClientesLista.fr3", "ClientesListaEndereco.fr3", "ClientesReceber.fr3"}) {
            QFile modelo(programa->arquivo(QStringLiteral("relatorios/modulo/") + QLatin1String(nome)));
            QVERIFY(modelo.open(QIODevice::WriteOnly));
            modelo.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"Clientes\">\n</report>\n");
        }
    }

    // Deletes the report form before tearing down the installed program, the reverse of the order
    // of creation.
    void cleanupTestCase()
    {
        delete formModuloRelatorios;
        programa.reset();
    }

    // Runs before every test row. Employee 1 is logged in, and the three stored settings (field,
    // order, direction) are set to empty so each window opens with its defaults unless a test
    // stores its own.
    void init()
    {
        Globais::CodigoFuncionarioLogado = 1;
        for (const char* sufixo : {"_CAMPO", "_ORDENAR", "_FORMA"})
            funcaoAtualizaConfig(QString(), QStringLiteral("formClientesPesquisa") + QLatin1String(sufixo));
    }

    // With no stored settings the window loads all clients ordered by name and shows no message
    // box.
    void aberturaCarregaPorNomeEGrupos()
    {
        MessageCatcher mensagens;
        Janela j(false, QString());
        QCOMPARE(j.janela->windowTitle(), QStringLiteral(".:: Velora Salão de Beleza :: Clientes -> Pesquisa ::."));
        QCOMPARE(clientes().sql(), QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        QCOMPARE(codigosNaJanela(), codigosDe(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES ORDER BY CLI_NOME")));
        auto* grupos = j.c<QComboBox>("clientes_grupos");
        QCOMPARE(grupos->currentText(), QStringLiteral("TODAS AS CATEGORIAS"));
        // Five entries: "TODAS AS CATEGORIAS" plus the four seeded groups, shown as "id - name".
        QCOMPARE(grupos->count(), 5);
        QCOMPARE(grupos->itemText(1), QStringLiteral("3 - VIP"));
        QCOMPARE(j.c<QComboBox>("ComboCampo")->currentText(), QStringLiteral("NOME/RAZÃO SOCIAL"));
        // 28 search fields, 29 order choices and, with no stored order, none chosen (index −1).
        QCOMPARE(j.c<QComboBox>("ComboCampo")->count(), 28);
        QCOMPARE(j.c<QComboBox>("ComboOrdenar")->count(), 29);
        QCOMPARE(j.c<QComboBox>("ComboOrdenar")->currentIndex(), -1);
        auto* grade = j.c<QTableView>("ExibeDados");
        // The grid has 31 columns; column 12 is the group name.
        QCOMPARE(grade->model()->columnCount(), 31);
        QCOMPARE(grade->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Grupo Nome"));
        // The widths follow the longest text of each column.
        const int nome = grade->fontMetrics().horizontalAdvance(QStringLiteral("BRUNA D'ÁVILA"));
        QVERIFY(grade->columnWidth(1) >= nome + 10);
        // The name column cannot be hidden.
        QAction* colunaNome = j.c<QMenu>("PopColunas")->actions().value(1);
        QVERIFY(colunaNome && !colunaNome->isEnabled() && colunaNome->isChecked());
        QVERIFY(mensagens.messages.isEmpty());
    }

    // Hidden columns and widths survive every search and the next opening.
    void colunasEscondidasFicam()
    {
        // The first block hides the Sexo column (index 3) from the column menu, searches and
        // closes; the second block opens a new window that must start with that column still
        // hidden and its menu item unchecked.
        MessageCatcher mensagens;
        {
            Janela j;
            auto* grade = j.c<QTableView>("ExibeDados");
            QAction* sexo = j.c<QMenu>("PopColunas")->actions().value(3);
            QCOMPARE(sexo->text(), QStringLiteral("Sexo"));
            sexo->trigger();
            QVERIFY(grade->isColumnHidden(3));
            j.pesquisar(QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("A"));
            QVERIFY(grade->isColumnHidden(3));
            QCOMPARE(grade->model()->columnCount(), 31);
            j.janela->close();
        }
        {
            Janela j;
            QVERIFY(j.c<QTableView>("ExibeDados")->isColumnHidden(3));
            QVERIFY(!j.c<QMenu>("PopColunas")->actions().value(3)->isChecked());
            // Triggering the item again shows the column, so later tests open with it visible.
            j.c<QMenu>("PopColunas")->actions().value(3)->trigger();
        }
        QVERIFY(mensagens.messages.isEmpty());
    }

    // Clicks 5 pixels into the Cidade header (column 25): the first click sorts ascending by
    // CLI_CIDADE, the second descending, and the cursor returns to the first row.
    void tituloOrdena()
    {
        Janela j;
        auto* titulos = j.c<QTableView>("ExibeDados")->horizontalHeader();
        const int cidade = 25;
        QCOMPARE(j.c<QTableView>("ExibeDados")->model()->headerData(cidade, Qt::Horizontal).toString(), QStringLiteral("Cidade"));
        const QPoint ponto(titulos->sectionViewportPosition(cidade) + 5, 5);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(clientes().sortField(), QStringLiteral("CLI_CIDADE"));
        QCOMPARE(clientes().sortOrder(), Qt::AscendingOrder);
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(clientes().sortOrder(), Qt::DescendingOrder);
        QCOMPARE(clientes().recNo(), 0);
        // The next search comes in the order of the order chooser.
        escolher(j.c<QComboBox>("ComboOrdenar"), QStringLiteral("CÓDIGO"));
        j.c<QPushButton>("bntTodos")->click();
        QCOMPARE(clientes().sortField(), QString());
        QCOMPARE(codigosNaJanela(), codigosDe(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES ORDER BY CLI_CODIGO")));
    }

    // A plural given to the window replaces "Clientes" in the title.
    void legendaComPluralProprio()
    {
        Janela j(false, QStringLiteral("Clientes e Amigos"));
        QCOMPARE(j.janela->windowTitle(), QStringLiteral(".:: Velora Salão de Beleza :: Clientes e Amigos -> Pesquisa ::."));
    }

    // Each field finds the rows that its condition written into the SQL text finds.
    void itensDePesquisa_data()
    {
        // Columns: field to choose, text to type, date for date fields, the condition expected in
        // the SQL text, and the number of rows found.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<int>("linhas");
        const QDate semData;
        // Uses the code generated while seeding, so this row depends on initTestCase having run.
        const QString codigoAna = QString::number(codigo["ANA"]);
        QTest::newRow("CÓDIGO") << "CÓDIGO" << codigoAna << semData << " CLI_CODIGO = '" + codigoAna + "'" << 1;
        QTest::newRow("NOME") << "NOME/RAZÃO SOCIAL" << "SOUZA" << semData << " CLI_NOME LIKE '%SOUZA%'" << 1;
        QTest::newRow("APELIDO") << "APELIDO/FANTASIA" << "NINH" << semData << " CLI_APELIDO LIKE '%NINH%'" << 1;
        QTest::newRow("SEXO") << "SEXO" << "MASC" << semData << " CLI_SEXO LIKE '%MASC%'" << 1;
        QTest::newRow("ESTADO CIVIL") << "ESTADO CIVIL" << "CASADO" << semData << " CLI_CIVIL LIKE '%CASADO%'" << 1;
        QTest::newRow("CPF/CNPJ") << "CPF/CNPJ" << "52998224725" << semData << " CLI_DOC_FIN = '52998224725'" << 1;
        QTest::newRow("ID/IE") << "ID/IE" << "MG123" << semData << " CLI_DOC_ID = 'MG123'" << 1;
        // Birth dates match on day and month only: 2001-03-05 finds ANA (1990) and BRUNA (1985),
        // while CARLA's 1990-05-03 has day and month swapped and is not found.
        QTest::newRow("DT. NASCIMENTO, any year")
            << "DT. NASCIMENTO" << "" << QDate(2001, 3, 5)
            << "((EXTRACT(DAY FROM CLI_NASCIMENTO) = 05) AND (EXTRACT(MONTH FROM CLI_NASCIMENTO) = 03))" << 2;
        QTest::newRow("TELEFONE") << "TELEFONE" << "1133334444" << semData << " CLI_TELEFONE = '1133334444'" << 1;
        QTest::newRow("FAX") << "FAX" << "1122223333" << semData << " CLI_FAX = '1122223333'" << 1;
        QTest::newRow("CELULAR") << "CELULAR" << "11988887777" << semData << " CLI_CELULAR = '11988887777'" << 1;
        QTest::newRow("E-MAIL lower case") << "E-MAIL" << "EXEMPLO.COM" << semData << " CLI_EMAIL LIKE '%exemplo.com%'" << 2;
        QTest::newRow("TIPO DE CASA") << "TIPO DE CASA" << "PRÓPRIA" << semData << " CLI_CASA LIKE '%PRÓPRIA%'" << 1;
        QTest::newRow("PROFISSÃO") << "PROFISSÃO" << "CABELE" << semData << " CLI_PROFISSAO LIKE '%CABELE%'" << 1;
        QTest::newRow("EMPRESA") << "EMPRESA" << "SALÃO" << semData << " CLI_EMPRESA LIKE '%SALÃO%'" << 1;
        // "1500.50" finds ANA and DÉBORA, both seeded with 1500.5.
        QTest::newRow("SALÁRIO") << "SALÁRIO" << "1500.50" << semData << " CLI_SALARIO = '1500.50'" << 2;
        QTest::newRow("LIMITE DE CRÉDITO") << "LIMITE DE CRÉDITO" << "300" << semData << " CLI_LIMITE = '300'" << 1;
        QTest::newRow("DT. CADASTRO") << "DT. CADASTRO" << "" << QDate(2024, 1, 10) << " CLI_CADASTRO = '2024-01-10'" << 2;
        QTest::newRow("DT. ALTERAÇÃO") << "DT. ALTERAÇÃO" << "" << QDate(2024, 2, 20) << " CLI_ALTERACAO = '2024-02-20'" << 1;
        QTest::newRow("LOGADOURO equals") << "LOGADOURO" << "RUA DAS FLORES" << semData << " CLI_LOGADOURO = 'RUA DAS FLORES'" << 1;
        QTest::newRow("BAIRRO") << "BAIRRO" << "ENTR" << semData << " CLI_BAIRRO LIKE '%ENTR%'" << 1;
        QTest::newRow("CEP") << "CEP" << "01310100" << semData << " CLI_CEP = '01310100'" << 1;
        QTest::newRow("CIDADE") << "CIDADE" << "SÃO" << semData << " CLI_CIDADE LIKE '%SÃO%'" << 2;
        // "S" is compared with LIKE, so both clients seeded with SP are found.
        QTest::newRow("ESTADO, longer than the column") << "ESTADO" << "S" << semData << " CLI_ESTADO LIKE '%S%'" << 2;
        QTest::newRow("PAÍS") << "PAÍS" << "BRA" << semData << " CLI_PAIS LIKE '%BRA%'" << 1;
        QTest::newRow("NOME DO PAI") << "NOME DO PAI" << "JOSÉ" << semData << " CLI_PAI LIKE '%JOSÉ%'" << 1;
        QTest::newRow("NOME DA MÃE") << "NOME DA MÃE" << "SOUZA" << semData << " CLI_MAE LIKE '%SOUZA%'" << 1;
        QTest::newRow("CONJUGUE") << "CONJUGUE" << "PEDRO" << semData << " CLI_CONJUGUE LIKE '%PEDRO%'" << 1;
        QTest::newRow("nothing found") << "NOME/RAZÃO SOCIAL" << "XYZ" << semData << " CLI_NOME LIKE '%XYZ%'" << 0;
    }
    void itensDePesquisa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QDate, data);
        QFETCH(QString, condicao);
        QFETCH(int, linhas);
        Janela j;
        // Hands the row to AjudaJanelas::conferirPesquisa with the table, the key column and the
        // expected condition and count.
        CONFERIR(AjudaJanelas::conferirPesquisa(j.janela.get(), clientes(), QStringLiteral("CLIENTES"), QStringLiteral("CLI_CODIGO"),
                                                 campo, digitado, data, condicao, linhas));
    }

    // A typed apostrophe still finds BRUNA D'ÁVILA, with no message box.
    void apostrofoEncontraONome()
    {
        MessageCatcher mensagens;
        Janela j;
        j.pesquisar(QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("D'ÁV"));
        QCOMPARE(codigosNaJanela(), QList<int>{codigo["BRUNA"]});
        QVERIFY(mensagens.messages.isEmpty());
    }

    void valoresQueNaoCabemNaColuna()
    {
        MessageCatcher mensagens;
        Janela j;
        // Beyond the integer range: no client, never client 1 by a cut value.
        j.pesquisar(QStringLiteral("CÓDIGO"), QStringLiteral("4294967297"));
        QVERIFY(clientes().isEmpty());
        // Exactly one message box is shown for the code that does not fit.
        QCOMPARE(mensagens.messages.size(), 1);
    }

    void grupoETexto_data()
    {
        // The sql column is a reference query; when it contains ORDER BY, the order is compared
        // too, otherwise only the set of codes.
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("sql");
        // Group 12 with "A" in the name finds ANA SILVA and CARLA SOUZA.
        QTest::newRow("group 12 and text") << "12 - NOIVAS" << "A"
                                           << "SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME LIKE '%A%' AND CLI_GRUPO = '12'";
        QTest::newRow("three-digit group and text")
            << "123 - ESTUDANTES" << "A" << "SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME LIKE '%A%' AND CLI_GRUPO = '123'";
        QTest::newRow("group without text, by name whatever the order")
            << "12 - NOIVAS" << "" << "SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_GRUPO = '12' ORDER BY CLI_NOME ASC";
        // Group 7 has no clients; the empty result must come without any message box.
        QTest::newRow("empty group, no message") << "7 - VAZIO" << "" << "SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_GRUPO = '7'";
        QTest::newRow("all groups without text, in the chosen order")
            << "TODAS AS CATEGORIAS" << "" << "SELECT CLI_CODIGO FROM CLIENTES ORDER BY CLI_CODIGO DESC";
    }
    // Every row chooses order CÓDIGO DESC first. A group with no text still comes by name
    // ascending, while all groups with no text follow the chosen code descending, as the reference
    // queries say.
    void grupoETexto()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, digitado);
        QFETCH(QString, sql);
        MessageCatcher mensagens;
        Janela j;
        escolher(j.c<QComboBox>("ComboOrdenar"), QStringLiteral("CÓDIGO"));
        escolher(j.c<QComboBox>("ComboFOdernacao"), QStringLiteral("DESC"));
        escolher(j.c<QComboBox>("clientes_grupos"), grupo);
        j.pesquisar(QStringLiteral("NOME/RAZÃO SOCIAL"), digitado);
        // The reference query decides whether the order counts: rows without ORDER BY compare
        // sorted codes only.
        if (sql.contains(QLatin1String("ORDER BY")))
            QCOMPARE(codigosNaJanela(), codigosDe(sql));
        else
            QCOMPARE(ordenados(codigosNaJanela()), ordenados(codigosDe(sql)));
        QVERIFY(mensagens.messages.isEmpty());
    }

    // Choosing a group while the chooser has focus and then moving focus away runs a group search:
    // the typed "ANA" is cleared and only EDUARDO, the one client of group 3, remains.
    void sairDoFiltroDeGrupoPesquisa()
    {
        MessageCatcher mensagens;
        Janela j;
        j.texto()->setEditText(QStringLiteral("ANA"));
        auto* grupos = j.c<QComboBox>("clientes_grupos");
        grupos->setFocus();
        escolher(grupos, QStringLiteral("3 - VIP"));
        j.c("ComboCampo")->setFocus();
        QCOMPARE(j.texto()->currentText(), QString());
        QCOMPARE(codigosNaJanela(), QList<int>{codigo["EDUARDO"]});
    }

    // Showing all ignores the chosen group and the typed text but keeps the chosen order, name
    // descending. The double space in the expected SQL text is compared literally.
    void exibirTodosIgnoraOGrupo()
    {
        Janela j;
        escolher(j.c<QComboBox>("clientes_grupos"), QStringLiteral("12 - NOIVAS"));
        escolher(j.c<QComboBox>("ComboOrdenar"), QStringLiteral("NOME/RAZÃO SOCIAL"));
        escolher(j.c<QComboBox>("ComboFOdernacao"), QStringLiteral("DESC"));
        j.texto()->setEditText(QStringLiteral("ANA"));
        j.c<QPushButton>("bntTodos")->click();
        QCOMPARE(clientes().sql(), QStringLiteral("SELECT * FROM CLIENTES  ORDER BY CLI_NOME DESC"));
        QCOMPARE(codigosNaJanela(), codigosDe(QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES ORDER BY CLI_NOME DESC")));
        QCOMPARE(j.texto()->currentText(), QString());
        QCOMPARE(clientes().recNo(), 0);
    }

    void filtroDeTeclas_data()
    {
        // Each row gives a field, what is typed and what the box must hold. In CÓDIGO "1a2-b3"
        // keeps 123; in money fields a minus is kept only as the first character, so "1+2a,3"
        // gives 123 with the comma dropped; free fields are upper-cased and e-mail lower-cased.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("code refuses letters") << "CÓDIGO" << "1a2-b3" << "123";
        QTest::newRow("phone refuses the mask") << "TELEFONE" << "(11) 3333" << "113333";
        QTest::newRow("money: sign at the start") << "SALÁRIO" << "-15.5" << "-15.5";
        QTest::newRow("money: sign elsewhere, letters, comma") << "LIMITE DE CRÉDITO" << "1+2a,3" << "123";
        QTest::newRow("free field, upper case") << "NOME/RAZÃO SOCIAL" << "ana ç-1" << "ANA Ç-1";
        QTest::newRow("e-mail, lower case") << "E-MAIL" << "ANA@X.COM" << "ana@x.com";
    }
    void filtroDeTeclas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, resultado);
        Janela j;
        escolher(j.c<QComboBox>("ComboCampo"), campo);
        j.texto()->setFocus();
        teclar(j.texto(), digitado);
        QCOMPARE(j.texto()->currentText(), resultado);
    }

    // Changing the search field empties the text typed for the previous field.
    void outroCampoLimpaOTexto()
    {
        Janela j;
        j.texto()->setFocus();
        teclar(j.texto(), QStringLiteral("ANA"));
        escolher(j.c<QComboBox>("ComboCampo"), QStringLiteral("CIDADE"));
        QCOMPARE(j.texto()->currentText(), QString());
    }

    // Select all, copy, cut and paste work where only digits may be typed; a pasted text keeps
    // its digits.
    void atalhosNaCaixaDeDigitos()
    {
        Janela j;
        escolher(j.c<QComboBox>("ComboCampo"), QStringLiteral("CPF/CNPJ"));
        QLineEdit* linha = j.texto()->lineEdit();
        j.texto()->setFocus();
        teclar(j.texto(), QStringLiteral("529"));
        // The shortcuts go to the combo's line edit itself, where the key filter runs.
        QTest::keyClick(linha, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(linha->selectedText(), QStringLiteral("529"));
        QTest::keyClick(linha, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("529"));
        QTest::keyClick(linha, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(linha->text(), QString());
        // The clipboard holds dots and a dash; pasting keeps only the 11 digits.
        QApplication::clipboard()->setText(QStringLiteral("529.982.247-25"));
        QTest::keyClick(linha, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(linha->text(), QStringLiteral("52998224725"));
    }

    // Titles are not cut; documents and phones are shown grouped and their columns fit that.
    void gradeLegivel()
    {
        // No column may be narrower than its header's size hint, so titles are not cut.
        Janela j;
        auto* grade = j.c<QTableView>("ExibeDados");
        QHeaderView* titulos = grade->horizontalHeader();
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna)
            QVERIFY2(grade->columnWidth(coluna) >= titulos->sectionSizeHint(coluna),
                     qPrintable(grade->model()->headerData(coluna, Qt::Horizontal).toString()));
        // A search by ANA's code leaves one row, so row 0 holds her values.
        j.pesquisar(QStringLiteral("CÓDIGO"), QString::number(codigo["ANA"]));
        // Columns 5, 8, 9 and 10 show grouped text; for example "1133334444" is shown as "(11)
        // 3333-4444" and the 11-digit "11988887777" as "(11) 98888-7777".
        const std::pair<int, QString> esperados[] = {
            {5, QStringLiteral("529.982.247-25")}, {8, QStringLiteral("(11) 3333-4444")},
            {9, QStringLiteral("(11) 2222-3333")}, {10, QStringLiteral("(11) 98888-7777")}};
        for (const auto& [coluna, texto] : esperados) {
            auto* delegado = qobject_cast<QStyledItemDelegate*>(grade->itemDelegateForColumn(coluna));
            QVERIFY(delegado);
            QCOMPARE(delegado->displayText(grade->model()->index(0, coluna).data(), QLocale()), texto);
            // The grouped text plus a 10-pixel margin must fit the column width.
            QVERIFY(grade->columnWidth(coluna) >= grade->fontMetrics().horizontalAdvance(texto) + 10);
        }
    }

    // Fields with fixed values fill the search box with suggestions without choosing one: ESTADO
    // CIVIL gives 6 entries with VIÚVO(A) at index 4, TIPO DE CASA 4, and CIDADE none.
    void listasDeSugestoes()
    {
        Janela j;
        escolher(j.c<QComboBox>("ComboCampo"), QStringLiteral("ESTADO CIVIL"));
        QCOMPARE(j.texto()->count(), 6);
        QCOMPARE(j.texto()->itemText(4), QStringLiteral("VIÚVO(A)"));
        QCOMPARE(j.texto()->currentText(), QString());
        escolher(j.c<QComboBox>("ComboCampo"), QStringLiteral("TIPO DE CASA"));
        QCOMPARE(j.texto()->count(), 4);
        escolher(j.c<QComboBox>("ComboCampo"), QStringLiteral("CIDADE"));
        QCOMPARE(j.texto()->count(), 0);
    }

    // Return in the search box runs the search; "SOUZA" finds only CARLA SOUZA, since ANA SOUZA is
    // a mother's name, not a client name.
    void enterPesquisaESetasMovemOCliente()
    {
        MessageCatcher mensagens;
        Janela j;
        j.texto()->setFocus();
        teclar(j.texto(), QStringLiteral("SOUZA"));
        j.tecla(Qt::Key_Return);
        QCOMPARE(codigosNaJanela(), QList<int>{codigo["CARLA"]});
        j.c<QPushButton>("bntTodos")->click();
        // With focus back in the search box, Down and Up move the dataset's current row.
        j.texto()->setFocus();
        QCOMPARE(clientes().recNo(), 0);
        j.tecla(Qt::Key_Down);
        QCOMPARE(clientes().recNo(), 1);
        j.tecla(Qt::Key_Up);
        QCOMPARE(clientes().recNo(), 0);
        // In the grid Enter opens the context menu.
        j.c("ExibeDados")->setFocus();
        j.tecla(Qt::Key_Return);
        QVERIFY(j.c<QMenu>("PopMenu")->isVisible());
        j.c<QMenu>("PopMenu")->close();
        QVERIFY(mensagens.messages.isEmpty());
    }

    // Employee 2 without PesquisarClientes gets one warning titled "Mensagem" and the window hides
    // itself.
    void semPermissao()
    {
        Globais::CodigoFuncionarioLogado = 2;
        Permissoes::gravar(2, QStringLiteral("PesquisarClientes"), false);
        {
            MessageCatcher mensagens;
            Janela j;
            // Polled, because the window may hide only after the constructor returns.
            QTRY_VERIFY(!j.janela->isVisible());
            QCOMPARE(primeirosParagrafos(mensagens.texts()), QStringList{QStringLiteral("Você não tem permissão para executar esta ação.")});
            QCOMPARE(mensagens.messages[0].title, QStringLiteral("Mensagem"));
            QCOMPARE(mensagens.messages[0].icon, QMessageBox::Warning);
        }
        // With search allowed, F2, Editar and Apagar each still show the denial, although every
        // question is answered Yes; the client count and the dataset's Browse state stay
        // unchanged.
        Permissoes::gravar(2, QStringLiteral("PesquisarClientes"), true);
        const int antes = valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt();
        {
            MessageCatcher mensagens(QMessageBox::Yes);
            Janela j;
            j.pesquisar(QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("LIMA"));
            j.tecla(Qt::Key_F2);
            j.c<QPushButton>("bntEditar")->click();
            j.c<QPushButton>("bntApagar")->click();
            QCOMPARE(primeirosParagrafos(mensagens.texts()), QStringList(3, QStringLiteral("Você não tem permissão para executar esta ação.")));
            // The window's rows are left as they were read.
            QCOMPARE(clientes().state(), Dataset::State::Browse);
        }
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), antes);
        // Search is denied again, so employee 2 does not keep it into later tests.
        Permissoes::gravar(2, QStringLiteral("PesquisarClientes"), false);
    }

    void apagarPerguntaERemoveCliente_data()
    {
        // Each row names the client, the button the catcher answers with, the texts expected and
        // whether the row is deleted.
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<bool>("apagado");
        const QString recusa = QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!");
        const QString pergunta = QStringLiteral("Tem certeza que deseja excluir este Cliente?");
        // ANA and BRUNA have receivables, so deletion is refused without asking, even with Yes
        // ready.
        QTest::newRow("settled receivable refuses") << "ANA" << int(QMessageBox::Yes) << QStringList{recusa} << false;
        QTest::newRow("open receivable refuses") << "BRUNA" << int(QMessageBox::Yes) << QStringList{recusa} << false;
        QTest::newRow("answer no") << "DÉBORA" << int(QMessageBox::No) << QStringList{pergunta} << false;
        QTest::newRow("deleted") << "DÉBORA" << int(QMessageBox::Yes)
                                 << QStringList{pergunta, QStringLiteral("Cliente excluído com sucesso!")} << true;
    }
    void apagarPerguntaERemoveCliente()
    {
        QFETCH(QString, cliente);
        QFETCH(int, resposta);
        QFETCH(QStringList, textos);
        QFETCH(bool, apagado);
        // Every question in this row is answered with that row's button.
        MessageCatcher mensagens{QMessageBox::StandardButton(resposta)};
        {
            Janela j;
            j.pesquisar(QStringLiteral("CÓDIGO"), QString::number(codigo[cliente]));
            j.c<QPushButton>("bntApagar")->click();
            QCOMPARE(mensagens.texts(), textos);
            // When a question is asked, it is the first message, and its title is checked.
            if (textos.size() > 1)
                QCOMPARE(mensagens.messages[0].title, QStringLiteral("Confirmar Exclusão"));
        }
        const QString existe = valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_CODIGO = :c"),
                                     {{QStringLiteral("c"), codigo[cliente]}});
        QCOMPARE(existe, apagado ? QStringLiteral("0") : QStringLiteral("1"));
        // Reseeds so later rows and tests find DÉBORA again; this also refills `codigo`, since the
        // new rows get new codes.
        if (apagado)
            semearClientes();
    }

    // The search finds nothing; its own messages are cleared so that only the actions' messages
    // are counted. Editar and Apagar warn once each; F3 adds nothing, so 2 texts.
    void semLinhasEditarEApagarAvisam()
    {
        MessageCatcher mensagens;
        Janela j;
        j.pesquisar(QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("NINGUEM"));
        mensagens.messages.clear();
        j.c<QPushButton>("bntEditar")->click();
        j.c<QPushButton>("bntApagar")->click();
        j.tecla(Qt::Key_F3);  // nothing to pick or edit
        QCOMPARE(mensagens.texts(),
                 QStringList(2, QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!")));
    }

    void modoDeSelecao_data()
    {
        // Four ways pick the current client; Esc and "Fechar e Continuar..." close without
        // picking.
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("selecionado");
        QTest::newRow("double-click") << "duplo" << true;
        QTest::newRow("F3") << "F3" << true;
        QTest::newRow("Selecionar") << "Selecionar" << true;
        QTest::newRow("Enter on the grid") << "Enter" << true;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("Fechar e Continuar") << "fechar" << false;
    }
    void modoDeSelecao()
    {
        QFETCH(QString, como);
        QFETCH(bool, selecionado);
        // Selection mode; the "SOUZA" search leaves CARLA as the only row.
        Janela j(true);
        j.pesquisar(QStringLiteral("NOME/RAZÃO SOCIAL"), QStringLiteral("SOUZA"));
        auto* grade = j.c<QTableView>("ExibeDados");
        auto* selecionar = j.c<QPushButton>("bntSelecionar");
        QVERIFY(selecionar->isVisible());
        QCOMPARE(selecionar->text(), QStringLiteral("Selecionar"));
        if (como == QLatin1String("Selecionar")) {
            ParaVer::guardar(j.janela.get(), QStringLiteral("pesquisa_clientes_selecionar"));
            QTest::mouseClick(selecionar, Qt::LeftButton);
        } else if (como == QLatin1String("Enter")) {
            grade->setFocus();
            j.tecla(Qt::Key_Return);
        } else if (como == QLatin1String("duplo")) {
            const QModelIndex celula = grade->model()->index(0, 1);
            const QPoint ponto = grade->visualRect(celula).center();
            // The press comes before the double-click because a real double-click starts with a
            // press.
            QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
        } else if (como == QLatin1String("F3")) {
            j.tecla(Qt::Key_F3);
        } else if (como == QLatin1String("Esc")) {
            j.tecla(Qt::Key_Escape);
        } else {
            j.item("PopMenu", QStringLiteral("Fechar e Continuar..."))->trigger();
        }
        // ItemSelecionado must agree as a member and as a Qt property once the window has closed.
        QTRY_VERIFY(!j.janela->isVisible());
        QCOMPARE(j.janela->ItemSelecionado, selecionado);
        QCOMPARE(j.janela->property("ItemSelecionado").toBool(), selecionado);
        // The opener reads the picked client from the shared dataset.
        QCOMPARE(clientes().value(QStringLiteral("CLI_CODIGO")).toInt(), codigo["CARLA"]);
    }

    // Opened from the menu to browse, the search has nothing to choose for.
    void semSelecionarAoNavegar()
    {
        // Opened for browsing, the window hides the Selecionar button.
        Janela j(false);
        QVERIFY(!j.c<QPushButton>("bntSelecionar")->isVisible());
    }

    void cadastrarMostraSalvarENovoSoNoModoNavegacao_data()
    {
        QTest::addColumn<bool>("modoPesquisa");
        QTest::newRow("browse") << false;
        QTest::newRow("selection") << true;
    }
    void cadastrarMostraSalvarENovoSoNoModoNavegacao()
    {
        QFETCH(bool, modoPesquisa);
        // Any question is answered Yes, so nothing is held up by a dialog.
        MessageCatcher mensagens(QMessageBox::Yes);
        Janela j(modoPesquisa);
        const int antes = valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt();
        bool visto = false;
        bool salvarNovo = false;
        QString nacionalidade;
        // Runs when F2 opens the client editor: it notes whether Salvar e Novo is shown, reads the
        // new row's CLI_NACIONALIDADE default from the shared dataset, and rejects the editor. The
        // dataset must then be back in Browse with no client added.
        AoAbrir<TformModuloClientesCadastro> aoAbrir([&](TformModuloClientesCadastro* editor) {
            visto = true;
            salvarNovo = editor->findChild<QPushButton*>(QStringLiteral("bntSalvarNovo"))->isVisible();
            nacionalidade = clientes().text(QStringLiteral("CLI_NACIONALIDADE"));
            editor->reject();
        });
        j.tecla(Qt::Key_F2);
        QVERIFY(visto);
        QCOMPARE(salvarNovo, !modoPesquisa);
        QCOMPARE(nacionalidade, QStringLiteral("BRASILEIRA"));
        QCOMPARE(clientes().state(), Dataset::State::Browse);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), antes);
    }

    void configuracoesRestauradas_data()
    {
        // The first three columns are stored, the last three are what the choosers must show.
        // Empty settings give name, no order and ASC; GRUPO is not an order choice and lower-case
        // "desc" falls back to ASC; unknown texts fall back to the defaults.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("ordenar");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("campoEscolhido");
        QTest::addColumn<QString>("ordemEscolhida");
        QTest::addColumn<QString>("formaEscolhida");
        QTest::newRow("empty") << "" << "" << "" << "NOME/RAZÃO SOCIAL" << "" << "ASC";
        QTest::newRow("stored") << "CPF/CNPJ" << "CIDADE" << "DESC" << "CPF/CNPJ" << "CIDADE" << "DESC";
        QTest::newRow("GRUPO orders nothing") << "CIDADE" << "GRUPO" << "desc" << "CIDADE" << "" << "ASC";
        QTest::newRow("unknown texts") << "NOME" << "XYZ" << "ASC" << "NOME/RAZÃO SOCIAL" << "" << "ASC";
    }
    void configuracoesRestauradas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, ordenar);
        QFETCH(QString, forma);
        // Stored before the window is opened, since it reads the settings when it opens.
        funcaoAtualizaConfig(campo, QStringLiteral("formClientesPesquisa_CAMPO"));
        funcaoAtualizaConfig(ordenar, QStringLiteral("formClientesPesquisa_ORDENAR"));
        funcaoAtualizaConfig(forma, QStringLiteral("formClientesPesquisa_FORMA"));
        Janela j;
        QTEST(j.c<QComboBox>("ComboCampo")->currentText(), "campoEscolhido");
        QTEST(j.c<QComboBox>("ComboOrdenar")->currentText(), "ordemEscolhida");
        QTEST(j.c<QComboBox>("ComboFOdernacao")->currentText(), "formaEscolhida");
    }

    // A stored date field shows the calendar instead of text; 1999-03-05 matches by day and month
    // ANA and BRUNA.
    void configuracaoDeDataMostraOCalendario()
    {
        funcaoAtualizaConfig(QStringLiteral("DT. NASCIMENTO"), QStringLiteral("formClientesPesquisa_CAMPO"));
        MessageCatcher mensagens;
        Janela j;
        QVERIFY(j.c("PesquisaData")->isVisible());
        j.c<QDateEdit>("PesquisaData")->setDate(QDate(1999, 3, 5));
        j.c<QPushButton>("bntPesquisar")->click();
        QCOMPARE(ordenados(codigosNaJanela()), ordenados({codigo["ANA"], codigo["BRUNA"]}));
    }

    void chavesAusentesSaoCriadas()
    {
        // Removes the three search settings and reloads qConfiguracoes, so the window does not see
        // the deleted rows in the cached settings.
        executar(QStringLiteral("DELETE FROM CONFIGURACOES WHERE CHAVE STARTING WITH 'formClientesPesquisa'"));
        formBanco->qConfiguracoes->refresh();
        Janela j;
        // Opening must create all three keys with an empty value and the fixed description.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE CHAVE STARTING WITH 'formClientesPesquisa' "
                                      "AND COALESCE(VALOR, '') = '' AND DESCRICAO = 'DESCRICAO-FACILITA-PESQUISA'")),
                 QStringLiteral("3"));
    }

    void relatorioAbreSeuModelo_data()
    {
        // Each menu item text opens its own template file.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("modelo");
        QTest::newRow("list") << "Lista Simplificada..." << "ClientesLista.fr3";
        QTest::newRow("addresses") << "Lista Simplificada com Endereços..." << "ClientesListaEndereco.fr3";
    }
    void relatorioAbreSeuModelo()
    {
        QFETCH(QString, item);
        QFETCH(QString, modelo);
        MessageCatcher mensagens;
        Janela j;
        // "FEM" matches FEMININO, so the four women are found and the report must get the same
        // number of rows.
        j.pesquisar(QStringLiteral("SEXO"), QStringLiteral("FEM"));
        const int linhas = clientes().recordCount();
        QStringList mostrados;
        int linhasDoRelatorio = -1;
        // Replaces the report viewer so nothing is shown on screen; it is reset to empty right
        // after the trigger so later tests see the default again.
        Relatorio::setVisualizador([&](Relatorio& r) {
            mostrados << QFileInfo(r.arquivo()).fileName();
            linhasDoRelatorio = r.dataset(QStringLiteral("Clientes"))->recordCount();
        });
        j.item("PopRelatorios", item)->trigger();
        Relatorio::setVisualizador({});
        QCOMPARE(mostrados, QStringList{modelo});
        QCOMPARE(linhasDoRelatorio, linhas);
        QVERIFY(mensagens.messages.isEmpty());
    }

    void relatorioDeContasAReceber()
    {
        MessageCatcher mensagens;
        Janela j;
        j.pesquisar(QStringLiteral("SEXO"), QStringLiteral("FEM"));
        Dataset* doRelatorio = nullptr;
        // Keeps the dataset the report reads under the name fastClientesReceber.
        Relatorio::setVisualizador([&](Relatorio& r) { doRelatorio = r.dataset(QStringLiteral("fastClientesReceber")); });
        j.item("PopRelatorios", QStringLiteral("Lista de Contas a Receber..."))->trigger();
        Relatorio::setVisualizador({});
        QVERIFY(mensagens.messages.isEmpty());
        // The report reads the window's own receivables dataset, one row per client found, with
        // RECEBER typed as money.
        Dataset* receber = j.janela->qClientesReceber;
        QCOMPARE(doRelatorio, receber);
        QVERIFY(receber->isActive());
        QCOMPARE(receber->recordCount(), clientes().recordCount());
        QCOMPARE(receber->field(QStringLiteral("RECEBER")).kind, FieldKind::Money);
        QMap<int, QVariant> aReceber;
        for (int linha = 0; linha < receber->recordCount(); ++linha)
            aReceber[receber->valueAt(linha, receber->fieldIndex(QStringLiteral("CLI_CODIGO"))).toInt()] =
                receber->valueAt(linha, receber->fieldIndex(QStringLiteral("RECEBER")));
        // ANA owes 100 − 100 = 0, BRUNA 200 − 50 = 150, and CARLA, with no receivable, gets a null
        // value.
        QCOMPARE(aReceber.value(codigo["ANA"]).toDouble(), 0.0);
        QCOMPARE(aReceber.value(codigo["BRUNA"]).toDouble(), 150.0);
        QVERIFY(aReceber.value(codigo["CARLA"]).isNull());
        QVERIFY(!j.item("PopRelatorios", QStringLiteral("Lista Detalhada..."))->isVisible());
    }
};

// Builds the application and runs every private slot in declaration order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestClientesPesquisa)
#include "tst_clientes_pesquisa.moc"
