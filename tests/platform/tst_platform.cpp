/*
 * Runs QtTest checks of the platform helpers: the version string, short paths, process lookup,
 * starting a calculator, sound playback, and opening addresses and files. Each test builds what it
 * needs in a QTemporaryDir and puts back anything global it changes. PATH and the URL handlers are
 * restored through scope guards, and the app folder redirection through cleanup, which QtTest runs
 * after every test function. The process and calculator tests are skipped on systems where they do
 * not apply. The address test routes QDesktopServices to the receberEndereco slot, so opened URLs
 * are recorded in m_enderecos and no program is launched.
 */
#include "AppFolder.h"
#include "PlatformTestFiles.h"
#include "Desktop.h"
#include "ProcessCheck.h"
#include "ProgramVersion.h"
#include "ShortPath.h"
#include "Sound.h"

#include <QDesktopServices>
#include <QtTest>

namespace {

// A minimal PCM WAV: 8 kHz, 8 bits, mono, a tenth of a second of silence.
QByteArray silentWav()
{
    // The RIFF size counts everything after its first 8 bytes: 36 bytes of header plus 800 bytes
    // of data gives 836. At 8000 samples per second, 800 samples is the tenth of a second.
    const quint32 samples = 800;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    // This is the fmt chunk of 16 bytes: format 1 (PCM), 1 channel, 8000 samples/s, a byte rate of
    // 8000 (8000 × 1 channel × 1 byte), a block align of 1 and 8 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    // Unsigned 8-bit PCM is centred on 0x80, so repeating this byte gives silence; 0x00 would not.
    wav.append(QByteArray(samples, char(0x80)));
    return wav;
}

// Counts only direct children of the application object whose class inherits QSoundEffect; effects
// with any other parent are not counted.
int soundEffectsAlive()
{
    int alive = 0;
    for (const QObject* child : QCoreApplication::instance()->children())
        alive += child->inherits("QSoundEffect") ? 1 : 0;
    return alive;
}

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT

public slots:
    // QDesktopServices::setUrlHandler registers this by name, so it has to stay a slot. It records
    // every URL in the order Desktop hands them over.
    void receberEndereco(const QUrl& url) { m_enderecos << url; }

private slots:
    void cleanup();

    void versionIsTheProjectVersion();
    void shortPathOfAMissingPathIsThePath();
    void processCheckFindsAProgramByItsName();
    void calculatorStartsTheFirstInstalledOne();
    void soundsAreSilentWhereTheyCannotPlay();
    void addressesAndFilesGoToTheDesktop();

private:
    QList<QUrl> m_enderecos;
};

// QtTest runs this after every test function. Calling redirect with an empty path replaces the
// redirection made by soundsAreSilentWhereTheyCannotPlay, so later tests do not use its deleted
// temporary folder.
void TestPlatform::cleanup()
{
    AppFolder::redirect(QString());
}

void TestPlatform::versionIsTheProjectVersion()
{
    QCOMPARE(funcaoVersaoExe(), QStringLiteral(VELORA_PROJECT_VERSION));
    QCOMPARE(funcaoVersaoExe().split(QLatin1Char('.')).size(), 4);
}

void TestPlatform::shortPathOfAMissingPathIsThePath()
{
    // A folder that does not exist yet has no short form, on any system.
    const QString missing = QDir::tempPath() + QStringLiteral("/velora não existe/2024/");
    // The path has a space and non-ASCII characters and does not exist. It must come back
    // unchanged, trailing slash included.
    QCOMPARE(funcaoCaminhoCurtoWindows(missing), missing);
}

void TestPlatform::processCheckFindsAProgramByItsName()
{
#ifndef Q_OS_LINUX
    QSKIP("process list read from /proc");
#endif
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // Longer than the kernel's 15-character short name.
    const QString program = temp.filePath(QStringLiteral("velora_processo_de_teste"));
    // Copying sleep under a long name makes the kernel's short name a 15-character truncation. The
    // function therefore has to match the full name.
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
    // Read and execute for the owner are enough to start the copy.
    QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    // This is checked before starting, so the later positive checks can only pass because of this
    // process.
    QVERIFY(!funcaoVerificaProcessoEstaAberto(QStringLiteral("velora_processo_de_teste")));
    QProcess process;
    // Sleeps for 300 seconds, longer than the test runs; the process is killed below.
    process.start(program, {QStringLiteral("300")});
    QVERIFY(process.waitForStarted());

    QVERIFY(funcaoVerificaProcessoEstaAberto(QStringLiteral("velora_processo_de_teste")));
    // Lookup ignores case and also accepts the full path. The first 15 characters alone, which is
    // the length the kernel keeps, must not match, and neither must an empty name.
    QVERIFY(funcaoVerificaProcessoEstaAberto(QStringLiteral("VELORA_PROCESSO_DE_TESTE")));
    QVERIFY(funcaoVerificaProcessoEstaAberto(program));
    QVERIFY(!funcaoVerificaProcessoEstaAberto(QStringLiteral("velora_processo")));
    QVERIFY(!funcaoVerificaProcessoEstaAberto(QString()));

    process.kill();
    QVERIFY(process.waitForFinished());
    QVERIFY(!funcaoVerificaProcessoEstaAberto(QStringLiteral("velora_processo_de_teste")));
}

