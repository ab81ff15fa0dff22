// The registers' due-date filters read from where their due dates start; an account added
// afterwards before that start is listed all the same.
#include "Controle.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaContaEditar.h"
#include "JanelaContaQuitar.h"
#include "JanelaContas.h"
#include "JanelaModal.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "funcaoConfiguracoes.h"

#include <QCheckBox>
#include <QTest>

namespace {

const QDate hoje = QDate::currentDate();

const LadoConta& lado(bool receber) { return receber ? LadosConta::receber() : LadosConta::pagar(); }

QStringList listadas(JanelaContas& j)
{
    Dataset& d = *j.dados();
    const int obs = d.fieldIndex(j.lado().coluna("OBS"));
    QStringList nomes;
    for (int i = 0; i < d.recordCount(); ++i)
        nomes << d.valueAt(i, obs).toString();
    return nomes;
}

}  // namespace

class TestRegistroVencimento : public TesteJanelasContas {
    Q_OBJECT

    Resultado emitida(const LadoConta& l, const QString& nome, const QDate& emissao)
    {
        REPASSAR_FALHA(fx->exec(QStringLiteral("UPDATE %1 SET %2 = :emissao WHERE %3 = :nome").arg(l.tabela, l.coluna("DT_EMISSAO"), l.coluna("OBS")),
                 {{"emissao", emissao}, {"nome", nome}}));
        return {};
    }

    // Overdue accounts issued 10, 20 and 30 days ago and one not yet due, listed by the
    // overdue box oldest or newest first; gives the names listed. A checking helper: call it
    // through CONFERIR.
    QStringList atrasadas(JanelaContas& j, bool descendente)
    {
        const LadoConta& l = j.lado();
        funcaoAtualizaConfig(descendente ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                             l.prefixoConfig + QStringLiteral("_CAMPO_FORMA"));
        for (int dias : {10, 20, 30}) {
            const QString nome = QStringLiteral("de%1").arg(dias);
            fx->conta(l, nome, 10000, 0, hoje.addDays(-2), QStringLiteral("D%1").arg(dias));
            [&] { VERIFICAR_OK(emitida(l, nome, hoje.addDays(-dias))); }();
        }
        fx->conta(l, QStringLiteral("emdia"), 10000, 0, hoje.addDays(5));
        j.show();
        controle<QCheckBox>(j, "checaTodas")->click();
        controle<QCheckBox>(j, "checaAtrasadas")->click();
        const QStringList lidas = listadas(j);
        const QStringList esperadas = descendente ? QStringList{"de10", "de20", "de30"} : QStringList{"de30", "de20", "de10"};
        [&] {
            QCOMPARE(lidas, esperadas);
            // The walk starts where the due dates start.
            QVERIFY2(j.dados()->params().contains(QStringLiteral("inicioCaminhada")), qPrintable(j.dados()->sql()));
        }();
        return lidas;
    }

    // An overdue account issued 40 days ago (before where the oldest first walk starts) or
    // today (past where the newest first walk starts).
    Resultado nova(const LadoConta& l, bool descendente)
    {
        fx->conta(l, QStringLiteral("nova"), 10000, 0, hoje.addDays(-1), QStringLiteral("N1"));
        REPASSAR_FALHA(emitida(l, QStringLiteral("nova"), descendente ? hoje : hoje.addDays(-40)));
        return {};
    }

private slots:
    void init()
    {
        VERIFICAR_OK(fx->limpar());
        Globais::CodigoFuncionarioLogado = 1;
    }
    void cleanup()
    {
        for (bool receber : {true, false})
            funcaoAtualizaConfig(QString(), lado(receber).prefixoConfig + QStringLiteral("_CAMPO_FORMA"));
    }

    // While the editor is open, that account is saved: it is listed once the editor closes,
    // first in the list's order.
    void contaAdicionadaEntraNaLista_data()
    {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<bool>("descendente");
        for (bool receber : {true, false})
            for (bool descendente : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(receber ? "receber" : "pagar", descendente ? "DESC" : "ASC")))
                    << receber << descendente;
    }
    void contaAdicionadaEntraNaLista()
    {
        QFETCH(bool, receber);
        QFETCH(bool, descendente);
        const LadoConta& l = lado(receber);
        JanelaContas j(l);
        QStringList antes;
        CONFERIR(antes = atrasadas(j, descendente));
        AoAbrir<JanelaContaEditar> editor([&](JanelaContaEditar* e) {
            VERIFICAR_OK(nova(l, descendente));
            rejeitar(e);
        });
        j.adicionarUm();
        QCOMPARE(editor.vezes, 1);
        QCOMPARE(listadas(j), QStringList{"nova"} + antes);
        QCOMPARE(j.dados()->recNo(), 0);
    }

    // The same account saved at another workstation while one is being settled here: listed
    // once the settlement window closes, the row settled still the current one.
    void contaDeOutraEstacaoEntraAoQuitar_data() { contaAdicionadaEntraNaLista_data(); }
    void contaDeOutraEstacaoEntraAoQuitar()
    {
        QFETCH(bool, receber);
        QFETCH(bool, descendente);
        const LadoConta& l = lado(receber);
        Globais::CaixaAberto = true;
        JanelaContas j(l);
        QStringList antes;
        CONFERIR(antes = atrasadas(j, descendente));
        j.dados()->setRecNo(1);
        AoAbrir<JanelaContaQuitar> quitar([&](JanelaContaQuitar* q) {
            VERIFICAR_OK(nova(l, descendente));
            rejeitar(q);
        });
        j.quitar();
        QCOMPARE(quitar.vezes, 1);
        QCOMPARE(listadas(j), QStringList{"nova"} + antes);
        QCOMPARE(j.dados()->text(l.coluna("OBS")), QStringLiteral("de20"));
    }
};

QTEST_MAIN(TestRegistroVencimento)
#include "tst_registro_vencimento.moc"
