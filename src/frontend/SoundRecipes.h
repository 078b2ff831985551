#pragma once
// The recipe of each synthesised sound, one function per sound name. Board sounds (wood, coins,
// pockets, the timer's tick) and menu sounds (clicks, whooshes, chime) live in separate files.
#include "platform/audio/SynthSignal.h"

namespace SoundRecipes {

// Each recipe adds its events; SoundSynth owns the buffer, the seed and the finishing, and
// GameSounds holds the table that names each recipe and sets its length.
void DiskPlace(SynthSignal& s);
void PiecePlace(SynthSignal& s);
void DiskWall(SynthSignal& s);
void DiskPiece(SynthSignal& s);
void PiecePiece(SynthSignal& s);
void PieceFall(SynthSignal& s);
void DiskFall(SynthSignal& s);
void Timer(SynthSignal& s);

void ButtonClick(SynthSignal& s);
void ButtonClose(SynthSignal& s);
void ButtonTrantision(SynthSignal& s);
void PanelEnter(SynthSignal& s);
void BackPressed(SynthSignal& s);
void DialogButtons(SynthSignal& s);
void Notification(SynthSignal& s);

}  // namespace SoundRecipes
