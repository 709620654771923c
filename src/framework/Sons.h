#pragma once
// The terminal's two sounds. Each is a wave file, played when it exists; a
// missing file gives the system beep instead and a failing player is
// ignored, so a sound never stops what the operator is doing.
//
// Files: the environment variables TALVO_SOM_ERRO and TALVO_SOM_OK hold
// their paths; unset, "Erro.wav" and "ok.wav" in the folder "sons" beside
// the host program.

#include <QString>

class QSoundEffect;

#include <functional>

namespace talvo {

QString ArquivoSomErro();
QString ArquivoSomOk();

void SomErro();
void SomOk();

// The player kept for a sound file, nullptr when none was made; players
// belong to no window and not to the application.
QSoundEffect* PlayerDoSom(const QString& arquivo);
// Frees the players the sounds made (the library does when it is released).
void LiberaSons();

// Replaces the system beep (tests listen to it); an empty function restores it.
void InstalaBeep(std::function<void()> beep);

} // namespace talvo
