/*
 * Builds a throwaway program folder. The constructor redirects AppFolder to a temporary directory,
 * copies the named built files into it and writes config-local.ini, and the destructor undoes the
 * redirect. instalarBancoVazio restores the empty database into the folder, then names it in
 * config-local.ini.
 */
#include "PastaPrograma.h"

#include "AppFolder.h"

#include <QDir>
#include <QFile>

namespace {

// Name of the database file that the restore produces and that the generated config points at.
const QString BancoPadrao = QStringLiteral("SALAO_DADOS.FDB");

}  // namespace

QStringList PastaPrograma::arquivosDoPrograma()
{
    return {QStringLiteral("config-padrao.ini"), QStringLiteral("temp.db"), QStringLiteral("logo.jpg"),
            QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")};
}

QString PastaPrograma::configEmbutido()
{
    return QStringLiteral("[Banco_Dados]\nProtocol=firebird-embedded\n");
}

QString PastaPrograma::configDoBanco(TestDatabase::Engine engine, const QString& banco)
{
    QString config = QStringLiteral("[Banco_Dados]\nDatabase=%1\n").arg(banco);
    if (engine == TestDatabase::Engine::Server) {
        const QStringList hostPorta = qEnvironmentVariable("VELORA_TEST_FB_SERVER").split(QLatin1Char('/'));
        config += QStringLiteral("Protocol=firebird-3.0\nHostName=%1\nPort=%2\nPassword=%3\n")
                      .arg(hostPorta.value(0), hostPorta.value(1), qEnvironmentVariable("VELORA_TEST_FB_PASSWORD"));
    } else {
        config += QStringLiteral("Protocol=firebird-embedded\n");
    }
    return config;
}

PastaPrograma::PastaPrograma(const QString& configLocal, const QStringList& arquivos)
{
    AppFolder::redirect(m_dir.path());
    for (const QString& arquivo : arquivos)
        QFile::copy(QDir(pastaConstruida()).filePath(arquivo), caminho(arquivo));
    // A null config such as QString() writes no file, while an empty but non-null text writes an
    // empty config-local.ini.
    if (!configLocal.isNull())
        escrever(QStringLiteral("config-local.ini"), configLocal.toUtf8());
}

PastaPrograma::~PastaPrograma()
{
    AppFolder::redirect({});
}

QString PastaPrograma::pastaConstruida()
{
    return qEnvironmentVariable("VELORA_APP_DIR");
}

QString PastaPrograma::caminho(const QString& arquivo) const
{
    // An empty name yields the folder itself.
    return arquivo.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(arquivo);
}

bool PastaPrograma::escrever(const QString& arquivo, const QByteArray& conteudo) const
{
    QFile f(caminho(arquivo));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(conteudo) == conteudo.size();
}

QString PastaPrograma::ler(const QString& arquivo) const
{
    QFile f(caminho(arquivo));
    // A missing or unreadable file reads as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

Resultado PastaPrograma::restaurarBancoVazio(TestDatabase::Engine engine) const
{
    return TestDatabase::restoreEmptyDatabase(engine, caminho(BancoPadrao));
}

Resultado PastaPrograma::instalarBancoVazio(TestDatabase::Engine engine)
{
    // A failed restore is returned as is, before any config is written.
    REPASSAR_FALHA(restaurarBancoVazio(engine));
    if (!escrever(QStringLiteral("config-local.ini"), configDoBanco(engine, caminho(BancoPadrao)).toUtf8()))
        return Resultado::falha(QStringLiteral("config-local.ini não foi escrito"));
    return {};
}
