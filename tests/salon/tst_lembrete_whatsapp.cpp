// WhatsApp reminders of bookings: the client's number and the wa.me link, sending from a booking
// on a restored database (the desktop's https handler is replaced, so every link is captured and
// none is opened), the list of tomorrow's bookings with its buttons, the template in the general
// settings and the column the upkeep adds to older databases. Birthday greetings: who is listed
// on which day, and the greeting sent from the list.

#include "Aniversariantes.h"
#include "Controle.h"
#include "LembreteWhatsApp.h"
#include "MessageCatcher.h"
#include "NomesAcessiveis.h"
#include "ProgramaInstalado.h"
#include "QueryFunctions.h"
#include "ManutencaoBanco.h"
#include "ParaVer.h"
#include "TextosCortados.h"
#include "RetratoBanco.h"
#include "SqlRunner.h"
#include "TformAniversariantes.h"
#include "TformBanco.h"
#include "TformLembretesAmanha.h"
#include "TformModuloConfig.h"
#include "Dataset.h"
#include "funcaoConfiguracoes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Every helper goes through this named connection, so the rows the tests write and read are the
// ones the program's own code sees through the same connection name.
QSqlDatabase banco() { return QSqlDatabase::database(ConnectionNames::Banco); }

// Runs one statement with named parameters; with no map given it runs the statement as written.
void exec(const QString& sql, const QVariantMap& params = {}) { SqlRunner::execute(banco(), sql, params); }

// Returns the single value a query yields; the tests read a null QVariant as "no row" or "column
// is null".
QVariant valor(const QString& sql, const QVariantMap& params = {}) { return RetratoBanco::valor(banco(), sql, params); }

// Reads the reminder mark of one booking: the tests treat a null HAGE_LEMBRETE as "never reminded"
// and any timestamp as "reminded".
QVariant lembrete(int codigo)
{
    return valor(QStringLiteral("SELECT HAGE_LEMBRETE FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"),
                 {{QStringLiteral("c"), codigo}});
}

// Returns the fully decoded "text" parameter of a link, so checks compare the plain message rather
// than its percent-encoding; for example "?text=Oi%20Z%C3%A9" gives "Oi Zé".
QString textoDoLink(const QString& link)
{
    return QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
}

// Computed once when the program starts, so every test and the fixture use the same "tomorrow".
const QDate Amanha = QDate::currentDate().addDays(1);

}  // namespace

// Takes the links handed to the desktop in place of the browser.
class Navegador : public QObject {
    Q_OBJECT
public:
    // Registers the slot "abrir" by name as the handler for both http and https, so a link the
    // code opens through the desktop services lands in links instead of a browser; the slot has to
    // stay a slot under exactly this name for the lookup to find it.
    Navegador()
    {
        for (const char* esquema : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), this, "abrir");
    }
    // Unregisters both schemes; cleanup() destroys the object after each test and init() builds a
    // new one, so every test starts with an empty links list.
    ~Navegador() override
    {
        for (const char* esquema : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
    }
    // Links in the order they were opened.
    QStringList links;

public slots:
    // Kept in fully encoded form so a test can compare it character by character with what
    // montarLink built.
    void abrir(const QUrl& url) { links << url.toString(QUrl::FullyEncoded); }
};

// The first seven tests call pure functions of LembreteWhatsApp and need no database; the rest run
// against the installed program and the fixture that init() rebuilds before each test function and
// each data row.
class TestLembreteWhatsApp : public QObject {
    Q_OBJECT

private slots:
    void numeroDoTelefone_data();
    void numeroDoTelefone();
    void celularAntesDoTelefone();
    void nomesEmMaiusculas_data();
    void nomesEmMaiusculas();
    void linkComAcentosEComercial();
    void camposDoModelo();

    void initTestCase();
    // Destroying the installed program only after the last test keeps it alive for every
    // database-backed test.
    void cleanupTestCase() { programa.reset(); }
    void init();
    // Dropping the catcher here restores the default http and https handlers between tests.
    void cleanup() { navegador.reset(); }

    void enviarAbreOLinkEMarcaOAgendamento();
    void modeloDasConfiguracoes();
    void semNumeroNadaEAbertoNemMarcado();
    void agendamentoRemovido();
    void marcaNaoAtrapalhaAAgenda();
    void listaDeAmanha();
    void botaoDoNumeroEnviaDaLinha();
    void configuracoesGuardamOModelo_data();
    void configuracoesGuardamOModelo();
    void manutencaoAcrescentaAColuna();
    void aniversariantesDoDia_data();
    void aniversariantesDoDia();
    void listaDeAniversariantesEnviaParabens();

private:
    void montarFixture();

    std::unique_ptr<ProgramaInstalado> programa;
    std::unique_ptr<Navegador> navegador;
};

