#pragma once
// Lives beside the audio player and hands both effects-volume notifications (the menu's and the
// match's settings) to it while it is enabled. Only the surviving player listens: a copy woken by
// a reloaded menu scene is about to destroy itself.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class SfxSettingsListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override { subscriptions_.Clear(); }

private:
    void Apply(float volume);

    SubscriptionSet subscriptions_;
};
