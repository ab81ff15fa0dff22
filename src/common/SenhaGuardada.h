#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A secret store of the desktop (the session's keyring on Linux, the credential manager on
// Windows), reached by key name.
class CofreSenhas {
public:
    virtual ~CofreSenhas() = default;
    // False when the store did not take it (no store answers in this session).
    virtual bool gravar(const QString& chave, const QString& senha) = 0;
    // Empty when the store holds nothing under that name or does not answer.
    virtual std::optional<QString> ler(const QString& chave) = 0;
    virtual void apagar(const QString& chave) = 0;
};

// Where this workstation keeps the database password: in the desktop's secret store when one
// answers; else in a file beside config-local.ini that only its owner may read. Either way
// config-local.ini holds only the key name. The password is never logged.
namespace SenhaGuardada {

enum class Local { Cofre, Arquivo };

// "senhas-local.ini" in the app folder: the fallback when no secret store answers.
QString arquivo();

Local guardar(const QString& chave, const QString& senha);
std::optional<QString> ler(const QString& chave);
void apagar(const QString& chave);

// What the notices say about where the password went.
QString aviso(Local onde);
// The notices panel's line while the password of `chave` lies in the file (empty: it does not).
QString avisoPainel(const QString& chave);

// The store used from now on; nullptr: none (the file only). The program starts with the
// desktop's own when it was built with one.
void usarCofre(std::shared_ptr<CofreSenhas> cofre);
std::shared_ptr<CofreSenhas> cofre();

}  // namespace SenhaGuardada