// Expected digit strings: an 11-digit mobile or a 10-digit landline with area code gets 55 in
// front ("11987654321" becomes "5511987654321"); a number already starting with 55 and of full
// length is kept; a leading long-distance zero is dropped; a "+" number of another country keeps
// its own code; no area code, too few digits, 12 digits not starting with 55, or only mask
// characters give an empty string.
void TestLembreteWhatsApp::numeroDoTelefone_data()
{
    QTest::addColumn<QString>("telefone");
    QTest::addColumn<QString>("numero");
    QTest::newRow("celular formatado") << "(11) 98765-4321" << "5511987654321";
    QTest::newRow("celular só dígitos") << "11987654321" << "5511987654321";
    QTest::newRow("fixo 10 dígitos") << "(31) 3222-1100" << "553132221100";
    QTest::newRow("com +55") << "+55 (11) 98765-4321" << "5511987654321";
    QTest::newRow("com 55 sem +") << "55 11 98765-4321" << "5511987654321";
    QTest::newRow("fixo com 55") << "553132221100" << "553132221100";
    // Area code 55 itself: the 11 local digits still get the country code, giving 13 digits, so a
    // leading 55 alone does not mean the country code is already there.
    QTest::newRow("DDD 55") << "(55) 99123-4567" << "5555991234567";
    QTest::newRow("zero de longa distância") << "(011) 98765-4321" << "5511987654321";
    QTest::newRow("outro país") << "+1 (415) 555-0100" << "14155550100";
    QTest::newRow("sem DDD") << "98765-4321" << "";
    QTest::newRow("curto") << "12345" << "";
    QTest::newRow("12 dígitos sem 55") << "441234567890" << "";
    QTest::newRow("vazio") << "" << "";
    QTest::newRow("brancos e máscara vazia") << "(  )      -    " << "";
}

void TestLembreteWhatsApp::numeroDoTelefone()
{
    QFETCH(QString, telefone);
    QFETCH(QString, numero);
    QCOMPARE(LembreteWhatsApp::numeroDoTelefone(telefone), numero);
}

// The mobile is chosen first, and the landline is used only when the mobile gives no number; both
// empty gives an empty QString.
void TestLembreteWhatsApp::celularAntesDoTelefone()
{
    using LembreteWhatsApp::numeroDoCliente;
    QCOMPARE(numeroDoCliente(QStringLiteral("(11) 98765-4321"), QStringLiteral("(11) 3333-4444")), QStringLiteral("5511987654321"));
    QCOMPARE(numeroDoCliente(QString(), QStringLiteral("(11) 3333-4444")), QStringLiteral("551133334444"));
    // A mobile that cannot be a number does not hide a usable phone.
    QCOMPARE(numeroDoCliente(QStringLiteral("9876"), QStringLiteral("(11) 3333-4444")), QStringLiteral("551133334444"));
    QCOMPARE(numeroDoCliente(QStringLiteral(""), QStringLiteral("")), QString());
}

// Uppercase names become title case with "da", "dos", "de" and "e" in lower case, doubled and
// trailing blanks collapse, and a name typed in mixed case comes back unchanged.
void TestLembreteWhatsApp::nomesEmMaiusculas_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("com partícula") << "MARIA DA SILVA" << "Maria da Silva";
    QTest::newRow("acentos e e") << "JOSÉ DOS SANTOS E  SOUZA " << "José dos Santos e Souza";
    QTest::newRow("digitado em minúsculas fica") << "Ana de Paula" << "Ana de Paula";
    QTest::newRow("vazio") << "" << "";
}

void TestLembreteWhatsApp::nomesEmMaiusculas()
{
    QFETCH(QString, nome);
    QFETCH(QString, mensagem);
    QCOMPARE(LembreteWhatsApp::nomeParaMensagem(nome), mensagem);
}

// Builds a message and its link and checks the exact encoding: spaces become %20, "é" its UTF-8
// bytes %C3%A9, and "&", ":" and "?" become %26, %3A and %3F.
void TestLembreteWhatsApp::linkComAcentosEComercial()
{
    LembreteWhatsApp::Campos campos;
    campos.cliente = QStringLiteral("Zé");
    campos.hora = QStringLiteral("09:30");
    const QString mensagem = LembreteWhatsApp::montarMensagem(QStringLiteral("Oi {cliente} & até {hora}?"), campos);
    QCOMPARE(mensagem, QStringLiteral("Oi Zé & até 09:30?"));
    const QString link = LembreteWhatsApp::montarLink(QStringLiteral("5511987654321"), mensagem);
    QCOMPARE(link, QStringLiteral("https://wa.me/5511987654321?text=Oi%20Z%C3%A9%20%26%20at%C3%A9%2009%3A30%3F"));
    // The "&" and the "?" stay inside the one text parameter.
    QCOMPARE(textoDoLink(link), mensagem);
    // Had "&" not been encoded, the query would split into two items and the text would be cut at
    // "Oi Zé ".
    QCOMPARE(QUrlQuery(QUrl(link)).queryItems().size(), 1);
}

