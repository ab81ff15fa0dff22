// The general settings window on a real embedded database: every control edits the settings row
// named like it, options of this workstation are written at once, confirm writes every row or
// none, the automatic login keeps the hash the login compares, and the background picture is
// replaced only by a picture.

#include "Controle.h"
#include "FileDialogService.h"
#include "IniFile.h"
#include "MessageCatcher.h"
#include "ProgramaComLogin.h"
#include "SenhaHash.h"
#include "TformBanco.h"
#include "TformModuloConfig.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Key controls are either combo boxes or line edits; anything that is not a combo box is read as a
// line edit.
QString texto(QWidget* controle)
{
    if (auto* c = qobject_cast<QComboBox*>(controle))
        return c->currentText();
    return qobject_cast<QLineEdit*>(controle)->text();
}

// Writes through the same two widget kinds as texto, so a value written here reads back the same
// way through texto.
void escrever(QWidget* controle, const QString& valor)
{
    if (auto* c = qobject_cast<QComboBox*>(controle))
        c->setCurrentText(valor);
    else
        qobject_cast<QLineEdit*>(controle)->setText(valor);
}

// The same colour encoded twice is expected to give equal bytes, which lets the background test
// compare file contents against a fresh call.
QByteArray jpeg(Qt::GlobalColor cor)
{
    QImage imagem(40, 30, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG");
    return bytes;
}

}  // namespace

class TestConfiguracoesGerais : public QObject {
    Q_OBJECT

private slots:
    // One program with an embedded database and login is shared by every test; its preparation
    // must succeed before any test runs.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaComLogin>();
        VERIFICAR_OK(programa->preparo);
    }
    void cleanupTestCase() { programa.reset(); }

    // Each test starts on an empty settings table. The shared settings query is closed and a fresh
    // window is built only after the DELETE, so the window reads the table in its emptied state.
    void init()
    {
        programa->limpar();
        programa->exec(QStringLiteral("DELETE FROM CONFIGURACOES"));
        formBanco->qConfiguracoes->close();
        janela = std::make_unique<TformModuloConfig>();
    }

    // The file dialog handler is cleared because the tests' lambdas capture their own locals by
    // reference, and those locals are gone once the test ends.
    void cleanup()
    {
        janela.reset();
        FileDialogService::setHandler({});
    }

    void openingCreatesEveryKeyAndShowsTheDesignedOptions();
    void controlsEditTheirOwnRows();
    void workstationOptionsAreWrittenAtOnceAndSurviveCancel();
    void autoLoginKeepsTheHashTheLoginCompares();
    void aFailedWriteChangesNothingAndIsNotASuccess();
    void defaultsOfMoneyBoxesMustBeMoney_data();
    void defaultsOfMoneyBoxesMustBeMoney();
    void groupPreviewTakesTheCodeAsAValue();
    void backgroundPictureIsReplacedOnlyByAPicture();
    void extraCopyFolderIsTheBackupWindowsCopyFolder();
    void soundsOfferedAreShippedInTheAppFolder();

private:
    // Reads the stored value of one settings row. The key is bound as a parameter rather than
    // pasted into the SQL.
    QString valor(const QString& chave)
    {
        return programa->valor(QStringLiteral("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = :c"), {{QStringLiteral("c"), chave}})
            .toString();
    }
    // Uses the upsert matched on CHAVE, so a preset works whether or not the row already exists.
    void gravar(const QString& chave, const QString& v)
    {
        programa->exec(QStringLiteral("UPDATE OR INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES (:c, :v) MATCHING (CHAVE)"),
                       {{QStringLiteral("c"), chave}, {QStringLiteral("v"), v}});
    }
    // Builds a new reader on each call, so each check reads the workstation file as the window
    // left it at that moment.
    IniFile ini() const { return IniFile(programa->pasta.caminho(QStringLiteral("config-local.ini"))); }
    // The window is shown and exposed before any interaction, because several tests assert on its
    // visibility afterwards.
    void mostrar()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }

    std::unique_ptr<ProgramaComLogin> programa;
    std::unique_ptr<TformModuloConfig> janela;
};

