/*
 * Makes the day's automatic database copy. fazer writes it through the engine's service manager
 * into a partial file beside the day's name. A separate process then restores it and seals it with
 * a manifest, and only after that is the file renamed into place, the automatic folder pruned and
 * the copy sent to the extra folder. iniciar runs fazer on a low-priority worker thread and posts
 * the outcome back to the main thread. emAndamento is the state they share: it blocks a second
 * start while a copy runs and lets aguardar wait for it.
 */
#include "CopiaDiaria.h"

#include "BackupRestauracao.h"
#include "CopiasBackup.h"
#include "Descritores.h"
#include "ManifestoBackup.h"
#include "ModoVerificacao.h"
#include "RotacaoBackups.h"
#include "ServicoBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <stdexcept>

namespace CopiaDiaria {

namespace {

// Guarded pointer to the running worker. It turns null once the thread deletes itself after
// finishing, which is what lets iniciar start again and aguardar return at once.
QPointer<QThread> emAndamento;

[[noreturn]] void falhar(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

}  // namespace

bool necessaria(const QDate& hoje)
{
    // Only the file's presence at the day's name decides; no partial ever sits there, because
    // fazer renames into it only after the proof.
    return !QFileInfo::exists(BackupRestauracao::arquivoAutomatico(hoje));
}

QString fazer(const CriacaoBanco& banco, const QDate& hoje, const QString& verificador)
{
    const QString arquivo = BackupRestauracao::arquivoAutomatico(hoje);
    // The copy is written under a .tmp name and gets the real name only once proven, so a failure
    // never leaves a half copy that necessaria would take as done.
    const QString parcial = arquivo + QStringLiteral(".tmp");
    const QString manifesto = arquivo + ManifestoBackup::sufixoAoLado();
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
        falhar(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath())));
    // Clears a partial left by an earlier interrupted run before the service writes a new one.
    QFile::remove(parcial);
    // An empty user falls back to SYSDBA, both for the service call and for the proving process's
    // environment.
    const QString usuario = banco.usuario.isEmpty() ? QStringLiteral("SYSDBA") : banco.usuario;
    CriacaoBanco servico = banco;
    // The service call targets service_mgr: the embedded engine is reached by that name alone, a
    // server one through destino() of the copied settings with service_mgr as the database.
    servico.banco = QStringLiteral("service_mgr");
    try {
        ServicoBackup::copiar(banco.embutido ? servico.banco : servico.destino(), usuario, banco.senha, banco.banco, parcial);
    } catch (const std::runtime_error& e) {
        // The partial is removed before rethrowing, so no unproven file stays behind.
        QFile::remove(parcial);
        falhar(QStringLiteral("A cópia do dia falhou: %1").arg(QString::fromUtf8(e.what())));
    }

    // The same proof the backup tool's copies get: restored into a scratch file and read back.
    Descritores::fecharNaExecucao();
    QProcess prova;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Credentials reach the verifier through the environment variables ISC_USER and ISC_PASSWORD.
    ambiente.insert(QStringLiteral("ISC_USER"), usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), banco.senha);
    prova.setProcessEnvironment(ambiente);
    // Stdout and stderr are merged so saida holds everything the verifier printed, for both the
    // success and the failure text.
    prova.setProcessChannelMode(QProcess::MergedChannels);
    prova.start(verificador.isEmpty() ? QCoreApplication::applicationFilePath() : verificador,
                ModoVerificacao::argumentosSelagem(parcial, manifesto));
    // Proven only when the process ran to its end, did not crash and returned 0. A process that
    // never started makes waitForFinished return false.
    const bool provada = prova.waitForFinished(-1) && prova.exitStatus() == QProcess::NormalExit && prova.exitCode() == 0;
    const QString saida = QString::fromLocal8Bit(prova.readAll()).trimmed();
    if (!provada) {
        QFile::remove(parcial);
        // The verifier may have written the manifest before failing, so both files go.
        QFile::remove(manifesto);
        falhar(QStringLiteral("A cópia do dia não se confirmou íntegra. %1").arg(saida));
    }
    // QFile::rename does not overwrite an existing target, hence the removal first.
    QFile::remove(arquivo);
    if (!QFile::rename(parcial, arquivo)) {
        QFile::remove(parcial);
        QFile::remove(manifesto);
        falhar(QStringLiteral("Não foi possível gravar a cópia do dia em \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
    }
    // Pruning runs only once the new copy is in its place.
    RotacaoBackups::rodar(CopiasBackup::pastaAutomatica());
    // A missing extra folder shows in the notices panel until the copy gets there.
    const QString extra = CopiasBackup::pastaExtra();
    if (!extra.isEmpty())
        CopiasBackup::copiarPara(arquivo, extra);
    return QStringLiteral("Cópia do dia concluída: \"%1\". %2").arg(QDir::toNativeSeparators(arquivo), saida);
}

bool iniciar(const CriacaoBanco& banco, std::function<void(bool ok, const QString& texto)> pronto, const QString& verificador)
{
    const QDate hoje = QDate::currentDate();
    // Returns false without starting when a copy is already running, today's file exists, or a
    // server database's server is not this computer.
    if (emAndamento || !necessaria(hoje) || (!banco.embutido && !BackupRestauracao::servidorLocal(banco.servidor)))
        return false;
    // Everything is captured by value so the thread owns its copies. hoje is fixed here, so a run
    // crossing midnight still writes the day it started for.
    QThread* linha = QThread::create([banco, hoje, verificador, pronto = std::move(pronto)] {
        bool ok = true;
        QString texto;
        try {
            texto = fazer(banco, hoje, verificador);
        } catch (const std::exception& e) {
            ok = false;
            texto = QString::fromUtf8(e.what());
        }
        // Queued on qApp, so pronto runs on the main thread's event loop, never on the worker.
        QMetaObject::invokeMethod(qApp, [pronto, ok, texto] { pronto(ok, texto); }, Qt::QueuedConnection);
    });
    // The thread deletes itself when it finishes, which also nulls emAndamento.
    QObject::connect(linha, &QThread::finished, linha, &QObject::deleteLater);
    emAndamento = linha;
    linha->start(QThread::LowPriority);
    return true;
}

void aguardar()
{
    // Blocks until the worker finishes; returns at once when none runs.
    if (emAndamento)
        emAndamento->wait();
}

}  // namespace CopiaDiaria