void TestLembreteWhatsApp::camposDoModelo()
{
    // Aggregate order of Campos here is cliente, data, hora, profissional, salao, as the expected
    // output below shows; the client value deliberately contains "{hora}".
    const LembreteWhatsApp::Campos campos{QStringLiteral("Ana {hora}"), QStringLiteral("14/12/2026"), QStringLiteral("08:00"),
                                          QStringLiteral("Bia"), QStringLiteral("Studio Bela")};
    // Every field, a field twice, an unknown field kept, a value that looks like a field left alone.
    QCOMPARE(LembreteWhatsApp::montarMensagem(QStringLiteral("{cliente}|{data}|{hora}|{profissional}|{salao}|{hora}|{nome}|{Cliente}"),
                                              campos),
             QStringLiteral("Ana {hora}|14/12/2026|08:00|Bia|Studio Bela|08:00|{nome}|{Cliente}"));
    // The default template must fit the length the template field allows, and it must use all five
    // fields.
    QVERIFY(LembreteWhatsApp::modeloPadrao().size() <= LembreteWhatsApp::tamanhoModelo());
    for (const char* campo : {"{cliente}", "{data}", "{hora}", "{profissional}", "{salao}"})
        QVERIFY2(LembreteWhatsApp::modeloPadrao().contains(QLatin1String(campo)), campo);
}

// A failure here stops the whole run, since no database-backed test could work without the
// installed program.
void TestLembreteWhatsApp::initTestCase()
{
    programa = std::make_unique<ProgramaInstalado>();
    QVERIFY2(programa->pronto(), qPrintable(programa->erro));
}

void TestLembreteWhatsApp::init()
{
    // The catcher is in place before the fixture and the test body, so no link opened during a
    // test can reach a browser.
    navegador = std::make_unique<Navegador>();
    montarFixture();
}

// Professionals 2 ANA SOUZA and 3 BIA LIMA; clients with a mobile, with only a phone and with
// neither; tomorrow four bookings (one of a walk-in with no client code), one today and one the
// day after; the 09:30 booking has an attendance with two services.
void TestLembreteWhatsApp::montarFixture()
{
    // Rows are cleared from the tables that point at others first: services point at attendance
    // 500, and the attendance points at booking 100.
    for (const char* tabela : {"ATENDIMENTOS_SERVICOS", "ATENDIMENTOS", "HORARIOS_AGENDADOS", "CLIENTES", "EMPRESA"})
        exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    // Employee 1 is kept; only the professionals this fixture adds are removed.
    exec(QStringLiteral("DELETE FROM FUNCIONARIOS WHERE FUN_CODIGO > 1"));
    // With both template keys gone, the code falls back to its default reminder and birthday
    // templates.
    for (const QString& chave : {LembreteWhatsApp::ChaveModelo, LembreteWhatsApp::ChaveModeloParabens})
        exec(QStringLiteral("DELETE FROM CONFIGURACOES WHERE CHAVE = :c"), {{QStringLiteral("c"), chave}});
    // Reopening the configuration dataset makes it read the table again after the deletes above.
    formBanco->qConfiguracoes->close();
    formBanco->qConfiguracoes->open();

    exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (2, 'ANA SOUZA')"));
    exec(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (3, 'BIA LIMA')"));
    // EMP_APELIDO "Studio Bela" is what {salao} shows; EMP_NOME, which contains "&", is used when
    // the trade name is blank.
    exec(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
                        "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('BELA & CIA LTDA', 'Studio Bela', "
                        "'00000000000191', '3133334444', 'RUA A', '1', 'CENTRO', '30000000', 'BH', 'MG', 'BRASIL')"));
    const QString cliente = QStringLiteral(
        "INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_CELULAR, CLI_TELEFONE) VALUES (:c, :n, :cel, :tel)");
    // Client 10 has both numbers, client 11 only a formatted landline with a null mobile, and
    // client 12 an empty mobile and a null phone, so client 12 yields no number.
    exec(cliente, {{"c", 10}, {"n", QStringLiteral("MARIA DA SILVA")}, {"cel", "11987654321"}, {"tel", "1133334444"}});
    exec(cliente, {{"c", 11}, {"n", QStringLiteral("JOÃO & FILHOS")}, {"cel", QVariant()}, {"tel", "(31) 3222-1100"}});
    exec(cliente, {{"c", 12}, {"n", QStringLiteral("CLARA SEM FONE")}, {"cel", ""}, {"tel", QVariant()}});

    const QString agendamento = QStringLiteral(
        "INSERT INTO HORARIOS_AGENDADOS (HAGE_CODIGO, HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_CLIENTE, "
        "HAGE_DESCRICAO, HAGE_STATUS) VALUES (:c, :p, :d, :i, :f, :cli, :n, 1)");
    // Each booking lasts 1800 seconds, so the one starting at 09:30 ends at 10:00; all of them get
    // status 1 and no reminder mark.
    const auto agendar = [&](int codigo, int profissional, QDate dia, const char* inicio, QVariant clienteCodigo,
                             const QString& nome) {
        const QTime hora = QTime::fromString(QLatin1String(inicio), QStringLiteral("HH:mm"));
        exec(agendamento, {{"c", codigo}, {"p", profissional}, {"d", dia}, {"i", hora}, {"f", hora.addSecs(1800)},
                           {"cli", clienteCodigo}, {"n", nome}});
    };
    agendar(100, 2, Amanha, "09:30", 10, QStringLiteral("MARIA DA SILVA"));
    agendar(101, 3, Amanha, "08:00", 11, QStringLiteral("JOÃO & FILHOS"));
    agendar(102, 2, Amanha, "14:00", 12, QStringLiteral("CLARA SEM FONE"));
    // A walk-in booking with a null client code, so there is no client row to take a number from.
    agendar(103, 3, Amanha, "14:00", QVariant(), QStringLiteral("AVULSA"));
    agendar(104, 2, QDate::currentDate(), "10:00", 10, QStringLiteral("MARIA DA SILVA"));
    agendar(105, 2, Amanha.addDays(1), "10:00", 11, QStringLiteral("JOÃO & FILHOS"));

    // ATE_HORARIO 100 ties this attendance, and through it the two services below, to the 09:30
    // booking.
    exec(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CODIGO, ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_HORARIO) "
                        "VALUES (500, 10, 'MARIA DA SILVA', 2, 100)"));
    const QString servico = QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_CODIGO, ASER_ATENDIMENTO, ASER_SERVICO, "
                                           "ASER_NOME, ASER_QUANTIDADE) VALUES (:c, 500, :s, :n, 1)");
    exec(servico, {{"c", 1}, {"s", 1}, {"n", QStringLiteral("CORTE FEMININO")}});
    exec(servico, {{"c", 2}, {"s", 2}, {"n", QStringLiteral("ESCOVA")}});
}

