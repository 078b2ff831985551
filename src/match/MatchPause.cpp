#include "match/MatchPause.h"

#include "platform/core/App.h"

void MatchPause::OnEnable() {
    resumeScale_ = app().time.timeScale;
    app().time.timeScale = 0;
    paused_ = true;
}

void MatchPause::OnDisable() {
    if (!paused_) return;
    paused_ = false;
    app().time.timeScale = resumeScale_;
}
