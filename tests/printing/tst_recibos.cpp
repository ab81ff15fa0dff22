/*
 * Drives the receipt window and the receipt-issuing code against an AmbienteGerador fixture that
 * holds a Firebird salon database and a generator file per workstation. JanelaRecibo opens the
 * window, fills its controls by object name and clicks confirm while a MessageCatcher gathers the
 * messages shown; emitir does one whole issue on a fresh window. The tests compare the number rows
 * in RECIBOS_NUMEROS with the receipts in the generator's RECIBOS, and cover concurrent issue from
 * two threads and rollback when either database fails. They also check validation messages, reuse
 * of payer rows, the amount in words, the saved print model, opening from a receivable and the
 * printed PDF. Previas and MessageCatcher must exist before the confirmation they observe.
 */
#include "AmbienteGerador.h"
#include "Controle.h"
#include "DatabaseError.h"
#include "Dataset.h"
#include "EmissaoRecibo.h"
#include "JanelaModal.h"
#include "MessageCatcher.h"
#include "ParaVer.h"
#include "PdfTexto.h"
#include "QueryFunctions.h"
#include "ConnectionSettings.h"
#include "Relatorio.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "TformModuloRecibo.h"
#include "TformProgramaGerador.h"
#include "TransactionGuard.h"
#include "funcaoConfigINI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>

using Engine = TestDatabase::Engine;

namespace {

// The defaults make a valid receipt. An empty documento or numeroManual leaves that control
// untouched, and semData pushes the date to its minimum.
struct DadosTela {
    QString nome = QStringLiteral("MARIA DA SILVA");
    QString documento;
    QString valor = QStringLiteral("150,00");
    QString referente = QStringLiteral("SERVIÇOS DE ESCOVA");
    QString numeroManual;
    bool semData = false;
};

}  // namespace

// Registering the type lets DadosTela be a QTest data column in
// reciboIncompletoRecusadoComMotivo_data.
Q_DECLARE_METATYPE(DadosTela)

namespace {

// What confirming the receipt window gave.
struct Emissao {
    QStringList mensagens;
    bool fechou = false;
    // Read from ed_numero after the click, so on a refused confirmation it holds whatever the box
    // showed then.
    QString numero;  // the number shown after the confirmation
};



// The receipt window on the fixture's generator, shown as the generator shows it.
class JanelaRecibo {
public:
    explicit JanelaRecibo(AmbienteGerador& ambiente)
        : janela(std::make_unique<TformModuloRecibo>(ambiente.programa.get()))
    {
        janela->show();
        // Waiting for activation makes the focus-based filling and the Escape key in
        // fecharSemConfirmarNadaGrava reach this window.
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }

    // Finds a child control by object name; QLineEdit unless another type is given.
    template <typename T = QLineEdit>
    T* c(const char* nome) const
    {
        return controle<T>(*janela, nome);
    }

    void preencher(const DadosTela& d)
    {
        ::preencher(c<QComboBox>("ed_nome"), d.nome, c("ed_valor"));
        if (!d.documento.isEmpty())
            ::preencher(c("ed_doc_fin"), d.documento, c("ed_valor"));
        ::preencher(c("ed_valor"), d.valor, c("ed_referente"));
        ::preencher(c("ed_referente"), d.referente, c("ed_valor"));
        // The minimum date is what the "sem data" row expects to be refused with "Informe a
        // data.".
        if (d.semData)
            c<QDateEdit>("ed_data")->setDate(c<QDateEdit>("ed_data")->minimumDate());
        if (!d.numeroManual.isEmpty()) {
            // Ticking manual numbering comes before setting the text, since ed_numero is read-only
            // by default (see the numbering test).
            c<QCheckBox>("ck_numero_manual")->setChecked(true);
            c("ed_numero")->setText(d.numeroManual);
        }
    }

    Emissao confirmar()
    {
        // Created before the click so every message shown during confirmation is caught;
        // processEvents lets queued work finish before visibility is read.
        MessageCatcher mensagens;
        c<QPushButton>("bntConfirmar")->click();
        QApplication::processEvents();
        // fechou is true when the window is hidden after confirming, which the tests treat as an
        // accepted receipt.
        return {mensagens.texts(), !janela->isVisible(), c("ed_numero")->text()};
    }

