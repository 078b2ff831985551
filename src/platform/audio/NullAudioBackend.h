#pragma once
// The backend used headless and in tests: nothing is heard, everything is recorded.
//
// Playback is simulated on a clock the caller advances (AdvanceTime), so a non-looping sound stops
// "playing" once its clip has run through at its pitch, and tests can assert both what was started
// and what would still be heard.
#include <memory>
#include <string>
#include <vector>

#include <spdlog/logger.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSourceSettings.h"
#include "platform/audio/AudioSourceTable.h"

enum class AudioRecordKind { Play, Stop };

// One Play() or Stop() call on a live source, in call order.
struct AudioRecord {
    AudioRecordKind kind = AudioRecordKind::Play;
    AudioSourceId source;
    std::string clipName;
    float volume = 0.0f;      // the source's (clamped) volume at the call
    float pitch = 1.0f;
    double time = 0.0;        // the backend's clock at the call
    bool wasPlaying = false;  // Play: it restarted a sounding instance; Stop: it silenced one
};

class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(std::shared_ptr<spdlog::logger> log = nullptr);

    const char* Name() const override { return "null"; }

    AudioSourceId CreateSource(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
                               float spatialBlend) override;
    void DestroySource(AudioSourceId source) override;
    void Play(AudioSourceId source) override;
    void Stop(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void SetPitch(AudioSourceId source, float pitch) override;
    void SetLoop(AudioSourceId source, bool loop) override;
    void SetPosition(AudioSourceId source, AudioVec3 position) override;
    bool IsPlaying(AudioSourceId source) const override;
    void SetListener(AudioVec3 position, AudioVec3 forward, AudioVec3 up) override;
    void AdvanceTime(double seconds) override;

    double Now() const { return now_; }
    const std::vector<AudioRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    // Sources that would be sounding right now.
    int PlayingCount() const;
    const AudioSourceSettings* SettingsOf(AudioSourceId source) const;
    AudioVec3 ListenerPosition() const { return listener_; }

private:
    // Playback position is kept as (clock, clip position) at the last change of state or pitch,
    // so a pitch or loop change mid-play keeps the position continuous.
    struct Slot {
        std::shared_ptr<const AudioClip> clip;
        AudioSourceSettings settings;
        AudioVec3 position;
        bool started = false;
        double anchorTime = 0.0;
        double anchorPosition = 0.0;  // seconds into the clip
    };

    Slot* FindOrWarn(AudioSourceId source, const char* operation);
    double PositionAt(const Slot& slot) const;
    bool Sounding(const Slot& slot) const;
    void Reanchor(Slot& slot);
    void Record(AudioRecordKind kind, AudioSourceId source, const Slot& slot, bool wasPlaying);

    std::shared_ptr<spdlog::logger> log_;
    AudioSourceTable<Slot> sources_;
    std::vector<AudioRecord> records_;
    AudioVec3 listener_;
    double now_ = 0.0;
};
