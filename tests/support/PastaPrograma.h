#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary app folder for one test: config-padrao.ini, temp.db, logo.jpg and the Tahoma files from the built app folder
// ($VELORA_APP_DIR), config-local.ini with the given text. AppFolder points at it while alive.
class PastaPrograma {
public:
    explicit PastaPrograma(const QString& configLocal = QStringLiteral("[Banco_Dados]\nProtocol=firebird-embedded\n"));
    ~PastaPrograma();

    QString caminho(const QString& arquivo = {}) const;
    void escrever(const QString& arquivo, const QByteArray& conteudo) const;
    QString ler(const QString& arquivo) const;

    // SALAO_DADOS_VAZIO.fbk of the build restored with gbak as SALAO_DADOS.FDB; false on failure
    // (the reason in `erro`).
    bool restaurarBancoVazio(QString* erro);

    // The built app folder.
    static QString pastaConstruida();

private:
    QTemporaryDir m_dir;
};
