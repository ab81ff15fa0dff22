/*
 * Gives each test its own app folder and points AppFolder at it until destruction. The folder is
 * seeded from the build folder named by VELORA_APP_DIR. It also offers path, read and write
 * helpers and a restore of the empty database with gbak.
 */
#include "PastaPrograma.h"

#include "AppFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

PastaPrograma::PastaPrograma(const QString& configLocal)
{
    // AppFolder resolves paths here while this object lives; the destructor's empty path ends the
    // redirection.
    AppFolder::redirect(m_dir.path());
    for (const char* arquivo : {"config-padrao.ini", "temp.db", "logo.jpg"})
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
    // An empty name yields the folder itself.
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
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    gbak.setProcessEnvironment(env);
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"),
                                        QDir(pastaConstruida()).filePath(QStringLiteral("SALAO_DADOS_VAZIO.fbk")),
                                        caminho(QStringLiteral("SALAO_DADOS.FDB"))});
    // Waits at most two minutes; `erro` must point to a string, and it receives gbak's stderr plus
    // Qt's error text.
    if (!gbak.waitForFinished(120000) || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
        *erro = QString::fromLocal8Bit(gbak.readAllStandardError()) + gbak.errorString();
        return false;
    }
    return true;
}