// Sending for booking 100 must show no message box, open exactly one link and mark only that
// booking.
void TestLembreteWhatsApp::enviarAbreOLinkEMarcaOAgendamento()
{
    MessageCatcher mensagens;
    // Client 10's mobile 11987654321 gives 5511987654321; "MARIA DA SILVA" and "ANA SOUZA" come
    // out as "Maria da Silva" and "Ana Souza" in the default template.
    QVERIFY(LembreteWhatsApp::enviar(nullptr, 100));
    QCOMPARE(mensagens.texts(), QStringList());
    QCOMPARE(navegador->links.size(), 1);
    const QString link = navegador->links.first();
    QVERIFY2(link.startsWith(QStringLiteral("https://wa.me/5511987654321?text=")), qPrintable(link));
    // The desktop gets the link exactly as built.
    QCOMPARE(link, LembreteWhatsApp::montarLink(QStringLiteral("5511987654321"), textoDoLink(link)));
    QCOMPARE(textoDoLink(link), QStringLiteral("Olá, Maria da Silva! Lembramos do seu horário em %1 às 09:30 com Ana Souza. "
                                               "Studio Bela")
                                    .arg(Amanha.toString(QStringLiteral("dd/MM/yyyy"))));

    const QDateTime marca = lembrete(100).toDateTime();
    QVERIFY(marca.isValid());
    // The mark must be the current time, within two minutes either way.
    QVERIFY(qAbs(marca.secsTo(QDateTime::currentDateTime())) < 120);
    for (int outro : {101, 102, 103, 104, 105})
        QVERIFY(lembrete(outro).isNull());

    // Only the phone, ten digits; no trade name: the company's name.
    exec(QStringLiteral("UPDATE EMPRESA SET EMP_APELIDO = ''"));
    QVERIFY(LembreteWhatsApp::enviar(nullptr, 101));
    QVERIFY2(navegador->links.value(1).startsWith(QStringLiteral("https://wa.me/553132221100?text=")),
             qPrintable(navegador->links.value(1)));
    QVERIFY(textoDoLink(navegador->links.value(1)).startsWith(QStringLiteral("Olá, João & Filhos! ")));
    QVERIFY(textoDoLink(navegador->links.value(1)).endsWith(QStringLiteral("com Bia Lima. Bela & Cia Ltda")));
    QVERIFY(!lembrete(101).isNull());
}

