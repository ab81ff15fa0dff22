/*
 * Exercises the cash-book routines of LancamentosCaixa and PeriodosCaixa against a real Firebird
 * database. Each test builds its own CaixaFixture, which holds the CAIXA and CAIXA_CONTROLE tables
 * and one open period with a balance of 250,00. Tests book, correct or delete entries inside a
 * TransactionGuard on the Banco connection, then read back the period balance (CAI_SALDOFINAL) and
 * stored rows as exact decimal text. Extra connections cloned from Banco stand for other
 * workstations; the clones used by worker threads are opened inside those threads. Tests taking
 * engine rows from TestDatabase::addEngineRows run once per engine.
 */
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "EsperaBloqueio.h"
#include "FrameworkSchema.h"
#include "LancamentosCaixa.h"
#include "PeriodosCaixa.h"
#include "PeriodoCaixaTeste.h"
#include "RetratoBanco.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"
#include "TestDatabase.h"
#include "TransactionGuard.h"

#include <QMutex>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using Engine = TestDatabase::Engine;

// Registers ValoresCaixa with the meta-type system so it can be a QTest data column read back with
// QFETCH.
Q_DECLARE_METATYPE(ValoresCaixa)

namespace {

// Connection name shared by the fixture's database, by every TransactionGuard on the main
// connection and by the clones made from it.
const QString Banco = QStringLiteral("Banco");

// The cash tables as the program creates them, with one open period of balance 250,00.
struct CaixaFixture {
    // Setup runs in the initializer so a failure is kept in preparo instead of being thrown; every
    // test checks it with VERIFICAR_OK before using the fixture.
    explicit CaixaFixture(Engine engine) : preparo(criar(engine)) {}
    Resultado criar(Engine engine)
    {
        REPASSAR_FALHA(TestDatabase::createFirebird(&db, Banco, engine, dir.path()));
        for (const char* table : {"CAIXA", "CAIXA_CONTROLE"}) {
            const TableDef* def = SchemaCatalogue::findTable(SchemaDatabase::Main, QString::fromLatin1(table));
            for (const FrameworkSchema::Step& step : FrameworkSchema::creationSteps(*def))
                REPASSAR_FALHA(RetratoBanco::executar(db, step.sql));
        }
        // Period code used by default in lancar and by saldo().
        periodo = PeriodoCaixaTeste{QStringLiteral("250.00")}.gravar(db);
        return {};
    }
    ~CaixaFixture()
    {
        // Drops this handle before the named database is removed, so the fixture holds no open
        // copy of the connection at that point.
        db = QSqlDatabase();
        TestDatabase::drop(Banco);
    }

    // Exact text of a money value ("350.00").
    QString exato(const QString& sql, const QVariantMap& params = {}) { return RetratoBanco::exato(db, sql, params); }
    QString saldo(int p) { return exato(QStringLiteral("SELECT CAI_SALDOFINAL FROM CAIXA_CONTROLE WHERE CAI_CODIGO = :p"), {{"p", p}}); }
    QString saldo() { return saldo(periodo); }
    int entradas() { return SqlRunner::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(); }

    // A zero p books into the fixture's own period. The tests expect a guard destroyed without
    // commit() to leave nothing written; so if a booking throws here, the exception leaves the
    // guard uncommitted.
    int lancar(const ValoresCaixa& v, int p = 0)
    {
        TransactionGuard guard(Banco);
        LancamentoCaixa l;
        l.conta = QStringLiteral("VENDA");
        l.funcionario = 1;
        l.valores = v;
        // Carry-overs have their own routine; the ordinary one refuses negative amounts.
        const int codigo = v.transporte() ? LancamentosCaixa::lancarTransporte(guard, p ? p : periodo, l)
                                          : LancamentosCaixa::lancar(guard, p ? p : periodo, l);
        guard.commit();
        return codigo;
    }

    QTemporaryDir dir;
    QSqlDatabase db;
    int periodo = 0;
    Resultado preparo;  // declared last: made from the members above
};

// Builds money from integer cents, so c(22148) is 221,48 with no rounding from floating point.
Dinheiro c(qint64 centavos)
{
    return Dinheiro::deCentavos(centavos);
}

ValoresCaixa entrada(qint64 cents)
{
    ValoresCaixa v;
    v.entrada = c(cents);
    return v;
}

}  // namespace

