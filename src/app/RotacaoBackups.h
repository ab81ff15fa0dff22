#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Which automatic copies stay: the newest of each of the last 7 days that have one, then the
// newest of each of the 4 weeks before those, then of each of the 12 months before those. Only
// proven copies (with a manifest) count; a copy without one is never chosen nor removed.
namespace RotacaoBackups {

struct Copia {
    QString arquivo;
    QDate dia;
    bool verificada = false;
    QDateTime quando = {};  // a database kept aside by a restore: when
};

constexpr int Diarias = 7;
constexpr int Semanais = 4;
constexpr int Mensais = 12;

// The proven copies to remove from `copias`. With `todasDoDia` the daily part keeps every copy
// of its 7 days, not only the newest of each.
QList<Copia> excedentes(QList<Copia> copias, bool todasDoDia = false);

// The automatic copies under `pasta` (backups/yyyy/NAME_backup_yyyy_MM_dd.fbk), each with its day
// and whether its manifest is beside it.
QList<Copia> copiasEm(const QString& pasta);

// Removes the surplus copies of `pasta` with their manifests; the files removed.
QStringList rodar(const QString& pasta);

// The name a restore at `quando` gives the database `banco` it puts aside:
// BANCO.anterior_yyyy_MM_dd_HH_mm_ss, so no restore ever writes over what an earlier one kept.
QString nomeAnterior(const QString& banco, const QDateTime& quando);

// The databases restores put aside beside `banco` (and the BANCO.anterior of earlier versions,
// dated by its file), newest first; each counts as proven: it is a database that was in use.
QList<Copia> anterioresDe(const QString& banco);

// Prunes those by the same rules, except that every one of the last 7 days stays: after two
// restores on one day the database from before the first is the one that matters. The files
// removed.
QStringList rodarAnteriores(const QString& banco);

}  // namespace RotacaoBackups
