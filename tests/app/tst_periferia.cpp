/*
 * Tests the periphery windows: about, contact, help, update check and name-list import. One
 * ProgramaComLogin is built in initTestCase and shared by every test, with employee 1 logged in.
 * ServidorDeTeste stands in for the update site: a test points the static
 * TformModuloAtualizoes::enderecoBase at it and clears it again before its checks. Navegador
 * catches the addresses handed to QDesktopServices. Windows are driven through AoAbrir callbacks,
 * MessageCatcher and a FileDialogService handler, and the import results are read back from the
 * database with programa->valor.
 */
#include "Acao.h"
#include "Controle.h"
#include "FileDialogService.h"
#include "Globais.h"
#include "JanelasModulos.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "ProgramaComLogin.h"
#include "TformModuloAjuda.h"
#include "TformModuloAtualizoes.h"
#include "TformModuloContato.h"
#include "TformModuloImportarDadosLista.h"
#include "TformModuloSobre.h"
#include "uController.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QUrlQuery>

namespace {

// A loopback web server that answers every request with `status` and `corpo` and keeps the
// request lines it saw.
class ServidorDeTeste : public QObject {
public:
    // Listens on loopback on a port the system picks. If listen fails, QVERIFY records the failure
    // and returns from the constructor before any connection handler is attached.
    ServidorDeTeste(int status, const QByteArray& corpo) : m_status(status), m_corpo(corpo)
    {
        QVERIFY(m_servidor.listen(QHostAddress::LocalHost));
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = m_servidor.nextPendingConnection();
            // Bytes from every socket go into the one member buffer m_recebido. A request counts
            // as complete once the blank line that ends the headers has arrived, and any body is
            // ignored.
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                m_recebido += s->readAll();
                if (!m_recebido.contains("\r\n\r\n"))
                    return;
                // Keeps only the request line, for example "GET
                // /softwares/verificar_atualizacao.php?nome=... HTTP/1.1". verificarAtualizacoes
                // later takes its second space-separated field as the URL.
                pedidos << QString::fromLatin1(m_recebido.left(m_recebido.indexOf("\r\n")));
                m_recebido.clear();
                // Content-Length is the byte size of corpo, so an empty body is sent as length 0.
                // "Connection: close" followed by disconnectFromHost lets the client see the end
                // of the reply.
                s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/plain; charset=utf-8\r\n"
                         "Content-Length: " + QByteArray::number(m_corpo.size()) + "\r\nConnection: close\r\n\r\n" + m_corpo);
                s->disconnectFromHost();
            });
        });
    }
    // Gives a valid port only after listen has succeeded. Tests assign this to
    // TformModuloAtualizoes::enderecoBase.
    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()); }
    // Public so tests can count the requests and inspect them after the window has answered.
    QStringList pedidos;

private:
    QTcpServer m_servidor;
    int m_status;
    QByteArray m_corpo;
    QByteArray m_recebido;
};

// Receives the addresses the program hands to the browser.
class Navegador : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for http, https and mailto, so QDesktopServices hands
    // those URLs to the abrir slot instead of a real browser. The destructor removes the handlers,
    // so an instance must be alive only for the test that uses it.
    Navegador()
    {
        for (const char* esquema : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), this, "abrir");
    }
    ~Navegador() override
    {
        for (const char* esquema : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }
    QStringList abertos;

public slots:
    // Stored fully encoded, so expected strings must be written with escapes, for example "%20"
    // for a space and "%C3%A3" for the UTF-8 bytes of "ã".
    void abrir(const QUrl& url) { abertos << url.toString(QUrl::FullyEncoded); }
};

}  // namespace

class TestPeriferia : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaComLogin> programa;

