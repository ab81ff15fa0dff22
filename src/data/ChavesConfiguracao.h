#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Several keys of the settings table read together, as a window reads its own when shown. The
// keys formBanco->qConfiguracoes lacks are created (empty value, the description given) by one
// statement and the dataset is read again once, instead of a write and a read back per key: a
// window's first opening pays a few round trips to a server, not a few for every key.
namespace ChavesConfiguracao {

// Values of the keys (found ignoring case); a key created now reads as empty, one another
// workstation created meanwhile as it stored it. Throws DatabaseError.
QHash<QString, QString> ler(const QStringList& chaves, const std::function<QString(const QString&)>& descricao);
// The program's settings, described as funcaoPegaConfig describes a key it creates; on an error
// each key is read as funcaoPegaConfig reads it (nothing reaches the user).
QHash<QString, QString> doPrograma(const QStringList& chaves);

// The keys the main windows read as they open, made known before the start-up (no database work)
// with the description a key created for them gets.
void conhecer(const QStringList& chaves, const QString& descricao);
void conhecerDoPrograma(const QStringList& chaves);
// The start-up's opening of formBanco->qConfiguracoes: the known keys it lacks (a new database,
// or a version with new windows) are created together, so no window's first opening writes to
// the server. Throws DatabaseError when the table cannot be read; a failed creation is left to
// the windows, which create their own keys as before.
void abrir();

}  // namespace ChavesConfiguracao
