#pragma once

#include "ConexaoBanco.h"
#include "HandOverScript.h"

#include <QDate>
#include <QString>

class QSqlDatabase;

// Backup and restore of the database with the server's backup tool, run by the hand-over script
// while the program is stopped. Nothing is left half done: a backup is written beside its file
// and renamed once whole; a restore goes into a new file beside the database, is checked by the
// program, and only then takes the database's place (the old file kept as ".anterior"). Either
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

struct Backup {
    CriacaoBanco banco;
    QString arquivo;     // .fbk, or .zip for a compressed copy
    QString pastaCopia;  // a copy of the finished file goes there; empty: no copy
    bool reiniciar = true;

    // Before the script: makes the destination's folder and, for a compressed copy, a private
    // scratch folder; removes what an interrupted backup left. Throws std::runtime_error.
    void preparar();
    HandOverScript script() const;

    QString pastaTemporaria;  // set by preparar() for a compressed copy
};

struct Restauracao {
    CriacaoBanco banco;
    QString arquivo;          // the .fbk
    QString pastaTemporaria;  // where an archive was extracted, removed at the end; empty: none
    QString verificador;      // the program that checks the copy (empty: this executable)

    QString arquivoNovo() const;      // the copy, beside the database
    QString arquivoAnterior() const;  // the database as it was before
    // Before the script: removes a copy an interrupted restore left.
    void preparar() const;
    HandOverScript script() const;
};

// The one .fbk inside a zip archive, extracted into a new private scratch folder (`pasta`
// receives it). Throws std::runtime_error with the user's message when the archive holds no
// .fbk or several, or cannot be read.
QString extrairCompactado(const QString& zip, QString* pasta);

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
