#pragma once
// What the game's audio player needs from a sound device: sources made once per configured sound,
// then played, stopped and adjusted by handle.
//
// One source plays one instance at a time: Play() on a playing source restarts it from the start,
// so a sound never overlaps itself, while different sources mix freely. Calls with an unknown or
// stale handle log a warning and do nothing; IsPlaying() answers false for them.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;

    // Returns an invalid handle (and logs) if the clip is missing or unplayable or the device
    // refuses another source. Settings are clamped, see AudioSourceSettings.
    virtual AudioSourceId CreateSource(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                       bool loop, float spatialBlend) = 0;
    virtual void DestroySource(AudioSourceId source) = 0;

    virtual void Play(AudioSourceId source) = 0;
    virtual void Stop(AudioSourceId source) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    virtual void SetPitch(AudioSourceId source, float pitch) = 0;
    virtual void SetLoop(AudioSourceId source, bool loop) = 0;
    // Only heard for sources with a spatial blend above 0.
    virtual void SetPosition(AudioSourceId source, AudioVec3 position) = 0;
    virtual bool IsPlaying(AudioSourceId source) const = 0;

    virtual void SetListener(AudioVec3 position, AudioVec3 forward, AudioVec3 up) = 0;

    // Real (unscaled) seconds since the last call. A device keeps its own clock and ignores this;
    // the null backend uses it to let sounds finish.
    virtual void AdvanceTime(double seconds) { (void)seconds; }
};
