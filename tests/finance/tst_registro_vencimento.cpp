// The registers' due-date filters read from where their due dates start; an account added
// afterwards before that start is listed all the same.
#include "Controle.h"
#include "Dataset.h"
#include "Globais.h"
#include "JanelaContaEditar.h"
#include "JanelaContas.h"
#include "JanelaModal.h"
#include "JanelasFixture.h"
#include "LadoConta.h"
#include "MessageCatcher.h"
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

    void emitida(const LadoConta& l, const QString& nome, const QDate& emissao)
    {
        fx->exec(QStringLiteral("UPDATE %1 SET %2 = :emissao WHERE %3 = :nome").arg(l.tabela, l.coluna("DT_EMISSAO"), l.coluna("OBS")),
                 {{"emissao", emissao}, {"nome", nome}});
    }

private slots:
    void init()
    {
        fx->limpar();
        Globais::CodigoFuncionarioLogado = 1;
    }
    void cleanup()
    {
        for (bool receber : {true, false})
            funcaoAtualizaConfig(QString(), lado(receber).prefixoConfig + QStringLiteral("_CAMPO_FORMA"));
    }

    // Overdue accounts issued 10 to 30 days ago, listed oldest or newest first; while the editor
    // is open an overdue account is saved issued 40 days ago (before where the oldest first walk
    // starts) or today (past where the newest first walk starts): it is listed once the editor
    // closes, first in the list's order.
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
        funcaoAtualizaConfig(descendente ? QStringLiteral("DESC") : QStringLiteral("ASC"),
                             l.prefixoConfig + QStringLiteral("_CAMPO_FORMA"));
        for (int dias : {10, 20, 30}) {
            const QString nome = QStringLiteral("de%1").arg(dias);
            fx->conta(l, nome, 10000, 0, hoje.addDays(-2), QStringLiteral("D%1").arg(dias));
            emitida(l, nome, hoje.addDays(-dias));
        }
        fx->conta(l, QStringLiteral("emdia"), 10000, 0, hoje.addDays(5));

        MessageCatcher mensagens;
        JanelaContas j(l);
        j.show();
        controle<QCheckBox>(j, "checaTodas")->click();
        controle<QCheckBox>(j, "checaAtrasadas")->click();
        const QStringList antes = descendente ? QStringList{"de10", "de20", "de30"} : QStringList{"de30", "de20", "de10"};
        QCOMPARE(listadas(j), antes);
        QVERIFY2(j.dados()->params().contains(QStringLiteral("inicioCaminhada")), qPrintable(j.dados()->sql()));

        AoAbrir<JanelaContaEditar> editor([&](JanelaContaEditar* e) {
            fx->conta(l, QStringLiteral("nova"), 10000, 0, hoje.addDays(-1), QStringLiteral("N1"));
            emitida(l, QStringLiteral("nova"), descendente ? hoje : hoje.addDays(-40));
            rejeitar(e);
        });
        j.adicionarUm();
        QCOMPARE(editor.vezes, 1);
        QCOMPARE(listadas(j), QStringList{"nova"} + antes);
        QCOMPARE(j.dados()->recNo(), 0);
    }
};

QTEST_MAIN(TestRegistroVencimento)
#include "tst_registro_vencimento.moc"
