/*
 * Builds the hand-over scripts that back up or restore the database with the server's tools while
 * the program is stopped, plus helpers that read archives and manifests and find who is attached.
 * A Backup's preparar() must run before script(), because script() builds its gbak, sealing and
 * archiving commands around the scratch folder that preparar() creates. A Restauracao's preparar()
 * clears a copy an interrupted restore left. Each script writes under a temporary name, has the
 * program prove the result, and only then renames it into place; its failure steps remove the
 * partial file and, for a restore, put the old database back.
 */
#include "BackupRestauracao.h"

#include "AppFolder.h"
#include "BackupTool.h"
#include "Descritores.h"
#include "FuncoesTexto.h"
#include "Globais.h"
#include "ModoVerificacao.h"
#include "RotacaoBackups.h"
#include "SqlRunner.h"
#include "TravaArquivo.h"
#include "VerificacaoBanco.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <stdexcept>

namespace BackupRestauracao {

namespace {

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// A folder only this user reads, for a copy on its way into or out of an archive.
QString pastaPrivada(const char* prefixo)
{
    // QTemporaryDir replaces the XXXXXX tail with random characters, so two runs started together
    // get different folders.
    QTemporaryDir pasta(QDir::tempPath() + QLatin1Char('/') + QLatin1String(prefixo) + QStringLiteral("-XXXXXX"));
    if (!pasta.isValid())
        throw std::runtime_error(QStringLiteral("Não foi possível criar uma pasta temporária: %1")
                                     .arg(pasta.errorString())
                                     .toStdString());
    // Auto-removal is off because the folder must outlive this function: the script's final step
    // removes it, or extrairCompactado does when extraction fails.
    pasta.setAutoRemove(false);
    return pasta.path();
}

// An archive member name bsdtar never reads as an option.
QString membro(const QString& nome)
{
    // Example: "-x.fbk" becomes "./-x.fbk", and any name not starting with "-" passes unchanged.
    return nome.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + nome : nome;
}

// Runs the archiver to the end with no timeout and returns its standard output whatever the
// outcome. *ok is true only on a normal exit with code 0, and a process that never started also
// gives false.
QString executarArquivador(const QStringList& argumentos, bool* ok)
{
    // The engine opened its files without close-on-exec; the archiver must not keep them.
    Descritores::fecharNaExecucao();
    QProcess arquivador;
    arquivador.start(BackupTool::caminhoArquivador(), argumentos);
    *ok = arquivador.waitForFinished(-1) && arquivador.exitStatus() == QProcess::NormalExit
          && arquivador.exitCode() == 0;
    return QString::fromUtf8(arquivador.readAllStandardOutput());
}

// Takes the settings by value and returns a copy that points at another file with every other
// field kept, so the restored copy and the kept-aside database are addressed the same way as the
// live one.
CriacaoBanco comArquivo(CriacaoBanco banco, const QString& arquivo)
{
    banco.banco = arquivo;
    return banco;
}

}  // namespace

QString nomeBase()
{
    // Example: NomePrograma "Meu Salão" and version "2.1" give "meu salão_2.1", then "meu
    // salao_2.1" without accents, then "meu_salao_2_1".
    return funcaoRemoverAcentos((Globais::NomePrograma + QLatin1Char('_') + Globais::VersaoPrograma).toLower())
        .replace(QLatin1Char(' '), QLatin1Char('_'))
        .replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString nomeProposto(const QDate& dia)
{
    // The day is zero-padded as yyyy_MM_dd, so proposed names sort in day order.
    return nomeBase() + QStringLiteral("_backup_") + dia.toString(QStringLiteral("yyyy_MM_dd"));
}

QString arquivoAutomatico(const QDate& dia)
{
    // Automatic backups go into one subfolder per year and always end in ".fbk", so compactado()
    // is false for them.
    return AppFolder::filePath(QStringLiteral("backups/") + dia.toString(QStringLiteral("yyyy")) + QLatin1Char('/')
                               + nomeProposto(dia) + QStringLiteral(".fbk"));
}

bool compactado(const QString& arquivo)
{
    // Only the extension decides, in any case: "COPIA.ZIP" counts. Anything else is treated as a
    // plain gbak file.
    return arquivo.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

namespace {

// preparar() writes the counts under this name and script() hands the same path to the sealing
// step, so both must use it.
const QString NomeContagem = QStringLiteral("contagem-do-banco.json");

}  // namespace

void Backup::preparar()
{
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // mkpath creates every missing level and also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(nativo(pasta)).toStdString());
    // The script writes the partial backup and its manifest under these names, so whatever an
    // interrupted run left there is cleared first.
    QFile::remove(arquivo + QStringLiteral(".tmp"));
    QFile::remove(arquivo + QStringLiteral(".tmp") + ManifestoBackup::sufixoAoLado());
    // Each call makes a new folder and overwrites pastaTemporaria; script() relies on it having
    // been set.
    pastaTemporaria = pastaPrivada("velora-backup");
    // The count file exists only when counts were taken; otherwise script() passes an empty path
    // to the sealing step.
    if (contagemDoBanco && !contagemDoBanco->gravar(QDir(pastaTemporaria).filePath(NomeContagem)))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a contagem do banco de dados em \"%1\".")
                                     .arg(nativo(pastaTemporaria))
                                     .toStdString());
}

QString Backup::manifesto() const
{
    return arquivo + ManifestoBackup::sufixoAoLado();
}

// Steps in order: gbak into a partial name, the sealing check, archiving for a zip, the renames,
// then rotation and the extra copy. Failure steps and a final cleanup are added last.
HandOverScript Backup::script() const
{
    HandOverScript s;
    BackupTool::setCredentials(s, banco.usuario, banco.senha);
    s.setRestart(reiniciar);
    s.setOutcome(QStringLiteral("Backup concluído: \"%1\".").arg(nativo(arquivo)));
    const QString parcial = arquivo + QStringLiteral(".tmp");
    const QString manifestoParcial = parcial + ManifestoBackup::sufixoAoLado();
    const QString semAlteracao = QStringLiteral("; o banco de dados não foi alterado.");
    // An empty verificador means this same executable proves the copy in its verification mode.
    const QString programa = verificador.isEmpty() ? QCoreApplication::applicationFilePath() : verificador;
    // The path is empty when no counts were taken or preparar() has not run, and sealing then has
    // no count file to compare.
    const QString contagem = contagemDoBanco && !pastaTemporaria.isEmpty() ? QDir(pastaTemporaria).filePath(NomeContagem)
                                                                         : QString();
    // The backup proves itself as part of its own step: an unproven one never takes its name.
    const QString falhou = QStringLiteral("O backup falhou (gbak) ou não se confirmou íntegro") + semAlteracao;
    const QStringList papel = BackupTool::argumentosPapel(banco.usuario);
    // Compressed: gbak writes the .fbk into the scratch folder, sealing writes the manifest beside
    // it under its member name, and bsdtar packs both into the .tmp. Example: "dados.zip" gives
    // the member "dados.fbk", and "a.b.zip" gives "a.b.fbk", since completeBaseName drops only the
    // last suffix.
    if (compactado(arquivo)) {
        const QString interno = QFileInfo(arquivo).completeBaseName() + QStringLiteral(".fbk");
        const QString fbk = QDir(pastaTemporaria).filePath(interno);
        s.addCommand(ShellCommand(BackupTool::caminhoGbak(),
                                  QStringList{QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-t")}
                                      + papel + QStringList{banco.destino(), fbk})
                         .failingWith(falhou));
        s.checkLastCommand(ShellCommand(
            programa, ModoVerificacao::argumentosSelagem(
                          fbk, QDir(pastaTemporaria).filePath(ManifestoBackup::nomeNoCompactado()), contagem)));
        // -C enters the scratch folder so members are stored under bare names, and "--" ends the
        // options before the member list.
        s.addCommand(ShellCommand(BackupTool::caminhoArquivador(),
                                  {QStringLiteral("--format"), QStringLiteral("zip"), QStringLiteral("-c"),
                                   QStringLiteral("-f"), parcial, QStringLiteral("-C"), pastaTemporaria,
                                   QStringLiteral("--"), membro(interno), ManifestoBackup::nomeNoCompactado()})
                         .failingWith(QStringLiteral("A compactação do backup falhou (bsdtar)") + semAlteracao));
    } else {
        // Plain: gbak writes straight to the .tmp name, and the manifest goes to the .tmp name
        // plus its suffix, both beside the destination until renamed.
        s.addCommand(ShellCommand(BackupTool::caminhoGbak(), QStringList{QStringLiteral("-b"), QStringLiteral("-v"),
                                                                         QStringLiteral("-t")}
                                                                 + papel + QStringList{banco.destino(), parcial})
                         .failingWith(falhou));
        s.checkLastCommand(ShellCommand(programa, ModoVerificacao::argumentosSelagem(parcial, manifestoParcial, contagem)));
    }
    // The scratch folder is registered as a final step, apart from the success and failure paths.
    if (!pastaTemporaria.isEmpty())
        s.addFinally(ShellCommand::removeFolder(pastaTemporaria));
    const QString naoGravou = QStringLiteral("Não foi possível gravar o backup em \"%1\"").arg(nativo(arquivo)) + semAlteracao;
    if (compactado(arquivo)) {
        // A zip carries its manifest inside, so one rename is enough.
        s.addCommand(ShellCommand::move(parcial, arquivo).failingWith(naoGravou));
    } else {
        // The backup and its manifest take their names together, after an earlier copy of the
        // same name lost its manifest: a file never shows as proven by another file's manifest.
        s.addCommand(ShellCommand::remove(manifesto()).failingWith(naoGravou));
        s.addCommand(ShellCommand::move(parcial, arquivo).failingWith(naoGravou));
        s.addCommand(ShellCommand::move(manifestoParcial, manifesto()).failingWith(naoGravou));
    }
    // Past this point the backup is whole and proven: what fails later (pruning, the extra copy)
    // says so and leaves it as it is.
    if (!pastaRodizio.isEmpty()) {
        // Rotation is placed after the renames, so pruning comes only once the new backup has its
        // final name.
        s.addCommand(ShellCommand(programa, ModoVerificacao::argumentosRodizio(pastaRodizio))
                         .failingWith(QStringLiteral("O backup foi gravado em \"%1\", mas as cópias antigas da pasta "
                                                     "\"%2\" não puderam ser apagadas.")
                                          .arg(nativo(arquivo), nativo(pastaRodizio))));
    }
    if (!pastaCopia.isEmpty()) {
        // Its manifest follows at the next start, from inside the program (CopiasBackup::avisoCopiaExtra).
        s.addCommand(ShellCommand::copy(arquivo, pastaCopia)
                         .failingWith(QStringLiteral("O backup foi gravado e verificado em \"%1\", mas a cópia extra "
                                                     "não foi feita: a pasta \"%2\" não existe ou não permite "
                                                     "gravação.")
                                          .arg(nativo(arquivo), nativo(pastaCopia))));
    }
    // Only a plain backup has a partial manifest beside it; a zip's manifest stays in the scratch
    // folder, which the final step removes.
    s.addOnFailure(ShellCommand::remove(parcial));
    if (!compactado(arquivo))
        s.addOnFailure(ShellCommand::remove(manifestoParcial));
    return s;
}

QString Restauracao::arquivoNovo() const
{
    return VerificacaoBanco::arquivoRestaurando(banco.banco);
}

QString Restauracao::arquivoAnterior() const
{
    // momento is fixed when the Restauracao is built, so every call here within one script gives
    // the same name.
    return RotacaoBackups::nomeAnterior(banco.banco, momento);
}

void Restauracao::preparar() const
{
    // gbak -c never writes over a file, so a leftover copy would make the restore fail.
    QFile::remove(arquivoNovo());
}

HandOverScript Restauracao::script() const
{
    HandOverScript s;
    BackupTool::setCredentials(s, banco.usuario, banco.senha);
    const QString semAlteracao = QStringLiteral("; o banco de dados não foi alterado.");
    // The copy is created by the program's user and is its own; the database in place may be
    // the administrator's, and its shutdown takes the role.
    const QStringList papel = BackupTool::argumentosPapel(banco.usuario);
    // Existence is checked when the script is built, not when it runs. With no database in place,
    // the shutdown, move-aside, online, rotation and put-back steps are all left out.
    const bool haAnterior = QFileInfo::exists(banco.banco);
    s.setOutcome(haAnterior ? QStringLiteral("Restauração concluída. O banco de dados anterior foi guardado como \"%1\".")
                                  .arg(nativo(arquivoAnterior()))
                            : QStringLiteral("Restauração concluída."));
    // novo reaches the copy's file with the same connection settings, for gbak -c and for the
    // checks.
    const CriacaoBanco novo = comArquivo(banco, arquivoNovo());
    // -c creates the copy and never writes over a file.
    s.addCommand(ShellCommand(BackupTool::caminhoGbak(), {QStringLiteral("-c"), QStringLiteral("-v"), arquivo, novo.destino()})
                     .failingWith(QStringLiteral("A restauração falhou (gbak)") + semAlteracao));
    const QString programa = verificador.isEmpty() ? QCoreApplication::applicationFilePath() : verificador;
    // The program opens the restored copy and checks it before anything touches the live database.
    s.addCommand(ShellCommand(programa, ModoVerificacao::argumentos(novo))
                     .failingWith(QStringLiteral("A cópia restaurada está incompleta ou danificada") + semAlteracao));
    // An empty manifest marks a backup without one, and the comparison is skipped; only gbak and
    // the check guard the copy.
    if (!manifesto.isEmpty()) {
        // The same command is used as the step and is also given to explainLastFailure.
        const ShellCommand comparar(programa, ModoVerificacao::argumentosComparacao(novo, manifesto));
        s.addCommand(ShellCommand(comparar).failingWith(
            QStringLiteral("A cópia restaurada não confere com o manifesto do backup") + semAlteracao));
        s.explainLastFailure(comparar);
    }
    // Full shutdown admits nobody new and fails while anybody (another program on this file,
    // another workstation) is still attached: the swap happens only with the database free.
    if (haAnterior) {
        // -attach 0 gives attachments no time to leave: the shutdown fails at once while any
        // remain.
        s.addCommand(ShellCommand(BackupTool::caminhoGfix(), QStringList{QStringLiteral("-shut"), QStringLiteral("full"),
                                                                         QStringLiteral("-attach"), QStringLiteral("0")}
                                                                 + papel + QStringList{banco.destino()})
                         .failingWith(QStringLiteral("O banco de dados está em uso e não foi substituído; nada foi "
                                                     "alterado. Feche o programa em todos os computadores e restaure "
                                                     "de novo.")));
        // The users still attached are listed through the program's argumentosConectados mode.
        s.explainLastFailure(ShellCommand(programa, ModoVerificacao::argumentosConectados(banco)));
    }
    const QString naoTrocou = QStringLiteral("Não foi possível pôr a cópia restaurada no lugar do banco de dados") + semAlteracao;
    // The old database moves aside before the copy takes its name. If the second move fails, the
    // failure step moveIfMissing puts the old file back.
    if (haAnterior)
        s.addCommand(ShellCommand::move(banco.banco, arquivoAnterior()).failingWith(naoTrocou));
    s.addCommand(ShellCommand::move(arquivoNovo(), banco.banco).failingWith(naoTrocou));
    // The database kept aside opens again like any other, should it be needed.
    if (haAnterior)
        s.addCommand(ShellCommand(BackupTool::caminhoGfix(), QStringList{QStringLiteral("-online")} + papel
                                                                 + QStringList{comArquivo(banco, arquivoAnterior()).destino()})
                         .failingWith(QStringLiteral("Restauração concluída, mas o banco de dados anterior, guardado "
                                                     "como \"%1\", ficou desligado (gfix -online).")
                                          .arg(nativo(arquivoAnterior()))));
    // The databases kept by earlier restores stay until the rotation's rules let them go.
    if (haAnterior)
        s.addCommand(ShellCommand(programa, ModoVerificacao::argumentosRodizioAnteriores(banco.banco))
                         .failingWith(QStringLiteral("Restauração concluída; o banco de dados anterior foi guardado como "
                                                     "\"%1\", mas os guardados em restaurações mais antigas não "
                                                     "puderam ser apagados pelo rodízio.")
                                          .arg(nativo(arquivoAnterior()))));
    // Failure steps: drop the copy, restore the old file only if the database name is empty, then
    // bring the database back online.
    s.addOnFailure(ShellCommand::remove(arquivoNovo()));
    if (haAnterior) {
        s.addOnFailure(ShellCommand::moveIfMissing(arquivoAnterior(), banco.banco));
        // Back online when the shutdown went through and the swap did not.
        s.addOnFailure(ShellCommand(BackupTool::caminhoGfix(), QStringList{QStringLiteral("-online")} + papel
                                                                   + QStringList{banco.destino()}));
    }
    // Set when the backup came from a zip that extrairCompactado unpacked.
    if (!pastaTemporaria.isEmpty())
        s.addFinally(ShellCommand::removeFolder(pastaTemporaria));
    return s;
}

QString extrairCompactado(const QString& zip, QString* pasta)
{
    bool ok = false;
    // bsdtar -t lists one member per line; empty lines are dropped.
    const QStringList membros = executarArquivador({QStringLiteral("-t"), QStringLiteral("-f"), zip}, &ok)
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!ok)
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo compactado \"%1\".").arg(nativo(zip)).toStdString());
    QStringList backups;
    // The extension check ignores case, so "DADOS.FBK" counts; exactly one such member is
    // required.
    for (const QString& m : membros) {
        if (m.endsWith(QStringLiteral(".fbk"), Qt::CaseInsensitive))
            backups << m;
    }
    if (backups.size() != 1) {
        throw std::runtime_error(
            (backups.isEmpty()
                 ? QStringLiteral("O arquivo compactado \"%1\" não contém nenhum backup (arquivo .fbk).")
                 : QStringLiteral("O arquivo compactado \"%1\" contém mais de um backup (arquivos .fbk); extraia o "
                                  "desejado e restaure-o diretamente."))
                .arg(nativo(zip))
                .toStdString());
    }
    const QString destino = pastaPrivada("velora-restauracao");
    QStringList extrair{QStringLiteral("-x"), QStringLiteral("-f"), zip, QStringLiteral("-C"), destino,
                        QStringLiteral("--"), membro(backups.first())};
    // The manifest is extracted only when a member has exactly its name.
    if (membros.contains(ManifestoBackup::nomeNoCompactado()))
        extrair << ManifestoBackup::nomeNoCompactado();
    executarArquivador(extrair, &ok);
    const QString fbk = QDir(destino).filePath(backups.first());
    // Both the exit status and the file's presence are checked. On failure the scratch folder is
    // removed and *pasta is left untouched.
    if (!ok || !QFileInfo(fbk).isFile()) {
        QDir(destino).removeRecursively();
        throw std::runtime_error(
            QStringLiteral("Não foi possível extrair o backup do arquivo compactado \"%1\".").arg(nativo(zip)).toStdString());
    }
    *pasta = destino;
    return fbk;
}

