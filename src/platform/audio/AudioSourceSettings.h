#pragma once
// The settings a source is created with. Values out of range are clamped by the backend, so a bad
// scene configuration changes how a sound is heard, never whether the game runs.

struct AudioSourceSettings {
    float volume = 1.0f;        // linear gain, [0, 1]
    float pitch = 1.0f;         // playback rate factor, [kMinPitch, kMaxPitch]
    bool loop = false;
    float spatialBlend = 0.0f;  // 0 = flat (heard at the listener), 1 = fully positional

    // OpenAL refuses a pitch of 0 or below; 4 keeps a clip recognisable.
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    // Non-finite values fall back to silence (volume), normal speed (pitch) or flat (blend).
    AudioSourceSettings Clamped() const;
};
