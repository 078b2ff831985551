#pragma once
// The match screen from its template, with a recording audio player, and a finger that taps
// through the real event system.
#include <string>

#include "frontend/AudioManeger.h"
#include "frontend/SfxSettingsListener.h"
#include "match/SingGamePlayer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "scenes/GameScreenTemplate.h"
#include "support/TestApp.h"

namespace screen_test {

inline NullAudioBackend& Audio() { return dynamic_cast<NullAudioBackend&>(AudioDevice::Of(App::Current()).Backend()); }

// Volumes of every play of a sound, in call order.
inline std::vector<float> PlayedVolumes(const std::string& clip) {
    std::vector<float> out;
    for (const AudioRecord& r : Audio().Records())
        if (r.clipName == clip && r.kind == AudioRecordKind::Play) out.push_back(r.volume);
    return out;
}

// The persistent player, following both effects sliders as the menu's is.
inline AudioManeger* MakeAudio(App& app) {
    GameObject* o = app.CreateObject("AudioManeger");
    o->SetActive(false);
    auto* a = o->AddComponent<AudioManeger>();
    a->sounds = AudioManeger::DefaultSounds();
    o->AddComponent<SfxSettingsListener>();
    o->SetActive(true);
    return a;
}

inline Vec2 Centre(const GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect().center(); }

inline void Tap(TestApp& t, Vec2 at) {
    Input::Of(t.app()).TouchDown(at);
    t.Step();
    Input::Of(t.app()).TouchUp();
    t.Step();
}

inline SingGamePlayer* MakeScreen(App& app) {
    if (!app.TemplatesRegistry().Has(GameScreenTemplate::kSingGamePlayer))
        GameScreenTemplate::Register(app.TemplatesRegistry());
    GameObject* root = app.TemplatesRegistry().Instantiate(GameScreenTemplate::kSingGamePlayer);
    return root ? root->GetComponent<SingGamePlayer>() : nullptr;
}

inline GameObject& Ui(const SingGamePlayer& screen, const std::string& path) {
    Transform* t = screen.transform().Find(path);
    if (!t) throw std::runtime_error("no '" + path + "' on the match screen");
    return t->gameObject();
}

inline const char kSafeArea[] = "Canvas/Panel_SafeArea/";

// The turn marker of a seat: the first image of its panel.
inline Color Marker(const SingGamePlayer& screen, int seat) {
    return screen.players[static_cast<size_t>(seat)]->GetComponentInChildren<UiImage>(true)->color;
}

inline bool QueenShown(const SingGamePlayer& screen, int seat) {
    return screen.players[static_cast<size_t>(seat)]->transform().Find(SingGamePlayer::kQueenMarker)->gameObject()
        .ActiveInHierarchy();
}

}  // namespace screen_test
