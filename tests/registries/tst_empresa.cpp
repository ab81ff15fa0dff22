/*
 * Exercises the company data window against a live installed database, one row in the EMPRESA
 * table at most. Each test starts from an empty table, drives the window through keystrokes and
 * clicks, and checks three things: messages captured by MessageCatcher, the corner notice, and
 * what SQL reads back. JanelaEmpresa opens the window on construction and closes it when it leaves
 * scope. The window edits the shared qEmpresa dataset, so tests also inspect that dataset's state
 * and text after the window is gone.
 */
#include "AjudaJanelas.h"
#include "Dataset.h"
#include "FileDialogService.h"
#include "Globais.h"
#include "MessageCatcher.h"
#include "ProgramVersion.h"
#include "ProgramaInstalado.h"
#include "TformBanco.h"
#include "TformModuloEmpresa.h"
#include "UltimaNotificacao.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace AjudaJanelas;

namespace {

// The dataset the window edits, shared through formBanco; its state tells whether the window
// opened to insert or to edit.
Dataset& empresa() { return *formBanco->qEmpresa; }

// Constructing one shows the window at once, so each test block gets a fresh window that ends with
// the block.
struct JanelaEmpresa : Aberta<TformModuloEmpresa> {
    JanelaEmpresa() { mostrar(); }
    // Fills every box the save requires with values that pass, including a 14-digit document and
    // the state combo, for tests that need a save to succeed.
    void preencherTudo()
    {
        const std::pair<const char*, const char*> caixas[] = {
            {"ed_razao_social", "SALÃO BELA VIDA LTDA"}, {"ed_nome_fantasia", "BELA VIDA"}, {"ed_doc_fin", "11222333000181"},
            {"ed_telefone", "1133334444"},              {"ed_logadouro", "RUA A"},         {"ed_numero", "10"},
            {"ed_bairro", "CENTRO"},                    {"ed_cep", "01310100"},            {"ed_cidade", "SÃO PAULO"},
            {"ed_pais", "BRASIL"}};
        // Each box is focused by Tab before typing so it behaves as it does when a user tabs into
        // it.
        for (const auto& [caixa, texto] : caixas) {
            c(caixa)->setFocus(Qt::TabFocusReason);
            // Only line edits get home(false); it drops any selection the focus-in made and puts
            // the cursor first, so the text fills the box from its start. Other widgets are typed
            // into as they are.
            if (auto* linha = qobject_cast<QLineEdit*>(c(caixa)))
                linha->home(false);
            teclar(c(caixa), QString::fromUtf8(texto));
        }
        escolher(c<QComboBox>("ed_estado"), QStringLiteral("SP"));
        // Leaves the last typed box before the caller checks or saves.
        c("ed_slogan")->setFocus(Qt::TabFocusReason);
    }
};

// LIST joins every EMP_NOME with '|', so comparing it to a single name also proves there is
// exactly one row; tests compare it to QString() when nothing was saved.
QString nomes() { return valor(QStringLiteral("SELECT LIST(EMP_NOME, '|') FROM EMPRESA")); }

}  // namespace

class TestEmpresa : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaInstalado> programa;