std::optional<ManifestoBackup> manifestoDe(const QString& arquivo)
{
    if (!compactado(arquivo))
        return ManifestoBackup::ler(arquivo + ManifestoBackup::sufixoAoLado());
    bool ok = false;
    // -O writes the member to standard output. A missing manifest member or any bsdtar failure
    // gives no manifest.
    const QString texto = executarArquivador({QStringLiteral("-x"), QStringLiteral("-O"), QStringLiteral("-f"), arquivo,
                                              ManifestoBackup::nomeNoCompactado()},
                                             &ok);
    return ok ? ManifestoBackup::deJson(texto.toUtf8()) : std::nullopt;
}

QString caminhoManifesto(const QString& fbk, const QString& pastaExtraida)
{
    // An empty pastaExtraida means a plain .fbk with its manifest beside it.
    return pastaExtraida.isEmpty() ? fbk + ManifestoBackup::sufixoAoLado()
                                   : QDir(pastaExtraida).filePath(ManifestoBackup::nomeNoCompactado());
}

QString descricao(const QString& arquivo)
{
    const auto manifesto = manifestoDe(arquivo);
    // The manifest's date is used when valid; otherwise the file's modification time is.
    const QDateTime feito = manifesto && manifesto->data.isValid() ? manifesto->data : QFileInfo(arquivo).lastModified();
    return QStringLiteral("Feito em %1 às %2: %3")
        .arg(feito.toString(QStringLiteral("dd/MM/yyyy")), feito.toString(QStringLiteral("HH:mm")),
             manifesto ? manifesto->resumo()
                       : QStringLiteral("backup sem manifesto (de uma versão anterior do programa), sem resumo do conteúdo."));
}

