#include "PastaPrograma.h"

#include "TestDatabase.h"

#include "AppFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

PastaPrograma::PastaPrograma(const QString& configLocal)
{
    AppFolder::redirect(m_dir.path());
    for (const char* arquivo : {"config-padrao.ini", "temp.db", "logo.jpg", "tahoma.ttf", "tahomabd.ttf"})
        QFile::copy(QDir(pastaConstruida()).filePath(QLatin1String(arquivo)), caminho(QLatin1String(arquivo)));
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
    return arquivo.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(arquivo);
}

void PastaPrograma::escrever(const QString& arquivo, const QByteArray& conteudo) const
{
    QFile f(caminho(arquivo));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(conteudo);
}

QString PastaPrograma::ler(const QString& arquivo) const
{
    QFile f(caminho(arquivo));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool PastaPrograma::restaurarBancoVazio(QString* erro)
{
    return TestDatabase::restoreEmptyDatabase(TestDatabase::Engine::Embedded, caminho(QStringLiteral("SALAO_DADOS.FDB")), erro);
}