    std::unique_ptr<TformModuloRecibo> janela;
};

// Each call opens, fills and confirms its own window, which is destroyed on return.
Emissao emitir(AmbienteGerador& ambiente, const DadosTela& d)
{
    JanelaRecibo j(ambiente);
    j.preencher(d);
    return j.confirmar();
}


// An 11-digit CPF that the document test expects to be accepted and shown as 529.982.247-25.
QString cpf() { return QStringLiteral("52998224725"); }

}  // namespace

class TestRecibos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Dinheiro::registrarTipo(); }
    void init() { VELORA_SKIP_SERVER_ROWS(); }

    // The numbers live in the salon database: 1 first, manual ones as typed, the next
    // automatic one after the highest, a taken one refused.
    void numeracaoSegueAMaiorERecusaRepetida_data() { linhasPorMotor(); }
    // Seven automatic issues take 1 to 7, the manual 50 is kept, the next automatic is 51, and a
    // manual 7 is refused, leaving 9 number rows.
    void numeracaoSegueAMaiorERecusaRepetida()
    {
        QFETCH(Engine, motor);
        AmbienteGerador a(motor);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        {
            JanelaRecibo j(a);
            // A fresh window on an empty database proposes 1 and keeps the box read-only.
            QCOMPARE(j.c("ed_numero")->text(), QStringLiteral("1"));
            QVERIFY(j.c("ed_numero")->isReadOnly());
        }
        for (int i = 1; i <= 7; ++i) {
            const Emissao r = emitir(a, {});
            QVERIFY2(r.fechou, qPrintable(r.mensagens.join(QLatin1Char('\n'))));
            QCOMPARE(r.numero, QString::number(i));
        }
        DadosTela manual;
        manual.numeroManual = QStringLiteral("50");
        QCOMPARE(emitir(a, manual).numero, QStringLiteral("50"));
        {
            JanelaRecibo j(a);
            QCOMPARE(j.c("ed_numero")->text(), QStringLiteral("51"));
        }
        QCOMPARE(emitir(a, {}).numero, QStringLiteral("51"));

        manual.numeroManual = QStringLiteral("7");
        const Emissao ocupado = emitir(a, manual);
        QVERIFY(!ocupado.fechou);
        QCOMPARE(ocupado.mensagens, QStringList{QStringLiteral("Já existe um recibo com o número 7.")});

        // The salon database stores value and payer per number, not only the number.
        QCOMPARE(a.linhasBanco(QStringLiteral("SELECT RNUM_NUMERO, RNUM_VALOR, RNUM_PAGADOR FROM RECIBOS_NUMEROS "
                                              "WHERE RNUM_NUMERO IN (1, 50) ORDER BY 1")),
                 (QStringList{"1 | 150.00 | MARIA DA SILVA", "50 | 150.00 | MARIA DA SILVA"}));
        QCOMPARE(a.valorBanco(QStringLiteral("SELECT COUNT(*) FROM RECIBOS_NUMEROS")).toInt(), 9);
        // Ordered by code, the generator's numbers follow the order of issue, including the manual
        // 50.
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT RECIBO_NUMERO FROM RECIBOS ORDER BY RECIBO_CODIGO")),
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "50", "51"}));
        // One preview per confirmed receipt; the refused 7 adds none.
        QCOMPARE(previas.titulos.size(), 9);
    }

    // Two workstations (each its own generator file) confirming at the same time on one salon
    // database: every number once, none lost.
    void duasEstacoes_data() { linhasPorMotor(); }
    void duasEstacoes()
    {
        QFETCH(Engine, motor);
        AmbienteGerador a(motor);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        // Two stations of 15 each must yield the numbers 1 to 30 exactly once.
        constexpr int PorEstacao = 15;
        QStringList erros;
        QMutex trava;
        QList<QThread*> estacoes;
        for (int e = 0; e < 2; ++e) {
            // Each thread clones the main connection under its own name, because a Qt SQL
            // connection may only be used in the thread that created it.
            estacoes << QThread::create([&, e] {
                const QString banco = QStringLiteral("estacao_banco%1").arg(e);
                const QString gerador = QStringLiteral("estacao_gerador%1").arg(e);
                {
                    QSqlDatabase db = QSqlDatabase::cloneDatabase(ConnectionNames::Banco, banco);
                    try {
                        Connections::open(db);
                        abrirBancoGerador(gerador, a.arquivo(QStringLiteral("estacao%1.db3").arg(e)));
                        for (int i = 0; i < PorEstacao; ++i) {
                            PedidoRecibo p;
                            p.pagador.insert(QStringLiteral("CLI_NOME"), QStringLiteral("ESTACAO %1").arg(e));
                            // Values run from 1000 to 1014 cents, 10,00 to 10,14.
                            p.valor = Dinheiro::deCentavos(1000 + i);
                            p.data = QDate(2024, 5, 10);
                            p.referente = QStringLiteral("TESTE");
                            // Issues without the window, passing the generator and salon
                            // connection names this thread opened.
                            emitirRecibo(p, {gerador, banco});
                        }
                    } catch (const std::exception& err) {
                        // Both threads append to one list, so the mutex serialises the writes.
                        QMutexLocker lock(&trava);
                        erros << QString::fromUtf8(err.what());
                    }
                    // Connections are closed and the local handle leaves scope before
                    // removeDatabase, which otherwise reports the connection still in use.
                    db.close();
                    QSqlDatabase::database(gerador, false).close();
                }
                QSqlDatabase::removeDatabase(banco);
                QSqlDatabase::removeDatabase(gerador);
            });
        }
        for (QThread* t : estacoes)
            t->start();
        for (QThread* t : estacoes) {
            // Waits up to 180000 ms; a timeout fails the test instead of hanging it.
            QVERIFY(t->wait(180000));
            delete t;
        }
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));

        QStringList esperado;
        for (int n = 1; n <= 2 * PorEstacao; ++n)
            esperado << QString::number(n);
        // No gaps and no duplicates in the salon database across both stations.
        QCOMPARE(a.linhasBanco(QStringLiteral("SELECT RNUM_NUMERO FROM RECIBOS_NUMEROS ORDER BY 1")), esperado);
        // Each file holds its own receipts, and together they hold every number once.
        QStringList nosArquivos;
        for (int e = 0; e < 2; ++e) {
            abrirBancoGerador(QStringLiteral("conferencia"), a.arquivo(QStringLiteral("estacao%1.db3").arg(e)));
            QSqlQuery q = SqlRunner::prepare(QSqlDatabase::database(QStringLiteral("conferencia")),
                                             QStringLiteral("SELECT RECIBO_NUMERO FROM RECIBOS"), {});
            SqlRunner::exec(q);
            int quantos = 0;
            while (q.next()) {
                nosArquivos << q.value(0).toString();
                ++quantos;
            }
            QCOMPARE(quantos, PorEstacao);
            // The query is released before closing and removing the connection so nothing still
            // holds it.
            q = QSqlQuery();
            QSqlDatabase::database(QStringLiteral("conferencia")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("conferencia"));
        }
        // Numeric sort, because as strings "10" would come before "2".
        std::sort(nosArquivos.begin(), nosArquivos.end(), [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
        QCOMPARE(nosArquivos, esperado);
    }

    // A confirmation that fails in either database stores nothing and uses no number.
    void falhaNaoConsomeNumero_data()
    {
        QTest::addColumn<Engine>("motor");
        // false puts the failure in the generator file's insert; true puts it in the salon
        // database at commit.
        QTest::addColumn<bool>("noCommit");
        for (Engine e : TestDatabase::firebirdEngines()) {
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + QStringLiteral(" gerador"))) << e << false;
            QTest::newRow(qPrintable(TestDatabase::engineName(e) + QStringLiteral(" commit"))) << e << true;
        }
    }
    void falhaNaoConsomeNumero()
    {
        QFETCH(Engine, motor);
        QFETCH(bool, noCommit);
        AmbienteGerador a(motor);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        DadosTela falha;
        if (noCommit) {
            // The salon database refuses the commit of a transaction holding this payer's number.
            a.banco(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste ao confirmar'"));
            // A Firebird database trigger on commit raises only when the marked payer's number row
            // exists, so the failure comes after the number was inserted, at commit time.
            a.banco(QStringLiteral("CREATE TRIGGER FALHA_NO_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                                   "IF (EXISTS(SELECT 1 FROM RECIBOS_NUMEROS WHERE RNUM_PAGADOR = 'FALHA NO COMMIT')) "
                                   "THEN EXCEPTION E_FALHA_TESTE; END"));
            falha.nome = QStringLiteral("FALHA NO COMMIT");
        } else {
            // SQLite RAISE(ABORT) stops any insert into RECIBOS before it happens.
            a.gerador(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON RECIBOS BEGIN "
                                     "SELECT RAISE(ABORT, 'falha de teste no gerador'); END"));
        }
        const Emissao r = emitir(a, falha);
        QVERIFY(!r.fechou);
        QCOMPARE(r.mensagens.size(), 1);
        QVERIFY2(r.mensagens.first().contains(QLatin1String("falha de teste")), qPrintable(r.mensagens.first()));
        // Neither database keeps anything from the failed attempt, not even a payer row in
        // CLIENTES.
        QCOMPARE(a.valorBanco(QStringLiteral("SELECT COUNT(*) FROM RECIBOS_NUMEROS")).toInt(), 0);
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")).toInt(), 0);
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
        QVERIFY(previas.titulos.isEmpty());

        // The commit trigger can stay, since the default payer does not match it; the generator
        // trigger must be dropped for the next issue to succeed.
        if (!noCommit)
            a.gerador(QStringLiteral("DROP TRIGGER falha"));
        const Emissao depois = emitir(a, {});
        QVERIFY2(depois.fechou, qPrintable(depois.mensagens.join(QLatin1Char('\n'))));
        // The next receipt still gets 1, so the failed attempt used no number.
        QCOMPARE(depois.numero, QStringLiteral("1"));
    }

    void reciboIncompletoRecusadoComMotivo_data()
    {
        QTest::addColumn<DadosTela>("dados");
        QTest::addColumn<QString>("mensagem");
        DadosTela d;
        d.nome.clear();
        QTest::newRow("sem nome") << d << "Informe o nome.";
        // Empty, zero, zero with decimals and negative values all give the same refusal.
        for (const char* valor : {"", "0", "0,00", "-5,00"}) {
            d = {};
            d.valor = QLatin1String(valor);
            QTest::newRow(qPrintable(QStringLiteral("valor '%1'").arg(QLatin1String(valor)))) << d << "Informe o valor do recibo";
        }
        d = {};
        // A second comma no longer goes in from the keys (every money box's filter): three
        // decimals are what still reaches the reading.
        d.valor = QStringLiteral("12,345");
        QTest::newRow("valor que não é número")
            << d << "Campo \"Valor do Recibo\": Valor inválido: use no máximo duas casas decimais (ex.: 1.234,56).";
        d = {};
        d.semData = true;
        QTest::newRow("sem data") << d << "Informe a data.";
        d = {};
        d.referente.clear();
        QTest::newRow("sem referente") << d << "Informe o campo Referente.";
        d = {};
        d.documento = QStringLiteral("52998224724");
        QTest::newRow("CPF errado") << d << "CPF inválido. Favor verificar...";
        d = {};
        // A manual number of 0 counts as not given.
        d.numeroManual = QStringLiteral("0");
        QTest::newRow("número manual zero") << d << "Informe o número do recibo.";
    }
    void reciboIncompletoRecusadoComMotivo()
    {
        QFETCH(DadosTela, dados);
        QFETCH(QString, mensagem);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        JanelaRecibo j(a);
        // Created before filling, because some warnings, such as an invalid CPF, appear while
        // typing; the last message of typing plus confirmation is compared.
        MessageCatcher avisosDaDigitacao;
        j.preencher(dados);
        const Emissao r = j.confirmar();
        QVERIFY(!r.fechou);
        QCOMPARE((avisosDaDigitacao.texts() + r.mensagens).last(), mensagem);
        QCOMPARE(a.valorBanco(QStringLiteral("SELECT COUNT(*) FROM RECIBOS_NUMEROS")).toInt(), 0);
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")).toInt(), 0);
        QVERIFY(previas.titulos.isEmpty());
    }

    // Leaving the document box: digits, then CPF or CNPJ checked and shown formatted.
    void documentoFormatadoOuRecusado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("CPF com pontos") << "529.982.247-25" << "529.982.247-25" << "CPF" << "";
        QTest::newRow("CPF em dígitos") << "52998224725" << "529.982.247-25" << "CPF" << "";
        QTest::newRow("CNPJ") << "11222333000181" << "11.222.333/0001-81" << "CNPJ" << "";
        // A failed check shows the bare digits and leaves the type label empty.
        QTest::newRow("CNPJ errado") << "11.222.333/0001-80" << "11222333000180" << ""
                                     << "CNPJ inválido. Favor verificar...";
        // The warning for a wrong length joins its two sentences with a lone CR.
        QTest::newRow("curto") << "1234" << "1234" << ""
                               << "Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\r"
                                  "Preencha todos os digitos usando apenas números ou deixe em branco!";
    }
    void documentoFormatadoOuRecusado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, tipo);
        QFETCH(QString, aviso);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        JanelaRecibo j(a);
        MessageCatcher mensagens;
        preencher(j.c("ed_doc_fin"), digitado, j.c("ed_valor"));
        QCOMPARE(j.c("ed_doc_fin")->text(), mostrado);
        QCOMPARE(j.c<QLabel>("lb_tipo_doc")->text(), tipo);
        // An empty expected warning means no message at all.
        QCOMPARE(mensagens.texts(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        for (const MessageRequest& m : mensagens.messages)
            QCOMPARE(m.title, QStringLiteral("Mensagem"));
    }

    // Every receipt keeps its own payer: a later receipt never changes an earlier one's; the
    // same name and document reuse the row. Leaving the name copies an active salon client.
    void pagadorDeCadaRecibo()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        // An active salon client (CLI_STATUS 1) with a CNPJ and a city, to be offered in the name
        // list.
        a.banco(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO, CLI_CIDADE, CLI_ESTADO, CLI_STATUS) "
                               "VALUES ('JOANA PEREIRA', '11222333000181', 'RUA A', 'SANTOS', 'SP', 1)"));
        Previas previas;
        {
            JanelaRecibo j(a);
            QVERIFY(j.c<QComboBox>("ed_nome")->findText(QStringLiteral("JOANA PEREIRA")) >= 0);
            DadosTela joana;
            // Typed in lower case, yet the client's CNPJ and type are filled after leaving the
            // name, so matching ignores case.
            joana.nome = QStringLiteral("joana pereira");
            j.preencher(joana);
            QCOMPARE(j.c("ed_doc_fin")->text(), QStringLiteral("11.222.333/0001-81"));
            QCOMPARE(j.c<QLabel>("lb_tipo_doc")->text(), QStringLiteral("CNPJ"));
            ParaVer::guardar(j.janela.get(), QStringLiteral("recibo"));
            QVERIFY(j.confirmar().fechou);
        }
        DadosTela ana;
        ana.nome = QStringLiteral("ANA LIMA");
        ana.documento = cpf();
        QVERIFY(emitir(a, ana).fechou);
        // The same name and document issued twice reuse one payer row, so CLIENTES ends with 2
        // rows.
        QVERIFY(emitir(a, ana).fechou);
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT R.RECIBO_NUMERO, C.CLI_NOME, C.CLI_DOC_FIN, C.CLI_CIDADE "
                                                "FROM RECIBOS R JOIN CLIENTES C ON C.CLI_CODIGO = R.RECIBO_CLIENTE "
                                                "ORDER BY R.RECIBO_NUMERO")),
                 (QStringList{"1 | JOANA PEREIRA | 11.222.333/0001-81 | SANTOS", "2 | ANA LIMA | 529.982.247-25 | ",
                              "3 | ANA LIMA | 529.982.247-25 | "}));
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 2);
    }

    // The words stored are those of the value stored.
    void extensoDoValorGravado()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        Previas previas;
        JanelaRecibo j(a);
        DadosTela d;
        // "1500,5" is read as 1500.50, and its words end in "cinquenta centavos".
        d.valor = QStringLiteral("1500,5");
        j.preencher(d);
        QCOMPARE(j.c("ed_extenso")->text(), QStringLiteral("um mil, quinhentos reais e cinquenta centavos"));
        // Words left behind by another value never reach the receipt.
        j.c("ed_extenso")->setText(QStringLiteral("dez reais"));
        QVERIFY(j.confirmar().fechou);
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT printf('%.2f', RECIBO_VALOR), RECIBO_EXTENSO FROM RECIBOS")),
                 QStringList{QStringLiteral("1500.50 | um mil, quinhentos reais e cinquenta centavos")});
    }

    void fecharSemConfirmarNadaGrava()
    {
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        {
            JanelaRecibo j(a);
            j.preencher({});
            // Model index 1 is chosen and then Escape closes; nothing reaches either database, yet
            // the choice is saved as "1" and a new window shows "Modelo 02".
            j.c<QComboBox>("ed_modelo")->setCurrentIndex(1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!j.janela->isVisible());
        }
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")).toInt(), 0);
        QCOMPARE(a.valorGerador(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
        QCOMPARE(a.valorBanco(QStringLiteral("SELECT COUNT(*) FROM RECIBOS_NUMEROS")).toInt(), 0);
        QCOMPARE(LerConfigINI(QStringLiteral("Recibos"), QStringLiteral("modelo_selecionado"), QStringLiteral("config.ini")),
                 QStringLiteral("1"));
        JanelaRecibo outra(a);
        QCOMPARE(outra.c<QComboBox>("ed_modelo")->currentText(), QStringLiteral("Modelo 02"));
    }

    // "Recibo Impressão A4..." of a receivable: the client, value and notes prepared.
    void reciboDeUmaContaAReceber_data() { linhasPorMotor(); }
    void reciboDeUmaContaAReceber()
    {
        QFETCH(Engine, motor);
        AmbienteGerador a(motor);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        a.inserirEmpresa();
        a.banco(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN) VALUES ('JOANA DARC', '52998224725')"));
        // The highest code is the client just inserted.
        const int cliente = a.valorBanco(QStringLiteral("SELECT MAX(CLI_CODIGO) FROM CLIENTES")).toInt();
        QStringList vistos;
        // The callback records the prefilled controls of the window as it opens and then confirms
        // it.
        AoAbrir<TformModuloRecibo> aoAbrir([&](TformModuloRecibo* janela) {
            vistos << controle<QComboBox>(*janela, "ed_nome")->currentText()
                   << controle<QLineEdit>(*janela, "ed_doc_fin")->text() << controle<QLineEdit>(*janela, "ed_valor")->text()
                   << controle<QLineEdit>(*janela, "ed_extenso")->text()
                   << controle<QLineEdit>(*janela, "ed_referente")->text()
                   << controle<QDateEdit>(*janela, "ed_data")->date().toString(QStringLiteral("dd/MM/yyyy"));
            controle<QPushButton>(*janela, "bntConfirmar")->click();
        });
        Previas previas;
        MessageCatcher mensagens;
        // A receivable row is appended and posted through formBanco's dataset before the receipt
        // is opened from it.
        Dataset& receber = *formBanco->qReceber;
        receber.open();
        receber.append();
        receber.setValue(QStringLiteral("REC_CONTA"), QStringLiteral("ATENDIMENTO"));
        receber.setValue(QStringLiteral("REC_CLIENTE"), cliente);
        receber.setValue(QStringLiteral("REC_DT_EMISSAO"), QDate::currentDate());
        receber.setValue(QStringLiteral("REC_HR_EMISSAO"), QTime(10, 0));
        // Stored as "250.00"; the window is expected to show "250,00" with matching words, and
        // REC_OBS to become the reference.
        receber.setValue(QStringLiteral("REC_VR_TOTAL"), QStringLiteral("250.00"));
        receber.setValue(QStringLiteral("REC_OBS"), QStringLiteral("PARCELA 2/5"));
        receber.post();
        mostrarReciboReceber(receber);
        QCOMPARE(mensagens.texts(), QStringList());
        QCOMPARE(vistos, (QStringList{"JOANA DARC", "529.982.247-25", "250,00", "duzentos e cinquenta reais", "PARCELA 2/5",
                                      QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))}));
        QCOMPARE(previas.titulos.size(), 1);
        QCOMPARE(a.linhasGerador(QStringLiteral("SELECT R.RECIBO_NUMERO, printf('%.2f', R.RECIBO_VALOR), C.CLI_NOME FROM RECIBOS R "
                                                "JOIN CLIENTES C ON C.CLI_CODIGO = R.RECIBO_CLIENTE")),
                 QStringList{QStringLiteral("1 | 250.00 | JOANA DARC")});
        QCOMPARE(a.valorBanco(QStringLiteral("SELECT COUNT(*) FROM RECIBOS_NUMEROS")).toInt(), 1);
    }

    // Both models print the number, payer, document, value, words and the salon's company.
    void impressaoEmCadaModelo_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::newRow("Modelo 01") << 0;
        QTest::newRow("Modelo 02") << 1;
    }
    void impressaoEmCadaModelo()
    {
        QFETCH(int, modelo);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        a.inserirEmpresa();
        const QString pdf = a.arquivo(QStringLiteral("recibo.pdf"));
        // Previas is given the PDF path, and the test then reads the printed text from that file.
        Previas previas(pdf);
        JanelaRecibo j(a);
        DadosTela d;
        d.documento = cpf();
        d.valor = QStringLiteral("1500,50");
        d.numeroManual = QStringLiteral("321");
        j.preencher(d);
        j.c<QComboBox>("ed_modelo")->setCurrentIndex(modelo);
        QVERIFY(j.confirmar().fechou);
        QCOMPARE(previas.titulos.size(), 1);
        // simplified collapses the PDF's whitespace so phrases match whatever the line layout.
        const QString texto = PdfTexto::texto(pdf).simplified();
        for (const char* esperado : {"321", "MARIA DA SILVA", "529.982.247-25", "R$ 1500,50",
                                     "um mil, quinhentos reais e cinquenta centavos", "SERVIÇOS DE ESCOVA",
                                     "SALÃO BELEZA PURA LTDA", "CAMPINAS/SP"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), qPrintable(QString::fromUtf8(esperado) + "\n" + texto));
        // No PIX key: no code and no caption.
        QVERIFY(!texto.contains(QStringLiteral("Pague com PIX")));
        // No QR codes in the file.
        QCOMPARE(PdfTexto::codigosQr(pdf), QStringList());
        ParaVer::guardar(pdf, QStringLiteral("recibo%1.pdf").arg(modelo));
    }

    // A receipt is of money already received: even with the company's PIX key it carries no
    // payment code, which would let the client pay the same amount again.
    void reciboSemCodigoDePagamento_data() { impressaoEmCadaModelo_data(); }
    void reciboSemCodigoDePagamento()
    {
        QFETCH(int, modelo);
        AmbienteGerador a(Engine::Embedded);
        QVERIFY2(a.pronto(), qPrintable(a.erro));
        a.inserirEmpresa();
        // A PIX key is set this time, and the receipt must still carry no code and no "PIX" text.
        a.definirPix(QStringLiteral("contato@belezapura.com.br"), QStringLiteral("CAMPINAS"));
        const QString pdf = a.arquivo(QStringLiteral("recibo.pdf"));
        Previas previas(pdf);
        JanelaRecibo j(a);
        DadosTela d;
        d.valor = QStringLiteral("1500,50");
        d.numeroManual = QStringLiteral("321");
        j.preencher(d);
        j.c<QComboBox>("ed_modelo")->setCurrentIndex(modelo);
        QVERIFY(j.confirmar().fechou);
        QCOMPARE(PdfTexto::codigosQr(pdf), QStringList());
        const QString texto = PdfTexto::texto(pdf).simplified();
        QVERIFY(!texto.contains(QStringLiteral("PIX")));
        QVERIFY2(texto.contains(QStringLiteral("um mil, quinhentos reais e cinquenta centavos")), qPrintable(texto));
        ParaVer::guardar(pdf, QStringLiteral("recibo-pix%1.pdf").arg(modelo));
    }
};

QTEST_MAIN(TestRecibos)
#include "tst_recibos.moc"
