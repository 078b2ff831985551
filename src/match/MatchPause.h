#pragma once
// Holds a single-player match still while its panel is open: game time stops (the countdown, the
// computer's timed moves and every piece with it) when the panel shows, and runs again at the
// pace it had when the panel closes. Put it on the panel that pauses.
#include "platform/core/Component.h"

class MatchPause : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool paused_ = false;
    float resumeScale_ = 1;
};
