#pragma once
// The two volumes the player sets in the settings, kept in the stored preferences so that they
// hold from one run to the next: the effects volume (the audio player's) and the chat alert
// volume (the hosting screen's). Full volume until the player has moved a slider.
#include <algorithm>

#include "platform/core/App.h"
#include "platform/core/Preferences.h"

namespace VolumePrefs {

inline constexpr const char* kSfxKey = "SfxVolume";
inline constexpr const char* kNotificationKey = "NotificationVolume";

// A stored value outside 0..1 (a hand-edited file) is brought back into it.
inline float Read(App& app, const char* key) { return std::clamp(app.Prefs().GetFloat(key, 1.0f), 0.0f, 1.0f); }
inline void Write(App& app, const char* key, float volume) { app.Prefs().SetFloat(key, std::clamp(volume, 0.0f, 1.0f)); }

}  // namespace VolumePrefs
