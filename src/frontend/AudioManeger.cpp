#include "frontend/AudioManeger.h"

#include "frontend/GameSounds.h"
#include "model/VolumePrefs.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"

void AudioManeger::Awake() {
    if (AudioManeger* survivor = audioManegerInstance(app()); survivor && survivor != this) {
        app().Destroy(&gameObject());
        survivor->StopTimer();
        return;
    }
    app().Statics<Statics>().audioManegerInstance = this;
    Register(app(), this);
    owner_ = true;
    app().DontDestroyOnLoad(&gameObject());
    sfxVolume = VolumePrefs::Read(app(), VolumePrefs::kSfxKey);
    auto& backend = AudioDevice::Of(app()).Backend();
    for (Sound& s : sounds) {
        if (!s.clip) s.clip = GameSounds::Clip(app(), s.name);
        s.source = backend.CreateSource(s.clip, s.volume, s.pitch, s.loop, s.spartielBlend);
    }
}

void AudioManeger::OnDestroy() {
    if (!owner_) return;
    auto& backend = AudioDevice::Of(app()).Backend();
    for (Sound& s : sounds)
        if (s.source.IsValid()) backend.DestroySource(s.source);
}

Sound* AudioManeger::FindSound(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManeger::Play(const std::string& name, float volume) {
    Sound* s = FindSound(name);
    if (!s || !s->source.IsValid()) return;
    auto& backend = AudioDevice::Of(app()).Backend();
    backend.SetVolume(s->source, sfxVolume * volume);
    backend.Play(s->source);
}

void AudioManeger::PlayTimer() {
    if (!timer) timer = FindSound("Timer");
    if (!timer || !timer->source.IsValid()) return;
    auto& backend = AudioDevice::Of(app()).Backend();
    backend.SetVolume(timer->source, sfxVolume);
    backend.Play(timer->source);
}

void AudioManeger::StopTimer() {
    AudioManeger* survivor = audioManegerInstance(app());
    if (!survivor || !survivor->timer || !survivor->timer->source.IsValid()) return;
    AudioDevice::Of(app()).Backend().Stop(survivor->timer->source);
}

std::vector<Sound> AudioManeger::DefaultSounds() {
    // Base volumes and pitches of each effect; the player scales them per play.
    struct Row {
        const char* name;
        float volume;
        float pitch;
        bool loop;
    };
    static constexpr Row rows[] = {
        {"ButtonClick", 1, 1, false},  {"ButtonClose", 1, 1, false},  {"ButtonTrantision", 1, 1, false},
        {"PanelEnter", 1, 1, false},   {"BackPressed", 1, 1, false},  {"DialogButtons", 1, 1, false},
        {"Notification", 1, 1, false}, {"DiskPlace", 1, 1, false},    {"PiecePlace", 1, 1, false},
        {"DiskWall", 1, 1, false},     {"DiskPiece", 1, 1, false},    {"PiecePiece", 1, 1, false},
        {"PieceFall", 1, 1, false},    {"DiskFall", 1, 1, false},     {"Timer", 1, 1, true},
    };
    std::vector<Sound> out;
    for (const Row& r : rows) {
        Sound s;
        s.name = r.name;
        s.volume = r.volume;
        s.pitch = r.pitch;
        s.loop = r.loop;
        out.push_back(std::move(s));
    }
    return out;
}