// Each sound the settings offer is a short, playable PCM WAV in the built app folder.
void TestConfiguracoesGerais::soundsOfferedAreShippedInTheAppFolder()
{
    mostrar();
    // Each pair is a checkbox object name followed by the sound file that checkbox stands for.
    for (const auto& [opcao, arquivo] : {std::pair{"ChecaSomBemVindo", "bemvindo.wav"}, std::pair{"ChecaSomConexao", "conectado.wav"}}) {
        QVERIFY(controle<QCheckBox>(*janela, opcao)->isVisibleTo(janela.get()));
        QFile som(QDir(PastaPrograma::pastaConstruida()).filePath(QLatin1String(arquivo)));
        QVERIFY2(som.open(QIODevice::ReadOnly), arquivo);
        const QByteArray dados = som.readAll();
        // The size check keeps every header read below inside the data. RIFF followed by "WAVEfmt
        // " at byte 8 means the fmt chunk sits right after the RIFF header, which is the canonical
        // 44-byte layout.
        QVERIFY2(dados.size() > 44 && dados.startsWith("RIFF") && dados.mid(8, 8) == "WAVEfmt ", arquivo);
        // Reads a little-endian unsigned number from the highest byte down. For example, the bytes
        // 44 AC 00 00 at offset 28 give 0xAC44, which is 44100.
        const auto numero = [&dados](int onde, int bytes) {
            quint32 v = 0;
            for (int i = bytes - 1; i >= 0; --i)
                v = (v << 8) | quint8(dados.at(onde + i));
            return v;
        };
        QCOMPARE(numero(20, 2), 1u);  // PCM
        const quint32 bytesPorSegundo = numero(28, 4);
        // Offset 28 holds the byte rate and offset 40 the size of the data chunk, per the
        // canonical WAV header.
        const quint32 bytesDeSom = numero(40, 4);
        // The length must be exactly header plus data, so no extra chunk may follow and the data
        // starts at byte 44.
        QCOMPARE(quint32(dados.size()), 44 + bytesDeSom);
        // For example, 88200 data bytes at 44100 bytes per second give 2 seconds, which falls
        // inside the accepted range.
        const double segundos = double(bytesDeSom) / bytesPorSegundo;
        QVERIFY2(segundos > 0.2 && segundos < 3, qPrintable(QString::number(segundos)));
    }
}