void TestLembreteWhatsApp::modeloDasConfiguracoes()
{
    // A stored template replaces the default for the next send; "&" and "?" in it reach the
    // decoded text unchanged.
    QVERIFY(funcaoAtualizaConfig(QStringLiteral("{salao}: {cliente}, até amanhã às {hora}! Confirma? Responda SIM & obrigado"),
                                 LembreteWhatsApp::ChaveModelo));
    QVERIFY(LembreteWhatsApp::enviar(nullptr, 100));
    QCOMPARE(textoDoLink(navegador->links.value(0)),
             QStringLiteral("Studio Bela: Maria da Silva, até amanhã às 09:30! Confirma? Responda SIM & obrigado"));
    // A template of blanks is no template.
    QVERIFY(funcaoAtualizaConfig(QStringLiteral("   "), LembreteWhatsApp::ChaveModelo));
    // After storing only blanks, the configured template reads back as the default.
    QCOMPARE(LembreteWhatsApp::modeloConfigurado(), LembreteWhatsApp::modeloPadrao());
}

void TestLembreteWhatsApp::semNumeroNadaEAbertoNemMarcado()
{
    // Booking 102 (client without numbers) and 103 (no client) both fail with the same warning; a
    // fresh catcher per pass means each send shows exactly one message.
    for (int codigo : {102, 103}) {
        MessageCatcher mensagens;
        QVERIFY(!LembreteWhatsApp::enviar(nullptr, codigo));
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Este cliente não tem celular cadastrado.")});
        QCOMPARE(mensagens.messages.first().icon, QMessageBox::Warning);
        // A failed send leaves the booking unmarked.
        QVERIFY(lembrete(codigo).isNull());
    }
    QCOMPARE(navegador->links, QStringList());
}

void TestLembreteWhatsApp::agendamentoRemovido()
{
    // With the booking gone, enviar fails with one message and opens no link; the text of the
    // message is not checked.
    exec(QStringLiteral("DELETE FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = 100"));
    MessageCatcher mensagens;
    QVERIFY(!LembreteWhatsApp::enviar(nullptr, 100));
    QCOMPARE(mensagens.messages.size(), 1);
    QCOMPARE(navegador->links, QStringList());
}

