#include "ProgramaInstalado.h"

#include "AppFolder.h"
#include "TestDatabase.h"
#include "TformBanco.h"

#include <QFile>

ProgramaInstalado::ProgramaInstalado(TestDatabase::Engine engine)
{
    AppFolder::redirect(dir.path());
    const QString origem = qEnvironmentVariable("VELORA_APP_DIR");
    QFile::copy(origem + QStringLiteral("/temp.db"), dir.filePath(QStringLiteral("temp.db")));
    banco = dir.filePath(QStringLiteral("SALAO_DADOS.FDB"));

    if (!TestDatabase::restoreEmptyDatabase(engine, banco, &erro))
        return;
    QFile ini(dir.filePath(QStringLiteral("config-local.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("config-local.ini");
        return;
    }
    QString conexao = QStringLiteral("[Banco_Dados]\nDatabase=%1\n").arg(banco);
    if (engine == TestDatabase::Engine::Server) {
        const QStringList hostPorta = qEnvironmentVariable("VELORA_TEST_FB_SERVER").split(QLatin1Char('/'));
        conexao += QStringLiteral("Protocol=firebird-3.0\nHostName=%1\nPort=%2\nPassword=%3\n")
                       .arg(hostPorta.value(0), hostPorta.value(1), qEnvironmentVariable("VELORA_TEST_FB_PASSWORD"));
    } else {
        conexao += QStringLiteral("Protocol=firebird-embedded\n");
    }
    ini.write(conexao.toUtf8());
    ini.close();
    try {
        formBanco = new TformBanco(banco);
        formBanco->conectar();
        formBanco->qConfiguracoes->open();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
}

ProgramaInstalado::~ProgramaInstalado()
{
    delete formBanco;
    formBanco = nullptr;
    AppFolder::redirect({});
}