void TestConfiguracoesGerais::openingCreatesEveryKeyAndShowsTheDesignedOptions()
{
    mostrar();
    const QList<QWidget*> chaves = janela->controlesDeChave();
    // The number of key controls is pinned exactly, so adding or removing a key control must
    // update this count.
    QCOMPARE(chaves.size(), 38);
    for (QWidget* controle : chaves) {
        // Opening on an empty table must create each key's row exactly once, with an empty value.
        QVERIFY2(programa->valor(QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE CHAVE = :c AND VALOR = ''"),
                                 {{QStringLiteral("c"), controle->objectName()}})
                         .toInt()
                     == 1,
                 qPrintable(controle->objectName()));
        QCOMPARE(texto(controle), QString());
    }
    // These are the checkbox states when nothing has been stored: three start checked and three
    // start unchecked.
    QVERIFY(janela->ChecaSomBemVindo->isChecked());
    QVERIFY(janela->ChecaSomConexao->isChecked());
    QVERIFY(janela->ChecaPeguntarBackup->isChecked());
    QVERIFY(!janela->ChecaAutoLogin->isChecked());
    QVERIFY(!janela->formPrincipal_AVISOS->isChecked());
    QVERIFY(!janela->checkAceitarDuplicidadeDocFin->isChecked());
    // Nothing of this workstation is written by merely opening the window.
    QCOMPARE(ini().readString(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao")), QString());
}

void TestConfiguracoesGerais::controlsEditTheirOwnRows()
{
    // Rows written before the window is shown must be loaded into their controls, including a
    // value with a non-ASCII letter.
    gravar(QStringLiteral("formPagar_CAMPO_ORDEM"), QStringLiteral("PAG_OBS"));
    gravar(QStringLiteral("formPrincipal_AVISOS"), QStringLiteral("true"));
    gravar(QStringLiteral("formClientesCadastro_CIDADE"), QStringLiteral("Itaúna"));
    mostrar();
    QCOMPARE(texto(controle(*janela, "formPagar_CAMPO_ORDEM")), QStringLiteral("PAG_OBS"));
    QCOMPARE(texto(controle(*janela, "formClientesCadastro_CIDADE")), QStringLiteral("Itaúna"));
    QVERIFY(janela->formPrincipal_AVISOS->isChecked());

    // Each control a text of its own, one not among the combo's items; bound values all the way.
    const QList<QWidget*> chaves = janela->controlesDeChave();
    for (qsizetype i = 0; i < chaves.size(); ++i)
        escrever(chaves[i], QStringLiteral("v%1 'x'").arg(i));
    // The money boxes are given valid values afterwards, because the loop's text is not money and
    // confirm would refuse it. An empty salary box is accepted.
    escrever(controle(*janela, "formClientesCadastro_SALARIO"), QStringLiteral("1234,50"));
    escrever(controle(*janela, "formClientesCadastro_LIMITE"), QStringLiteral("30"));
    escrever(controle(*janela, "formFuncionariosCadastro_SALARIO"), QString());
    janela->formPrincipal_MENU_BOTOES->setChecked(true);
    janela->formPrincipal_AVISOS->setChecked(false);
    janela->checkAceitarDuplicidadeDocFin->setChecked(true);

    // The catcher collects each message box shown while it lives, so the confirm can be checked to
    // show exactly one success message.
    MessageCatcher mensagens;
    janela->bntOK->click();
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Suas preferências foram salvas com sucesso!")});
    QCOMPARE(janela->result(), int(QDialog::Accepted));
    // Each row must hold exactly what its control shows. For combo boxes this is whatever
    // setCurrentText left in them.
    for (QWidget* controle : chaves)
        QCOMPARE(valor(controle->objectName()), texto(controle));
    QCOMPARE(valor(QStringLiteral("formClientesCadastro_SALARIO")), QStringLiteral("1234,50"));
    // Checkbox keys are stored in the database as the texts "true" and "false".
    QCOMPARE(valor(QStringLiteral("formPrincipal_MENU_BOTOES")), QStringLiteral("true"));
    QCOMPARE(valor(QStringLiteral("formPrincipal_AVISOS")), QStringLiteral("false"));
    // The duplicate-document option goes to the workstation file as "sim" on confirm, not to the
    // database.
    QCOMPARE(ini().readString(QStringLiteral("Outras_Config"), QStringLiteral("AceitarDuplicidadeDocFin")),
             QStringLiteral("sim"));
}

void TestConfiguracoesGerais::workstationOptionsAreWrittenAtOnceAndSurviveCancel()
{
    // The workstation file is written before the window opens, so the window loads its checkboxes
    // and automatic-login fields from it.
    programa->pasta.escrever(QStringLiteral("config-local.ini"),
                             "[Banco_Dados]\nProtocol=firebird-embedded\n[Outras_Config]\nChecaSomBemVindo=nao\n"
                             "ChecaSomConexao=Nao\n[Auto_Login]\nHabilitado=sim\nFuncionario=ANA\nSenha=pbkdf2-sha256$1$a$b\n");
    mostrar();
    // Only the exact "nao" unchecks.
    QVERIFY(!janela->ChecaSomBemVindo->isChecked());
    // "Nao" with a capital letter does not match the exact text, so the box stays checked.
    QVERIFY(janela->ChecaSomConexao->isChecked());
    QVERIFY(janela->ChecaAutoLogin->isChecked());
    QCOMPARE(janela->ed_funcionario_nome->currentText(), QStringLiteral("ANA"));
    QCOMPARE(janela->ed_funcionario_senha->text(), QString());  // the stored hash is never shown

    // Checkbox changes reach the workstation file at once, but the combo box text and the
    // duplicate option wait for confirm. Cancel therefore keeps the first kind and drops the
    // second.
    janela->ChecaSomBemVindo->setChecked(true);
    janela->ChecaPeguntarBackup->setChecked(false);
    janela->ChecaAutoLogin->setChecked(false);
    escrever(controle(*janela, "formReceber_CAMPO_FORMA"), QStringLiteral("DESC"));
    janela->checkAceitarDuplicidadeDocFin->setChecked(true);
    janela->bntCancelar->click();

    const IniFile config = ini();
    // A checked box is written as "sim" and an unchecked box as "nao".
    QCOMPARE(config.readString(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomBemVindo")), QStringLiteral("sim"));
    QCOMPARE(config.readString(QStringLiteral("Outras_Config"), QStringLiteral("ChecaPeguntarBackup")), QStringLiteral("nao"));
    QCOMPARE(config.readString(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), QStringLiteral("nao"));
    // Turning the automatic login off replaces both the employee and the password with "**".
    QCOMPARE(config.readString(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")), QStringLiteral("**"));
    QCOMPARE(config.readString(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), QStringLiteral("**"));
    QCOMPARE(config.readString(QStringLiteral("Outras_Config"), QStringLiteral("AceitarDuplicidadeDocFin")), QString());
    QCOMPARE(valor(QStringLiteral("formReceber_CAMPO_FORMA")), QString());
}

void TestConfiguracoesGerais::autoLoginKeepsTheHashTheLoginCompares()
{
    // The first employee's row holds a hash made with 1000 as the second argument to
    // SenhaHash::gerar. The second employee's row holds plain text.
    programa->inserirFuncionario(7, QStringLiteral("ANA"), SenhaHash::gerar(QStringLiteral("rosa 7"), 1000));
    programa->inserirFuncionario(8, QStringLiteral("BIA"), QStringLiteral("antiga"));  // clear text of an older version
    mostrar();
    QCOMPARE(janela->ed_funcionario_nome->count(), 2);
    janela->ChecaAutoLogin->setChecked(true);
    // Picks an employee, types a password, presses Return, and then reads the password hash the
    // workstation file holds afterwards.
    const auto senha = [this](const QString& nome, const QString& digitada) {
        janela->ed_funcionario_nome->setCurrentText(nome);
        janela->ed_funcionario_senha->setFocus();
        QTest::keyClicks(janela->ed_funcionario_senha, digitada);
        QTest::keyClick(janela->ed_funcionario_senha, Qt::Key_Return);
        return ini().readString(QStringLiteral("Auto_Login"), QStringLiteral("Senha"));
    };

    MessageCatcher mensagens;
    // A wrong password writes no hash and shows one message, yet the chosen employee is still
    // written.
    QCOMPARE(senha(QStringLiteral("ANA"), QStringLiteral("rosa 8")), QString());
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Senha incorreta para este funcionário.")});
    QCOMPARE(ini().readString(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")), QStringLiteral("ANA"));

    // The right password also renews that weaker hash: the settings keep what the row holds afterwards.
    const QString daAna = senha(QStringLiteral("ANA"), QStringLiteral("rosa 7"));
    // The file must keep the hash the row holds after the login, not the hash read before it.
    QCOMPARE(daAna, programa->senhaArmazenada(7));
    QVERIFY(!SenhaHash::desatualizado(daAna));
    // The employee's clear text turns into a hash, and the settings keep that hash.
    const QString daBia = senha(QStringLiteral("BIA"), QStringLiteral("antiga"));
    QVERIFY(SenhaHash::ehHash(daBia));
    QCOMPARE(daBia, programa->senhaArmazenada(8));
    // The two correct passwords add no message, so only the wrong-password message remains.
    QCOMPARE(mensagens.messages.size(), 1);
    // The substring check covers both typed passwords, so neither may appear anywhere in the file.
    QVERIFY(!programa->pasta.ler(QStringLiteral("config-local.ini")).contains(QStringLiteral("rosa")));

    // Another employee chosen: the hash of the first one goes.
    janela->ed_funcionario_nome->setCurrentText(QStringLiteral("ANA"));
    QCOMPARE(ini().readString(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), QString());
}

void TestConfiguracoesGerais::aFailedWriteChangesNothingAndIsNotASuccess()
{
    gravar(QStringLiteral("formClientesPesquisa_CAMPO"), QStringLiteral("CÓDIGO"));
    // The trigger refuses one key with one value, so the confirm fails partway while other rows
    // are being written.
    programa->exec(QStringLiteral(
        "CREATE EXCEPTION TESTE_CONFIG_RECUSADA 'gravação recusada pelo teste'"));
    programa->exec(QStringLiteral(
        "CREATE TRIGGER TESTE_CONFIG_FALHA FOR CONFIGURACOES BEFORE INSERT OR UPDATE AS BEGIN "
        "IF (NEW.CHAVE = 'formCaixaLivro_PESQUISA_PADRAO' AND NEW.VALOR = 'DOCUMENTO') THEN "
        "EXCEPTION TESTE_CONFIG_RECUSADA; END"));
    mostrar();
    // Three edits are made: one row that would be accepted, one that the trigger refuses, and one
    // checkbox.
    escrever(controle(*janela, "formClientesPesquisa_CAMPO"), QStringLiteral("E-MAIL"));
    escrever(controle(*janela, "formCaixaLivro_PESQUISA_PADRAO"), QStringLiteral("DOCUMENTO"));
    janela->formPrincipal_AVISOS->setChecked(true);

    MessageCatcher mensagens;
    janela->bntOK->click();
    // Trigger and exception are dropped right after the click, whose writes run synchronously, so
    // the retry below and later tests are unaffected.
    programa->exec(QStringLiteral("DROP TRIGGER TESTE_CONFIG_FALHA"));
    programa->exec(QStringLiteral("DROP EXCEPTION TESTE_CONFIG_RECUSADA"));

    // The failure must produce a single critical message carrying the error details, and the
    // window must stay open.
    QCOMPARE(mensagens.messages.size(), 1);
    QCOMPARE(mensagens.messages[0].icon, QMessageBox::Critical);
    QVERIFY2(mensagens.messages[0].text.contains(QStringLiteral("Dados técnicos do erro: ")),
             qPrintable(mensagens.messages[0].text));
    QVERIFY(janela->isVisible());
    // Whatever order the rows are written in, none of them changes: the accepted row keeps its
    // preset, the checkbox row stays empty as created on opening, and the workstation file is
    // untouched.
    QCOMPARE(valor(QStringLiteral("formClientesPesquisa_CAMPO")), QStringLiteral("CÓDIGO"));
    QCOMPARE(valor(QStringLiteral("formPrincipal_AVISOS")), QString());
    QCOMPARE(ini().readString(QStringLiteral("Outras_Config"), QStringLiteral("AceitarDuplicidadeDocFin")), QString());

    // Confirmed again once the database accepts: every value is there.
    escrever(controle(*janela, "formCaixaLivro_PESQUISA_PADRAO"), QStringLiteral("DATA"));
    janela->bntOK->click();
    // The catcher still holds the earlier critical message, so only the last message is checked.
    QCOMPARE(mensagens.texts().last(), QStringLiteral("Suas preferências foram salvas com sucesso!"));
    QCOMPARE(valor(QStringLiteral("formClientesPesquisa_CAMPO")), QStringLiteral("E-MAIL"));
    QCOMPARE(valor(QStringLiteral("formPrincipal_AVISOS")), QStringLiteral("true"));
}

// Each row gives a money box, a text that is not money, and the label the refusal message must
// name.
void TestConfiguracoesGerais::defaultsOfMoneyBoxesMustBeMoney_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("rotulo");

    QTest::newRow("salário do cliente") << "formClientesCadastro_SALARIO" << "mil reais" << "Salário (Cadastro de Clientes)";
    QTest::newRow("limite do cliente") << "formClientesCadastro_LIMITE" << "30%" << "Limite de Crédito (%)";
    QTest::newRow("salário do funcionário") << "formFuncionariosCadastro_SALARIO" << "1,2,3"
                                            << "Salário (Cadastro de Funcionarios)";
}

void TestConfiguracoesGerais::defaultsOfMoneyBoxesMustBeMoney()
{
    QFETCH(QString, caixa);
    QFETCH(QString, digitado);
    QFETCH(QString, rotulo);

    mostrar();
    // A valid change elsewhere shows that a refused money box stops the whole confirm before any
    // row is written.
    escrever(controle(*janela, "formClientesPesquisa_FORMA"), QStringLiteral("DESC"));
    // The box is looked up by the object name taken from the data row.
    escrever(janela->findChild<QWidget*>(caixa), digitado);
    MessageCatcher mensagens;
    janela->bntOK->click();
    QCOMPARE(mensagens.messages.size(), 1);
    QVERIFY2(mensagens.messages[0].text.contains(rotulo), qPrintable(mensagens.messages[0].text));
    QVERIFY(janela->isVisible());
    QCOMPARE(valor(QStringLiteral("formClientesPesquisa_FORMA")), QString());
}

void TestConfiguracoesGerais::groupPreviewTakesTheCodeAsAValue()
{
    programa->exec(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (12, 'VIP')"));
    mostrar();
    auto* codigo = controle<QLineEdit>(*janela, "formClientesCadastro_GRUPO");
    // The code is compared as a number: "0012" finds group 12, an unknown code shows nothing, and
    // text carrying quotes matches no group.
    for (const auto& [digitado, nome] : {std::pair{"12", "VIP"}, {"0012", "VIP"}, {"13", ""}, {"12' OR ''='", ""}}) {
        codigo->setText(QLatin1String(digitado));
        // The group name label is expected to update as soon as the text is set.
        QCOMPARE(janela->formClientesCadastro_GRUPO_TEXTO->text(), QLatin1String(nome));
    }
}

void TestConfiguracoesGerais::backgroundPictureIsReplacedOnlyByAPicture()
{
    const QString logo = programa->pasta.caminho(QStringLiteral("logo.jpg"));
    programa->pasta.escrever(QStringLiteral("logo.jpg"), jpeg(Qt::red));
    programa->pasta.escrever(QStringLiteral("nova.jpg"), jpeg(Qt::blue));
    // A text file with a picture extension must still be refused.
    programa->pasta.escrever(QStringLiteral("texto.jpg"), "isto não é uma imagem");
    mostrar();
    QString escolhido;
    // The handler returns the variable captured by reference, so changing it changes the answer to
    // the next dialog.
    FileDialogService::setHandler([&](const FileDialogRequest&) { return escolhido; });
    MessageCatcher mensagens;

    escolhido = programa->pasta.caminho(QStringLiteral("texto.jpg"));
    janela->bntTrocarImagem->click();
    // A refused file gives a warning and leaves logo.jpg with the original red picture's bytes.
    QCOMPARE(mensagens.messages.last().icon, QMessageBox::Warning);
    QFile atual(logo);
    QVERIFY(atual.open(QIODevice::ReadOnly));
    QCOMPARE(atual.readAll(), jpeg(Qt::red));
    atual.close();

    escolhido = programa->pasta.caminho(QStringLiteral("nova.jpg"));
    janela->bntTrocarImagem->click();
    QCOMPARE(mensagens.texts().last(), QStringLiteral("Imagem alterada com sucesso!"));
    QVERIFY(atual.open(QIODevice::ReadOnly));
    // After a real picture is chosen, logo.jpg holds exactly the bytes of nova.jpg and the window
    // shows a pixmap.
    QCOMPARE(atual.readAll(), jpeg(Qt::blue));
    QVERIFY(!janela->ImagemFundoWeb->pixmap().isNull());
}

// The moc output is included here because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestConfiguracoesGerais)
#include "tst_configuracoes_gerais.moc"

// The extra copy folder is the backup window's copy folder: shown, chosen, and written on confirm only.
void TestConfiguracoesGerais::extraCopyFolderIsTheBackupWindowsCopyFolder()
{
    // The backup path contains a space, to show it is read back unchanged.
    programa->pasta.escrever(QStringLiteral("config-local.ini"),
                             "[Banco_Dados]\nProtocol=firebird-embedded\n[Backup]\nCaminhoAutomatico=/mnt/pen drive/\n");
    QString escolhida = QStringLiteral("/media/rede/salao");
    FileDialogService::setHandler([&](const FileDialogRequest&) { return escolhida; });
    mostrar();
    auto* pasta = controle<QLineEdit>(*janela, "edCopiaExtra");
    QCOMPARE(pasta->text(), QStringLiteral("/mnt/pen drive/"));
    QLabel* rotulo = nullptr;
    // The box is identified by a label whose buddy is that box.
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        if (l->buddy() == pasta)
            rotulo = l;
    }
    QVERIFY(rotulo);
    QCOMPARE(rotulo->text(), QStringLiteral("Pasta da cópia extra:"));
    // The window must fit within 1280 by 720.
    QVERIFY(janela->width() <= 1280 && janela->height() <= 720);

    controle<QPushButton>(*janela, "btnEscolherCopiaExtra")->click();
    // The chosen folder is shown with a trailing slash added.
    QCOMPARE(pasta->text(), QStringLiteral("/media/rede/salao/"));
    escolhida.clear();  // cancelled: the box keeps its text
    controle<QPushButton>(*janela, "btnEscolherCopiaExtra")->click();
    QCOMPARE(pasta->text(), QStringLiteral("/media/rede/salao/"));
    // Escape closes the window without confirming, so the backup path in the file keeps its old
    // value.
    QTest::keyClick(pasta, Qt::Key_Escape);
    QVERIFY(!janela->isVisible());
    QCOMPARE(ini().readString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico")), QStringLiteral("/mnt/pen drive/"));

    // A second window checks that the confirm path writes the folder.
    janela = std::make_unique<TformModuloConfig>();
    mostrar();
    pasta = controle<QLineEdit>(*janela, "edCopiaExtra");
    // Surrounding spaces must be trimmed before the value is written, giving "/media/usb/".
    pasta->setText(QStringLiteral("  /media/usb/  "));
    // The catcher takes the success message so that no modal box blocks the test.
    MessageCatcher mensagens;
    janela->bntOK->click();
    QCOMPARE(ini().readString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico")), QStringLiteral("/media/usb/"));
}
