#pragma once
// The match's settings panel: the effects volume only, announced like the menu's so the audio
// player follows either slider, and stored like it for the next run.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "model/VolumePrefs.h"
#include "platform/ui/Slider.h"

class GameSettings : public Component {
public:
    struct Statics {
        ClassEvent<GameSettings, float> onSfxChange;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    Handle<Slider> sfx;

    void ChangeSfxVolume() {
        if (!sfx) return;
        VolumePrefs::Write(app(), VolumePrefs::kSfxKey, sfx->value());
        S(app()).onSfxChange.Raise(sfx->value());
    }
};
