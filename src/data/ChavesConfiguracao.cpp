/*
 * Reads several keys of the settings dataset at once, creating the missing ones with one INSERT
 * and re-reading the dataset once. The keys known at start-up and their descriptions live in two
 * function-local statics, which abrir creates in bulk. doPrograma falls back to funcaoPegaConfig
 * key by key when any std::exception escapes.
 */
#include "ChavesConfiguracao.h"

#include "DatabaseError.h"
#include "Dataset.h"
#include "SqlRunner.h"
#include "TformBanco.h"
#include "funcaoConfiguracoes.h"

#include <QSqlDatabase>

namespace ChavesConfiguracao {

namespace {

const QString campoChave = QStringLiteral("CHAVE");

QString descricaoDoPrograma(const QString& chave)
{
    return QStringLiteral("Configuracoes da Chave: ") + chave;
}

// The keys made known, in that order.
QStringList& conhecidas()
{
    // Function-local statics are built on first use, so calls made during static initialisation
    // find them ready.
    static QStringList chaves;
    return chaves;
}

// Known key -> the description it is created with.
QHash<QString, QString>& descricoes()
{
    static QHash<QString, QString> porChave;
    return porChave;
}

// One INSERT for every key given, each only when no row has it (another workstation may have
// created it since the dataset was read).
void criar(const QSqlDatabase& db, const QStringList& chaves, const std::function<QString(const QString&)>& descricao)
{
    // Each key becomes a one-row SELECT from RDB$DATABASE with its own parameters. For two keys,
    // :c0/:d0 and :c1/:d1 are joined by UNION ALL into the derived table n.
    QStringList linhas;
    QVariantMap params;
    for (int i = 0; i < chaves.size(); ++i) {
        linhas << QStringLiteral("SELECT CAST(:c%1 AS VARCHAR(100)) AS CHAVE, CAST(:d%1 AS VARCHAR(255)) AS DESCRICAO "
                                 "FROM RDB$DATABASE")
                      .arg(i);
        params.insert(QStringLiteral("c%1").arg(i), chaves.at(i));
        params.insert(QStringLiteral("d%1").arg(i), descricao(chaves.at(i)));
    }
    SqlRunner::execute(db,
                       QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) SELECT n.CHAVE, '', n.DESCRICAO FROM (%1) n "
                                      "WHERE NOT EXISTS (SELECT 1 FROM CONFIGURACOES c WHERE UPPER(c.CHAVE) = UPPER(n.CHAVE))")
                           .arg(linhas.join(QStringLiteral(" UNION ALL "))),
                       params);
}

}  // namespace

QHash<QString, QString> ler(const QStringList& chaves, const std::function<QString(const QString&)>& descricao)
{
    if (!formBanco || !formBanco->qConfiguracoes)
        throw DatabaseError(QStringLiteral("O módulo de dados não foi criado."));
    // The dataset is only opened when inactive, so an active one is searched as last read, without
    // a refresh.
    Dataset& q = *formBanco->qConfiguracoes;
    if (!q.isActive())
        q.open();
    QHash<QString, QString> valores;
    QStringList ausentes;
    for (const QString& chave : chaves) {
        if (q.locate(campoChave, chave, Dataset::CaseInsensitive))
            valores.insert(chave, q.text(QStringLiteral("VALOR")));
        else if (!ausentes.contains(chave, Qt::CaseInsensitive))
            ausentes << chave;
    }
    if (!ausentes.isEmpty()) {
        // The dataset's own connection is taken without opening it.
        criar(QSqlDatabase::database(q.connectionName(), false), ausentes, descricao);
        q.refresh();
        // A key still not found after the refresh is left out of the result. Keys are stored with
        // the caller's spelling.
        for (const QString& chave : ausentes)
            if (q.locate(campoChave, chave, Dataset::CaseInsensitive))
                valores.insert(chave, q.text(QStringLiteral("VALOR")));
    }
    return valores;
}

QHash<QString, QString> doPrograma(const QStringList& chaves)
{
    try {
        return ler(chaves, descricaoDoPrograma);
    } catch (const std::exception&) {
        QHash<QString, QString> valores;
        for (const QString& chave : chaves)
            valores.insert(chave, funcaoPegaConfig(chave));
        return valores;
    }
}

void conhecer(const QStringList& chaves, const QString& descricao)
{
    // A key two windows read keeps the description of the first made known.
    for (const QString& chave : chaves)
        if (!descricoes().contains(chave)) {
            conhecidas() << chave;
            descricoes().insert(chave, descricao);
        }
}

void conhecerDoPrograma(const QStringList& chaves)
{
    for (const QString& chave : chaves)
        conhecer({chave}, descricaoDoPrograma(chave));
}

void abrir()
{
    if (!formBanco || !formBanco->qConfiguracoes)
        throw DatabaseError(QStringLiteral("O módulo de dados não foi criado."));
    // Called directly, so errors from opening propagate; only the creation below is swallowed.
    formBanco->qConfiguracoes->open();
    if (conhecidas().isEmpty())
        return;
    try {
        ler(conhecidas(), [](const QString& chave) { return descricoes().value(chave); });
    } catch (const std::exception&) {
        // Another workstation creating them now, or a refusal: each window creates its own.
    }
}

}  // namespace ChavesConfiguracao