// Example: "", "localhost" (any case) or this computer's host name are local. A loopback address,
// or one held by any of this computer's interfaces, is local too. Any other name that is not an
// address is remote, with no lookup.
bool servidorLocal(const QString& servidor)
{
    const QString nome = servidor.trimmed();
    if (nome.isEmpty() || nome.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || nome.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress endereco(nome);
    if (endereco.isNull())
        return false;
    return endereco.isLoopback() || QNetworkInterface::allAddresses().contains(endereco);
}

namespace {

// Every attachment but this connection and the engine's own (garbage collector, cache writer).
const char* const OutrasAnexacoes = "FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                    "COALESCE(MON$SYSTEM_FLAG, 0) = 0";

}  // namespace

int outrasConexoes(const QSqlDatabase& db)
{
    // The counted attachments leave out this connection and the engine's own, so zero means nobody
    // else is attached.
    return SqlRunner::scalar(db, QStringLiteral("SELECT COUNT(*) ") + QLatin1String(OutrasAnexacoes)).toInt();
}

QStringList conectados(const QSqlDatabase& db)
{
    QSqlQuery q = SqlRunner::prepare(
        db, QStringLiteral("SELECT MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS, MON$REMOTE_PID ") + QLatin1String(OutrasAnexacoes), {});
    SqlRunner::exec(q);
    QStringList quem;
    while (q.next()) {
        // An attachment without a remote address is shown as this computer.
        const QString endereco = q.value(0).toString().trimmed();
        quem << QStringLiteral("%1 (%2, processo %3)")
                    .arg(endereco.isEmpty() ? QStringLiteral("neste computador") : endereco,
                         q.value(1).toString().trimmed(), q.value(2).toString());
    }
    return quem;
}

QString recusaRestauracao(const CriacaoBanco& banco, int outras)
{
    // Checks in order: an embedded database skips the server test, and the other-attachments test
    // comes second. Example: embedded with outras = 2 gives the close-the-workstations message.
    if (!banco.embutido && !servidorLocal(banco.servidor))
        return QStringLiteral("Faça a restauração no computador principal (servidor).");
    if (outras > 0)
        return QStringLiteral("Feche o programa nas outras estações antes de restaurar.");
    return {};
}

}  // namespace BackupRestauracao
