// The real program on a server of the test's own: a receptionist types a new client, the server
// stops, "Salvar Cadastro" says once that the server cannot be reached and keeps what was typed;
// the server comes back and the same button stores the client exactly once. The program is
// driven through the test driver plugin's steps, with real key events.
#include "InstalacaoReal.h"
#include "PastaPrograma.h"
#include "PeriodoCaixaTeste.h"
#include "SenhaHash.h"
#include "ServidorPrivado.h"
#include "SqlRunner.h"
#include "TestDatabase.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTest>

#include <memory>

namespace {

using TestDatabase::Engine;

const QString Nome = QStringLiteral("MARIA DA PENHA");

// A connection of the test's own to the program's database, for the rows it stored.
int clientesChamados(const QString& banco, const QString& nome)
{
    int n = -1;
    {
        QSqlDatabase db = Connections::addFirebird(QStringLiteral("conferencia"), TestDatabase::connectionSettings(Engine::Server, banco));
        Connections::open(db);
        n = SqlRunner::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CLI_NOME = :n"), {{QStringLiteral("n"), nome}})
                .toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("conferencia"));
    return n;
}

}  // namespace

class TestProgramaServidorReiniciado : public QObject {
    Q_OBJECT

private slots:
    void clienteGravadoUmaVez()
    {
        if (!ServidorPrivado::instalado())
            QSKIP("no Firebird server binary (/usr/sbin/firebird) for a private server");
        ServidorPrivado servidor;
        QVERIFY2(servidor.iniciar(), qPrintable(servidor.erro()));
        servidor.usarComoServidorDosTestes();
        const QString banco = servidor.pastaDados() + QStringLiteral("/SALAO_DADOS.FDB");
        VERIFICAR_OK(TestDatabase::restoreEmptyDatabase(Engine::Server, banco));
        const QString hash = SenhaHash::gerar(QStringLiteral("SEGREDO"));
        {
            QSqlDatabase db = Connections::addFirebird(QStringLiteral("semeadura"), TestDatabase::connectionSettings(Engine::Server, banco));
            Connections::open(db);
            SqlRunner::execute(db, QStringLiteral("ALTER TABLE FUNCIONARIOS ALTER FUN_SENHA TYPE VARCHAR(200)"));
            SqlRunner::execute(db,
                               QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) "
                                              "VALUES (1, 'ANA PAULA', :senha, 1) MATCHING (FUN_CODIGO)"),
                               {{QStringLiteral("senha"), hash}});
            // An open cash period: the start asks nothing.
            PeriodoCaixaTeste{}.gravar(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("semeadura"));

        InstalacaoReal instalacao;
        instalacao.escrever(QStringLiteral("config-local.ini"),
                            (PastaPrograma::configDoBanco(Engine::Server, banco)
                             + QStringLiteral("[Auto_Login]\nHabilitado=sim\nFuncionario=ANA PAULA\nSenha=%1\n[Outras]\nAcessos=1\n").arg(hash))
                                .toUtf8());
        const QString parado = instalacao.caminho(QStringLiteral("servidor-parado"));
        const QString voltou = instalacao.caminho(QStringLiteral("servidor-voltou"));
        const QStringList passos{
            QStringLiteral("visivel\tformPrincipal_MENU_BOTOES"),
            QStringLiteral("acionar\tMenuClientes"),
            QStringLiteral("janela\tformModuloClientesPesquisa"),
            QStringLiteral("clicar\tbntCadastrar"),
            QStringLiteral("janela\tformModuloClientesCadastro"),
            QStringLiteral("digitar\ted_nome\t") + Nome,
            QStringLiteral("relatar\tdigitado"),
            QStringLiteral("esperar\t") + parado,
            QStringLiteral("clicar\tbntSalvarCadastro"),
            QStringLiteral("esperar\t") + voltou,
            QStringLiteral("clicar\tbntSalvarCadastro"),
            QStringLiteral("relatar\tsalvo"),
            QStringLiteral("fechada\tformModuloClientesCadastro"),
            QStringLiteral("relatar\tfechado"),
        };
        instalacao.escrever(QStringLiteral("roteiro.txt"), (passos.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        qputenv("VELORA_CONDUTOR_ROTEIRO", instalacao.caminho(QStringLiteral("roteiro.txt")).toLocal8Bit());
        const std::unique_ptr<QProcess> programa = instalacao.iniciar(QStringLiteral("ok"));
        qunsetenv("VELORA_CONDUTOR_ROTEIRO");
        const qint64 pid = programa->processId();
        const auto fim = qScopeGuard([&] { InstalacaoReal::encerrar(*programa); });
        const auto passo = [&](const QString& texto) {
            return !instalacao.esperar(QStringLiteral("passo"), pid, [&](const QStringList& l) { return l.value(2) == texto; }).isEmpty();
        };
        const auto relatorio = [&] {
            QStringList linhas;
            for (const QStringList& l : instalacao.linhas())
                linhas << l.join(QLatin1Char(' '));
            return linhas.join(QLatin1Char('\n'));
        };

        QVERIFY2(passo(QStringLiteral("digitado")), qPrintable(relatorio()));
        servidor.parar();
        QFile(parado).open(QIODevice::WriteOnly);
        // The offer to stop keeping the administrator's password, declined at the start, is not
        // what the lost server says.
        const auto doServidor = [](const QStringList& l) { return !l.value(3).contains(QStringLiteral("usuário próprio")); };
        const QStringList aviso = instalacao.esperar(QStringLiteral("mensagem"), pid, doServidor);
        QVERIFY2(!aviso.isEmpty(), qPrintable(relatorio()));
        QVERIFY2(aviso.value(3).contains(servidor.endereco()), qPrintable(aviso.join(QLatin1Char(' '))));
        QVERIFY2(!aviso.value(3).contains(QLatin1String("abra o programa")), qPrintable(aviso.join(QLatin1Char(' '))));

        QVERIFY2(servidor.iniciar(), qPrintable(servidor.erro()));
        QFile(voltou).open(QIODevice::WriteOnly);
        QVERIFY2(passo(QStringLiteral("salvo")), qPrintable(relatorio()));
        // The click is queued: the editor stores and closes on its own time.
        QTRY_COMPARE_WITH_TIMEOUT(clientesChamados(banco, Nome), 1, 20000);
        // Once the editor has closed, nothing of it can store again.
        QVERIFY2(passo(QStringLiteral("fechado")), qPrintable(relatorio()));
        QCOMPARE(clientesChamados(banco, Nome), 1);
        int mensagens = 0;
        for (const QStringList& l : instalacao.linhas())
            mensagens += l.value(0) == QLatin1String("mensagem") && doServidor(l);
        QVERIFY2(mensagens == 1, qPrintable(relatorio()));
    }
};

QTEST_MAIN(TestProgramaServidorReiniciado)
#include "tst_programa_servidor_reiniciado.moc"
