// The registers' due-date filters list the same accounts in the same order whichever way the
// reading walks: from the first issue date or from where the due dates start, testing each
// account or through the due-date index.
#include "BancoContas.h"
#include "IndicesListas.h"
#include "LadoConta.h"
#include "LeituraVencimento.h"
#include "SqlRunner.h"

#include <QSqlQuery>
#include <QTest>

using Forma = LeituraVencimento::Forma;
using Limites = LeituraVencimento::Limites;

namespace {

const QDate hoje = QDate::currentDate();

const LadoConta& lado(bool receber) { return receber ? LadosConta::receber() : LadosConta::pagar(); }

// A filter the way the register builds one: the due range searched, then the state box's.
struct Caso {
    const char* nome;
    bool faixa;            // due between today - 20 and today + 20
    const char* estado;    // "abertas <", "abertas >=", "quitadas" or "" (Todas)
};

const Caso casos[] = {{"Atrasadas", false, "abertas <"},     {"Em Dias", false, "abertas >="},
                      {"faixa", true, ""},                   {"faixa Atrasadas", true, "abertas <"},
                      {"faixa Em Dias", true, "abertas >="}, {"faixa quitadas", true, "quitadas"}};

QList<FiltroContas> filtros(const LadoConta& l, const Caso& caso)
{
    const QString vencimento = l.coluna("DT_VENCIMENTO");
    const QString aberta = QStringLiteral("COALESCE(%1, 0) < %2").arg(l.colunaQuitado, l.coluna("VR_TOTAL"));
    QList<FiltroContas> r;
    if (caso.faixa)
        r << FiltroContas{
            {}, vencimento, {{QStringLiteral(">="), QStringLiteral(":inicio")}, {QStringLiteral("<="), QStringLiteral(":fim")}}};
    const QString estado = QLatin1String(caso.estado);
    if (estado == QLatin1String("quitadas"))
        r << FiltroContas::de(QStringLiteral("COALESCE(%1, 0) >= %2").arg(l.colunaQuitado, l.coluna("VR_TOTAL")));
    else if (!estado.isEmpty())
        r << FiltroContas{aberta, vencimento, {{estado.section(u' ', 1), QStringLiteral("CURRENT_DATE")}}};
    return r;
}

QString condicao(const QList<FiltroContas>& filtros, bool indexavel)
{
    QStringList partes;
    for (const FiltroContas& f : filtros)
        partes << f.sql(indexavel);
    return partes.join(QStringLiteral(" AND "));
}

}  // namespace

class TestLeituraVencimento : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoContas> banco;

    // Per side: thirty accounts without due date at either end of the issue dates, so that a walk
    // from the first issue date meets nothing at first; between them 20 issue days of three
    // accounts each (ties), due from their issue day to 89 days later, settled, empty, partly
    // paid or open, some without due date.
    Resultado semear(const LadoConta& l)
    {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2CONTA, %2DT_EMISSAO, %2HR_EMISSAO, %2DT_VENCIMENTO, %2VR_TOTAL, %3) "
                                           "VALUES ('VENDAS', :emissao, CURRENT_TIME, :vencimento, 10, :quitado)")
                                .arg(l.tabela, l.prefixo, l.colunaQuitado);
        for (int i = 0; i < 60; ++i)
            REPASSAR_FALHA(banco->exec(sql, {{"emissao", hoje.addDays(i < 30 ? -400 : 30)}, {"vencimento", QVariant(QMetaType(QMetaType::QDate))},
                              {"quitado", 0}}));
        for (int i = 0; i < 60; ++i) {
            const QDate emissao = hoje.addDays(-60 + (i / 3) * 3);
            const QVariant vencimento = i % 9 == 4 ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(emissao.addDays(i * 13 % 90));
            const QVariant quitado = i % 3 == 0 ? QVariant(10) : i % 6 == 1 ? QVariant() : QVariant(i % 2 ? 3 : 0);
            REPASSAR_FALHA(banco->exec(sql, {{"emissao", emissao}, {"vencimento", vencimento}, {"quitado", quitado}}));
        }
        return {};
    }

    QList<int> codigos(const LadoConta& l, const QString& condicao, const QVariantMap& params, bool descendente)
    {
        QSqlQuery q = SqlRunner::prepare(banco->db,
                                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 %5")
                                             .arg(l.coluna("CODIGO"), l.tabela, condicao, l.coluna("DT_EMISSAO"),
                                                  descendente ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                                         params);
        SqlRunner::exec(q);
        QList<int> r;
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }

private slots:
    void initTestCase()
    {
        banco = std::make_unique<BancoContas>(TestDatabase::Engine::Embedded);
        VERIFICAR_OK(banco->preparo);
        for (const IndiceLista& i : IndicesListas::todos())
            if (QLatin1String(i.tabela) == QLatin1String("RECEBER") || QLatin1String(i.tabela) == QLatin1String("PAGAR"))
                VERIFICAR_OK(banco->exec(IndicesListas::sqlCriacao(i)));
        VERIFICAR_OK(semear(lado(true)));
        VERIFICAR_OK(semear(lado(false)));
    }
    void cleanupTestCase() { banco.reset(); }

    void mesmasLinhasNaMesmaOrdem_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<bool>("descendente");
        QTest::addColumn<int>("caso");
        for (bool receber : {true, false})
            for (bool descendente : {false, true})
                for (int c = 0; c < int(std::size(casos)); ++c)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                                 .arg(receber ? "receber" : "pagar", descendente ? "DESC" : "ASC",
                                                      QLatin1String(casos[c].nome))))
                        << receber << descendente << c;
    }
    void mesmasLinhasNaMesmaOrdem()
    {
        QFETCH(bool, receber);
        QFETCH(bool, descendente);
        QFETCH(int, caso);
        const LadoConta& l = lado(receber);
        const QList<FiltroContas> f = filtros(l, casos[caso]);
        QList<ComparacaoVencimento> vencimento;
        for (const FiltroContas& x : f)
            vencimento << x.vencimento;
        QVariantMap params;
        if (casos[caso].faixa)
            params = {{"inicio", hoje.addDays(-20)}, {"fim", hoje.addDays(20)}};
        const QString indexavel = condicao(f, true);
        const QList<int> esperadas = codigos(l, indexavel, params, descendente);
        QVERIFY(esperadas.size() > 3);

        // Each density probe reads thirty accounts (from the first issue date: those without due
        // date) and asks for no match, more than it reads, or one; the due dates are all
        // visited, or none.
        struct Forcada {
            Limites limites;
            Forma forma;
            bool comInicio;
        };
        const Forcada forcadas[] = {{{30, 0, 1000}, Forma::Caminhada, false},
                                    {{30, 31, 0}, Forma::Indice, false},
                                    {{30, 31, 1000}, Forma::Indice, true},
                                    {{30, 1, 1000}, Forma::Caminhada, true}};
        for (const Forcada& fc : forcadas) {
            const LeituraVencimento::Consulta c =
                LeituraVencimento(l, fc.limites).escolher(indexavel, condicao(f, false), vencimento, params, descendente);
            const QString qual = QStringLiteral("%1 %2").arg(int(c.forma)).arg(c.comInicio);
            QCOMPARE(qual, QStringLiteral("%1 %2").arg(int(fc.forma)).arg(fc.comInicio));
            QCOMPARE(codigos(l, c.condicao, c.params, descendente), esperadas);
        }
    }
};

QTEST_GUILESS_MAIN(TestLeituraVencimento)
#include "tst_leitura_vencimento.moc"