void TestPlatform::calculatorStartsTheFirstInstalledOne()
{
#ifdef Q_OS_WIN
    QSKIP("calculators looked up on PATH of a POSIX system");
#endif
    const QByteArray path = qgetenv("PATH");
    // Restores PATH on any exit, including a failed QVERIFY that returns early.
    auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // PATH now holds only the empty temporary folder, so no calculator can be found and the call
    // must return false.
    qputenv("PATH", QFile::encodeName(temp.path()));
    QVERIFY(!Desktop::abrirCalculadora());

    // Two installed: the one earlier in the list is started.
    writeExecutable(temp.filePath(QStringLiteral("xcalc")), "#!/bin/sh\n: > \"${0%/*}/xcalc.iniciada\"\n");
    writeExecutable(temp.filePath(QStringLiteral("galculator")),
                    "#!/bin/sh\n: > \"${0%/*}/galculator.iniciada\"\n");
    QVERIFY(Desktop::abrirCalculadora());
    // QTRY_VERIFY polls because the program runs on its own. Galculator starting while xcalc does
    // not shows that galculator comes first in the lookup order.
    QTRY_VERIFY(QFile::exists(temp.filePath(QStringLiteral("galculator.iniciada"))));
    QVERIFY(!QFile::exists(temp.filePath(QStringLiteral("xcalc.iniciada"))));
}

void TestPlatform::soundsAreSilentWhereTheyCannotPlay()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // Redirects the app folder, so the sound files written below are the ones asked for by name.
    AppFolder::redirect(temp.path());

    QVERIFY(!tocarSomAssincrono(QStringLiteral("conectado.wav")));  // missing file

    writeFile(temp.filePath(QStringLiteral("conectado.wav")), silentWav());
    // This file has a .wav name but text content.
    writeFile(temp.filePath(QStringLiteral("bemvindo.wav")), "isto não é um som");

    // With or without an audio output: no crash, no wait, and nothing left behind.
    tocarSomAssincrono(QStringLiteral("conectado.wav"));
    tocarSomAssincrono(QStringLiteral("bemvindo.wav"));
    // Waits, up to QTRY_COMPARE's default of 5 seconds, until no QSoundEffect is left among the
    // application's children after both the valid and the invalid file.
    QTRY_COMPARE(soundEffectsAlive(), 0);
}

void TestPlatform::addressesAndFilesGoToTheDesktop()
{
    // All four schemes go to receberEndereco, so nothing really opens and every accepted URL is
    // recorded.
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "receberEndereco");
    // Unregisters the handlers on any exit, including an early return from a failed check.
    auto unset = qScopeGuard([] {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    });
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The space, ampersand, percent sign and accented letter check that the name is encoded into a
    // file URL correctly.
    const QString file = temp.filePath(QStringLiteral("relatório & 50%.pdf"));
    writeFile(file, "%PDF");

    // An address without a scheme must reach the handler as http.
    QVERIFY(Desktop::abrirEndereco(QStringLiteral("www.exemplo.com.br/softwares/formulario_contato.php?programa=Velora")));
    QVERIFY(Desktop::abrirEndereco(QStringLiteral("mailto:suporte@exemplo.com.br")));
    QVERIFY(Desktop::abrirArquivo(file));
    QVERIFY(!Desktop::abrirArquivo(temp.filePath(QStringLiteral("não existe.pdf"))));
    QVERIFY(!Desktop::abrirEndereco(QString()));
    QVERIFY(!Desktop::abrirEndereco(file));  // a file is not an address

    // Exactly three URLs are expected. The calls with a missing file, an empty string and a file
    // path given as an address never reach a handler.
    QCOMPARE(m_enderecos,
             QList<QUrl>({QUrl(QStringLiteral("http://www.exemplo.com.br/softwares/formulario_contato.php?programa=Velora")),
                          QUrl(QStringLiteral("mailto:suporte@exemplo.com.br")), QUrl::fromLocalFile(file)}));
}

// QTEST_MAIN builds the application object and runs every private slot as a test. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
