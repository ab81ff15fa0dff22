/*
 * Keeps the database password under a key name, preferring a CofreSenhas store (the system
 * keychain when built with it, or any store set by usarCofre) and falling back to the "Senhas"
 * section of an owner-only ini file. guardar tries the store first and clears any copy in the
 * file; ler asks the store and then the file; apagar clears both. atual holds the shared pointer
 * to the store that every call reads.
 */
#include "SenhaGuardada.h"

#include "AppFolder.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#ifdef VELORA_COM_QTKEYCHAIN
#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>
#endif

namespace SenhaGuardada {

namespace {

const QString Secao = QStringLiteral("Senhas");

#ifdef VELORA_COM_QTKEYCHAIN

const QString Servico = QStringLiteral("Velora Salão de Beleza");

// A session without a keyring answers at once; one that stays silent is given up on.
bool esperar(QKeychain::Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself; with no insecure
    // fallback, the keychain library never writes the secret somewhere else on its own.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop laco;
    bool terminou = false;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, [&] {
        terminou = true;
        laco.quit();
    });
    // After ten seconds the loop quits with terminou still false, which reports failure.
    QTimer::singleShot(10000, &laco, &QEventLoop::quit);
    job.start();
    // finished can arrive during start() itself; only when it has not does the loop run, since
    // otherwise exec would wait for the timeout.
    if (!terminou)
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    return terminou && job.error() == QKeychain::NoError;
}

class CofreDoSistema : public CofreSenhas {
public:
    bool gravar(const QString& chave, const QString& senha) override
    {
        QKeychain::WritePasswordJob job(Servico);
        job.setKey(chave);
        job.setTextData(senha);
        return esperar(job);
    }

    std::optional<QString> ler(const QString& chave) override
    {
        QKeychain::ReadPasswordJob job(Servico);
        job.setKey(chave);
        // A failed read gives nullopt, so ler falls back to the file.
        if (!esperar(job))
            return std::nullopt;
        return job.textData();
    }

    void apagar(const QString& chave) override
    {
        QKeychain::DeletePasswordJob job(Servico);
        job.setKey(chave);
        esperar(job);
    }
};

#endif

std::shared_ptr<CofreSenhas>& atual()
{
#ifdef VELORA_COM_QTKEYCHAIN
    // Made once, on the first call; usarCofre can replace it later.
    static std::shared_ptr<CofreSenhas> c = std::make_shared<CofreDoSistema>();
#else
    // Without keychain support the pointer is null and only the file is used.
    static std::shared_ptr<CofreSenhas> c;
#endif
    return c;
}

// Created empty and owner-only before anything is written into it; the ini writer keeps the
// permissions of the file it replaces.
bool prepararArquivo()
{
    QFile f(arquivo());
    if (!f.exists()) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.close();
    }
    // Applied to an existing file too; false when the permissions cannot be set.
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString arquivo()
{
    return AppFolder::filePath(QStringLiteral("senhas-local.ini"));
}

Local guardar(const QString& chave, const QString& senha)
{
    if (const auto c = cofre(); c && c->gravar(chave, senha)) {
        // An older copy in the file goes: the store holds it now.
        if (QFile::exists(arquivo()))
            IniFile(arquivo()).removeKey(Secao, chave);
        return Local::Cofre;
    }
    // Throws std::runtime_error with the file's native path when the file cannot be prepared or
    // written.
    if (!prepararArquivo() || !IniFile(arquivo()).writeString(Secao, chave, senha))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a senha do banco de dados em \"%1\".")
                                     .arg(QDir::toNativeSeparators(arquivo()))
                                     .toStdString());
    QFile::setPermissions(arquivo(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Local::Arquivo;
}

std::optional<QString> ler(const QString& chave)
{
    if (const auto c = cofre()) {
        if (auto senha = c->ler(chave))
            return senha;
    }
    const IniFile f(arquivo());
    // An empty value counts as no password.
    if (!QFile::exists(arquivo()) || f.readString(Secao, chave).isEmpty())
        return std::nullopt;
    return f.readString(Secao, chave);
}

void apagar(const QString& chave)
{
    if (const auto c = cofre())
        c->apagar(chave);
    if (QFile::exists(arquivo()))
        IniFile(arquivo()).removeKey(Secao, chave);
}

QString aviso(Local onde)
{
    if (onde == Local::Cofre)
        return QStringLiteral("A senha do banco de dados foi guardada no cofre de senhas do sistema.");
    return QStringLiteral("Nenhum cofre de senhas do sistema respondeu: a senha do banco de dados foi guardada no "
                          "arquivo \"%1\", que só o seu usuário do computador pode ler.")
        .arg(QDir::toNativeSeparators(arquivo()));
}

QString avisoPainel(const QString& chave)
{
    // Empty when the key is empty, the file is missing, or the file holds no value for the key.
    if (chave.isEmpty() || !QFile::exists(arquivo()) || IniFile(arquivo()).readString(Secao, chave).isEmpty())
        return {};
    return QStringLiteral("Senha do banco de dados guardada no arquivo \"%1\" (sem cofre de senhas do sistema).")
        .arg(QFileInfo(arquivo()).fileName());
}

void usarCofre(std::shared_ptr<CofreSenhas> c)
{
    atual() = std::move(c);
}

std::shared_ptr<CofreSenhas> cofre()
{
    // Returns a copy of the shared pointer, so a store stays alive through a call even if
    // usarCofre replaces it meanwhile.
    return atual();
}

}  // namespace SenhaGuardada