private slots:
    // Runs once for all tests. Employee 1 is inserted and set as the logged-in employee before
    // registrarJanelasModulos is called, so the routines in itensDoMenu run as employee 1.
    void initTestCase()
    {
        programa = std::make_unique<ProgramaComLogin>();
        VERIFICAR_OK(programa->preparo);
        programa->inserirFuncionario(1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("x"));
        Globais::CodigoFuncionarioLogado = 1;
        registrarJanelasModulos();
    }
    void cleanupTestCase() { programa.reset(); }

    // Each menu item of the periphery opens its own window.
    void itensDoMenu()
    {
        // The update window opened from the menu queries enderecoBase, so it is pointed at a local
        // server answering 200 before any routine runs.
        ServidorDeTeste servidor(200, "Nenhuma atualização disponível.");
        TformModuloAtualizoes::enderecoBase = servidor.endereco();
        QStringList abertas;
        QString dataAntiga;
        // Shared by all five hooks. It records the window's object name, saves it through ParaVer,
        // requires a non-empty title, and rejects the dialog so the routine that opened it can
        // return.
        const auto registrar = [&](QDialog* j) {
            abertas << j->objectName();
            ParaVer::guardar(j, j->objectName());
            QVERIFY(!j->windowTitle().isEmpty());
            j->reject();
        };
        AoAbrir<TformModuloSobre> sobre([&](TformModuloSobre* j) {
            QCOMPARE(controle<QLabel>(*j, "lb_programa")->text(), Globais::NomePrograma);
            QVERIFY(controle<QLabel>(*j, "lb_versao")->text().startsWith(QStringLiteral("Versão 1.")));
            QVERIFY(controle<QLabel>(*j, "lb_contato")->text().contains(QLatin1String("velorasistemas.com.br")));
            registrar(j);
        });
        AoAbrir<TformModuloContato> contato([&](TformModuloContato* j) { registrar(j); });
        AoAbrir<TformModuloAjuda> ajuda([&](TformModuloAjuda* j) { registrar(j); });
        AoAbrir<TformModuloAtualizoes> atualizacoes([&](TformModuloAtualizoes* j) {
            dataAntiga = j->data_antiga;
            registrar(j);
        });
        AoAbrir<TformModuloImportarDadosLista> importar([&](TformModuloImportarDadosLista* j) { registrar(j); });
        MessageCatcher mensagens;
        // The four routines that take no argument, called through plain function pointers. Each
        // must finish, which Acao::executar reports with true.
        for (void (*rotina)() : {&chamarSobre, &chamarContato, &chamarAjuda, &chamarImportarLista})
            QVERIFY(Acao::executar(rotina));
        // The update routine takes the release date, so it is wrapped in a lambda.
        QVERIFY(Acao::executar([] { chamarAtualizacoes(QStringLiteral("20220718")); }));
        // None of the windows may raise a message box, whether from an error or from the server's
        // answer.
        QCOMPARE(mensagens.texts(), QStringList());
        // The order matches the calls above. Object names have no leading "T", and the update
        // window comes last because it is called last.
        QCOMPARE(abertas, (QStringList{"formModuloSobre", "formModuloContato", "formModuloAjuda",
                                       "formModuloImportarDadosLista", "formModuloAtualizoes"}));
        // The date passed to chamarAtualizacoes must reach the window's data_antiga.
        QCOMPARE(dataAntiga, QStringLiteral("20220718"));
        // Reset so later tests do not reach a server that no longer exists.
        TformModuloAtualizoes::enderecoBase.clear();
    }

    // The update check asks the site with the program's name, version and release date and
    // shows the answer; any failure shows one sentence.
    void verificarAtualizacoes_data()
    {
        // Each row gives the HTTP status, the body and the label text expected. Both a 500 and an
        // empty 200 body end in the same fallback sentence.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("resposta") << 200 << QByteArray("Há uma versão nova: 1.1.0.0. Baixe em nosso site.")
                                  << "Há uma versão nova: 1.1.0.0. Baixe em nosso site.";
        QTest::newRow("erro do site") << 500 << QByteArray("erro interno")
                                      << "Não foi possível verificar atualizações agora. Tente mais tarde.";
        QTest::newRow("resposta vazia") << 200 << QByteArray()
                                        << "Não foi possível verificar atualizações agora. Tente mais tarde.";
    }
    void verificarAtualizacoes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, mostrado);
        // The server is created before the window and the address is set before show, so the
        // window's request can reach it. QTRY_COMPARE spins the event loop, which lets both the
        // server socket and the window's request progress in this one thread.
        ServidorDeTeste servidor(status, corpo);
        TformModuloAtualizoes::enderecoBase = servidor.endereco();
        TformModuloAtualizoes janela;
        janela.data_antiga = QStringLiteral("20220718");
        janela.show();
        auto* resposta = controle<QLabel>(janela, "lb_resposta");
        QTRY_COMPARE(resposta->text(), mostrado);
        // Cleared before the remaining checks, because a failing QCOMPARE returns at once and
        // would otherwise leave the address set.
        TformModuloAtualizoes::enderecoBase.clear();
        QCOMPARE(servidor.pedidos.size(), 1);
        // The request target is a path plus query, for example
        // "/softwares/verificar_atualizacao.php?nome=...&versao=1....&data_antiga=20220718". QUrl
        // parses it as a relative URL.
        const QUrl pedido(servidor.pedidos.first().section(QLatin1Char(' '), 1, 1));
        QCOMPARE(pedido.path(), QStringLiteral("/softwares/verificar_atualizacao.php"));
        const QUrlQuery consulta(pedido);
        // Only the name is decoded fully, since the program name contains spaces and accented
        // letters. The version and the date are plain ASCII.
        QCOMPARE(consulta.queryItemValue(QStringLiteral("nome"), QUrl::FullyDecoded), Globais::NomePrograma);
        QVERIFY(consulta.queryItemValue(QStringLiteral("versao")).startsWith(QStringLiteral("1.")));
        QCOMPARE(consulta.queryItemValue(QStringLiteral("data_antiga")), QStringLiteral("20220718"));
    }

    void atualizacoesSemServidor()
    {
        // Takes a free port and then closes it when the server leaves the inner scope, so the
        // window's connection is refused. data_antiga is left unset, and the fallback sentence
        // must still appear.
        quint16 porta = 0;
        {
            QTcpServer fechado;
            QVERIFY(fechado.listen(QHostAddress::LocalHost));
            porta = fechado.serverPort();
        }
        TformModuloAtualizoes::enderecoBase = QStringLiteral("http://127.0.0.1:%1").arg(porta);
        TformModuloAtualizoes janela;
        janela.show();
        QTRY_COMPARE(controle<QLabel>(janela, "lb_resposta")->text(),
                     QStringLiteral("Não foi possível verificar atualizações agora. Tente mais tarde."));
        TformModuloAtualizoes::enderecoBase.clear();
    }

    void contatoAbreFormularioNoNavegador()
    {
        // Must exist before the click so the contact form's URL is captured. The expected address
        // carries the program name percent-encoded in the programa parameter, and the window hides
        // itself after opening it.
        Navegador navegador;
        TformModuloContato janela;
        janela.show();
        controle<QPushButton>(janela, "bntFormulario")->click();
        QCOMPARE(navegador.abertos,
                 QStringList{QStringLiteral("https://www.velorasistemas.com.br/softwares/formulario_contato.php?"
                                            "programa=Velora%20Sal%C3%A3o%20de%20Beleza")});
        QVERIFY(!janela.isVisible());
    }

    void ajudaMostraGuiaOuAvisaQueFalta()
    {
        {
            // The inner scope destroys this first window before ajuda.html is written. The label
            // is checked without show, so the file is looked up during construction.
            TformModuloAjuda janela;
            QCOMPARE(controle<QLabel>(janela, "lb_mensagem")->text(), QStringLiteral("O arquivo de ajuda não foi encontrado."));
        }
        programa->pasta.escrever(QStringLiteral("ajuda.html"),
                                 QStringLiteral("<html><body><h1>Agenda</h1><p>Como marcar um horário.</p></body></html>").toUtf8());
        TformModuloAjuda janela;
        // The second window, built after the file exists, shows the guide's text in its browser.
        QVERIFY(controle<QTextBrowser>(janela, "navegador")->toPlainText().contains(QStringLiteral("Como marcar um horário.")));
        // Removing the file keeps the help window's "not found" case valid for later runs on the
        // same folder.
        QFile::remove(programa->pasta.caminho(QStringLiteral("ajuda.html")));
    }

    // A list of names becomes clients or suppliers in one transaction; blank lines and names
    // already there (any case) are skipped; a name the database cannot hold refuses the list.
    void importacaoGravaNomesNumaTransacao_data()
    {
        // Each row gives the file bytes, the target table (suppliers when true), the single
        // message expected, and the names that should then be in the table in upper case and
        // sorted.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("fornecedores");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("cadastrados");
        // Trace: "Ana Souza" and the trimmed "JOÃO PEREIRA" are imported. "maria já cadastrada"
        // matches the seeded row ignoring case, and the second "Ana Souza" repeats a name, so 2
        // are ignored. The blank line is counted nowhere.
        QTest::newRow("clientes em UTF-8")
            << QStringLiteral("Ana Souza\r\n\r\n  JOÃO PEREIRA  \r\nmaria já cadastrada\r\nAna Souza\r\n").toUtf8() << false
            << "2 cadastros importados, 2 ignorados." << QStringList{"ANA SOUZA", "JOÃO PEREIRA", "MARIA JÁ CADASTRADA"};
        // The file is Latin-1, not UTF-8, and "Ç" must still come out right. Both names are new
        // and the supplier table starts empty, so 0 are ignored.
        QTest::newRow("fornecedores em Latin-1") << QStringLiteral("Distribuidora Ção\nBeleza & Cia\n").toLatin1() << true
                                                 << "2 cadastros importados, 0 ignorados."
                                                 << QStringList{"BELEZA & CIA", "DISTRIBUIDORA ÇÃO"};
        QTest::newRow("caractere que o banco não guarda")
            << QStringLiteral("Ana Souza\nSalão 💇 Bella\n").toUtf8() << false
            << "A linha 2 tem um caractere que não pode ser gravado (\"💇\"): Salão 💇 Bella\r\r"
               "Corrija o arquivo e tente novamente. Nenhum cadastro foi importado."
            << QStringList{"MARIA JÁ CADASTRADA"};
        QTest::newRow("nome comprido demais")
            << (QByteArray("Ana Souza\n") + QByteArray(101, 'A')) << false
            << QStringLiteral("A linha 2 tem mais de 100 caracteres: %1\r\rCorrija o arquivo e tente novamente. "
                              "Nenhum cadastro foi importado.").arg(QString(101, QLatin1Char('A')))
            << QStringList{"MARIA JÁ CADASTRADA"};
    }
    void importacaoGravaNomesNumaTransacao()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, fornecedores);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, cadastrados);
        // Both tables are emptied and one client is seeded before each row, so duplicate detection
        // and the final counts start from a known state.
        programa->exec(QStringLiteral("DELETE FROM CLIENTES"));
        programa->exec(QStringLiteral("DELETE FROM FORNECEDORES"));
        programa->exec(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA JÁ CADASTRADA')"));
        programa->pasta.escrever(QStringLiteral("lista.txt"), conteudo);
        // bntProcurar asks FileDialogService for a path, so this handler answers with the written
        // file instead of opening a real dialog.
        FileDialogService::setHandler([&](const FileDialogRequest&) { return programa->pasta.caminho(QStringLiteral("lista.txt")); });
        TformModuloImportarDadosLista janela;
        janela.show();
        // The window must be exposed before its buttons are clicked.
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        controle<QPushButton>(janela, "bntProcurar")->click();
        if (fornecedores)
            controle<QRadioButton>(janela, "rbFornecedores")->setChecked(true);
        MessageCatcher mensagens;
        controle<QPushButton>(janela, "bntImportar")->click();
        // The handler is reset before the checks, so a failing QCOMPARE does not leave it set for
        // other tests.
        FileDialogService::setHandler({});
        QCOMPARE(mensagens.texts(), QStringList{mensagem});
        const QString tabela = fornecedores ? QStringLiteral("FORNECEDORES") : QStringLiteral("CLIENTES");
        const QString campo = fornecedores ? QStringLiteral("FOR_NOME") : QStringLiteral("CLI_NOME");
        QStringList nomes;
        // Reads the names one row at a time: ROWS i+1 TO i+1 in name order. With three rows it
        // reads ROWS 1 TO 1, then 2 TO 2, then 3 TO 3, so the list is sorted. UPPER makes the
        // check independent of the stored case.
        const int quantos = programa->valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
        for (int i = 0; i < quantos; ++i)
            nomes << programa->valor(QStringLiteral("SELECT UPPER(%1) FROM %2 ORDER BY %1 ROWS %3 TO %3").arg(campo, tabela).arg(i + 1))
                         .toString();
        QCOMPARE(nomes, cadastrados);
        // Only on success: rows registered today must equal the names imported. For clients the
        // seeded row is subtracted, so "clientes em UTF-8" gives 3 - 1 = 2. Suppliers start empty,
        // giving 2 - 0 = 2.
        if (mensagem.endsWith(QLatin1String("ignorados.")))
            QCOMPARE(programa->valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = CURRENT_DATE")
                                         .arg(tabela, fornecedores ? QStringLiteral("FOR_CADASTRO") : QStringLiteral("CLI_CADASTRO")))
                         .toInt(),
                     cadastrados.size() - (fornecedores ? 0 : 1));
    }
};

QTEST_MAIN(TestPeriferia)
#include "tst_periferia.moc"