// The book holds the booking it shows while the reminder marks it: confirming it afterwards
// neither refuses nor loses the mark.
void TestLembreteWhatsApp::marcaNaoAtrapalhaAAgenda()
{
    // The dataset reads booking 100 before enviar writes the mark, so its copy of HAGE_LEMBRETE is
    // still null when it edits the status.
    Dataset agenda(QStringLiteral("qHorariosAgendados"));
    agenda.setConnectionName(ConnectionNames::Banco);
    agenda.setSql(QStringLiteral("SELECT * FROM \"HORARIOS_AGENDADOS\" WHERE HAGE_DATA = :d AND HAG_PROFISSIONAL = 2"));
    agenda.setParam(QStringLiteral("d"), Amanha);
    agenda.open();
    QVERIFY(agenda.locate(QStringLiteral("HAGE_CODIGO"), 100));

    QVERIFY(LembreteWhatsApp::enviar(nullptr, 100));
    agenda.edit();
    agenda.setValue(QStringLiteral("HAGE_STATUS"), 2);
    // The post must succeed and the stored mark must survive it, with the new status 2 in place.
    agenda.post();
    QCOMPARE(valor(QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = 100")).toInt(), 2);
    QVERIFY(!lembrete(100).isNull());
}

void TestLembreteWhatsApp::listaDeAmanha()
{
    // Booking 101 is marked by hand at 17:05 today, so the list has one reminded row before
    // anything is sent.
    exec(QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_LEMBRETE = :m WHERE HAGE_CODIGO = 101"),
         {{"m", QDateTime(QDate::currentDate(), QTime(17, 5))}});
    TformLembretesAmanha janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The window opens on tomorrow's date, so it lists bookings 100 to 103 and leaves out 104
    // (today) and 105 (the day after).
    QCOMPARE(janela.ed_data->date(), Amanha);
    QAbstractItemModel* modelo = janela.ExibeDados->model();

    QStringList linhas;
    for (int linha = 0; linha < modelo->rowCount(); ++linha) {
        QStringList celulas;
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
            celulas << modelo->index(linha, coluna).data().toString();
        linhas << celulas.join(QLatin1Char('|'));
    }
    // The mark column shows dd/MM/yyyy HH:mm:ss.
    const QString marca = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 17:05:00");
    // In time order, professionals by name within a time; services only where an attendance exists.
    QCOMPARE(linhas.size(), 4);
    // The number column shows the stored number as typed, the mobile when there is one and
    // otherwise the landline; it stays blank for client 12 and for the walk-in.
    QCOMPARE(linhas[0], QStringLiteral("08:00|JOÃO & FILHOS|(31) 3222-1100|BIA LIMA||") + marca);
    QVERIFY2(linhas[1].startsWith(QStringLiteral("09:30|MARIA DA SILVA|11987654321|ANA SOUZA|")), qPrintable(linhas[1]));
    // Only booking 100 has an attendance, so only its row lists services; the order of the two
    // services is not checked.
    QVERIFY(linhas[1].contains(QStringLiteral("CORTE FEMININO")) && linhas[1].contains(QStringLiteral("ESCOVA")));
    QVERIFY(linhas[1].endsWith(QLatin1Char('|')));
    QCOMPARE(linhas[2], QStringLiteral("14:00|CLARA SEM FONE||ANA SOUZA||"));
    QCOMPARE(linhas[3], QStringLiteral("14:00|AVULSA||BIA LIMA||"));
    QCOMPARE(modelo->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Celular / Telefone"));
    // The summary counts the rows and how many of them have a mark: 4 and 1 here.
    QCOMPARE(janela.lb_resumo->text(), QStringLiteral("4 agendamento(s), 1 lembrete(s) enviado(s)."));
    // At the window's first size every number and service reads whole.
    ParaVer::guardar(&janela, QStringLiteral("lembretes_amanha"));
    // At the window's first size, textosCortados must find no cut-off texts.
    QCOMPARE(textosCortados(janela), QStringList());
    // The reminded row stands out.
    QVERIFY(modelo->index(0, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(!modelo->index(1, 1).data(Qt::BackgroundRole).isValid());

    // Changing the date reloads the grid and the summary: today has only booking 104 at 10:00.
    janela.ed_data->setDate(QDate::currentDate());
    QCOMPARE(modelo->rowCount(), 1);
    QCOMPARE(modelo->index(0, 0).data().toString(), QStringLiteral("10:00"));
    QCOMPARE(janela.lb_resumo->text(), QStringLiteral("1 agendamento(s), 0 lembrete(s) enviado(s)."));
}

void TestLembreteWhatsApp::botaoDoNumeroEnviaDaLinha()
{
    TformLembretesAmanha janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTableView* grade = janela.ExibeDados;
    QAbstractItemModel* modelo = grade->model();
    // Clicks the centre of a cell's rectangle in the viewport, the same place a user's click would
    // land.
    const auto clicar = [grade](int linha, int coluna) {
        const QRect celula = grade->visualRect(grade->model()->index(linha, coluna));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    };

    MessageCatcher mensagens;
    // The number of row 1 (MARIA, 09:30) is a button.
    clicar(1, 2);
    QCOMPARE(navegador->links.size(), 1);
    QVERIFY(navegador->links.first().startsWith(QStringLiteral("https://wa.me/5511987654321?text=")));
    QVERIFY(!lembrete(100).isNull());
    // After the send, the row refreshes: the mark column is filled, the row is coloured and the
    // summary counts one reminder.
    QVERIFY(!modelo->index(1, 5).data().toString().isEmpty());
    QVERIFY(modelo->index(1, 1).data(Qt::BackgroundRole).isValid());
    QCOMPARE(janela.lb_resumo->text(), QStringLiteral("4 agendamento(s), 1 lembrete(s) enviado(s)."));

    // Other cells only select; a row without a number has no button.
    clicar(0, 1);
    clicar(2, 2);
    QCOMPARE(navegador->links.size(), 1);
    QCOMPARE(mensagens.texts(), QStringList());

    // The button below acts on the selected row.
    grade->setCurrentIndex(modelo->index(2, 0));
    janela.bntEnviarLembrete->click();
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Este cliente não tem celular cadastrado.")});
    grade->setCurrentIndex(modelo->index(0, 0));
    janela.bntEnviarLembrete->click();
    QCOMPARE(navegador->links.size(), 2);
    QVERIFY(navegador->links.last().startsWith(QStringLiteral("https://wa.me/553132221100?text=")));
    QVERIFY(!lembrete(101).isNull());
    QCOMPARE(janela.lb_resumo->text(), QStringLiteral("4 agendamento(s), 2 lembrete(s) enviado(s)."));
    QVERIFY(lembrete(102).isNull());
}

// One row per template key, with its default and a configured text that contains "&".
void TestLembreteWhatsApp::configuracoesGuardamOModelo_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QString>("configurado");
    QTest::newRow("lembrete") << LembreteWhatsApp::ChaveModelo << LembreteWhatsApp::modeloPadrao()
                              << QStringLiteral("Olá {cliente}, seu horário é {data} às {hora} & até lá!");
    QTest::newRow("parabéns") << LembreteWhatsApp::ChaveModeloParabens << LembreteWhatsApp::modeloParabensPadrao()
                              << QStringLiteral("Parabéns, {cliente}! Um abraço & até breve, {salao}");
}

void TestLembreteWhatsApp::configuracoesGuardamOModelo()
{
    QFETCH(QString, chave);
    QFETCH(QString, padrao);
    QFETCH(QString, configurado);
    // Reads the stored value straight from CONFIGURACOES, so the check does not depend on any
    // cached copy.
    const auto gravado = [chave] {
        return valor(QStringLiteral("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = :c"), {{QStringLiteral("c"), chave}});
    };
    const auto doModelo = [chave] {
        return chave == LembreteWhatsApp::ChaveModelo ? LembreteWhatsApp::modeloConfigurado()
                                                      : LembreteWhatsApp::modeloParabensConfigurado();
    };
    {
        TformModuloConfig janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // The settings window names each template's line edit after its configuration key, which
        // is how the control is found here.
        auto* caixa = controle<QLineEdit>(janela, qPrintable(chave));
        QCOMPARE(caixa->text(), padrao);
        // The edit allows 100 characters, and the default template must fit within that limit.
        QCOMPARE(caixa->maxLength(), 100);
        QVERIFY(padrao.size() <= caixa->maxLength());
        caixa->setText(configurado);
        MessageCatcher mensagens;
        janela.bntOK->click();
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Suas preferências foram salvas com sucesso!")});
    }
    // After OK, the stored value and the accessor both give the configured text.
    QCOMPARE(gravado().toString(), configurado);
    QCOMPARE(doModelo(), configurado);
    {
        TformModuloConfig janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto* caixa = controle<QLineEdit>(janela, qPrintable(chave));
        QCOMPARE(caixa->text(), configurado);
        // Back to the program's own text: stored as not configured.
        caixa->setText(padrao);
        MessageCatcher mensagens;
        janela.bntOK->click();
    }
    QCOMPARE(gravado().toString(), QString());
    QCOMPARE(doModelo(), padrao);
}

void TestLembreteWhatsApp::manutencaoAcrescentaAColuna()
{
    // Reads the column's type from Firebird's system tables; no row means the column does not
    // exist.
    const QString coluna = QStringLiteral(
        "SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'HORARIOS_AGENDADOS' AND RF.RDB$FIELD_NAME = 'HAGE_LEMBRETE'");
    // Dropping the column recreates an older database that lacks it.
    exec(QStringLiteral("ALTER TABLE HORARIOS_AGENDADOS DROP HAGE_LEMBRETE"));
    QVERIFY(valor(coluna).isNull());
    MessageCatcher mensagens;
    // The upkeep must add the column back without showing any message.
    funcaoCorrigirBancoFramework();
    QCOMPARE(mensagens.texts(), QStringList());
    QCOMPARE(valor(coluna).toInt(), 35);  // TIMESTAMP
    // The bookings are kept, none of them reminded.
    QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS WHERE HAGE_LEMBRETE IS NULL")).toInt(), 6);
    // Running the upkeep again on a database that already has the column must also show no
    // message.
    funcaoCorrigirBancoFramework();
    QCOMPARE(mensagens.texts(), QStringList());
}

// Clients 20 born 29/02/1992, 21 on 28/02/1990, 22 on 01/03/1985, 23 on 10/05/2000, 24 with
// no birth date. In a year without 29 February the 29th's birthday is on the 28th.
void TestLembreteWhatsApp::aniversariantesDoDia_data()
{
    // The expected codes are listed in the order the list gives them: on 28 February of a common
    // year, and for the whole of February, client 21 comes before client 20.
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<bool>("doMes");
    QTest::addColumn<QStringList>("codigos");
    QTest::newRow("dia comum") << QDate(2027, 5, 10) << false << QStringList{"23"};
    QTest::newRow("28/02 sem dia 29") << QDate(2027, 2, 28) << false << QStringList{"21", "20"};
    QTest::newRow("28/02 de ano bissexto") << QDate(2028, 2, 28) << false << QStringList{"21"};
    QTest::newRow("29/02 de ano bissexto") << QDate(2028, 2, 29) << false << QStringList{"20"};
    QTest::newRow("01/03 sem dia 29") << QDate(2027, 3, 1) << false << QStringList{"22"};
    QTest::newRow("fevereiro") << QDate(2027, 2, 1) << true << QStringList{"21", "20"};
    QTest::newRow("mês sem ninguém") << QDate(2027, 7, 1) << true << QStringList{};
}

void TestLembreteWhatsApp::aniversariantesDoDia()
{
    QFETCH(QDate, hoje);
    QFETCH(bool, doMes);
    QFETCH(QStringList, codigos);
    // init() runs before each data row, so these five clients are inserted into a freshly cleared
    // table every time.
    const QString cliente = QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_NASCIMENTO) VALUES (:c, :n, :d)");
    exec(cliente, {{"c", 20}, {"n", QStringLiteral("NASCIDA EM 29")}, {"d", QDate(1992, 2, 29)}});
    exec(cliente, {{"c", 21}, {"n", QStringLiteral("NASCIDA EM 28")}, {"d", QDate(1990, 2, 28)}});
    exec(cliente, {{"c", 22}, {"n", QStringLiteral("NASCIDO EM MARÇO")}, {"d", QDate(1985, 3, 1)}});
    exec(cliente, {{"c", 23}, {"n", QStringLiteral("NASCIDO EM MAIO")}, {"d", QDate(2000, 5, 10)}});
    // A null of type QDate is bound rather than a plain QVariant(), so the parameter still has a
    // date type.
    exec(cliente, {{"c", 24}, {"n", QStringLiteral("SEM DATA")}, {"d", QVariant(QMetaType(QMetaType::QDate))}});

    const auto periodo = doMes ? Aniversariantes::Periodo::Mes : Aniversariantes::Periodo::Hoje;
    QStringList obtidos;
    // Only the codes are compared, and in order, so both who is listed and the sort order are
    // checked.
    for (const Aniversariantes::Cliente& c : Aniversariantes::listar(ConnectionNames::Banco, periodo, hoje))
        obtidos << QString::number(c.codigo);
    QCOMPARE(obtidos, codigos);
    // The notices' counter counts the same clients.
    const Aniversariantes::Filtro filtro = Aniversariantes::filtro(periodo, hoje);
    // The count query built from the same filter and parameters must agree with the list,
    // including zero for a month with no birthdays.
    QCOMPARE(valor(Aniversariantes::sqlContagem(filtro), filtro.parametros).toInt(), int(codigos.size()));
    // Born 29/02/1992, on 28/02/2027 the age is already 35: in a common year the birthday is
    // counted on the 28th.
    QCOMPARE(Aniversariantes::idade(QDate(1992, 2, 29), QDate(2027, 2, 28)), 35);
}

// Today's birthdays with their greeting: the number is a button, the one below sends for the
// selected row, a client without a number is told.
void TestLembreteWhatsApp::listaDeAniversariantesEnviaParabens()
{
    const QDate hoje = QDate::currentDate();
    // Clients 10 and 12 turn 30 today; client 11 has no birth date and is not listed.
    exec(QStringLiteral("UPDATE CLIENTES SET CLI_NASCIMENTO = :d WHERE CLI_CODIGO IN (10, 12)"), {{"d", hoje.addYears(-30)}});
    QVERIFY(funcaoAtualizaConfig(QStringLiteral("Parabéns, {cliente}! Beijos do {salao} & até logo"),
                                 LembreteWhatsApp::ChaveModeloParabens));
    TformAniversariantes janela(Aniversariantes::Periodo::Hoje, {});
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // entradasSemNome must return no entries for this window.
    QCOMPARE(entradasSemNome(janela), QStringList());
    QTableWidget* grade = janela.grade();
    QCOMPARE(grade->rowCount(), 2);
    // CLARA SEM FONE is in row 0 and MARIA DA SILVA in row 1; column 3 holds the age and column 4
    // the number.
    QCOMPARE(grade->item(0, 1)->text(), QStringLiteral("CLARA SEM FONE"));
    QCOMPARE(grade->item(1, 1)->text(), QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(grade->item(1, 3)->text(), QStringLiteral("30"));
    // The report button stays hidden in the birthday window opened this way.
    QVERIFY(!controle<QPushButton>(janela, "bntRelatorio")->isVisible());
    ParaVer::guardar(&janela, QStringLiteral("aniversariantes"));

    MessageCatcher mensagens;
    const QRect numero = grade->visualRect(grade->model()->index(1, 4));
    // Clicking MARIA's number sends the configured birthday template at once, with {cliente} and
    // {salao} filled in as in the reminder.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, numero.center());
    QCOMPARE(navegador->links.size(), 1);
    QVERIFY2(navegador->links.first().startsWith(QStringLiteral("https://wa.me/5511987654321?text=")),
             qPrintable(navegador->links.first()));
    QCOMPARE(textoDoLink(navegador->links.first()), QStringLiteral("Parabéns, Maria da Silva! Beijos do Studio Bela & até logo"));

    // CLARA has no number, so the send button shows the warning and no second link is opened.
    grade->selectRow(0);
    controle<QPushButton>(janela, "bntParabens")->click();
    QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Este cliente não tem celular cadastrado.")});
    QCOMPARE(navegador->links.size(), 1);

    // The month's list holds today's.
    controle<QComboBox>(janela, "cbPeriodo")->setCurrentIndex(1);
    QVERIFY(grade->rowCount() >= 2);
    // Escape closes the window.
    QTest::keyClick(&janela, Qt::Key_Escape);
    QVERIFY(!janela.isVisible());
}

// QTEST_MAIN supplies the application and main(), and the moc include is needed because both
// Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(TestLembreteWhatsApp)
#include "tst_lembrete_whatsapp.moc"
