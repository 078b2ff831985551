#include "model/SoundPlayer.h"

#include "platform/core/App.h"

SoundPlayer* SoundPlayer::Of(App& app) { return app.Statics<Statics>().instance.Get(); }

void SoundPlayer::Register(App& app, SoundPlayer* player) { app.Statics<Statics>().instance = player; }

void PlaySound(App& app, const std::string& name, float volume) {
    if (SoundPlayer* player = SoundPlayer::Of(app)) player->Play(name, volume);
}