private slots:
    void initTestCase()
    {
        programa = std::make_unique<ProgramaInstalado>();
        QVERIFY2(programa->pronto(), qPrintable(programa->erro));
    }

    void cleanupTestCase() { programa.reset(); }

    // Every test starts with no company row, so the window's first opening inserts.
    void init() { QVERIFY(executar(QStringLiteral("DELETE FROM EMPRESA"))); }

    // An empty table: the window inserts the row; the next opening edits it, a new name keeps one row.
    void insereDepoisEdita()
    {
        MessageCatcher mensagens;
        {
            JanelaEmpresa j;
            // The title is built from the program name and the executable version, so it follows
            // both without a fixed string.
            QCOMPARE(j.janela->windowTitle(), QStringLiteral(".:: ") + Globais::NomePrograma + QLatin1Char(' ') + funcaoVersaoExe()
                                                  + QStringLiteral(" - Dados da Empresa ::."));
            // An empty table opens the shared dataset in Insert state.
            QCOMPARE(empresa().state(), Dataset::State::Insert);
            QVERIFY(!j.c<QLabel>("foto")->pixmap().isNull());
            j.preencherTudo();
            // The 14 digits typed into the document box come back shown with CNPJ punctuation, and
            // the label beside it names the kind.
            QCOMPARE(j.c<QLineEdit>("ed_doc_fin")->text(), QStringLiteral("11.222.333/0001-81"));
            QCOMPARE(j.c<QLabel>("lb_doc_fin")->text(), QStringLiteral("CNPJ"));
            j.c<QPushButton>("bntSalvarCadastro")->click();
            // A successful save hides the window.
            QVERIFY(!j.janela->isVisible());
        }
        // A save confirms in the corner notice only; the first one registers the company.
        QVERIFY(mensagens.messages.isEmpty());
        QVERIFY(ultimaNotificacao().contains(QStringLiteral("Empresa cadastrada com sucesso!")));
        // The stored document has the punctuation taken out again: "11.222.333/0001-81" on screen,
        // "11222333000181" in the column.
        QCOMPARE(valor(QStringLiteral("SELECT EMP_DOC_FIN FROM EMPRESA")), QStringLiteral("11222333000181"));
        {
            JanelaEmpresa j;
            // With a row present the second opening edits it instead of inserting another.
            QCOMPARE(empresa().state(), Dataset::State::Edit);
            QCOMPARE(j.c<QLineEdit>("ed_razao_social")->text(), QStringLiteral("SALÃO BELA VIDA LTDA"));
            auto* nome = j.c<QLineEdit>("ed_razao_social");
            nome->setFocus();
            nome->selectAll();
            teclar(nome, QStringLiteral("BELA VIDA ESTÉTICA"));
            j.c<QPushButton>("bntSalvarCadastro")->click();
        }
        QVERIFY(ultimaNotificacao().contains(QStringLiteral("Dados da empresa atualizados com sucesso!")));
        QCOMPARE(nomes(), QStringLiteral("BELA VIDA ESTÉTICA"));
        // After the window closes the dataset is left on the unfiltered query, holding the saved
        // name.
        QCOMPARE(empresa().sql(), QStringLiteral("SELECT * FROM EMPRESA"));
        QCOMPARE(empresa().text(QStringLiteral("EMP_NOME")), QStringLiteral("BELA VIDA ESTÉTICA"));
    }

    // The close button and Esc close an untouched window at once; with something typed they ask
    // first, and "Não" keeps it. Nothing typed stays in the shared row.
    void fecharPerguntaSoComAlteracoes_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("botão de fechar") << false;
        QTest::newRow("Esc") << true;
    }

    void fecharPerguntaSoComAlteracoes()
    {
        QFETCH(bool, esc);
        QVERIFY(inserir(QStringLiteral("EMPRESA"), {{"EMP_NOME", "ANTIGA"}, {"EMP_APELIDO", "A"}, {"EMP_DOC_FIN", "11222333000181"},
                                                    {"EMP_TELEFONE", "11"}, {"EMP_LOGADOURO", "R"}, {"EMP_NUMERO", "1"},
                                                    {"EMP_BAIRRO", "B"}, {"EMP_CEP", "1"}, {"EMP_CIDADE", "C"},
                                                    {"EMP_ESTADO", "SP"}, {"EMP_PAIS", "BRASIL"}}));
        // Esc goes to the focused widget when there is one, else to the window itself, so the key
        // reaches the window the way a real key press would.
        const auto fechar = [esc](JanelaEmpresa& j) {
            if (esc)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : j.janela.get(), Qt::Key_Escape);
            else
                j.janela->close();
        };
        {
            // An untouched window closes without any message box.
            MessageCatcher mensagens;
            JanelaEmpresa j;
            fechar(j);
            QVERIFY(!j.janela->isVisible());
            QVERIFY(mensagens.messages.isEmpty());
        }
        const QString pergunta = QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!");
        // The catcher first answers "No", so the close is refused and the window stays open.
        MessageCatcher mensagens(QMessageBox::No);
        JanelaEmpresa j;
        auto* nome = j.c<QLineEdit>("ed_razao_social");
        nome->setFocus();
        nome->selectAll();
        teclar(nome, QStringLiteral("DIGITADA"));
        fechar(j);
        QVERIFY(j.janela->isVisible());
        QCOMPARE(mensagens.texts(), QStringList{pergunta});
        // Switching the answer to "Yes" lets the second close go through.
        mensagens.answers = {QMessageBox::Yes};
        fechar(j);
        QVERIFY(!j.janela->isVisible());
        // Closing discards the edit: the dataset is back in Browse with the old name, and the
        // table still holds only "ANTIGA".
        QCOMPARE(empresa().state(), Dataset::State::Browse);
        QCOMPARE(empresa().text(QStringLiteral("EMP_NOME")), QStringLiteral("ANTIGA"));
        QCOMPARE(nomes(), QStringLiteral("ANTIGA"));
    }

    // Cancelar drops what was typed without a question.
    void cancelarDescarta()
    {
        QVERIFY(inserir(QStringLiteral("EMPRESA"), {{"EMP_NOME", "ANTIGA"}, {"EMP_APELIDO", "A"}, {"EMP_DOC_FIN", "11222333000181"},
                                                    {"EMP_TELEFONE", "11"}, {"EMP_LOGADOURO", "R"}, {"EMP_NUMERO", "1"},
                                                    {"EMP_BAIRRO", "B"}, {"EMP_CEP", "1"}, {"EMP_CIDADE", "C"},
                                                    {"EMP_ESTADO", "SP"}, {"EMP_PAIS", "BRASIL"}}));
        MessageCatcher mensagens;
        JanelaEmpresa j;
        auto* nome = j.c<QLineEdit>("ed_razao_social");
        nome->selectAll();
        teclar(nome, QStringLiteral("DIGITADA"));
        // Cancelar closes at once even though a name was typed; the catcher records nothing.
        j.c<QPushButton>("bntCancelarEdicao")->click();
        QVERIFY(!j.janela->isVisible());
        QVERIFY(mensagens.messages.isEmpty());
        QCOMPARE(nomes(), QStringLiteral("ANTIGA"));
    }

    // A save names every empty required box in one warning, marks them and focuses the first;
    // filled in, it saves.
    void obrigatoriosDeUmaVez()
    {
        MessageCatcher mensagens;
        JanelaEmpresa j;
        j.c<QPushButton>("bntSalvarCadastro")->click();
        // All missing boxes come in one warning, not one message per box.
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages[0].icon, QMessageBox::Warning);
        const QStringList faltam{"Razão Social / Nome", "Nome Fantasia / Apelido", "CNPJ/CPF", "Telefone", "Logradouro",
                                 "Número", "Bairro", "CEP", "Cidade", "Estado", "País"};
        // The first line is the heading; each following line names one missing box.
        QStringList linhas = mensagens.texts()[0].split(QLatin1Char('\n'));
        QCOMPARE(linhas.takeFirst(), QStringLiteral("Preencha os campos obrigatórios:"));
        // The first two characters of each line are the prefix before the label, removed so only
        // the labels are compared.
        for (QString& l : linhas)
            l.remove(0, 2);
        QCOMPARE(linhas, faltam);
        QVERIFY(j.janela->isVisible());
        QVERIFY(j.c("ed_razao_social")->hasFocus());
        // The window marks each missing box with the dynamic property faltaPreencher.
        for (const char* caixa : {"ed_razao_social", "ed_nome_fantasia", "ed_cep", "ed_estado"})
            QVERIFY2(j.c(caixa)->property("faltaPreencher").toBool(), caixa);
        // The e-mail box is not required, so the failed save leaves it unmarked.
        QVERIFY(!j.c("ed_email")->property("faltaPreencher").toBool());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), QStringLiteral("0"));

        mensagens.messages.clear();
        j.preencherTudo();
        // Filling a box clears its mark before any new save.
        QVERIFY(!j.c("ed_nome_fantasia")->property("faltaPreencher").toBool());
        j.c<QPushButton>("bntSalvarCadastro")->click();
        QVERIFY(!j.janela->isVisible());
        QCOMPARE(nomes(), QStringLiteral("SALÃO BELA VIDA LTDA"));
    }

    // The PIX key is kept as the payment system writes it; a key of no known kind, or a key
    // without its city, is refused and nothing is saved; the PIX city starts from the company's.
    void chavePix()
    {
        MessageCatcher mensagens;
        JanelaEmpresa j;
        j.preencherTudo();
        auto* chave = j.c<QLineEdit>("ed_pix_chave");
        auto* cidade = j.c<QLineEdit>("ed_pix_cidade");
        // This key is refused as invalid even though the rest of the form is complete.
        j.preencher("ed_pix_chave", QStringLiteral("529.982.247-24"), "ed_slogan");
        j.c<QPushButton>("bntSalvarCadastro")->click();
        QCOMPARE(mensagens.messages.size(), 1);
        QVERIFY2(mensagens.texts()[0].startsWith(QStringLiteral("Chave PIX inválida.")), qPrintable(mensagens.texts()[0]));
        QVERIFY(j.janela->isVisible());
        QVERIFY(chave->hasFocus());
        // A refused key saves nothing, not even the valid company fields.
        QCOMPARE(nomes(), QString());

        chave->selectAll();
        // Replacing only the last digit gives a key the window accepts.
        teclar(chave, QStringLiteral("529.982.247-25"));
        j.c("ed_slogan")->setFocus();
        j.c<QPushButton>("bntSalvarCadastro")->click();
        QCOMPARE(mensagens.texts().last(), QStringLiteral("Informe a cidade do PIX."));
        QVERIFY(j.janela->isVisible());
        QVERIFY(cidade->hasFocus());
        // The PIX city box was never typed in; it already holds the company's city when the
        // refusal focuses it.
        QCOMPARE(cidade->text(), QStringLiteral("SÃO PAULO"));
        QCOMPARE(nomes(), QString());

        // Saving again with nothing changed succeeds, since the city box is now filled.
        j.c<QPushButton>("bntSalvarCadastro")->click();
        QVERIFY(!j.janela->isVisible());
        // The key is stored with its punctuation removed: "529.982.247-25" becomes "52998224725".
        QCOMPARE(valor(QStringLiteral("SELECT EMP_PIX_CHAVE || '|' || EMP_PIX_CIDADE FROM EMPRESA")), QStringLiteral("52998224725|SÃO PAULO"));
    }

    // A landline is no PIX key (bank apps look phone keys up by mobile number): the window says
    // so and saves nothing; the mobile number is kept as "+55" with its area code.
    void chavePixTelefoneFixo()
    {
        MessageCatcher mensagens;
        JanelaEmpresa j;
        j.preencherTudo();
        auto* chave = j.c<QLineEdit>("ed_pix_chave");
        j.c("ed_pix_cidade")->setFocus(Qt::TabFocusReason);  // takes the company's city
        j.preencher("ed_pix_chave", QStringLiteral("(19) 3234-5678"), "ed_slogan");
        j.c<QPushButton>("bntSalvarCadastro")->click();
        QCOMPARE(mensagens.messages.size(), 1);
        QCOMPARE(mensagens.messages[0].icon, QMessageBox::Warning);
        QVERIFY2(mensagens.texts()[0].startsWith(QStringLiteral("Telefone fixo não pode ser chave PIX.")), qPrintable(mensagens.texts()[0]));
        // The warning also points the user to the mobile number.
        QVERIFY(mensagens.texts()[0].contains(QStringLiteral("celular")));
        QVERIFY(j.janela->isVisible());
        QVERIFY(chave->hasFocus());
        QCOMPARE(nomes(), QString());

        chave->selectAll();
        teclar(chave, QStringLiteral("(19) 99234-5678"));
        j.c("ed_slogan")->setFocus();
        j.c<QPushButton>("bntSalvarCadastro")->click();
        QVERIFY(!j.janela->isVisible());
        // The mobile number is stored without punctuation and with "+55" in front: "(19)
        // 99234-5678" becomes "+5519992345678".
        QCOMPARE(valor(QStringLiteral("SELECT EMP_PIX_CHAVE || '|' || EMP_PIX_CIDADE FROM EMPRESA")), QStringLiteral("+5519992345678|SÃO PAULO"));
    }

    // Required boxes stay light pink, with the focus too; the logo is kept 200 pixels wide.
    void coresELogo()
    {
        QImage imagem(800, 600, QImage::Format_RGB32);
        imagem.fill(Qt::darkGreen);
        const QString arquivo = programa->arquivo(QStringLiteral("logo.png"));
        QVERIFY(imagem.save(arquivo));
        // Every file dialog request returns the test image, so picking the logo needs no real
        // dialog.
        FileDialogService::setHandler([&](const FileDialogRequest&) { return arquivo; });
        MessageCatcher mensagens;
        JanelaEmpresa j;
        j.c("ed_razao_social")->setFocus();
        // A required box keeps this base color even while it has the focus.
        QCOMPARE(j.c("ed_razao_social")->palette().color(QPalette::Base), QColor(255, 234, 234));
        // The e-mail box, not required, shows a different base color.
        QCOMPARE(j.c("ed_email")->palette().color(QPalette::Base), QColor(255, 255, 193));
        // Clicking this label opens the picture picker, answered by the handler above.
        QTest::mouseClick(j.c("Label21"), Qt::LeftButton);
        // The handler is cleared so later dialogs are not answered with this file.
        FileDialogService::setHandler({});
        j.preencherTudo();
        j.c<QPushButton>("bntSalvarCadastro")->click();
        // The image column is read raw from the "Banco" connection to check the bytes the window
        // stored.
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("Banco")));
        QVERIFY(q.exec(QStringLiteral("SELECT EMP_IMAGEM FROM EMPRESA")) && q.next());
        QByteArray bytes = q.value(0).toByteArray();
        QBuffer buffer(&bytes);
        QImageReader leitor(&buffer);
        // A PNG was picked, but the stored bytes are JPEG.
        QCOMPARE(leitor.format(), QByteArray("jpeg"));
        // The 800 × 600 picture is scaled to 200 pixels wide keeping its proportions: 600 / 4 =
        // 150 pixels high.
        QCOMPARE(leitor.read().size(), QSize(200, 150));
    }
};

QTEST_MAIN(TestEmpresa)
#include "tst_empresa.moc"
