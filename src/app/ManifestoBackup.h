#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QSqlDatabase;

// What a backup holds, written beside its .fbk when it is made: the rows of every table and the
// sum of every money column, and the SHA-256 of the .fbk. A restore checks the file against the
// checksum before it starts and the restored copy against the counts and sums before it takes
// the database's place.
struct ManifestoBackup {
    static constexpr int FormatoAtual = 1;
    // Name inside a compressed backup; beside a plain .fbk the manifest is FBK + sufixoAoLado().
    static QString nomeNoCompactado() { return QStringLiteral("manifesto.json"); }
    static QString sufixoAoLado() { return QStringLiteral(".manifesto.json"); }

    int formato = FormatoAtual;
    QString versaoPrograma;
    QDateTime data;
    QString sha256;                // of the .fbk, in hexadecimal
    QMap<QString, qint64> linhas;  // table -> rows
    QMap<QString, QString> somas;  // "TABLE.COLUMN" -> exact decimal sum ("1234.56")
    QDate ultimoCaixa;             // date of the last cash entry; null: none

    QByteArray json() const;
    // Nothing when the text is no manifest of a format this program knows.
    static std::optional<ManifestoBackup> deJson(const QByteArray& texto);
    bool gravar(const QString& arquivo) const;
    static std::optional<ManifestoBackup> ler(const QString& arquivo);

    // The counts and sums of the database `db` reaches, made now (no checksum).
    static ManifestoBackup doBanco(const QSqlDatabase& db);
    static QString sha256De(const QString& arquivo);

    // What `outro` has that differs from this one, one text per table or column, each side named
    // ("CLIENTES: 3 linhas no backup, 2 na cópia restaurada"); empty when they agree.
    QStringList diferencas(const ManifestoBackup& outro, const QString& este = QStringLiteral("no backup"),
                           const QString& nomeOutro = QStringLiteral("na cópia restaurada")) const;
    // "N clientes, M atendimentos, último lançamento do caixa em dd/MM/yyyy."
    QString resumo() const;
};
