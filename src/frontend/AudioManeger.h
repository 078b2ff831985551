#pragma once
// The persistent audio player: every sound effect of the game is played by name through it, scaled
// by the global effects volume. One player survives scene loads; a copy that wakes later destroys
// itself and silences the ticking timer.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "model/SoundPlayer.h"

struct Sound {
    std::string name;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spartielBlend = 0.0f;
    AudioSourceId source;  // made by the player at wake
};

class AudioManeger : public SoundPlayer {
public:
    struct Statics {
        Handle<AudioManeger> audioManegerInstance;
    };
    // The surviving player of `app`, or nullptr (callers then play nothing).
    static AudioManeger* audioManegerInstance(App& app) { return app.Statics<Statics>().audioManegerInstance.Get(); }

    std::vector<Sound> sounds;
    float sfxVolume = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    void Play(const std::string& name, float volume) override;
    void ChangeSfx(float sfxVol) { sfxVolume = sfxVol; }
    void PlayTimer() override;
    void StopTimer() override;

    // The game's sound set, with its per-sound settings, for a scene to configure a player with.
    static std::vector<Sound> DefaultSounds();

private:
    Sound* FindSound(const std::string& name);
    Sound* timer = nullptr;
    bool owner_ = false;
};

