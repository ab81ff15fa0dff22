/*
 * Starts a sound from the app folder and returns at once; the QSoundEffect, parented to the
 * application, deletes itself once playing stops or loading fails.
 */
#include "Sound.h"

#include "AppFolder.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

bool tocarSomAssincrono(const QString& arquivo)
{
    const QFileInfo file(AppFolder::filePath(arquivo));
    if (!QCoreApplication::instance() || !file.isFile() || QMediaDevices::audioOutputs().isEmpty())
        return false;

    // The effect lives until it has played (or failed); the application owns it meanwhile.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    // Play waits for Ready because the source loads asynchronously; the connections come before
    // setSource so no status change is missed.
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
        else if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}
