/*
 * Drives the client registration editor through its widgets, with keys and clicks, and checks what
 * the shared clients dataset and the CLIENTES table hold afterwards. One ProgramaInstalado
 * database serves the whole run, and init() empties CLIENTES and resets the stored defaults before
 * each test. Janela reopens the shared dataset, puts it into insert or edit state and only then
 * builds and shows the editor. MessageCatcher answers the message boxes and records them, and the
 * helpers in the anonymous namespace read results back through SQL. A few tests call the rule
 * functions and LinhaCadastro directly, without a window.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "FileDialogService.h"
#include "Globais.h"
#include "JanelaModal.h"
#include "LinhaCadastro.h"
#include "MessageCatcher.h"
#include "PosicaoDataset.h"
#include "TformModuloClientesGrupos.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "RegrasCadastro.h"
#include "TformBanco.h"
#include "TformFuncaoExibirNotificacao.h"
#include "TformModuloClientesCadastro.h"
#include "funcaoConfigINI.h"
#include "funcaoConfiguracoes.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include "Controle.h"

#include <QTest>

#include <memory>

using AjudaJanelas::valor;

namespace {

// Documents the editor accepts: cpfValido is shown as 529.982.247-25 and labelled CPF, cnpjValido
// as 11.222.333/0001-81 and labelled CNPJ.
const QString cpfValido = QStringLiteral("52998224725");
const QString cnpjValido = QStringLiteral("11222333000181");

// The editor and the tests work on this same dataset object, so its state after a key press shows
// what the editor did.
Dataset& clientes() { return *formBanco->qClientes; }


// Reads a numeric column through its text form and turns the decimal comma into a point, so
// "300,00" becomes 300.0.
double numero(const QString& sql) { return valor(sql).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

int quantosClientes() { return valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(); }

// Writes a row straight to the table, bypassing the editor. A failing QVERIFY here returns only
// from this helper, so the calling test goes on.
void inserirCliente(const QString& nome, const QString& documento)
{
    QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN) VALUES (:n, :d)"),
                               {{QStringLiteral("n"), nome}, {QStringLiteral("d"), documento}}));
}

// The editor as the client search opens it.
class Janela {
public:
    enum Modo { Novo, Editar };

    // The dataset is closed and reopened with its design SQL, so rows inserted earlier in the test
    // are visible. It is put into insert or edit state before the editor is built.
    explicit Janela(Modo modo = Novo)
    {
        Dataset& q = clientes();
        q.close();
        q.restoreDesignSql();
        q.open();
        if (modo == Novo)
            TformModuloClientesCadastro::novoCliente(q);
        else
            TformModuloClientesCadastro::editarCliente(q);
        editor = std::make_unique<TformModuloClientesCadastro>(QStringLiteral("Cliente"));
        // Makes the save-and-new button visible; controlesDaJanela checks it.
        editor->mostrarSalvarNovo(true);
        editor->show();
        // Waits for activation, so focus checks and key presses reach the editor.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    template <typename T = QLineEdit>
    T* c(const char* nome) const
    {
        return controle<T>(*editor, nome);
    }

    // Enters `caixa`, types `texto` and leaves through the next control.
    void preencher(const char* caixa, const QString& texto, const char* proxima = "ed_doc_id")
    {
        focar(c<QWidget>(caixa));
        teclar(c<QWidget>(caixa), texto);
        focar(c<QWidget>(proxima));
    }

    // Shortcuts such as F5, F6 and Escape go to the focused widget, or to the editor itself when
    // nothing has focus.
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor.get(), k); }

    // Owned by the helper, so each test's window is destroyed when the test returns.
    std::unique_ptr<TformModuloClientesCadastro> editor;
};

// Title and message of the most recent notification, and its background colour.
QStringList ultimaNotificacao()
{
    // Empty when no notification window was ever created.
    if (!formFuncaoExibirNotificacao)
        return {};
    QStringList textos;
    for (const QLabel* rotulo : formFuncaoExibirNotificacao->findChildren<QLabel*>())
        textos << rotulo->text();
    // The background colour is appended last; the tests compare it with corDoTipo of the expected
    // type.
    textos << formFuncaoExibirNotificacao->palette().color(QPalette::Window).name();
    return textos;
}

// Reads the stored photo back through the "Banco" connection. It gives a null image when the row
// is missing or the bytes are not JPEG, so a size check then fails.
QImage fotoGravada(const QString& nome)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("Banco")));
    q.prepare(QStringLiteral("SELECT CLI_FOTO FROM CLIENTES WHERE CLI_NOME = :n"));
    q.bindValue(QStringLiteral(":n"), nome);
    if (!q.exec() || !q.next())
        return {};
    QByteArray bytes = q.value(0).toByteArray();
    QBuffer buffer(&bytes);
    QImageReader leitor(&buffer);
    if (leitor.format() != "jpeg")
        return {};
    return leitor.read();
}

}  // namespace

// One installation serves every test. init() resets the table and the stored defaults before each
// one.
class TestClientesCadastro : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        // pronto() decides success; erro supplies the failure text.
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
    }

    void cleanupTestCase() { programa.reset(); }

    void init()
    {
        // Each test starts with no clients, so counts such as quantosClientes() == 2 refer only to
        // that test's rows.
        QVERIFY(funcaoExecutaQuery(QStringLiteral("DELETE FROM CLIENTES")));
        // Defaults that earlier tests stored for the editor are cleared, so boxes are filled only
        // where a test sets them.
        for (const char* chave : {"formClientesCadastro_BAIRRO", "formClientesCadastro_CEP", "formClientesCadastro_CIDADE",
                                  "formClientesCadastro_ESTADO", "formClientesCadastro_PAIS", "formClientesCadastro_SALARIO",
                                  "formClientesCadastro_LIMITE", "formClientesCadastro_CASA", "formClientesCadastro_GRUPO",
                                  "formModuloClientesCadastroMesmoNome"})
            funcaoAtualizaConfig(QString(), QLatin1String(chave));
        // Turns the duplicate acceptance off again after documentoDuplicado.
        GravarConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("AceitarDuplicidadeDocFin"), QString(),
                        QStringLiteral("config-local.ini"));
    }

    // --- rules without a window -----------------------------------------------------------

    void apelidoDoNome_data()
    {
        // Company suffixes at the end of the name are dropped with their punctuation. A person's
        // name, or a suffix form inside a word as in ROSANA, stays as it is.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("apelido");
        QTest::newRow("ltda-me") << "BELEZA PURA LTDA-ME" << "BELEZA PURA";
        QTest::newRow("ltda. lower case") << "salão bela ltda." << "salão bela";
        QTest::newRow("ltda/me.") << "STUDIO X LTDA/ME." << "STUDIO X";
        QTest::newRow("s/a") << "COSMETICOS BRASIL S/A" << "COSMETICOS BRASIL";
        QTest::newRow("sa.") << "PERFUMES SA." << "PERFUMES";
        QTest::newRow("form inside a word stays") << "ROSANA SANTOS" << "ROSANA SANTOS";
        QTest::newRow("person") << "MARIA DA SILVA" << "MARIA DA SILVA";
    }
    void apelidoDoNome()
    {
        QFETCH(QString, nome);
        QFETCH(QString, apelido);
        QCOMPARE(funcaoApelidoDoNome(nome), apelido);
    }

    void limiteCredito_data()
    {
        // percentual is text and may use a decimal comma. For example 1234.56 at 12,5 gives
        // 1234.56 * 0.125 = 154.32.
        QTest::addColumn<double>("salario");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<bool>("calcula");
        QTest::addColumn<double>("limite");
        QTest::newRow("30% of 1000") << 1000.0 << "30" << true << 300.0;
        QTest::newRow("decimal comma") << 1234.56 << "12,5" << true << 154.32;
        QTest::newRow("empty") << 1000.0 << "" << false << 0.0;
        QTest::newRow("not a number") << 1000.0 << "trinta" << false << 0.0;
    }
    void limiteCredito()
    {
        QFETCH(double, salario);
        QFETCH(QString, percentual);
        QFETCH(bool, calcula);
        QFETCH(double, limite);
        // An empty or non-numeric percentage gives no value instead of a zero limit.
        const auto resultado = funcaoLimiteCredito(salario, percentual);
        QCOMPARE(resultado.has_value(), calcula);
        if (calcula)
            QCOMPARE(*resultado, limite);
    }

    // --- the window -----------------------------------------------------------------------

    void controlesDaJanela()
    {
        Janela j;
        QCOMPARE(j.editor->windowTitle(), QStringLiteral(".:: Velora Salão de Beleza :: Cadastro de Cliente ::."));
        // Fixed list sizes; the last profession item is checked by its text.
        QCOMPARE(j.c<QComboBox>("ed_profissao")->count(), 108);
        QCOMPARE(j.c<QComboBox>("ed_profissao")->itemText(107), QStringLiteral("TERAPEUTA OCUPACIONAL (M/F)"));
        QCOMPARE(j.c<QComboBox>("ed_estado")->count(), 27);
        QCOMPARE(j.c<QLabel>("foto")->size(), QSize(160, 120));
        // The code box is disabled, so the user cannot type it.
        QVERIFY(!j.c<QLineEdit>("ed_codigo")->isEnabled());
        QVERIFY(QApplication::focusWidget() == j.c<QWidget>("ed_nome"));
        QVERIFY(j.c<QPushButton>("bntSalvarNovo")->isVisible());
        // Cancelar is left out of the Tab chain, so tabbing through the form never lands on it.
        QVERIFY(!(j.c<QWidget>("bntCancelarEdicao")->focusPolicy() & Qt::TabFocus));
    }

    void documentoValidadoEFormatado_data()
    {
        // digitado is what is typed, exibido what the box shows after leaving, rotulo the document
        // label and aviso the one warning expected. gravado is the stored column, or "-" when
        // nothing may be saved.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("cpf") << cpfValido << "529.982.247-25" << "CPF" << "" << cpfValido;
        QTest::newRow("cnpj") << cnpjValido << "11.222.333/0001-81" << "CNPJ" << "" << cnpjValido;
        // A refused document is refused by the save too (without a second warning).
        QTest::newRow("invalid cpf") << "52998224700" << "52998224700" << ""
                                     << "CPF inválido. Favor verificar..." << "-";
        QTest::newRow("invalid cnpj") << "11222333000100" << "11222333000100" << ""
                                      << "CNPJ inválido. Favor verificar..." << "-";
        QTest::newRow("13 digits") << "1122233300018" << "1122233300018" << ""
                                   << "Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\r"
                                      "Preencha todos os digitos usando apenas números ou deixe em branco!"
                                   << "-";
        // An empty document is allowed: no warning, no label and an empty column.
        QTest::newRow("empty") << "" << "" << "" << "" << "";
    }
    void documentoValidadoEFormatado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, exibido);
        QFETCH(QString, rotulo);
        QFETCH(QString, aviso);
        QFETCH(QString, gravado);
        MessageCatcher mensagens;
        Janela j;
        j.preencher("ed_nome", QStringLiteral("CLIENTE DOC"));
        j.preencher("ed_doc_fin", digitado);
        // Leaving the box formats a valid number and sets the label to CPF or CNPJ.
        QCOMPARE(j.c<QLineEdit>("ed_doc_fin")->text(), exibido);
        QCOMPARE(j.c<QLabel>("Label1")->text(), rotulo);
        // At most one warning comes from leaving the box; a valid or empty document gives none.
        QCOMPARE(mensagens.texts(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        // A refused document keeps the focus in its box.
        QCOMPARE(QApplication::focusWidget() == j.c<QWidget>("ed_doc_fin"), !aviso.isEmpty());
        // A wrong digit count also selects the whole text, so the next typing replaces it.
        if (aviso.startsWith(QLatin1String("Se for")))
            QCOMPARE(j.c<QLineEdit>("ed_doc_fin")->selectedText(), digitado);
        // Entering again shows the digits only; the save stores digits only.
        focar(j.c<QWidget>("ed_doc_fin"));
        QCOMPARE(j.c<QLineEdit>("ed_doc_fin")->text(), digitado);
        j.c<QPushButton>("bntSalvarCadastro")->click();
        // A refused document makes the save fail. The message count stays at 1, so the save adds
        // no second warning, and no row is written.
        if (gravado == QLatin1String("-")) {
            QVERIFY(!j.editor->fechar());
            QCOMPARE(mensagens.messages.size(), 1);
            QCOMPARE(quantosClientes(), 0);
            return;
        }
        // fechar() is expected to be true after a save and false after a refused save or a cancel.
        QVERIFY(j.editor->fechar());
        QCOMPARE(valor(QStringLiteral("SELECT CLI_DOC_FIN FROM CLIENTES WHERE CLI_NOME = 'CLIENTE DOC'")), gravado);
    }

    void nomeObrigatorio()
    {
        MessageCatcher mensagens;
        Janela j;
        // F5 saves.
        j.tecla(Qt::Key_F5);
        // The empty name is the first thing the save checks; the window stays open and the focus
        // goes back to the name.
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Informe ao menos o campo \"Nome / Razão Social\".")});
        QCOMPARE(mensagens.messages.first().title, QStringLiteral("Mensagem"));
        QVERIFY(j.editor->isVisible());
        QVERIFY(!j.editor->fechar());
        QVERIFY(QApplication::focusWidget() == j.c<QWidget>("ed_nome"));
        // The row is still being inserted, so the user can fill the name and save again.
        QCOMPARE(clientes().state(), Dataset::State::Insert);
        QCOMPARE(quantosClientes(), 0);
    }

    void salvarComAcentos()
    {
        Janela j;
        // Typed in lower case with accents: the name is stored upper case, accents included, and
        // the e-mail is stored lower case.
        j.preencher("ed_nome", QStringLiteral("joão da conceição"));
        j.preencher("ed_email", QStringLiteral("JOAO@EXEMPLO.COM"), "ed_nome");
        j.tecla(Qt::Key_F5);
        QVERIFY(j.editor->fechar());
        QVERIFY(!j.editor->isVisible());
        // The notification title is the saved name, and its colour is the "success" one.
        QCOMPARE(ultimaNotificacao(), (QStringList{QStringLiteral("JOÃO DA CONCEIÇÃO"),
                                                   QStringLiteral("Cliente cadastrado com sucesso!"),
                                                   TformFuncaoExibirNotificacao::corDoTipo(QStringLiteral("success")).name()}));
        QCOMPARE(clientes().state(), Dataset::State::Browse);
        QCOMPARE(valor(QStringLiteral("SELECT CLI_EMAIL FROM CLIENTES WHERE CLI_NOME = :n"),
                       {{QStringLiteral("n"), QStringLiteral("JOÃO DA CONCEIÇÃO")}}),
                 QStringLiteral("joao@exemplo.com"));
        // Fields the user never touched still get values: nationality BRASILEIRA, status 1 and a
        // registration date.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NACIONALIDADE FROM CLIENTES")), QStringLiteral("BRASILEIRA"));
        QCOMPARE(valor(QStringLiteral("SELECT CLI_STATUS FROM CLIENTES")), QStringLiteral("1"));
        QVERIFY(!valor(QStringLiteral("SELECT CLI_CADASTRO FROM CLIENTES")).isEmpty());
    }

    // A mobile's nine digits after the area code fit the box and reach the column.
    void celularDeNoveDigitos()
    {
        Janela j;
        j.preencher("ed_nome", QStringLiteral("CELIA"));
        auto* celular = j.c("ed_celular");
        focar(celular);
        // Puts the cursor at the start, so the eleven digits fill the box's format from its first
        // position.
        celular->home(false);
        teclar(celular, QStringLiteral("11988887777"));
        QCOMPARE(celular->text(), QStringLiteral("(11) 988887777"));
        // The box is at least 8 pixels wider than the formatted text, so no digit is cut off.
        QVERIFY(celular->width() >= celular->fontMetrics().horizontalAdvance(celular->text()) + 8);
        j.tecla(Qt::Key_F5);
        // The column keeps only the digits, without the brackets and space.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_CELULAR FROM CLIENTES")), QStringLiteral("11988887777"));
    }

    void documentoDuplicado_data()
    {
        // The value stored for AceitarDuplicidadeDocFin. Only lower-case "sim" lets a second
        // client with the same document be saved; "SIM" and empty refuse it.
        QTest::addColumn<QString>("aceitar");
        QTest::addColumn<bool>("gravado");
        QTest::newRow("refused") << "" << false;
        QTest::newRow("other value refuses") << "SIM" << false;
        QTest::newRow("accepted with sim") << "sim" << true;
    }
    void documentoDuplicado()
    {
        QFETCH(QString, aceitar);
        QFETCH(bool, gravado);
        GravarConfigINI(QStringLiteral("Outras_Config"), QStringLiteral("AceitarDuplicidadeDocFin"), aceitar,
                        QStringLiteral("config-local.ini"));
        // The first client already holds the document the editor will type.
        inserirCliente(QStringLiteral("PRIMEIRA"), cpfValido);
        MessageCatcher mensagens;
        Janela j;
        j.preencher("ed_nome", QStringLiteral("SEGUNDA"));
        j.preencher("ed_doc_fin", cpfValido);
        // Marked when leaving the box, whatever the setting.
        QCOMPARE(j.c<QLabel>("Label1")->text(), QStringLiteral("DUPLICADO."));
        QCOMPARE(j.c<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Leaving the box only marks the label; the refusal message comes from the save.
        QVERIFY(mensagens.messages.isEmpty());
        j.tecla(Qt::Key_F5);
        QCOMPARE(j.editor->fechar(), gravado);
        // With acceptance on, both clients exist; otherwise only the first.
        QCOMPARE(quantosClientes(), gravado ? 2 : 1);
        if (!gravado) {
            QCOMPARE(mensagens.texts(), QStringList{QStringLiteral(
                                            "O CPF digitado já está cadastrado.\r\rVocê pode digitar outro CPF ou Cancelar o Cadastro!")});
            // On refusal the focus goes back to the document, and the row stays in insert state,
            // so the user can change it or cancel.
            QVERIFY(QApplication::focusWidget() == j.c<QWidget>("ed_doc_fin"));
            QCOMPARE(clientes().state(), Dataset::State::Insert);
        }
    }

    void editarNaoDuplicaASiMesmo()
    {
        inserirCliente(QStringLiteral("UNICA"), cpfValido);
        MessageCatcher mensagens;
        // Reopened so the inserted row becomes the current row that Janela's edit mode works on.
        clientes().close();
        clientes().restoreDesignSql();
        clientes().open();
        Janela j(Janela::Editar);
        // The stored document is shown formatted and labelled when the window opens.
        QCOMPARE(j.c<QLineEdit>("ed_doc_fin")->text(), QStringLiteral("529.982.247-25"));
        QCOMPARE(j.c<QLabel>("Label1")->text(), QStringLiteral("CPF"));
        // Changing another field and saving must not count the row's own stored document as a
        // duplicate, so no message appears.
        j.preencher("ed_empresa", QStringLiteral("SALAO"), "ed_nome");
        j.tecla(Qt::Key_F5);
        QVERIFY(mensagens.messages.isEmpty());
        QVERIFY(j.editor->fechar());
        QCOMPARE(valor(QStringLiteral("SELECT CLI_EMPRESA FROM CLIENTES")), QStringLiteral("SALAO"));
        QCOMPARE(valor(QStringLiteral("SELECT CLI_DOC_FIN FROM CLIENTES")), cpfValido);
    }

    // The duplicate checks ask whether another row holds a value: the row itself, once saved,
    // is not another.
    void outraLinhaCom_data()
    {
        // coluna and valor are passed unchanged to outraLinhaCom, and outra is its expected
        // answer.
        QTest::addColumn<QString>("editada");  // empty: a new row
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("outra");
        QTest::newRow("new row, document of another") << "" << "CLI_DOC_FIN" << cpfValido << true;
        QTest::newRow("new row, document of nobody") << "" << "CLI_DOC_FIN" << cnpjValido << false;
        QTest::newRow("saved row, its own document") << "ANA" << "CLI_DOC_FIN" << cpfValido << false;
        QTest::newRow("saved row, document of another") << "BIA" << "CLI_DOC_FIN" << cpfValido << true;
        QTest::newRow("saved row, its own name") << "ANA" << "CLI_NOME" << "ANA" << false;
        QTest::newRow("saved row, name of another") << "BIA" << "CLI_NOME" << "ANA" << true;
    }
    void outraLinhaCom()
    {
        QFETCH(QString, editada);
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(bool, outra);
        // ANA owns cpfValido and BIA has an empty document, so each case has a known owner for the
        // value.
        inserirCliente(QStringLiteral("ANA"), cpfValido);
        inserirCliente(QStringLiteral("BIA"), QString());
        Dataset& q = clientes();
        q.close();
        q.restoreDesignSql();
        q.open();
        // Cancels the append or edit when the test returns, even after a failed check, so the
        // shared dataset leaves insert or edit state.
        const auto fim = qScopeGuard([&q] { q.cancel(); });
        if (editada.isEmpty())
            q.append();
        else
            QVERIFY(q.locate(QStringLiteral("CLI_NOME"), editada));
        // Only the table and its code column are set, and only these fields are filled before the
        // check is made.
        TabelaCadastro tabela;
        tabela.tabela = QStringLiteral("CLIENTES");
        tabela.campoCodigo = QStringLiteral("CLI_CODIGO");
        const LinhaCadastro linha(&q, tabela);
        // qExecuta3 is the query the check runs on.
        QCOMPARE(linha.outraLinhaCom(*formBanco->qExecuta3, coluna, valor), outra);
    }

    void nomeRepetido()
    {
        inserirCliente(QStringLiteral("ANA"), QString());
        MessageCatcher mensagens;
        Janela j;
        j.preencher("ed_nome", QStringLiteral("ANA"));
        // The same name gives a warning when the name box is left.
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome.")});
        // Only a warning: the save goes on.
        j.tecla(Qt::Key_F5);
        // The warning does not block the save, so a second ANA is stored.
        QVERIFY(j.editor->fechar());
        QCOMPARE(quantosClientes(), 2);
    }

    void apelidoAoEntrar()
    {
        Janela j;
        // Entering the fantasia box fills it from the name without the company suffix. The text is
        // selected, so typing replaces it.
        j.preencher("ed_nome", QStringLiteral("BELEZA PURA LTDA-ME"), "ed_fantasia");
        QCOMPARE(j.c<QLineEdit>("ed_fantasia")->text(), QStringLiteral("BELEZA PURA"));
        QCOMPARE(j.c<QLineEdit>("ed_fantasia")->selectedText(), QStringLiteral("BELEZA PURA"));
        j.tecla(Qt::Key_F5);
        // The fantasia box is saved as CLI_APELIDO.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_APELIDO FROM CLIENTES")), QStringLiteral("BELEZA PURA"));
    }

    void sempreOMesmoNome()
    {
        Janela j;
        auto* mesmoNome = j.c<QCheckBox>("checaApelidoMesmoNome");
        // The tick is saved at once in the stored configuration as "true".
        mesmoNome->click();
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formModuloClientesCadastroMesmoNome")), QStringLiteral("true"));
        // While it is ticked, the fantasia box leaves the Tab chain and takes the button colour,
        // so it looks read-only.
        QVERIFY(!(j.c<QWidget>("ed_fantasia")->focusPolicy() & Qt::TabFocus));
        QCOMPARE(j.c<QWidget>("ed_fantasia")->palette().color(QPalette::Base),
                 QApplication::palette().color(QPalette::Button));
        j.preencher("ed_nome", QStringLiteral("CARLA LTDA"));
        // With the tick, the name is copied as typed, suffix included, unlike apelidoAoEntrar.
        QCOMPARE(j.c<QLineEdit>("ed_fantasia")->text(), QStringLiteral("CARLA LTDA"));
        {
            // Yes answers the discard question, so the first window closes without saving.
            MessageCatcher descartar(QMessageBox::Yes);
            j.tecla(Qt::Key_Escape);
        }

        // The next window starts ticked; unticking stores "false".
        Janela outra;
        // A new window reads the stored tick.
        QVERIFY(outra.c<QCheckBox>("checaApelidoMesmoNome")->isChecked());
        outra.c<QCheckBox>("checaApelidoMesmoNome")->click();
        QCOMPARE(funcaoPegaConfig(QStringLiteral("formModuloClientesCadastroMesmoNome")), QStringLiteral("false"));
        QVERIFY(outra.c<QWidget>("ed_fantasia")->focusPolicy() & Qt::TabFocus);
    }

    void padroesAoEntrar()
    {
        // Each stored default fills its box when an empty box is entered.
        funcaoAtualizaConfig(QStringLiteral("CENTRO"), QStringLiteral("formClientesCadastro_BAIRRO"));
        funcaoAtualizaConfig(QStringLiteral("01001000"), QStringLiteral("formClientesCadastro_CEP"));
        funcaoAtualizaConfig(QStringLiteral("SÃO PAULO"), QStringLiteral("formClientesCadastro_CIDADE"));
        funcaoAtualizaConfig(QStringLiteral("SP"), QStringLiteral("formClientesCadastro_ESTADO"));
        funcaoAtualizaConfig(QStringLiteral("BRASIL"), QStringLiteral("formClientesCadastro_PAIS"));
        funcaoAtualizaConfig(QStringLiteral("ALUGADA"), QStringLiteral("formClientesCadastro_CASA"));
        // The group default is stored as the new group's id, not its name.
        QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VIP')")));
        const QString grupo = valor(QStringLiteral("SELECT MAX(CLI_GRUPO_ID) FROM CLIENTES_GRUPO"));
        funcaoAtualizaConfig(grupo, QStringLiteral("formClientesCadastro_GRUPO"));
        // Reopened so the new group is in the list the group combo shows.
        formBanco->qClientesGrupo->close();
        formBanco->qClientesGrupo->open();

        Janela j;
        j.preencher("ed_nome", QStringLiteral("PADRAO"), "ed_bairro");
        QCOMPARE(j.c<QLineEdit>("ed_bairro")->selectedText(), QStringLiteral("CENTRO"));
        // Each box is entered once so its default is applied.
        for (const char* caixa : {"ed_cep", "ed_cidade", "ed_estado", "ed_pais", "ed_casa", "ed_grupo"})
            focar(j.c<QWidget>(caixa));
        QCOMPARE(j.c<QComboBox>("ed_estado")->currentText(), QStringLiteral("SP"));
        QCOMPARE(j.c<QComboBox>("ed_grupo")->currentText(), QStringLiteral("VIP"));
        // A box that already holds a value keeps it.
        j.preencher("ed_bairro", QStringLiteral("X"), "ed_nome");
        focar(j.c<QWidget>("ed_bairro"));
        QCOMPARE(j.c<QLineEdit>("ed_bairro")->text(), QStringLiteral("X"));
        j.tecla(Qt::Key_F5);
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("Banco")));
        QVERIFY(q.exec(QStringLiteral("SELECT CLI_BAIRRO, CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_PAIS, CLI_CASA, CLI_GRUPO "
                                      "FROM CLIENTES")));
        QVERIFY(q.next());
        // All defaults reach the row, and the bairro keeps the typed X.
        QCOMPARE(q.value(0).toString(), QStringLiteral("X"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("01001000"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("SÃO PAULO"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("SP"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("BRASIL"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("ALUGADA"));
        QCOMPARE(q.value(6).toString(), grupo);
    }

    void limiteAoEntrar()
    {
        // The limit default is a percentage of the salary: 30% of 1000,00 gives 300,00 when the
        // limit box is entered.
        funcaoAtualizaConfig(QStringLiteral("30"), QStringLiteral("formClientesCadastro_LIMITE"));
        Janela j;
        j.preencher("ed_nome", QStringLiteral("LIMITE"), "ed_salario");
        teclar(j.c<QWidget>("ed_salario"), QStringLiteral("1000,00"));
        focar(j.c<QWidget>("ed_limite"));
        QCOMPARE(j.c<QLineEdit>("ed_limite")->text(), QStringLiteral("300,00"));
        j.tecla(Qt::Key_F5);
        // numero() reads the stored values through their comma form.
        QCOMPARE(numero(QStringLiteral("SELECT CLI_LIMITE FROM CLIENTES")), 300.0);
        QCOMPARE(numero(QStringLiteral("SELECT CLI_SALARIO FROM CLIENTES")), 1000.0);
    }

    void fotoReduzidaAoGravar()
    {
        // An 800x600 source image, larger than both the preview and the stored size.
        QImage imagem(800, 600, QImage::Format_RGB32);
        imagem.fill(Qt::blue);
        const QString arquivo = programa->arquivo(QStringLiteral("foto.png"));
        QVERIFY(imagem.save(arquivo));
        // The file dialog returns the prepared file without showing a window.
        FileDialogService::setHandler([&](const FileDialogRequest&) { return arquivo; });
        Janela j;
        j.preencher("ed_nome", QStringLiteral("COM FOTO"));
        QTest::mouseClick(j.c<QLabel>("foto"), Qt::LeftButton);
        // Cleared at once, so later tests do not pick up this file.
        FileDialogService::setHandler({});
        QVERIFY(!j.c<QLabel>("foto")->pixmap().isNull());
        // The preview is scaled to the 160-pixel label.
        QVERIFY(j.c<QLabel>("foto")->pixmap().width() <= 160);
        j.tecla(Qt::Key_F5);
        // The stored photo is a JPEG of 200x150, which keeps the source's 4:3 shape.
        QCOMPARE(fotoGravada(QStringLiteral("COM FOTO")).size(), QSize(200, 150));
    }

    void fotoCancelada()
    {
        // An empty path stands for a dialog the user cancelled.
        FileDialogService::setHandler([](const FileDialogRequest&) { return QString(); });
        Janela j;
        // The caption label under the photo opens the dialog too.
        QTest::mouseClick(j.c<QLabel>("rotuloFoto"), Qt::LeftButton);
        FileDialogService::setHandler({});
        // A cancelled choice leaves the photo column empty.
        QVERIFY(clientes().picture(QStringLiteral("CLI_FOTO")).isEmpty());
    }

    void escDepoisDeSalvarENovo()
    {
        Janela j;
        j.preencher("ed_nome", QStringLiteral("PRIMEIRO"));
        // F6 saves and starts a new row in the same window, with the focus on an empty name and
        // the default nationality set again.
        j.tecla(Qt::Key_F6);
        QVERIFY(j.editor->isVisible());
        QCOMPARE(clientes().state(), Dataset::State::Insert);
        QVERIFY(QApplication::focusWidget() == j.c<QWidget>("ed_nome"));
        QCOMPARE(j.c<QLineEdit>("ed_nome")->text(), QString());
        QCOMPARE(clientes().text(QStringLiteral("CLI_NACIONALIDADE")), QStringLiteral("BRASILEIRA"));
        j.preencher("ed_nome", QStringLiteral("SEGUNDO"));
        j.tecla(Qt::Key_F6);
        // Only this third client is unsaved when Escape is pressed.
        j.preencher("ed_nome", QStringLiteral("TERCEIRO NAO SALVO"));
        {
            // What was typed is dropped only after the question.
            MessageCatcher descartar(QMessageBox::Yes);
            j.tecla(Qt::Key_Escape);
            QCOMPARE(descartar.texts(),
                     QStringList{"Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"});
        }
        QVERIFY(!j.editor->isVisible());
        // A discard reports false even though the two earlier saves succeeded.
        QVERIFY(!j.editor->fechar());
        QCOMPARE(clientes().state(), Dataset::State::Browse);
        // The two saves made with F6 stay; only the unsaved third is dropped.
        QCOMPARE(quantosClientes(), 2);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME IN ('PRIMEIRO', 'SEGUNDO')")),
                 QStringLiteral("2"));
    }

    void salvarENovoCopiaNomeMarcado()
    {
        Janela j;
        // Ticks the setting that copies the name to the fantasia box.
        j.c<QCheckBox>("checaApelidoMesmoNome")->click();
        // Set through the dataset: the name exit is not what copies it here.
        clientes().setValue(QStringLiteral("CLI_NOME"), QStringLiteral("DIRETO"));
        j.tecla(Qt::Key_F6);
        // The save-and-new itself copies the name to CLI_APELIDO.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_APELIDO FROM CLIENTES")), QStringLiteral("DIRETO"));
        j.tecla(Qt::Key_Escape);
    }

    void cancelarEFechar_data()
    {
        // 0 presses Cancelar and 1 closes the window directly.
        QTest::addColumn<int>("como");  // 0 Cancelar, 1 window close
        QTest::newRow("Cancelar") << 0;
        QTest::newRow("close box") << 1;
    }
    void cancelarEFechar()
    {
        QFETCH(int, como);
        inserirCliente(QStringLiteral("ORIGINAL"), QString());
        Janela j(Janela::Editar);
        // The typed text changes the record, so both ways of leaving ask before discarding it.
        j.preencher("ed_nome", QStringLiteral(" ALTERADO"), "ed_fantasia");
        // Something was typed: both ask before dropping it.
        MessageCatcher descartar(QMessageBox::Yes);
        if (como == 0) {
            j.c<QPushButton>("bntCancelarEdicao")->click();
            // After the discard, Cancelar shows a warning notification.
            QCOMPARE(ultimaNotificacao(), (QStringList{QStringLiteral("Sem alterações"),
                                                       QStringLiteral("Nenhuma alteração realizada na tela de Cliente!"),
                                                       TformFuncaoExibirNotificacao::corDoTipo(QStringLiteral("warning")).name()}));
        } else {
            j.editor->close();
        }
        QVERIFY(!j.editor->isVisible());
        QVERIFY(!j.editor->fechar());
        QCOMPARE(descartar.texts(), QStringList{"Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"});
        // The edit is undone both in the dataset and in the table.
        QCOMPARE(clientes().state(), Dataset::State::Browse);
        QCOMPARE(clientes().text(QStringLiteral("CLI_NOME")), QStringLiteral("ORIGINAL"));
        QCOMPARE(valor(QStringLiteral("SELECT CLI_NOME FROM CLIENTES")), QStringLiteral("ORIGINAL"));
    }

    void enterNoMemoAvanca()
    {
        Janela j;
        auto* obs = j.c<QPlainTextEdit>("ed_obs");
        // The memo is on the second page, which has to be current before the memo can take the
        // focus.
        j.c<QTabWidget>("PageControl1")->setCurrentIndex(1);
        focar(obs);
        teclar(obs, QStringLiteral("LINHA"));
        // Return moves the focus on instead of adding a new line, so the text is still one line.
        QTest::keyClick(obs, Qt::Key_Return);
        QCOMPARE(obs->toPlainText(), QStringLiteral("LINHA"));
        QVERIFY(QApplication::focusWidget() != obs);
        // The memo text counts as a change, so Escape asks and Yes discards it.
        MessageCatcher descartar(QMessageBox::Yes);
        j.tecla(Qt::Key_Escape);
    }

    void desmarcarAtivoBloqueiaCliente()
    {
        MessageCatcher mensagens;
        Janela j;
        j.preencher("ed_nome", QStringLiteral("BLOQUEADA"));
        // Unticking the active box warns at once that the client will be blocked.
        j.c<QCheckBox>("checaativo")->click();
        QCOMPARE(mensagens.texts(),
                 QStringList{QStringLiteral("Se bloquear este Cliente não será permitido vendas, a menos que acesse o "
                                            "cadastro novamente e desbloqueie!")});
        j.tecla(Qt::Key_F5);
        // An unticked box is stored as status 0, against 1 for a new client.
        QCOMPARE(valor(QStringLiteral("SELECT CLI_STATUS FROM CLIENTES")), QStringLiteral("0"));
    }

    void grupoPeloIcone()
    {
        // The logged-in employee code is set to 1 only around the click and back to 0 after it.
        Globais::CodigoFuncionarioLogado = 1;
        for (const char* nome : {"VIP", "BASICO"})
            QVERIFY(funcaoExecutaQuery(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES (:n)"),
                                       {{QStringLiteral("n"), QLatin1String(nome)}}));
        // Records the shared group dataset's position, so the test can check that the groups
        // window leaves it as it was.
        const PosicaoDataset compartilhados = PosicaoDataset::abrirInteiro(*formBanco->qClientesGrupo);
        Janela j;
        j.preencher("ed_nome", QStringLiteral("COM GRUPO"));
        // The groups window is closed as soon as it runs; its current group is taken.
        QVariant escolhido;
        // Runs when the groups window opens. It takes the window's current group id and closes the
        // window, which ends the choice.
        AoAbrir<JanelaGrupos> aoAbrir([&](JanelaGrupos* grupos) {
            escolhido = grupos->dados()->value(QStringLiteral("CLI_GRUPO_ID"));
            grupos->close();
        });
        // The icon next to the group combo opens the groups window.
        QTest::mouseClick(j.c<QLabel>("Image1"), Qt::LeftButton);
        Globais::CodigoFuncionarioLogado = 0;
        QVERIFY(escolhido.isValid());
        // The chosen id is written to the client row, and the combo selects it.
        QCOMPARE(clientes().value(QStringLiteral("CLI_GRUPO")).toInt(), escolhido.toInt());
        QCOMPARE(PosicaoDataset(*formBanco->qClientesGrupo), compartilhados);
        // BASICO comes first although it was inserted after VIP, so the combo lists the groups in
        // name order.
        QCOMPARE(j.c<QComboBox>("ed_grupo")->itemText(0), QStringLiteral("BASICO"));
        QCOMPARE(j.c<QComboBox>("ed_grupo")->currentData().toInt(), escolhido.toInt());
        // The offscreen platform does not give the focus back to the editor by itself.
        j.editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.editor.get()));
        j.tecla(Qt::Key_F5);
        QVERIFY(j.editor->fechar());
        QCOMPARE(valor(QStringLiteral("SELECT CLI_GRUPO FROM CLIENTES")).toInt(), escolhido.toInt());
    }

    void erroAoGravar()
    {
        MessageCatcher mensagens;
        Janela j;
        j.preencher("ed_nome", QStringLiteral("ERRO"));
        // A value the column cannot hold makes the post fail.
        clientes().setValue(QStringLiteral("CLI_ESTADO"), QStringLiteral("XYZ"));
        j.tecla(Qt::Key_F5);
        QCOMPARE(mensagens.messages.size(), 1);
        // The database's message is shown after a fixed prefix.
        QVERIFY(mensagens.messages.first().text.startsWith(QStringLiteral("Erro ao salvar cadastro.\r\rDados técnicos do erro: \" ")));
        QVERIFY(j.editor->isVisible());
        QVERIFY(!j.editor->fechar());
        // The row stays in insert state and nothing is written, so the user can correct the value
        // and save again.
        QCOMPARE(clientes().state(), Dataset::State::Insert);
        QCOMPARE(quantosClientes(), 0);
        // Yes answers the discard question that Escape asks about the unsaved row.
        mensagens.answers = {QMessageBox::Yes};
        j.tecla(Qt::Key_Escape);
        QVERIFY(!j.editor->isVisible());
    }
};

// Creates the QApplication and runs each private slot, with init() before every test and each
// _data row as its own run.
QTEST_MAIN(TestClientesCadastro)
#include "tst_clientes_cadastro.moc"
