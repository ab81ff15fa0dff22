/*
 * Drives the employee search and registration windows of an installed copy of the program through
 * their widgets, then checks the messages they raise and what ends up in the FUNCIONARIOS table.
 * initTestCase prepares the program once and writes a default config that names the factory
 * password. Before every test, init empties the tables whose rows name employees, reseeds three
 * employees with hashed passwords, resets the code generator and clears the saved search field, so
 * each test starts from the same rows. JanelaFuncionarios opens the search window and Editor opens
 * the registration window on the shared employee dataset. MessageCatcher collects the message
 * boxes for the checks.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "Globais.h"
#include "MessageCatcher.h"
#include "ParadasTab.h"
#include "Permissoes.h"
#include "ProgramaInstalado.h"
#include "SenhaFuncionario.h"
#include "SenhaHash.h"
#include "TformBanco.h"
#include "TformModuloFuncionariosCadastro.h"
#include "TformModuloFuncionariosPesquisa.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

using namespace AjudaJanelas;

namespace {

// Both the windows and the tests work on this dataset. A locate() made here before a key press or
// a click decides which row the window acts on, and reading a field afterwards shows what the
// window wrote into the record.
Dataset& funcionarios() { return AjudaJanelas::dadosDaPesquisa(*formBanco->qFuncionarios); }

// Finds an employee's FUN_CODIGO from FUN_NOME. The tests use it to learn the code the generator
// gave to an employee the editor has just saved.
int codigo(const QString& nome)
{
    return codigoDe(QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"), nome);
}

// Reads FUN_SENHA directly from the table, so the checks see the hash as it was written and not
// what the editor displays.
QString senhaGravada(int codigo)
{
    return valor(QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = :c"), {{QStringLiteral("c"), codigo}});
}

// Sets ModoPesquisa before mostrar(), so the window is already in selection mode when it appears.
// modoDeSelecao passes true; every other test uses the plain search.
struct JanelaFuncionarios : Aberta<TformModuloFuncionariosPesquisa> {
    explicit JanelaFuncionarios(bool modoPesquisa = false)
    {
        janela->ModoPesquisa = modoPesquisa;
        mostrar();
    }
};

// The editor as the search opens it: a new row, or the row of `codigoExistente`.
struct Editor : Aberta<TformModuloFuncionariosCadastro> {
    explicit Editor(int codigoExistente = 0)
    {
        // The dataset and both member functions are handed over before mostrar(), so the editor
        // already holds its record when it is shown.
        prepararLinha(funcionarios(), QStringLiteral("FUN_CODIGO"), codigoExistente,
                      &TformModuloFuncionariosCadastro::novoFuncionario, &TformModuloFuncionariosCadastro::editarFuncionario);
        mostrar();
    }
};

}  // namespace

// programa is created once for the whole run and released in cleanupTestCase after the last test.
class TestFuncionarios : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;

private slots:
    // Every later step works inside this prepared program, so a failed setup stops the run here
    // and reports programa->erro.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
        // WriteOnly truncates any earlier file. The value 946 written here is the factory password
        // that regrasDoEmail expects for employee 1, and init seeds employee 1 with a hash of that
        // same text.
        QFile padrao(programa->arquivo(QStringLiteral("config-padrao.ini")));
        QVERIFY(padrao.open(QIODevice::WriteOnly));
        padrao.write("[Login]\nSenhaFabrica=946\n");
    }

    void cleanupTestCase() { programa.reset(); }

    void init()
    {
        // Each test starts with employee 1 logged in. Tests that need another employee set it
        // after init.
        Globais::CodigoFuncionarioLogado = 1;
        // These tables hold rows that name employees. They are emptied before FUNCIONARIOS, and
        // apagarRecusadoSeHaLigacoes inserts into them itself when it needs a link.
        for (const char* t : {"RECEBER", "CAIXA", "FUNCIONARIOS_PAGAMENTOS", "ATENDIMENTOS", "HORARIOS_AGENDADOS"})
            QVERIFY(executar(QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        QVERIFY(executar(QStringLiteral("DELETE FROM FUNCIONARIOS")));
        QVERIFY(inserir(QStringLiteral("FUNCIONARIOS"), {{"FUN_CODIGO", 1}, {"FUN_NOME", "FUNCIONARIO PADRAO"},
                                                         {"FUN_SENHA", SenhaHash::gerar(QStringLiteral("946"), 1000)}}));
        // Employee 2 fills every field the search rows query: birth date, salary 1500.5, job, CPF
        // and an apostrophe in the name. Employee 3 has the same day and month of birth in another
        // year, so the exact-date row must match only one employee.
        QVERIFY(inserir(QStringLiteral("FUNCIONARIOS"),
                        {{"FUN_CODIGO", 2}, {"FUN_NOME", "ANA D'ÁVILA"}, {"FUN_NASCIMENTO", QDate(1990, 3, 5)},
                         {"FUN_SALARIO", 1500.5}, {"FUN_FUNCAO", "CABELEIREIRA"}, {"FUN_DOC_FIN", "52998224725"},
                         {"FUN_SENHA", SenhaHash::gerar(QStringLiteral("ANA1"), 1000)}}));
        QVERIFY(inserir(QStringLiteral("FUNCIONARIOS"),
                        {{"FUN_CODIGO", 3}, {"FUN_NOME", "BIA"}, {"FUN_NASCIMENTO", QDate(1985, 3, 5)},
                         {"FUN_FUNCAO", "MANICURE"}, {"FUN_SENHA", SenhaHash::gerar(QStringLiteral("BIA1"), 1000)}}));
        // New employees take the codes after these.
        QVERIFY(executar(QStringLiteral("SET GENERATOR GEN_FUNCIONARIOS_ID TO 3")));
        // Clears the stored search field of the search window, so ComboCampo starts from its
        // default in every test.
        funcaoAtualizaConfig(QString(), QStringLiteral("formFuncionariosPesquisa_CAMPO"));
    }

    // On opening, the window must offer 24 search fields and 24 grid columns, sort by NOME, leave
    // only "Lista Simplificada..." visible in the report menu, and show no message.
    void aberturaMostraPesquisaPronta()
    {
        MessageCatcher mensagens;
        JanelaFuncionarios j;
        QCOMPARE(j.janela->windowTitle(), QStringLiteral(".:: Funcionários Pesquisa ::."));
        QCOMPARE(j.c<QComboBox>("ComboCampo")->count(), 24);
        QCOMPARE(j.c<QComboBox>("ComboOrdenar")->currentText(), QStringLiteral("NOME"));
        QCOMPARE(j.c<QTableView>("ExibeDados")->model()->columnCount(), 24);
        QVERIFY(j.janela->contextMenuPolicy() != Qt::CustomContextMenu);
        QStringList visiveis;
        for (QAction* a : j.c<QMenu>("PopRelatorios")->actions())
            if (a->isVisible())
                visiveis << a->text();
        QCOMPARE(visiveis, QStringList{QStringLiteral("Lista Simplificada...")});
        QVERIFY(mensagens.messages.isEmpty());
    }

    // Each row gives the field chosen, the typed text or the date, the SQL condition the window
    // must build, and the number of rows it must find. For example, "D'ÁV" has its quote doubled
    // into '%D''ÁV%', and "1500.50" matches the stored 1500.5.
    void itensDePesquisa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<int>("linhas");
        const QDate sem;
        QTest::newRow("birth date is exact") << "DT. NASCIMENTO" << "" << QDate(1990, 3, 5)
                                             << "FUN_NASCIMENTO = '1990-03-05'" << 1;
        QTest::newRow("apostrophe") << "NOME" << "D'ÁV" << sem << "FUN_NOME LIKE '%D''ÁV%'" << 1;
        QTest::newRow("salary") << "SALÁRIO" << "1500.50" << sem << "FUN_SALARIO = 1500.50" << 1;
        QTest::newRow("job contains") << "FUNÇÃO" << "CURE" << sem << "FUN_FUNCAO LIKE '%CURE%'" << 1;
        QTest::newRow("CPF equals") << "CPF" << "52998224725" << sem << "FUN_DOC_FIN = '52998224725'" << 1;
    }
    // Each row opens a fresh window. conferirPesquisa receives the table, its key column and the
    // expected condition and row count for the chosen field.
    void itensDePesquisa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QDate, data);
        QFETCH(QString, condicao);
        QFETCH(int, linhas);
        JanelaFuncionarios j;
        CONFERIR(conferirPesquisa(j.janela.get(), funcionarios(), QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"),
                         campo, digitado, data, condicao, linhas));
    }

    // Enter and F3 in the grid pick in selection mode; Esc picks nothing.
    void modoDeSelecao_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("escolhe");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("F3") << int(Qt::Key_F3) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    }
    // Focus goes to the grid so that the key reaches it, and locate puts BIA (code 3) on the
    // current row. After any of the three keys the window hides. Only Enter and F3 set
    // ItemSelecionado, and the dataset stays on code 3 in every case, so Esc closes without moving
    // the row.
    void modoDeSelecao()
    {
        QFETCH(int, tecla);
        QFETCH(bool, escolhe);
        JanelaFuncionarios j(true);
        j.c("ExibeDados")->setFocus();
        QVERIFY(funcionarios().locate(QStringLiteral("FUN_NOME"), QStringLiteral("BIA")));
        j.tecla(tecla);
        QTRY_VERIFY(!j.janela->isVisible());
        QCOMPARE(j.janela->ItemSelecionado, escolhe);
        QCOMPARE(funcionarios().value(QStringLiteral("FUN_CODIGO")).toInt(), 3);
    }

    // Every row naming the employee keeps it; so do employee 1 and the employee logged in.
    void apagarRecusadoSeHaLigacoes_data()
    {
        QTest::addColumn<int>("alvo");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QVariantMap>("linha");
        QTest::addColumn<QString>("texto");
        // %1 takes the name of the linked records. For example, the RECEBER row expects "Não é
        // possível excluir porque existem contas a receber relacionadas!".
        const QString recusa = QStringLiteral("Não é possível excluir porque existem %1!");
        // Each row gives the employee to delete, an optional table and the row that links to that
        // employee, and the last message expected. Employee 1 and the logged-in employee 2 are
        // refused without any link. Employee 3 is refused once per linking table and is deleted
        // only in the "deleted" row, where no link exists.
        QTest::newRow("employee 1") << 1 << "" << QVariantMap{}
                                    << "Não é possível excluir o funcionario 1. Você pode alterar os dados clicando em Editar!";
        QTest::newRow("logged in") << 2 << "" << QVariantMap{}
                                   << "Não é possível excluir o funcionário que está usando o programa!";
        QTest::newRow("receivable") << 3 << "RECEBER"
                                    << QVariantMap{{"REC_CONTA", "X"}, {"REC_FUNCIONARIO", 3}, {"REC_DT_EMISSAO", QDate(2024, 1, 1)},
                                                   {"REC_HR_EMISSAO", QTime(9, 0)}}
                                    << recusa.arg("contas a receber relacionadas");
        QTest::newRow("cash entry") << 3 << "CAIXA" << QVariantMap{{"CAIXA_CONTA", "X"}, {"CAIXA_FUNCIONARIO", 3}}
                                    << recusa.arg("lançamentos no caixa relacionados");
        QTest::newRow("staff payment") << 3 << "FUNCIONARIOS_PAGAMENTOS"
                                       << QVariantMap{{"FPAG_FUNCIONARIO", 3}, {"FPAG_DATA_PAG", QDate(2024, 1, 1)},
                                                      {"FPAG_HORA_PAG", QTime(9, 0)}, {"FPAG_DT_INICIAL", QDate(2024, 1, 1)},
                                                      {"FPAG_DT_FINAL", QDate(2024, 1, 31)}, {"FPAG_SALARIO", 1},
                                                      {"FPAG_COMISSAO", 0}, {"FPAG_CUSTO", 0}}
                                       << recusa.arg("pagamentos de funcionários relacionados");
        QTest::newRow("attendance") << 3 << "ATENDIMENTOS" << QVariantMap{{"ATE_CODIGO", 1}, {"ATE_PROFISSIONAL", 3}}
                                    << recusa.arg("atendimentos relacionados");
        QTest::newRow("booked slot") << 3 << "HORARIOS_AGENDADOS"
                                     << QVariantMap{{"HAGE_CODIGO", 1}, {"HAG_PROFISSIONAL", 3}, {"HAGE_DATA", QDate(2024, 1, 1)},
                                                    {"HAGE_INICIO", QTime(9, 0)}, {"HAGE_FIM", QTime(10, 0)},
                                                    {"HAGE_DESCRICAO", "CORTE"}}
                                     << recusa.arg("horários agendados relacionados");
        QTest::newRow("deleted") << 3 << "" << QVariantMap{} << "Funcionário excluído com sucesso!";
    }
    // Employee 2 logs in and is granted the search and delete permissions, so any refusal comes
    // from the links. The MessageCatcher answers Yes to the confirmation.
    void apagarRecusadoSeHaLigacoes()
    {
        QFETCH(int, alvo);
        QFETCH(QString, tabela);
        QFETCH(QVariantMap, linha);
        QFETCH(QString, texto);
        Globais::CodigoFuncionarioLogado = 2;
        for (const char* acao : {"PesquisarFuncionarios", "ExcluirFuncionarios"})
            Permissoes::gravar(2, QLatin1String(acao), true);
        if (!tabela.isEmpty())
            QVERIFY(inserir(tabela, linha));
        MessageCatcher mensagens(QMessageBox::Yes);
        {
            JanelaFuncionarios j;
            QVERIFY(funcionarios().locate(QStringLiteral("FUN_CODIGO"), alvo));
            j.c<QPushButton>("bntApagar")->click();
        }
        // Only the last message is compared, so a question shown before the outcome does not
        // matter.
        QCOMPARE(mensagens.texts().last(), texto);
        // The success text is the only one that starts with "Funcionário", because the refusals
        // start with "Não". For the "deleted" row the count must therefore be "0", and for every
        // other row "1".
        const bool apagado = texto.startsWith(QStringLiteral("Funcionário"));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS WHERE FUN_CODIGO = :c"), {{"c", alvo}}),
                 apagado ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // The box never shows the stored hash; what is typed is stored hashed in upper case; an
    // empty box keeps the password.
    void senhaGravadaEmHashSemSerMostrada()
    {
        // The three edits share one MessageCatcher. The closing check that the count is still 1
        // shows that only the first F5, with no password, raised a message.
        MessageCatcher mensagens;
        {
            Editor e;
            e.preencher("ed_nome", QStringLiteral("CARLA"), "ed_doc_id");
            // With only the name filled in, F5 is refused for the password and moves the focus to
            // ed_senha.
            e.tecla(Qt::Key_F5);
            QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Preencha o campo obrigatório:\n- Senha de Acesso")});
            QVERIFY(e.c("ed_senha")->hasFocus());
            teclar(e.c("ed_senha"), QStringLiteral("segredo"));
            // F4 saves without any further message and closes the editor. The stored hash must
            // then match the upper-case "SEGREDO".
            e.tecla(Qt::Key_F4);
            QCOMPARE(mensagens.messages.size(), 1);
            QVERIFY(!e.janela->isVisible());
        }
        const int carla = codigo(QStringLiteral("CARLA"));
        const QString primeira = senhaGravada(carla);
        QVERIFY(SenhaHash::conferir(QStringLiteral("SEGREDO"), primeira));
        {
            // The password box opens empty on an existing employee. Saving a change to the job
            // must leave the earlier hash untouched.
            Editor e(carla);
            QCOMPARE(e.c<QLineEdit>("ed_senha")->text(), QString());
            e.preencher("ed_funcao", QStringLiteral("RECEPÇÃO"), "ed_doc_id");
            e.tecla(Qt::Key_F5);
        }
        QCOMPARE(senhaGravada(carla), primeira);
        {
            Editor e(carla);
            e.c("ed_senha")->setFocus();
            teclar(e.c("ed_senha"), QStringLiteral("nova"));
            e.tecla(Qt::Key_F5);
        }
        // A new password typed in lower case is stored as the hash of "NOVA".
        QVERIFY(SenhaHash::conferir(QStringLiteral("NOVA"), senhaGravada(carla)));
        QCOMPARE(mensagens.messages.size(), 1);
    }

    // Tab goes round the whole editor: from the fields, past the notes, to the buttons that save.
    void tabPassaPelosBotoes()
    {
        // paradasDoTab lists the focus stops reached by tabbing from ed_nome. If a check fails, it
        // prints them in order.
        MessageCatcher mensagens;
        Editor e;
        e.c("ed_nome")->setFocus(Qt::TabFocusReason);
        teclar(e.c("ed_nome"), QStringLiteral("CARLA"));
        QStringList paradas;
        for (const QWidget* w : paradasDoTab(*e.janela, e.c("ed_nome")))
            paradas << w->objectName();
        QVERIFY2(paradas.contains(QStringLiteral("bntSalvarCadastro")), qPrintable(paradas.join(QLatin1Char(' '))));
        QVERIFY2(paradas.contains(QStringLiteral("ed_senha")), qPrintable(paradas.join(QLatin1Char(' '))));
    }

    // Employee 1 cannot be blocked and needs an e-mail once its password is not the factory one;
    // any other employee needs one only through Salvar e Novo.
    void regrasDoEmail_data()
    {
        QTest::addColumn<int>("funcionario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("salvarENovo");
        QTest::addColumn<bool>("recusado");
        // For employee 1, "946" matches the SenhaFabrica written in initTestCase, and an empty box
        // keeps the seeded factory hash, so only "NOVA" needs an e-mail. Employee 3 needs one only
        // when saved with F6.
        QTest::newRow("employee 1, new password") << 1 << "NOVA" << false << true;
        QTest::newRow("employee 1, factory password") << 1 << "946" << false << false;
        QTest::newRow("employee 1, password kept") << 1 << "" << false << false;
        QTest::newRow("other, Salvar") << 3 << "NOVA" << false << false;
        QTest::newRow("other, Salvar e Novo") << 3 << "NOVA" << true << true;
    }
    // ChecaBloqueado is disabled only for employee 1. F5 saves and F6 is Salvar e Novo. On a
    // refusal the single message names the e-mail field and the focus moves to ed_email.
    void regrasDoEmail()
    {
        QFETCH(int, funcionario);
        QFETCH(QString, senha);
        QFETCH(bool, salvarENovo);
        QFETCH(bool, recusado);
        MessageCatcher mensagens;
        Editor e(funcionario);
        QCOMPARE(e.c("ChecaBloqueado")->isEnabled(), funcionario != 1);
        e.c("ed_senha")->setFocus();
        teclar(e.c("ed_senha"), senha);
        e.tecla(salvarENovo ? Qt::Key_F6 : Qt::Key_F5);
        QCOMPARE(mensagens.texts(),
                 recusado ? QStringList{QStringLiteral("Preencha o campo obrigatório:\n"
                                                       "- E-mail / Login (um e-mail válido, para recuperar a senha)")}
                          : QStringList());
        if (recusado)
            QVERIFY(e.c("ed_email")->hasFocus());
    }

    // Everything missing is named at once, in the window's order, and the first gets the focus.
    void obrigatoriosDeUmaVez()
    {
        MessageCatcher mensagens;
        Editor e;
        // F6 on a blank new editor produces one message that lists the three missing fields in
        // window order. ed_nome gets the focus, each box gets the faltaPreencher property, the
        // window stays open and no row is added.
        e.tecla(Qt::Key_F6);
        QCOMPARE(mensagens.texts(),
                 QStringList{QStringLiteral("Preencha os campos obrigatórios:\n- Nome do Funcionário\n"
                                            "- E-mail / Login (um e-mail válido, para recuperar a senha)\n- Senha de Acesso")});
        QVERIFY(e.c("ed_nome")->hasFocus());
        for (const char* caixa : {"ed_nome", "ed_email", "ed_senha"})
            QVERIFY2(e.c(caixa)->property("faltaPreencher").toBool(), caixa);
        QVERIFY(e.janela->isVisible());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS")), QStringLiteral("3"));
    }

    // A new employee, once saved, can get his permissions at once; only who may grant them is
    // asked, and only for a new employee.
    void permissoesDoNovoFuncionario_data()
    {
        QTest::addColumn<int>("logado");
        QTest::addColumn<int>("existente");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("abre");
        QTest::newRow("novo, Sim") << 1 << 0 << int(QMessageBox::Yes) << true << true;
        QTest::newRow("novo, Não") << 1 << 0 << int(QMessageBox::No) << true << false;
        QTest::newRow("editado") << 1 << 3 << int(QMessageBox::Yes) << false << false;
        QTest::newRow("quem não concede") << 2 << 0 << int(QMessageBox::Yes) << false << false;
    }
    // The static definirPermissoes hook is replaced by a lambda that records (code, name) instead
    // of opening anything. Only the "novo" rows, with employee 1 logged in, expect the question;
    // only the Yes answer expects one call, carrying DIANA's saved code.
    void permissoesDoNovoFuncionario()
    {
        QFETCH(int, logado);
        QFETCH(int, existente);
        QFETCH(int, resposta);
        QFETCH(bool, pergunta);
        QFETCH(bool, abre);
        Globais::CodigoFuncionarioLogado = logado;
        QList<std::pair<int, QString>> abertas;
        TformModuloFuncionariosCadastro::definirPermissoes = [&](int c, const QString& n) { abertas.append({c, n}); };
        MessageCatcher mensagens{QMessageBox::StandardButton(resposta)};
        {
            Editor e(existente);
            if (!existente)
                e.preencher("ed_nome", QStringLiteral("DIANA"), "ed_doc_id");
            e.c("ed_senha")->setFocus();
            teclar(e.c("ed_senha"), QStringLiteral("x1"));
            e.tecla(Qt::Key_F5);
            QVERIFY(!e.janela->isVisible());
        }
        // Clears the hook before the lambda's captured list goes out of scope, so no later save
        // can call it.
        TformModuloFuncionariosCadastro::definirPermissoes = {};
        // The question names DIANA. In the edited and not-allowed rows no such message may appear.
        const QString texto = QStringLiteral("Funcionário DIANA cadastrado, ainda sem permissão para usar o programa."
                                             "\n\nDefinir permissões agora?");
        QCOMPARE(mensagens.texts().contains(texto), pergunta);
        QCOMPARE(abertas.size(), abre ? 1 : 0);
        if (abre)
            QCOMPARE(abertas.first(), std::make_pair(codigo(QStringLiteral("DIANA")), QStringLiteral("DIANA")));
    }

    // The login finds employees by name whatever the case: a second "ana d'ávila" is refused.
    void nomeRepetido()
    {
        // The lower-case name differs from the seeded "ANA D'ÁVILA" only in case, yet the save
        // must be refused.
        MessageCatcher mensagens;
        Editor e;
        e.preencher("ed_nome", QStringLiteral("ana d'ávila"), "ed_doc_id");
        // Clears whatever the name entry raised, so that only the messages of the save are
        // counted.
        mensagens.messages.clear();
        e.c("ed_senha")->setFocus();
        teclar(e.c("ed_senha"), QStringLiteral("X"));
        e.tecla(Qt::Key_F5);
        // left(42) takes exactly the length of the first sentence, so any text after it in the
        // message is ignored.
        QCOMPARE(mensagens.texts().value(0).left(42), QStringLiteral("Já existe outro funcionário com este nome."));
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS")), QStringLiteral("3"));
    }

    void cpfInvalidoAvisadoENaoGravado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QString>("gravado");
        // Employee 3 starts with no CPF. A valid value and a ten-digit value are saved as typed.
        // The invalid one is warned about and not saved, so the column reads back as an empty
        // string.
        QTest::newRow("valid") << "52998224725" << QStringList() << "52998224725";
        QTest::newRow("ten digits pass") << "5299822472" << QStringList() << "5299822472";
        QTest::newRow("invalid, saved with F5 in the box") << "52998224700"
                                                            << QStringList{"CPF inválido. Favor verificar..."} << "";
    }
    void cpfInvalidoAvisadoENaoGravado()
    {
        QFETCH(QString, digitado);
        QFETCH(QStringList, avisos);
        QFETCH(QString, gravado);
        MessageCatcher mensagens;
        Editor e(3);
        auto* caixa = e.c<QLineEdit>("ed_doc_fin");
        caixa->setFocus();
        // Moves the cursor to the first position before typing, so the digits fill the box from
        // its start.
        caixa->home(false);
        teclar(caixa, digitado);
        e.tecla(Qt::Key_F5);
        // Both lists are joined with '|', so a mismatch shows as a single readable string.
        QCOMPARE(mensagens.texts().join(u'|'), avisos.join(u'|'));
        QCOMPARE(valor(QStringLiteral("SELECT FUN_DOC_FIN FROM FUNCIONARIOS WHERE FUN_CODIGO = 3")), gravado);
    }

    void admissaoEBloqueio()
    {
        MessageCatcher mensagens;
        // Focusing ed_admissao puts today's date in FUN_ADMISSAO of the current record without
        // saving it. Clicking ChecaBloqueado then raises the warning and leaves FUN_STATUS at 0.
        Editor e(3);
        e.c("ed_admissao")->setFocus();
        QCOMPARE(funcionarios().value(QStringLiteral("FUN_ADMISSAO")).toDate(), QDate::currentDate());
        QTest::mouseClick(e.c("ChecaBloqueado"), Qt::LeftButton);
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("ATENÇÃO: Se bloquear este funcionario, ele não poderá mais "
                                                               "entrar até que seja desbloqueado!")});
        QCOMPARE(funcionarios().value(QStringLiteral("FUN_STATUS")).toInt(), 0);
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot in order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFuncionarios)
#include "tst_funcionarios.moc"
