/*
 * Decides which backup files to delete and deletes them. Two kinds are handled: automatic copies
 * found under a folder, dated by their file name, and databases that a restore put aside beside
 * the live one. copiasEm and anterioresDe turn the files into Copia values, and excedentes picks
 * the surplus among them. It runs porPeriodo three times, for days, then weeks, then months, each
 * run on what the last one left. rodar and rodarAnteriores delete what excedentes returns and
 * report the files that went.
 */
#include "RotacaoBackups.h"

#include "ManifestoBackup.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace RotacaoBackups {

namespace {

// The newest copy of each of the first `quantas` periods (from newest) among `restantes`; what
// is chosen leaves `restantes`.
QList<Copia> porPeriodo(QList<Copia>& restantes, int quantas, qint64 (*periodo)(const QDate&), bool todasDoPeriodo = false)
{
    // Example with quantas 2 and the days D5, D5, D4, D3 from newest: the first D5 is chosen, the
    // second is skipped, D4 is chosen and D3 stays for the next pass. With todasDoPeriodo the
    // second D5 is chosen too.
    QList<Copia> escolhidas;
    // Only copies of periods not yet seen, beyond the first `quantas`, end up here. A skipped
    // same-period copy is dropped from `restantes`, so it never reaches a later pass.
    QList<Copia> resto;
    // Period keys seen in this call only. A later pass can take a copy from a week or month that
    // an earlier pass already kept.
    QSet<qint64> vistos;
    for (const Copia& c : std::as_const(restantes)) {
        const qint64 p = periodo(c.dia);
        if (vistos.contains(p)) {
            if (todasDoPeriodo)
                escolhidas << c;
            continue;  // an older copy of a period already kept: surplus
        }
        if (vistos.size() < quantas) {
            vistos.insert(p);
            escolhidas << c;
        } else {
            resto << c;
        }
    }
    // The caller's list shrinks in place, so the next pass only sees copies this one neither kept
    // nor skipped.
    restantes = resto;
    return escolhidas;
}

qint64 dia(const QDate& d)
{
    return d.toJulianDay();
}

// Keys by ISO week: the year comes from weekNumber, not from d.year(), so days around New Year
// that share an ISO week share a key. Week 3 of ISO year Y gives Y*100+3.
qint64 semana(const QDate& d)
{
    int ano = 0;
    const int numero = d.weekNumber(&ano);
    return qint64(ano) * 100 + numero;
}

// Month m of year Y gives Y*100+m, so the same month in two years never collides.
qint64 mes(const QDate& d)
{
    return qint64(d.year()) * 100 + d.month();
}

}  // namespace

QList<Copia> excedentes(QList<Copia> copias, bool todasDoDia)
{
    // Unproven copies and copies with an invalid day never get past this point. They are never
    // kept and never returned for removal.
    QList<Copia> provadas;
    for (const Copia& c : std::as_const(copias)) {
        if (c.verificada && c.dia.isValid())
            provadas << c;
    }
    // Newest day first, and within a day the newest `quando` first. This order is what lets
    // porPeriodo treat the first copy of a period as its newest.
    std::stable_sort(provadas.begin(), provadas.end(), [](const Copia& a, const Copia& b) {
        return a.dia != b.dia ? a.dia > b.dia : a.quando > b.quando;
    });
    QList<Copia> restantes = provadas;
    QSet<QString> mantidas;
    // Days, then weeks, then months, in that order. Only the daily pass gets todasDoDia.
    for (const auto& [quantas, periodo] : {std::pair{Diarias, &dia}, std::pair{Semanais, &semana}, std::pair{Mensais, &mes}}) {
        for (const Copia& c : porPeriodo(restantes, quantas, periodo, todasDoDia && periodo == &dia))
            mantidas.insert(c.arquivo);
    }
    // Matched by file path, so two Copia values with the same path count as one.
    QList<Copia> sobra;
    for (const Copia& c : std::as_const(provadas)) {
        if (!mantidas.contains(c.arquivo))
            sobra << c;
    }
    return sobra;
}

QList<Copia> copiasEm(const QString& pasta)
{
    // Matched against the whole path. Digits that make no real date, such as month 13, give an
    // invalid QDate, and excedentes ignores it.
    static const QRegularExpression nome(QStringLiteral("_backup_(\\d{4})_(\\d{2})_(\\d{2})\\.fbk$"));
    QList<Copia> copias;
    QDirIterator it(pasta, {QStringLiteral("*.fbk")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QRegularExpressionMatch m = nome.match(arquivo);
        if (!m.hasMatch())
            continue;
        copias << Copia{arquivo, QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                        QFileInfo::exists(arquivo + ManifestoBackup::sufixoAoLado())};
    }
    return copias;
}

QStringList rodar(const QString& pasta)
{
    QStringList removidos;
    for (const Copia& c : excedentes(copiasEm(pasta))) {
        // The manifest is removed only after its copy is. A copy that cannot be removed keeps its
        // manifest and is left out of the result.
        if (QFile::remove(c.arquivo)) {
            QFile::remove(c.arquivo + ManifestoBackup::sufixoAoLado());
            removidos << c.arquivo;
        }
    }
    return removidos;
}

QString nomeAnterior(const QString& banco, const QDateTime& quando)
{
    // Seconds in the name, so two restores in the same second would get the same name.
    return banco + QStringLiteral(".anterior_") + quando.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
}

QList<Copia> anterioresDe(const QString& banco)
{
    static const QRegularExpression data(QStringLiteral("^\\.anterior_(\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2})$"));
    const QFileInfo info(banco);
    QList<Copia> copias;
    // A path with no file name part has no neighbours to list.
    if (info.fileName().isEmpty())
        return copias;
    QDirIterator it(info.absolutePath(), {info.fileName() + QStringLiteral(".anterior*")}, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo arquivo(it.next());
        // The part of the name after the database's own name, such as ".anterior" or
        // ".anterior_yyyy_MM_dd_HH_mm_ss".
        const QString resto = arquivo.fileName().mid(info.fileName().size());
        QDateTime quando;
        if (resto == QLatin1String(".anterior")) {
            quando = arquivo.lastModified();
        } else {
            const QRegularExpressionMatch m = data.match(resto);
            // Other names that the wildcard let through are ignored.
            if (!m.hasMatch())
                continue;
            quando = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
        }
        // A time that fails to parse leaves the file out, so it is never removed.
        if (quando.isValid())
            copias << Copia{arquivo.filePath(), quando.date(), true, quando};
    }
    std::sort(copias.begin(), copias.end(), [](const Copia& a, const Copia& b) { return a.quando > b.quando; });
    return copias;
}

QStringList rodarAnteriores(const QString& banco)
{
    QStringList removidos;
    for (const Copia& c : excedentes(anterioresDe(banco), true)) {
        if (QFile::remove(c.arquivo))
            removidos << c.arquivo;
    }
    return removidos;
}

}  // namespace RotacaoBackups
