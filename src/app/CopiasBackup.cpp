/*
 * Finds, describes and duplicates the program's backup copies. listar gathers .fbk and .zip files
 * from the automatic folder tree and the extra folder's top level into Copia records, dated by
 * their manifest when one exists and sorted newest first. anteriores wraps the databases a restore
 * kept aside. ultimaVerificada and textoIdade turn such a list into the notices panel's line.
 * copiarPara and avisoCopiaExtra put a copy and its manifest into the extra folder through
 * copiarArquivo's partial-then-rename step.
 */
#include "CopiasBackup.h"

#include "AppFolder.h"
#include "BackupRestauracao.h"
#include "IniFile.h"
#include "ManifestoBackup.h"
#include "RotacaoBackups.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace CopiasBackup {

QString pastaAutomatica()
{
    return AppFolder::filePath(QStringLiteral("backups"));
}

QString pastaExtra()
{
    // Read anew from config-local.ini on each call; trimming makes a setting of only spaces mean
    // no extra folder.
    return IniFile(AppFolder::filePath(QStringLiteral("config-local.ini")))
        .readString(QStringLiteral("Backup"), QStringLiteral("CaminhoAutomatico"))
        .trimmed();
}

namespace {

void acrescentar(QList<Copia>& copias, const QString& pasta, QDirIterator::IteratorFlags modo)
{
    if (pasta.isEmpty())
        return;
    // Only files matching either extension are returned; modo decides whether subfolders are
    // walked.
    QDirIterator it(pasta, {QStringLiteral("*.fbk"), QStringLiteral("*.zip")}, QDir::Files, modo);
    while (it.hasNext()) {
        const QFileInfo arquivo(it.next());
        const auto manifesto = BackupRestauracao::manifestoDe(arquivo.filePath());
        // A manifest with a valid date dates the copy; otherwise the file's modification time
        // does. verificada only records that a manifest was found, even one whose date is invalid.
        copias << Copia{arquivo.filePath(), manifesto && manifesto->data.isValid() ? manifesto->data : arquivo.lastModified(),
                        arquivo.size(), manifesto.has_value(), QDir::toNativeSeparators(arquivo.absolutePath())};
    }
}

bool copiarArquivo(const QString& origem, const QString& destino)
{
    // The copy lands under a .tmp name and is renamed only when whole, so the destination never
    // holds a half-written file under its real name.
    const QString parcial = destino + QStringLiteral(".tmp");
    QFile::remove(parcial);
    if (!QFile::copy(origem, parcial))
        return false;
    // QFile::copy and rename do not overwrite, hence both removals beforehand.
    QFile::remove(destino);
    if (QFile::rename(parcial, destino))
        return true;
    // A failed rename leaves no partial behind; by then the old destination has already been
    // removed.
    QFile::remove(parcial);
    return false;
}

}  // namespace

QList<Copia> listar(const QString& automatica, const QString& extra)
{
    QList<Copia> copias;
    acrescentar(copias, automatica, QDirIterator::Subdirectories);
    // Only the folder itself: a share's whole tree could be large.
    if (!extra.isEmpty() && QDir::cleanPath(QFileInfo(extra).absoluteFilePath()) != QDir::cleanPath(QFileInfo(automatica).absoluteFilePath()))
        acrescentar(copias, extra, QDirIterator::NoIteratorFlags);
    // Newest first by data; stable_sort keeps the iteration order among copies with equal dates.
    std::stable_sort(copias.begin(), copias.end(), [](const Copia& a, const Copia& b) { return a.data > b.data; });
    return copias;
}

QList<Copia> anteriores(const QString& banco)
{
    QList<Copia> copias;
    for (const RotacaoBackups::Copia& a : RotacaoBackups::anterioresDe(banco)) {
        const QFileInfo arquivo(a.arquivo);
        // Marked bancoAnterior and never verificada, so ultimaVerificada skips them even in a
        // merged list.
        copias << Copia{a.arquivo, a.quando, arquivo.size(), false, QDir::toNativeSeparators(arquivo.absolutePath()), true};
    }
    return copias;
}

QDateTime ultimaVerificada(const QList<Copia>& copias)
{
    QDateTime ultima;
    for (const Copia& c : copias) {
        // Only verified backups count, never restored-aside databases; a null result means none
        // qualified.
        if (c.verificada && !c.bancoAnterior && (ultima.isNull() || c.data > ultima))
            ultima = c.data;
    }
    return ultima;
}

QString textoIdade(const QDateTime& ultima, const QDateTime& agora, bool* atrasada)
{
    if (!ultima.isValid()) {
        *atrasada = true;
        return QStringLiteral("Nenhuma cópia de segurança verificada");
    }
    // Counts calendar days, not 24-hour spans: a copy made at 23:50 and seen at 00:10 is 1 day
    // old. With DiasAteAlerta at 7, 8 days is late and 7 is not.
    const qint64 dias = ultima.date().daysTo(agora.date());
    *atrasada = dias > DiasAteAlerta;
    // A count of zero or below, such as a copy dated after agora, reads as today.
    const QString quando = dias <= 0   ? QStringLiteral("hoje")
                           : dias == 1 ? QStringLiteral("há 1 dia")
                                       : QStringLiteral("há %1 dias").arg(dias);
    return QStringLiteral("Última cópia verificada: %1 [%2]").arg(quando, ultima.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

bool copiarPara(const QString& fbk, const QString& pasta)
{
    const QDir destino(pasta);
    const QString nome = QFileInfo(fbk).fileName();
    // A missing folder is not created; the call just fails.
    if (!destino.exists() || !copiarArquivo(fbk, destino.filePath(nome)))
        return false;
    const QString manifesto = fbk + ManifestoBackup::sufixoAoLado();
    // A copy without a manifest counts as done. With one, success also needs the manifest copied
    // under the file's name plus the suffix.
    return !QFile::exists(manifesto) || copiarArquivo(manifesto, destino.filePath(nome + ManifestoBackup::sufixoAoLado()));
}

QString avisoCopiaExtra(const QString& automatica, const QString& extra)
{
    if (extra.isEmpty())
        return {};
    const QFileInfo pasta(extra);
    if (pasta.isDir() && pasta.isWritable()) {
        QString ultima;
        QDateTime quando;
        // Candidates are only .fbk files with a readable manifest; the one with the newest
        // manifest date is what the extra folder must hold.
        QDirIterator it(automatica, {QStringLiteral("*.fbk")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            const auto manifesto = ManifestoBackup::ler(arquivo + ManifestoBackup::sufixoAoLado());
            if (manifesto && (ultima.isEmpty() || manifesto->data > quando)) {
                ultima = arquivo;
                quando = manifesto->data;
            }
        }
        if (ultima.isEmpty())
            return {};
        const QFileInfo la(QDir(extra).filePath(QFileInfo(ultima).fileName()));
        // The same name, the same size and a manifest beside it count as already there; contents
        // are not compared.
        if (la.exists() && la.size() == QFileInfo(ultima).size()
            && QFile::exists(la.filePath() + ManifestoBackup::sufixoAoLado()))
            return {};
        if (copiarPara(ultima, extra))
            return {};
    }
    // Reached when the folder is missing or not writable, or when copying into it failed.
    return QStringLiteral("A cópia extra não foi feita: pasta %1 indisponível").arg(QDir::toNativeSeparators(extra));
}

}  // namespace CopiasBackup
