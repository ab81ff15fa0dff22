#pragma once

#include <QString>

// Plays a sound file from the app folder ("conectado.wav", "bemvindo.wav") without
// waiting for it. Silent when the file is missing, when there is no audio output or
// when the file cannot be played. True when playback was started.
bool tocarSomAssincrono(const QString& arquivo);
