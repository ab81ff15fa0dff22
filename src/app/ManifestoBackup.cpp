/*
 * Builds, stores, reads and compares a backup's manifest. doBanco lists the database's own tables,
 * then counts rows and sums the money columns with one query per table; sha256De hashes a file.
 * json and deJson turn the struct into indented JSON and back, and gravar and ler wrap them around
 * a file on disk. diferencas lists each table count or sum that two manifests disagree on, and
 * resumo gives a one-line summary for the user. Sums travel as decimal text, so they are compared
 * as exact strings and never as floating point.
 */
#include "ManifestoBackup.h"

#include "ProgramVersion.h"
#include "SchemaCatalogue.h"
#include "SqlRunner.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlQuery>

namespace {

// Joins the count with the singular word when n is 1 and the plural otherwise: contagem(1,
// "cliente", "clientes") gives "1 cliente", and 0 gives "0 clientes".
QString contagem(qint64 n, const char* um, const char* varios)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? um : varios));
}

}  // namespace

QByteArray ManifestoBackup::json() const
{
    QJsonObject l;
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        l.insert(it.key(), it.value());
    QJsonObject s;
    for (auto it = somas.cbegin(); it != somas.cend(); ++it)
        s.insert(it.key(), it.value());
    // An invalid ultimoCaixa is written as an empty string, which deJson reads back as an invalid
    // QDate, meaning no cash entry.
    QJsonObject o{{QStringLiteral("formato"), formato},
                  {QStringLiteral("versao_programa"), versaoPrograma},
                  {QStringLiteral("data"), data.toString(Qt::ISODate)},
                  {QStringLiteral("sha256"), sha256},
                  {QStringLiteral("linhas"), l},
                  {QStringLiteral("somas"), s},
                  {QStringLiteral("ultimo_caixa"), ultimoCaixa.isValid() ? ultimoCaixa.toString(Qt::ISODate) : QString()}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<ManifestoBackup> ManifestoBackup::deJson(const QByteArray& texto)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    ManifestoBackup m;
    // A missing or non-numeric "formato" reads as 0 and is refused, as is any format above
    // FormatoAtual.
    m.formato = o.value(QStringLiteral("formato")).toInt(0);
    if (m.formato < 1 || m.formato > FormatoAtual)
        return std::nullopt;
    m.versaoPrograma = o.value(QStringLiteral("versao_programa")).toString();
    m.data = QDateTime::fromString(o.value(QStringLiteral("data")).toString(), Qt::ISODate);
    m.sha256 = o.value(QStringLiteral("sha256")).toString();
    // A missing "linhas" or "somas" object gives an empty map rather than a refusal.
    const QJsonObject l = o.value(QStringLiteral("linhas")).toObject();
    for (auto it = l.begin(); it != l.end(); ++it)
        m.linhas.insert(it.key(), qint64(it.value().toDouble()));
    const QJsonObject s = o.value(QStringLiteral("somas")).toObject();
    for (auto it = s.begin(); it != s.end(); ++it)
        m.somas.insert(it.key(), it.value().toString());
    m.ultimoCaixa = QDate::fromString(o.value(QStringLiteral("ultimo_caixa")).toString(), Qt::ISODate);
    return m;
}

bool ManifestoBackup::gravar(const QString& arquivo) const
{
    const QByteArray bytes = json();
    QSaveFile f(arquivo);
    // QSaveFile replaces the target only on commit. A failed open or a short write skips the
    // commit through &&, so an earlier manifest at that path is kept.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

std::optional<ManifestoBackup> ManifestoBackup::ler(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file that cannot be opened and text that is not a known manifest both give nullopt.
    return deJson(f.readAll());
}

ManifestoBackup ManifestoBackup::doBanco(const QSqlDatabase& db)
{
    ManifestoBackup m;
    // sha256 stays empty and formato stays at FormatoAtual; the caller sets the checksum.
    m.versaoPrograma = funcaoVersaoExe();
    m.data = QDateTime::currentDateTime();
    QStringList tabelas;
    {
        // Lists user tables only: a system flag of 0 or null, and no view BLR, so views are
        // skipped. TRIM removes the padding of the stored names.
        QSqlQuery q = SqlRunner::prepare(db,
                                         QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                                        "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"),
                                         {});
        SqlRunner::exec(q);
        while (q.next())
            tabelas << q.value(0).toString();
    }
    for (const QString& tabela : std::as_const(tabelas)) {
        // Names from the database's own catalogue, never from a user.
        QStringList colunas;
        // Only tables the catalogue knows get sums. Any other table still gets its row count.
        if (const TableDef* t = SchemaCatalogue::findTable(SchemaDatabase::Main, tabela)) {
            for (const ColumnDef& c : t->columns) {
                if (c.kind == FieldKind::Money)
                    colunas << QLatin1String(c.name);
            }
        }
        QString sql = QStringLiteral("SELECT COUNT(*)");
        for (const QString& c : std::as_const(colunas))
            sql += QStringLiteral(", CAST(COALESCE(SUM(%1), 0) AS VARCHAR(40))").arg(c);
        QSqlQuery q = SqlRunner::prepare(db, sql + QStringLiteral(" FROM ") + tabela, {});
        SqlRunner::exec(q);
        // An aggregate without GROUP BY returns exactly one row, so the single next() reaches it.
        q.next();
        m.linhas.insert(tabela, q.value(0).toLongLong());
        for (int i = 0; i < colunas.size(); ++i)
            m.somas.insert(tabela + QLatin1Char('.') + colunas[i], q.value(i + 1).toString().trimmed());
    }
    // CAIXA is looked for among the names just read, so a database without that table keeps
    // ultimoCaixa null. MAX over an empty table gives null, which also becomes an invalid date.
    if (tabelas.contains(QStringLiteral("CAIXA")))
        m.ultimoCaixa = SqlRunner::scalar(db, QStringLiteral("SELECT MAX(CAIXA_DATA) FROM CAIXA")).toDate();
    return m;
}

QString ManifestoBackup::sha256De(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read failure gives an empty string, the same as a file that cannot be opened. Callers take
    // empty to mean no checksum.
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QStringList ManifestoBackup::diferencas(const ManifestoBackup& outro, const QString& este, const QString& nomeOutro) const
{
    QStringList d;
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it) {
        // -1 marks a table that outro lacks, since a real count is never negative; it is printed
        // as "tabela ausente".
        const qint64 deles = outro.linhas.value(it.key(), -1);
        if (deles != it.value()) {
            d << QStringLiteral("%1: %2 linhas %3, %4 %5")
                     .arg(it.key(), QString::number(it.value()), este,
                          deles < 0 ? QStringLiteral("tabela ausente") : QString::number(deles), nomeOutro);
        }
    }
    // The first loop walks only this manifest's keys, so tables found only in outro are reported
    // here.
    for (auto it = outro.linhas.cbegin(); it != outro.linhas.cend(); ++it) {
        if (!linhas.contains(it.key()))
            d << QStringLiteral("%1: tabela que não existe %2").arg(it.key(), este);
    }
    for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
        // Only sums present in this manifest are compared. A sum missing from outro reads as a
        // null string, differs from any stored sum and is reported with an empty value.
        const QString deles = outro.somas.value(it.key());
        if (deles != it.value())
            d << QStringLiteral("soma de %1: %2 %3, %4 %5").arg(it.key(), it.value(), este, deles, nomeOutro);
    }
    return d;
}

QString ManifestoBackup::resumo() const
{
    const QString caixa = ultimoCaixa.isValid()
                              ? QStringLiteral("último lançamento do caixa em %1").arg(ultimoCaixa.toString(QStringLiteral("dd/MM/yyyy")))
                              : QStringLiteral("nenhum lançamento no caixa");
    // A missing CLIENTES or ATENDIMENTOS count reads as 0. With 12 clients, 1 attendance and no
    // cash entry the text is "12 clientes, 1 atendimento, nenhum lançamento no caixa.".
    return QStringLiteral("%1, %2, %3.")
        .arg(contagem(linhas.value(QStringLiteral("CLIENTES")), "cliente", "clientes"),
             contagem(linhas.value(QStringLiteral("ATENDIMENTOS")), "atendimento", "atendimentos"), caixa);
}
