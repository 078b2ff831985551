#include "platform/audio/OpenAlAudioBackend.h"

#include <utility>

#include <AL/alext.h>
#include <spdlog/spdlog.h>

#include "platform/audio/AudioSourceSettings.h"

namespace {

// The engine's axes are +x right, +y up, +z forward (left-handed); OpenAL's are right-handed with
// the listener facing -z by default, so z flips on the way in.
void ToAl(AudioVec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

std::shared_ptr<spdlog::logger> OrDefault(std::shared_ptr<spdlog::logger> log) {
    return log ? std::move(log) : spdlog::default_logger();
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDefault(std::shared_ptr<spdlog::logger> log) {
    log = OrDefault(std::move(log));
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log->warn("audio: no OpenAL playback device could be opened");
        return nullptr;
    }
    return WithContext(device, nullptr, false, std::move(log));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate,
                                                                     std::shared_ptr<spdlog::logger> log) {
    log = OrDefault(std::move(log));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log->warn("audio: this OpenAL has no loopback devices (ALC_SOFT_loopback)");
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device || !formatSupported || !formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        log->warn("audio: cannot open an OpenAL loopback device at {} Hz stereo float", sampleRate);
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    return WithContext(device, attributes, true, std::move(log));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::WithContext(ALCdevice* device, const ALCint* attributes,
                                                                    bool loopback,
                                                                    std::shared_ptr<spdlog::logger> log) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        log->warn("audio: OpenAL device opened but refused a context (ALC error {:#x})", alcGetError(device));
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, loopback, std::move(log)));
}

OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, bool loopback,
                                       std::shared_ptr<spdlog::logger> log)
    : log_(std::move(log)), device_(device), context_(context), loopback_(loopback) {
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    MakeCurrent();
    log_->info("audio: OpenAL device '{}' opened{}", deviceName_, loopback_ ? " (loopback)" : "");
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    MakeCurrent();
    sources_.ForEach([](AudioSourceId, Slot& slot) {
        alSourceStop(slot.source);
        alDeleteSources(1, &slot.source);
    });
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

AudioSourceId OpenAlAudioBackend::CreateSource(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                                               bool loop, float spatialBlend) {
    if (!clip || !clip->IsPlayable()) {
        log_->error("audio: cannot create a source for clip '{}': no samples or a bad sample rate",
                    clip ? clip->Name() : std::string("<none>"));
        return {};
    }
    MakeCurrent();
    alGetError();  // an error left by an earlier call must not be charged to this one
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) return {};
    Slot slot;
    alGenSources(1, &slot.source);
    if (alGetError() != AL_NO_ERROR) {
        log_->error("audio: the device refused another source (for clip '{}')", clip->Name());
        return {};
    }
    const AudioSourceSettings s = AudioSourceSettings{volume, pitch, loop, spatialBlend}.Clamped();
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(slot.source, AL_GAIN, s.volume);
    alSourcef(slot.source, AL_PITCH, s.pitch);
    alSourcei(slot.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    slot.spatialBlend = s.spatialBlend;
    ApplySpatial(slot);
    CheckError("configuring a source");
    return sources_.Add(slot);
}

void OpenAlAudioBackend::DestroySource(AudioSourceId source) {
    const Slot* slot = FindOrWarn(source, "DestroySource");
    if (!slot) return;
    MakeCurrent();
    alSourceStop(slot->source);
    alDeleteSources(1, &slot->source);
    sources_.Remove(source);
}

// alSourcePlay on a playing source restarts it from the beginning, which is exactly the
// one-instance-per-source rule.
void OpenAlAudioBackend::Play(AudioSourceId source) {
    if (const Slot* slot = FindOrWarn(source, "Play")) {
        MakeCurrent();
        alSourcePlay(slot->source);
        CheckError("alSourcePlay");
    }
}

void OpenAlAudioBackend::Stop(AudioSourceId source) {
    if (const Slot* slot = FindOrWarn(source, "Stop")) {
        MakeCurrent();
        alSourceStop(slot->source);
    }
}

void OpenAlAudioBackend::SetVolume(AudioSourceId source, float volume) {
    if (const Slot* slot = FindOrWarn(source, "SetVolume")) {
        MakeCurrent();
        alSourcef(slot->source, AL_GAIN, AudioSourceSettings{volume}.Clamped().volume);
    }
}

void OpenAlAudioBackend::SetPitch(AudioSourceId source, float pitch) {
    if (const Slot* slot = FindOrWarn(source, "SetPitch")) {
        MakeCurrent();
        alSourcef(slot->source, AL_PITCH, AudioSourceSettings{1.0f, pitch}.Clamped().pitch);
    }
}

void OpenAlAudioBackend::SetLoop(AudioSourceId source, bool loop) {
    if (const Slot* slot = FindOrWarn(source, "SetLoop")) {
        MakeCurrent();
        alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlAudioBackend::SetPosition(AudioSourceId source, AudioVec3 position) {
    Slot* slot = sources_.Find(source);
    if (!slot) {
        log_->warn("audio: SetPosition on an unknown source");
        return;
    }
    slot->position = position;
    MakeCurrent();
    ApplySpatial(*slot);
}

bool OpenAlAudioBackend::IsPlaying(AudioSourceId source) const {
    const Slot* slot = sources_.Find(source);
    if (!slot) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioBackend::SetListener(AudioVec3 position, AudioVec3 forward, AudioVec3 up) {
    MakeCurrent();
    ALfloat p[3];
    ALfloat orientation[6];
    ToAl(position, p);
    ToAl(forward, orientation);
    ToAl(up, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
    CheckError("setting the listener");
}

std::vector<float> OpenAlAudioBackend::RenderLoopback(int frames) {
    if (!loopback_ || frames <= 0) return {};
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    MakeCurrent();
    render(device_, out.data(), frames);
    return out;
}

void OpenAlAudioBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

const OpenAlAudioBackend::Slot* OpenAlAudioBackend::FindOrWarn(AudioSourceId source, const char* operation) const {
    const Slot* slot = sources_.Find(source);
    if (!slot) log_->warn("audio: {} on an unknown source", operation);
    return slot;
}

ALuint OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
    const std::vector<std::int16_t> pcm = clip->ToInt16();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->SampleRate());
    if (!CheckError("uploading a clip")) {
        log_->error("audio: clip '{}' could not be uploaded to the device", clip->Name());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.get(), Buffer{buffer, clip});
    return buffer;
}

// OpenAL has no blend between flat and positional. Flat sources sit on the listener (relative at
// the origin: no panning, no attenuation); any blend above 0 places the source in the world and
// scales the distance roll-off by the blend, so a half-blended sound fades half as fast.
void OpenAlAudioBackend::ApplySpatial(const Slot& slot) const {
    if (slot.spatialBlend <= 0.0f) {
        alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(slot.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    ALfloat p[3];
    ToAl(slot.position, p);
    alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(slot.source, AL_POSITION, p);
    alSourcef(slot.source, AL_ROLLOFF_FACTOR, slot.spatialBlend);
}

bool OpenAlAudioBackend::CheckError(const char* operation) const {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    log_->error("audio: OpenAL error {:#x} while {}", error, operation);
    return false;
}
