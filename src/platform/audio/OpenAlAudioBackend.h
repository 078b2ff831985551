#pragma once
// Sound through OpenAL Soft: one AL source per created source, one AL buffer per clip (uploaded the
// first time a source uses the clip and shared by every later source of it).
//
// OpenAL's current context is process-wide, so every call first makes this backend's context
// current; two Apps with their own backends in one process then do not play on each other's device.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <spdlog/logger.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSourceTable.h"

class OpenAlAudioBackend final : public AudioBackend {
public:
    // The system's default playback device; nullptr (with a log line saying why) if none opens.
    static std::unique_ptr<OpenAlAudioBackend> OpenDefault(std::shared_ptr<spdlog::logger> log = nullptr);
    // A device that mixes only when RenderLoopback() asks (ALC_SOFT_loopback): the real mixing path
    // without a sound card, sample-exact and faster than real time.
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate,
                                                            std::shared_ptr<spdlog::logger> log = nullptr);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    const char* Name() const override { return "openal"; }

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

    const std::string& DeviceName() const { return deviceName_; }
    std::size_t BufferCount() const { return buffers_.size(); }

    // Loopback devices only: mixes the next `frames` frames, interleaved stereo floats. Empty for
    // a playback device or a bad frame count.
    std::vector<float> RenderLoopback(int frames);

private:
    struct Slot {
        ALuint source = 0;
        float spatialBlend = 0.0f;
        AudioVec3 position;
    };
    struct Buffer {
        ALuint buffer = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
    };

    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, bool loopback, std::shared_ptr<spdlog::logger> log);
    static std::unique_ptr<OpenAlAudioBackend> WithContext(ALCdevice* device, const ALCint* attributes,
                                                           bool loopback, std::shared_ptr<spdlog::logger> log);

    void MakeCurrent() const;
    const Slot* FindOrWarn(AudioSourceId source, const char* operation) const;
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void ApplySpatial(const Slot& slot) const;
    bool CheckError(const char* operation) const;

    std::shared_ptr<spdlog::logger> log_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    std::string deviceName_;
    AudioSourceTable<Slot> sources_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};
