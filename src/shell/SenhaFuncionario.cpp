/*
 * Checks and upgrades employee passwords in FUNCIONARIOS.FUN_SENHA on top of SenhaHash.
 * funcaoSenhaConfere only compares. funcaoConferirSenhaFuncionario compares and then calls
 * funcaoRenovarSenhaFuncionario, which rewrites a clear-text or older hash in place with a
 * conditional UPDATE. funcaoSenhaAutoLogin uses the same path to produce the hash that auto-login
 * stores.
 */
#include "SenhaFuncionario.h"

#include "AppFolder.h"
#include "IniFile.h"
#include "QueryFunctions.h"
#include "SenhaHash.h"

QString SenhaPadraoFuncionario()
{
    return IniFile(AppFolder::filePath(QStringLiteral("config-padrao.ini")))
        .readString(QStringLiteral("Login"), QStringLiteral("SenhaFabrica"));
}

bool funcaoSenhaConfere(const QString& digitada, const QString& armazenada)
{
    // An empty stored value is refused even when the typed text is also empty.
    if (armazenada.isEmpty())
        return false;
    if (SenhaHash::ehHash(armazenada))
        return SenhaHash::conferir(digitada, armazenada);
    return digitada == armazenada;
}

bool funcaoConferirSenhaFuncionario(int codigo, const QString& armazenada, const QString& digitada,
                                    QString* armazenadaAgora)
{
    // The stored value is reported before comparing, so a mismatch still leaves the out parameter
    // filled with what the row holds.
    if (armazenadaAgora)
        *armazenadaAgora = armazenada;
    if (!funcaoSenhaConfere(digitada, armazenada))
        return false;
    const QString agora = funcaoRenovarSenhaFuncionario(codigo, armazenada, digitada);
    if (armazenadaAgora)
        *armazenadaAgora = agora;
    return true;
}

QString funcaoRenovarSenhaFuncionario(int codigo, const QString& armazenada, const QString& digitada)
{
    // A hash with at least IteracoesPadrao iterations is left alone and causes no database write.
    if (SenhaHash::ehHash(armazenada) && !SenhaHash::desatualizado(armazenada))
        return armazenada;
    // Only the row that still holds the older value: another workstation may have changed it.
    const QString hash = SenhaHash::gerar(digitada);
    const bool trocada = funcaoExecutaQuery(
        QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = :hash WHERE FUN_CODIGO = :codigo AND FUN_SENHA = :antiga"),
        QVariantMap({{QStringLiteral("hash"), hash},
                    {QStringLiteral("codigo"), codigo},
                    {QStringLiteral("antiga"), armazenada}}));
    // When no row matched, for example because another workstation already replaced the old value,
    // the caller keeps the value it read.
    if (!trocada)
        return armazenada;
    // The row is read again rather than returning the local hash, so the result is what was
    // actually stored.
    return funcaoValorQuery(QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = :codigo"),
                            QVariantMap({{QStringLiteral("codigo"), codigo}}));
}

QString funcaoSenhaAutoLogin(const QString& nome, const QString& senha)
{
    if (senha.isEmpty())
        return {};
    const QVariantMap porNome{{QStringLiteral("nome"), nome}};
    // Names are matched without regard to letter case, and the lowest matching code is taken when
    // several employees share a name.
    const QString codigo = funcaoValorQuery(
        QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE UPPER(FUN_NOME) = UPPER(:nome) ORDER BY FUN_CODIGO"), porNome);
    if (!codigo.isEmpty()) {
        const QString armazenada = funcaoValorQuery(
            QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = :codigo"),
            QVariantMap({{QStringLiteral("codigo"), codigo.toInt()}}));
        QString agora;
        // A match that leaves the row in clear text, because the renewal failed, is not returned.
        // The code falls through to a fresh hash instead.
        if (funcaoConferirSenhaFuncionario(codigo.toInt(), armazenada, senha, &agora) && SenhaHash::ehHash(agora))
            return agora;
    }
    // A hash with a new random salt cannot equal the stored value, so it opens nothing when
    // compared at login.
    return SenhaHash::gerar(senha);
}
