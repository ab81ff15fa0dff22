#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The copies the program keeps of the database: the automatic ones of the app folder's backups/
// and the extra copy folder (a USB drive, a network share) that receives each automatic one too.
namespace CopiasBackup {

// A copy older than this many days turns the notices panel's line red.
constexpr int DiasAteAlerta = 7;

// The app folder's backups/.
QString pastaAutomatica();
// The extra copy folder of this workstation (config-local.ini, Backup/CaminhoAutomatico); empty: none.
QString pastaExtra();

struct Copia {
    QString arquivo;
    QDateTime data;  // when it was made (its manifest's date; the file's time without one)
    qint64 tamanho = 0;
    bool verificada = false;  // a manifest proves it
    QString onde;             // the folder it lies in
    bool bancoAnterior = false;  // a database a restore kept aside, not a backup
};

// The .fbk and .zip copies under `pastaAutomatica` (with its year folders) and directly inside
// `pastaExtra` (empty: none), newest first.
QList<Copia> listar(const QString& pastaAutomatica, const QString& pastaExtra);

// The databases restores kept aside beside `banco` (RotacaoBackups::anterioresDe), newest first.
QList<Copia> anteriores(const QString& banco);

// The newest verified copy of `copias`; null when none is.
QDateTime ultimaVerificada(const QList<Copia>& copias);

// The notices panel's line on the newest verified copy at `agora`, and whether it is old enough
// to be shown in red.
QString textoIdade(const QDateTime& ultima, const QDateTime& agora, bool* atrasada);

// Writes `fbk` and its manifest into `pasta` (each through a partial file renamed once whole).
bool copiarPara(const QString& fbk, const QString& pasta);

// Empty while the extra copy folder holds the newest verified automatic copy (it copies it there
// when the folder is back and the copy missing); otherwise the notice that it was not made.
QString avisoCopiaExtra(const QString& pastaAutomatica, const QString& pastaExtra);

}  // namespace CopiasBackup
