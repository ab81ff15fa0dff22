#pragma once

#include "ConexaoBanco.h"
#include "HandOverScript.h"
#include "ManifestoBackup.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class QSqlDatabase;

// Backup and restore of the database with the server's backup tool, run by the hand-over script
// while the program is stopped. Nothing is left half done: a backup is written beside its file
// and renamed once whole; a restore goes into a new file beside the database, is checked by the
// program, and only then takes the database's place (the old file kept aside under a name with
// the restore's date and time, RotacaoBackups::nomeAnterior). Either
// way the outcome is shown at the next start.
namespace BackupRestauracao {

// NomePrograma and VersaoPrograma joined by "_", in lower case, without accents, with every
// blank and point turned into "_": "velora_salao_de_beleza_1_0".
QString nomeBase();
// The name the save dialog proposes: base + "_backup_" + the day as yyyy_MM_dd.
QString nomeProposto(const QDate& dia);
// The automatic backup of the day: the app folder's backups/yyyy/ + nomeProposto + ".fbk".
QString arquivoAutomatico(const QDate& dia);

// A ".zip" file: a compressed copy.
bool compactado(const QString& arquivo);

// Every backup proves itself before it takes its name: the program restores it into a scratch
// file and writes its manifest (ManifestoBackup) beside the .fbk, inside a compressed copy or as
// FILE.manifesto.json beside a plain one.
struct Backup {
    CriacaoBanco banco;
    QString arquivo;     // .fbk, or .zip for a compressed copy
    QString pastaCopia;  // a copy of the finished file goes there; empty: no copy
    QString pastaRodizio;  // once the copy is proven, RotacaoBackups prunes this folder; empty: none
    bool reiniciar = true;
    QString verificador;  // the program that proves the copy (empty: this executable)
    // The database's counts and sums taken just before: the backup must hold the same.
    std::optional<ManifestoBackup> contagemDoBanco;

    // Before the script: makes the destination's folder and a private scratch folder; removes
    // what an interrupted backup left. Throws std::runtime_error.
    void preparar();
    HandOverScript script() const;
    QString manifesto() const;  // where the manifest of a plain .fbk goes

    QString pastaTemporaria;  // set by preparar()
};

struct Restauracao {
    CriacaoBanco banco;
    QString arquivo;          // the .fbk
    QString pastaTemporaria;  // where an archive was extracted, removed at the end; empty: none
    QString verificador;      // the program that checks the copy (empty: this executable)
    QString manifesto;        // the backup's manifest; empty: an older backup without one
    QDateTime momento = QDateTime::currentDateTime();  // names the database kept aside

    QString arquivoNovo() const;      // the copy, beside the database
    QString arquivoAnterior() const;  // the database as it was before, kept under its own name
    // Before the script: removes a copy an interrupted restore left.
    void preparar() const;
    HandOverScript script() const;
};

// The one .fbk inside a zip archive, extracted into a new private scratch folder (`pasta`
// receives it) with the manifest when the archive has one. Throws std::runtime_error with the
// user's message when the archive holds no .fbk or several, or cannot be read.
QString extrairCompactado(const QString& zip, QString* pasta);

// The manifest of a backup (.fbk or .zip), when it has one.
std::optional<ManifestoBackup> manifestoDe(const QString& arquivo);
// Where the manifest of the backup file `fbk` (plain or extracted) lies.
QString caminhoManifesto(const QString& fbk, const QString& pastaExtraida);

// What the restore's question tells of a backup: when it was made and what it holds.
QString descricao(const QString& arquivo);

// A host name or address of this computer (an empty host is the local one).
bool servidorLocal(const QString& servidor);

// Attachments to the database of `db` other than this connection.
int outrasConexoes(const QSqlDatabase& db);
// Those attachments as "ADDRESS (PROGRAM, processo PID)".
QStringList conectados(const QSqlDatabase& db);

// Why the database cannot be replaced now, or empty: it lives on another computer, or other
// workstations are attached to it.
QString recusaRestauracao(const CriacaoBanco& banco, int outrasConexoes);

}  // namespace BackupRestauracao
