#include "platform/audio/NullAudioBackend.h"

#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

NullAudioBackend::NullAudioBackend(std::shared_ptr<spdlog::logger> log)
    : log_(log ? std::move(log) : spdlog::default_logger()) {}

AudioSourceId NullAudioBackend::CreateSource(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                             bool loop, float spatialBlend) {
    if (!clip || !clip->IsPlayable()) {
        log_->error("audio: cannot create a source for clip '{}': no samples or a bad sample rate",
                    clip ? clip->Name() : std::string("<none>"));
        return {};
    }
    Slot slot;
    slot.clip = std::move(clip);
    slot.settings = AudioSourceSettings{volume, pitch, loop, spatialBlend}.Clamped();
    return sources_.Add(std::move(slot));
}

void NullAudioBackend::DestroySource(AudioSourceId source) {
    if (!sources_.Remove(source)) log_->warn("audio: DestroySource on an unknown source");
}

void NullAudioBackend::Play(AudioSourceId source) {
    Slot* slot = FindOrWarn(source, "Play");
    if (!slot) return;
    const bool was = Sounding(*slot);
    slot->started = true;
    slot->anchorTime = now_;
    slot->anchorPosition = 0.0;
    Record(AudioRecordKind::Play, source, *slot, was);
}

void NullAudioBackend::Stop(AudioSourceId source) {
    Slot* slot = FindOrWarn(source, "Stop");
    if (!slot) return;
    const bool was = Sounding(*slot);
    slot->started = false;
    Record(AudioRecordKind::Stop, source, *slot, was);
}

void NullAudioBackend::SetVolume(AudioSourceId source, float volume) {
    if (Slot* slot = FindOrWarn(source, "SetVolume")) {
        AudioSourceSettings s = slot->settings;
        s.volume = volume;
        slot->settings = s.Clamped();
    }
}

void NullAudioBackend::SetPitch(AudioSourceId source, float pitch) {
    if (Slot* slot = FindOrWarn(source, "SetPitch")) {
        Reanchor(*slot);
        AudioSourceSettings s = slot->settings;
        s.pitch = pitch;
        slot->settings = s.Clamped();
    }
}

void NullAudioBackend::SetLoop(AudioSourceId source, bool loop) {
    if (Slot* slot = FindOrWarn(source, "SetLoop")) {
        Reanchor(*slot);
        slot->settings.loop = loop;
    }
}

void NullAudioBackend::SetPosition(AudioSourceId source, AudioVec3 position) {
    if (Slot* slot = FindOrWarn(source, "SetPosition")) slot->position = position;
}

bool NullAudioBackend::IsPlaying(AudioSourceId source) const {
    const Slot* slot = sources_.Find(source);
    return slot && Sounding(*slot);
}

void NullAudioBackend::SetListener(AudioVec3 position, AudioVec3, AudioVec3) { listener_ = position; }

void NullAudioBackend::AdvanceTime(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) now_ += seconds;
}

int NullAudioBackend::PlayingCount() const {
    int count = 0;
    sources_.ForEach([&](AudioSourceId, const Slot& slot) {
        if (Sounding(slot)) ++count;
    });
    return count;
}

const AudioSourceSettings* NullAudioBackend::SettingsOf(AudioSourceId source) const {
    const Slot* slot = sources_.Find(source);
    return slot ? &slot->settings : nullptr;
}

NullAudioBackend::Slot* NullAudioBackend::FindOrWarn(AudioSourceId source, const char* operation) {
    Slot* slot = sources_.Find(source);
    if (!slot) log_->warn("audio: {} on an unknown source", operation);
    return slot;
}

double NullAudioBackend::PositionAt(const Slot& slot) const {
    return slot.anchorPosition + (now_ - slot.anchorTime) * slot.settings.pitch;
}

bool NullAudioBackend::Sounding(const Slot& slot) const {
    return slot.started && (slot.settings.loop || PositionAt(slot) < slot.clip->DurationSeconds());
}

// A looping source wraps its position, so turning looping off mid-play lets the current cycle
// finish rather than ending at once or running past the clip.
void NullAudioBackend::Reanchor(Slot& slot) {
    if (!Sounding(slot)) {
        slot.started = false;
        return;
    }
    const double duration = slot.clip->DurationSeconds();
    slot.anchorPosition = std::fmod(PositionAt(slot), duration);
    slot.anchorTime = now_;
}

void NullAudioBackend::Record(AudioRecordKind kind, AudioSourceId source, const Slot& slot, bool wasPlaying) {
    records_.push_back({kind, source, slot.clip->Name(), slot.settings.volume, slot.settings.pitch, now_,
                        wasPlaying});
}
