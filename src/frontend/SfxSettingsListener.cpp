#include "frontend/SfxSettingsListener.h"

#include "frontend/AudioManeger.h"
#include "frontend/GameSettings.h"
#include "frontend/Settings.h"
#include "platform/core/GameObject.h"

void SfxSettingsListener::OnEnable() {
    subscriptions_ += Settings::S(app()).onSfxChange.Subscribe([this](float v) { Apply(v); });
    subscriptions_ += GameSettings::S(app()).onSfxChange.Subscribe([this](float v) { Apply(v); });
}

void SfxSettingsListener::Apply(float volume) {
    AudioManeger* player = gameObject().GetComponent<AudioManeger>();
    if (player && player == AudioManeger::audioManegerInstance(app())) player->ChangeSfx(volume);
}
