#pragma once

#include <QDate>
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
};

constexpr int Diarias = 7;
constexpr int Semanais = 4;
constexpr int Mensais = 12;

// The proven copies to remove from `copias`.
QList<Copia> excedentes(QList<Copia> copias);

// The automatic copies under `pasta` (backups/yyyy/NAME_backup_yyyy_MM_dd.fbk), each with its day
// and whether its manifest is beside it.
QList<Copia> copiasEm(const QString& pasta);

// Removes the surplus copies of `pasta` with their manifests; the files removed.
QStringList rodar(const QString& pasta);

}  // namespace RotacaoBackups