class TestLancamentosCaixa : public QObject {
    Q_OBJECT

private slots:
    void init() { VELORA_SKIP_SERVER_ROWS(); }

    void effectOfAnEntry_data()
    {
        QTest::addColumn<ValoresCaixa>("valores");
        QTest::addColumn<QString>("vatual");
        // Arguments in order: entrada, saída, rjuros, pjuros, vcusto, all in cents.
        const auto v = [](qint64 e, qint64 s, qint64 rj, qint64 pj, qint64 custo) {
            ValoresCaixa x;
            x.entrada = c(e);
            x.saida = c(s);
            x.rjuros = c(rj);
            x.pjuros = c(pj);
            x.vcusto = c(custo);
            return x;
        };
        QTest::newRow("entrada") << v(10000, 0, 0, 0, 0) << QStringLiteral("350.00");
        QTest::newRow("custo não conta") << v(0, 0, 0, 0, 3000) << QStringLiteral("250.00");
        // 250,00 − 30,01 + 1,99 − 0,50 = 221,48: rjuros adds to the balance and pjuros takes from
        // it.
        QTest::newRow("saída e juros") << v(0, 3001, 199, 50, 0) << QStringLiteral("221.48");
        QTest::newRow("centavos") << v(1, 0, 0, 0, 0) << QStringLiteral("250.01");
        // A negative saída alone is booked as a carry-over through lancarTransporte. Its stored
        // running balance is 0,00, and the period balance stays 250,00.
        QTest::newRow("transporte não move") << v(0, -5000, 0, 0, 0) << QStringLiteral("0.00");
    }
    void effectOfAnEntry()
    {
        QFETCH(ValoresCaixa, valores);
        QFETCH(QString, vatual);
        CaixaFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        const int codigo = fx.lancar(valores);
        QCOMPARE(fx.exato(QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO = :c"), {{"c", codigo}}), vatual);
        // A carry-over leaves the period balance at the opening 250,00. Any other entry leaves it
        // equal to the running balance stored on the row.
        QCOMPARE(fx.saldo(), valores.transporte() ? QStringLiteral("250.00") : vatual);
        // The entry is tied to the period it was booked into.
        QCOMPARE(SqlRunner::scalar(fx.db, QStringLiteral("SELECT CAIXA_IDCONTROLE FROM CAIXA")).toInt(), fx.periodo);
    }

    void correctionAndDeletionMoveOnlyAnOpenPeriod()
    {
        CaixaFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        const int codigo = fx.lancar(entrada(10000));
        const auto corrigir = [&](int c, const ValoresCaixa& v) {
            TransactionGuard guard(Banco);
            LancamentoCaixa l;
            l.conta = QStringLiteral("VENDA CORRIGIDA");
            l.funcionario = 1;
            l.valores = v;
            LancamentosCaixa::corrigir(guard, c, l);
            guard.commit();
        };
        // Moving 100,00 to 80,00 shifts the balance by the difference: 350,00 − 20,00 = 330,00.
        corrigir(codigo, entrada(8000));
        QCOMPARE(fx.saldo(), QStringLiteral("330.00"));
        // The running balance stored with the entry is history: not recomputed.
        QCOMPARE(fx.exato(QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA")), QStringLiteral("350.00"));

        // Carry-over of −20,00. Deleting it and the 80,00 entry brings the balance back to the
        // opening 250,00 with no rows left.
        const int transporte = fx.lancar([] { ValoresCaixa v; v.saida = c(-2000); return v; }());
        {
            TransactionGuard guard(Banco);
            LancamentosCaixa::excluir(guard, transporte);
            LancamentosCaixa::excluir(guard, codigo);
            guard.commit();
        }
        QCOMPARE(fx.saldo(), QStringLiteral("250.00"));
        QCOMPARE(fx.entradas(), 0);

        // A closed period keeps its balance through corrections and deletions.
        const int antiga = fx.lancar(entrada(500));
        // Closes every period; the fixture has only one.
        SqlRunner::execute(fx.db, QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1"));
        corrigir(antiga, entrada(900));
        // The 5,00 entry moved the balance to 255,00 before the close. The row is then corrected
        // to 9,00, but the balance keeps 255,00.
        QCOMPARE(fx.saldo(), QStringLiteral("255.00"));
        QCOMPARE(fx.exato(QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")), QStringLiteral("9.00"));
        TransactionGuard guard(Banco);
        LancamentosCaixa::excluir(guard, antiga);
        guard.commit();
        QCOMPARE(fx.saldo(), QStringLiteral("255.00"));
    }

    // A correction waiting on another workstation's correction of the same entry takes back
    // what that one stored, so the balance ends at the opening plus the entry as last written.
    void correctionsOfOneEntryAtOnce_data() { TestDatabase::addEngineRows(); }
    void correctionsOfOneEntryAtOnce()
    {
        QFETCH(Engine, engine);
        CaixaFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        const int codigo = fx.lancar(entrada(10000));
        // Runs a whole correction of the same entry on the named connection and commits it.
        const auto corrigir = [&](const QString& conexao, qint64 cents) {
            TransactionGuard guard(conexao);
            LancamentoCaixa l;
            l.conta = conexao;
            l.funcionario = 1;
            l.valores = entrada(cents);
            LancamentosCaixa::corrigir(guard, codigo, l);
            guard.commit();
        };
        // Second connection on the same database, standing for the other workstation that holds
        // its correction uncommitted.
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(fx.db, QStringLiteral("outra"));
        Connections::open(outra);
        QString erro;
        QThread* estacao = nullptr;
        bool esperou = false;
        {
            // The other workstation's correction to 120,00 is pending while this one corrects to 80,00.
            TransactionGuard pendente(QStringLiteral("outra"));
            LancamentoCaixa l;
            l.conta = QStringLiteral("OUTRA");
            l.funcionario = 1;
            l.valores = entrada(12000);
            LancamentosCaixa::corrigir(pendente, codigo, l);
            // The thread opens its own clone because a Qt SQL connection may only be used from the
            // thread that created it. The handle sits in an inner scope so it is gone before
            // removeDatabase.
            estacao = QThread::create([&] {
                {
                    QSqlDatabase db = QSqlDatabase::cloneDatabase(Banco, QStringLiteral("estacao"));
                    try {
                        Connections::open(db);
                        corrigir(QStringLiteral("estacao"), 8000);
                    } catch (const DatabaseError& e) {
                        erro = e.message();
                    }
                }
                QSqlDatabase::removeDatabase(QStringLiteral("estacao"));
            });
            estacao->start();
            // Committed only once the other correction waits on the pending row.
            esperou = esperarEscritasPresas(fx.db);
            pendente.commit();
        }
        // Bounded wait of 60 s, so a deadlock fails the test instead of hanging it.
        const bool terminou = estacao->wait(60000);
        delete estacao;
        outra = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("outra"));
        // Checks run only after the thread is joined and the extra connection dropped, so a
        // failing check cannot leave either behind. Worked numbers: after the pending commit the
        // balance is 250 + 120 = 370. The waiting correction takes back 120 and adds 80, giving
        // 330. Taking back the 100 it first saw would give 350.
        QVERIFY(esperou);
        QVERIFY(terminou);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(fx.exato(QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")), QStringLiteral("80.00"));
        QCOMPARE(fx.saldo(), QStringLiteral("330.00"));
    }

    void closedPeriodRefusesAndWritesNothing_data() { TestDatabase::addEngineRows(); }
    void closedPeriodRefusesAndWritesNothing()
    {
        QFETCH(Engine, engine);
        CaixaFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        // Another workstation closed the period after this one read it as open.
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(fx.db, QStringLiteral("outra"));
        Connections::open(outra);
        // Closed through the other connection and committed there, while the fixture's connection
        // books next.
        SqlRunner::execute(outra, QStringLiteral("UPDATE CAIXA_CONTROLE SET CAI_STATUS = 1 WHERE CAI_CODIGO = :p"),
                           {{QStringLiteral("p"), fx.periodo}});
        // One ordinary entry of 1,00 and one carry-over of −1,00; both must be refused with the
        // closed-period message.
        for (const ValoresCaixa& v : {entrada(100), [] { ValoresCaixa t; t.saida = c(-100); return t; }()}) {
            try {
                fx.lancar(v);
                QFAIL("entry booked into a closed period");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.message(), LancamentosCaixa::mensagemCaixaFechado());
            }
        }
        QCOMPARE(fx.entradas(), 0);
        QCOMPARE(fx.saldo(), QStringLiteral("250.00"));
        outra = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("outra"));
    }

    // Amounts are positive: a negative one is refused by the ordinary booking, whatever column it
    // is in, and only a bare negative saída passes as a carry-over.
    void negativosRecusados_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<bool>("transporte");
        // Twelve rows: each of six columns, booked both ordinarily and as a carry-over.
        for (bool transporte : {false, true})
            for (const char* coluna : {"entrada", "saida", "rjuros", "pjuros", "vcusto", "vcomissao"})
                QTest::addRow("%s%s", coluna, transporte ? ", como transporte" : "")
                    << QString::fromLatin1(coluna) << transporte;
    }
    void negativosRecusados()
    {
        QFETCH(QString, coluna);
        QFETCH(bool, transporte);
        CaixaFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        LancamentoCaixa l;
        l.conta = QStringLiteral("VENDA");
        l.funcionario = 1;
        // For the saída rows, entrada is 100,00. That keeps the negative saída from being bare, so
        // lancarTransporte must refuse it too.
        l.valores.entrada = c(coluna == QLatin1String("saida") ? 10000 : 0);
        Dinheiro* valor = coluna == QLatin1String("entrada")  ? &l.valores.entrada
                        : coluna == QLatin1String("saida")  ? &l.valores.saida
                        : coluna == QLatin1String("rjuros") ? &l.valores.rjuros
                        : coluna == QLatin1String("pjuros") ? &l.valores.pjuros
                        : coluna == QLatin1String("vcusto") ? &l.valores.vcusto
                                                            : &l.valores.vcomissao;
        *valor = c(-10000);
        TransactionGuard guard(Banco);
        // Every row is expected to throw, including the carry-over one with a negative saída.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, transporte ? LancamentosCaixa::lancarTransporte(guard, fx.periodo, l)
                                                           : LancamentosCaixa::lancar(guard, fx.periodo, l));
        // Committing after the refusal would keep anything written before the throw. The checks
        // below show nothing was written.
        guard.commit();
        QCOMPARE(fx.entradas(), 0);
        QCOMPARE(fx.saldo(), QStringLiteral("250.00"));
    }

    // A carry-over is not corrected as an entry, nor an entry into a carry-over: the balance
    // would keep an effect the row no longer has. Refused, nothing written.
    void correcaoNaoTrocaTransportePorLancamento_data()
    {
        QTest::addColumn<bool>("transporte");  // what is stored
        QTest::addColumn<qint64>("saidaDepois");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("transporte para saída de 100,00") << true << 10000LL << LancamentosCaixa::mensagemTransporte();
        QTest::newRow("transporte para outro transporte") << true << -3000LL << LancamentosCaixa::mensagemTransporte();
        QTest::newRow("entrada para saída negativa") << false << -3000LL << LancamentosCaixa::mensagemValorNegativo();
    }
    void correcaoNaoTrocaTransportePorLancamento()
    {
        QFETCH(bool, transporte);
        QFETCH(qint64, saidaDepois);
        QFETCH(QString, mensagem);
        CaixaFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        ValoresCaixa antes;
        // A stored carry-over of −1500,00, or an ordinary entry of 100,00.
        if (transporte)
            antes.saida = c(-150000);
        else
            antes.entrada = c(10000);
        const int codigo = fx.lancar(antes);
        const QString saldo = fx.saldo();
        // Conta, entrada and saída as one text, to show the row is left exactly as it was.
        const QString linha = QStringLiteral("SELECT CAIXA_CONTA || '|' || CAIXA_ENTRADA || '|' || CAIXA_SAIDA FROM CAIXA");
        const QString guardada = fx.exato(linha);
        {
            TransactionGuard guard(Banco);
            LancamentoCaixa l;
            l.conta = QStringLiteral("CORRIGIDA");
            l.funcionario = 1;
            l.valores.saida = c(saidaDepois);
            try {
                // On a throw, the guard leaves scope without commit().
                LancamentosCaixa::corrigir(guard, codigo, l);
                guard.commit();
                QFAIL("correction stored");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.message(), mensagem);
            }
        }
        QCOMPARE(fx.exato(linha), guardada);
        QCOMPARE(fx.saldo(), saldo);
    }

    // The opening balances: each form listed ends with exactly the amount given, forms not
    // listed keep theirs, the running balance never moves; an adjustment made after another
    // workstation changed what this one showed is refused whole, and one failing half way (the
    // fixture's trigger) leaves nothing.
    void saldosIniciaisDeOutraEstacao_data() { TestDatabase::addEngineRows(); }
    void saldosIniciaisDeOutraEstacao()
    {
        QFETCH(Engine, engine);
        CaixaFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        using S = PeriodosCaixa::SaldoInicialForma;
        // Each item holds a payment form, the amount to store, and, judging by the calls below,
        // the amount this workstation last showed for that form.
        const auto ajustar = [&fx](const QList<S>& saldos) {
            PeriodosCaixa::ajustarSaldosIniciais(fx.periodo, QStringLiteral("SALDO INICIAL"), 1, saldos);
        };
        // QMap iterates in key order, so the list comes out alphabetical: BOLETO before PIX.
        const auto guardados = [&fx] {
            QStringList r;
            const QMap<QString, Dinheiro> m = PeriodosCaixa::saldosIniciais(fx.periodo);
            for (auto i = m.cbegin(); i != m.cend(); ++i)
                r << i.key() + QLatin1Char('=') + QString::number(i.value().centavos());
            return r;
        };
        ajustar({S{QStringLiteral("PIX"), c(1000), c(0)}, S{QStringLiteral("BOLETO"), c(500), c(0)}, S{QStringLiteral("CHEQUE"), c(0), c(0)}});
        // CHEQUE was given 0,00 and stores nothing.
        QCOMPARE(guardados(), (QStringList{"BOLETO=500", "PIX=1000"}));

        QSqlDatabase outra = QSqlDatabase::cloneDatabase(fx.db, QStringLiteral("outra"));
        Connections::open(outra);
        // The other workstation changes PIX behind this one. After this write, PIX reads back as
        // 20,00.
        SqlRunner::execute(outra, QStringLiteral("UPDATE CAIXA SET CAIXA_SAIDA = -20 WHERE CAIXA_FPAGAMENTO = 'PIX'"));
        try {
            // This call still expects PIX at 10,00, so all of it is refused, and CHEQUE's 7,00 is
            // not stored either.
            ajustar({S{QStringLiteral("PIX"), c(3000), c(1000)}, S{QStringLiteral("CHEQUE"), c(700), c(0)}});
            QFAIL("adjustment over another workstation's");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), PeriodosCaixa::mensagemSaldosIniciaisAlterados());
        }
        QCOMPARE(guardados(), (QStringList{"BOLETO=500", "PIX=2000"}));

        SqlRunner::execute(fx.db, QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha injetada'"));
        // Firebird runs a table's triggers in position order, so POSITION 100 runs this one after
        // those with lower positions. It refuses any CAIXA insert with payment form FALHA.
        SqlRunner::execute(fx.db, QStringLiteral("CREATE TRIGGER CAIXA_FALHA FOR CAIXA BEFORE INSERT POSITION 100 AS BEGIN "
                                                 "IF (NEW.CAIXA_FPAGAMENTO = 'FALHA') THEN EXCEPTION FALHA_TESTE; END"));
        // PIX is given the correct prior 20,00 here; only the FALHA row fails, and the PIX change
        // goes with it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ajustar({S{QStringLiteral("PIX"), c(4000), c(2000)}, S{QStringLiteral("FALHA"), c(100), c(0)}}));
        QCOMPARE(guardados(), (QStringList{"BOLETO=500", "PIX=2000"}));

        // Setting BOLETO from 5,00 to 0,00 removes it. Only PIX's row remains, and the period
        // balance is still 250,00.
        ajustar({S{QStringLiteral("PIX"), c(3000), c(2000)}, S{QStringLiteral("BOLETO"), c(0), c(500)}});
        QCOMPARE(guardados(), (QStringList{"PIX=3000"}));
        QCOMPARE(fx.entradas(), 1);
        QCOMPARE(fx.saldo(), QStringLiteral("250.00"));
        outra = QSqlDatabase();
        TestDatabase::drop(QStringLiteral("outra"));
    }

    // A failure after the balance moved (here the row itself is refused) leaves neither.
    void failureHalfWayLeavesNothing()
    {
        CaixaFixture fx(Engine::Embedded);
        VERIFICAR_OK(fx.preparo);
        // Injected failure: any CAIXA insert with conta FALHA is refused by the trigger.
        SqlRunner::execute(fx.db, QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha injetada'"));
        SqlRunner::execute(fx.db, QStringLiteral("CREATE TRIGGER CAIXA_FALHA FOR CAIXA BEFORE INSERT POSITION 100 AS BEGIN "
                                                 "IF (NEW.CAIXA_CONTA = 'FALHA') THEN EXCEPTION FALHA_TESTE; END"));
        {
            TransactionGuard guard(Banco);
            LancamentoCaixa ok;
            ok.conta = QStringLiteral("VENDA");
            ok.funcionario = 1;
            ok.valores = entrada(1000);
            LancamentosCaixa::lancar(guard, fx.periodo, ok);
            // A copy of the good entry; only its conta differs, so the trigger is the only reason
            // it fails.
            LancamentoCaixa falha = ok;
            falha.conta = QStringLiteral("FALHA");
            // Both bookings share one guard that is never committed. Leaving the scope must drop
            // the first, successful entry as well.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, LancamentosCaixa::lancar(guard, fx.periodo, falha));
        }
        QCOMPARE(fx.entradas(), 0);
        QCOMPARE(fx.saldo(), QStringLiteral("250.00"));
    }

    // Two workstations booking at once: no entry lost from the balance, and the running
    // balances chain in booking order.
    void twoWorkstationsBookAtOnce_data() { TestDatabase::addEngineRows(); }
    void twoWorkstationsBookAtOnce()
    {
        QFETCH(Engine, engine);
        CaixaFixture fx(engine);
        VERIFICAR_OK(fx.preparo);
        // 200 bookings per thread keep the two threads overlapping for a good while.
        constexpr int porEstacao = 200;
        QList<QThread*> estacoes;
        QStringList erros;
        QMutex mutex;
        for (int e = 0; e < 2; ++e) {
            // Each thread opens its own connection. It reports errors under the mutex, because the
            // error list is shared with the other thread.
            estacoes << QThread::create([&, e] {
                const QString nome = QStringLiteral("estacao%1").arg(e);
                {
                    QSqlDatabase db = QSqlDatabase::cloneDatabase(Banco, nome);
                    try {
                        Connections::open(db);
                        for (int i = 0; i < porEstacao; ++i) {
                            TransactionGuard guard(nome);
                            LancamentoCaixa l;
                            l.conta = nome;
                            l.funcionario = 1;
                            // e = 0 books 1,00 to 2,99 and e = 1 books 1,01 to 3,00. Every third
                            // booking also takes a saída of 0,07.
                            l.valores.entrada = c(100 + i + e);  // R$ 1,00 and some cents
                            if (i % 3 == 0)
                                l.valores.saida = c(7);
                            LancamentosCaixa::lancar(guard, fx.periodo, l);
                            guard.commit();
                        }
                    } catch (const DatabaseError& err) {
                        QMutexLocker lock(&mutex);
                        erros << err.message();
                    }
                }
                // The handle was released by the inner scope, so the named connection can be
                // removed.
                QSqlDatabase::removeDatabase(nome);
            });
        }
        for (QThread* t : estacoes)
            t->start();
        for (QThread* t : estacoes) {
            // Each thread gets up to 120 s.
            QVERIFY(t->wait(120000));
            delete t;
        }
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
        QCOMPARE(fx.entradas(), 2 * porEstacao);

        // Opening balance in cents, used to rebuild the running balance row by row.
        qint64 esperado = 25000;
        QSqlQuery q = SqlRunner::prepare(fx.db, QStringLiteral("SELECT CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL FROM CAIXA "
                                                               "ORDER BY CAIXA_CODIGO"), {});
        // High precision returns the decimals as text instead of double, so the cents come out
        // exact.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        SqlRunner::exec(q);
        // Removing the point turns two-decimal text into cents, e.g. "250.93" becomes 25093.
        const auto cents = [](const QVariant& v) { return QString(v.toString()).remove(QLatin1Char('.')).toLongLong(); };
        while (q.next()) {
            // Rows in code order must chain. The first row of thread 0 (1,00 in, 0,07 out) gives
            // 25000 + 100 − 7 = 25093. A lost or reordered update breaks the chain.
            esperado += cents(q.value(0)) - cents(q.value(1));
            QCOMPARE(cents(q.value(2)), esperado);
        }
        // The period balance must equal the last running balance, so no booking was lost.
        QCOMPARE(cents(fx.saldo()), esperado);
    }
};

// Generates main() for the test class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestLancamentosCaixa)
#include "tst_lancamentos_caixa.moc"
