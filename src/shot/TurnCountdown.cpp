#include "shot/TurnCountdown.h"

#include <cmath>

#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "shot/ShowTrajectory.h"

std::string TurnCountdown::ShownSeconds(float t) {
    // Halves to even, written out rather than left to the floating-point rounding mode.
    double whole = std::floor(static_cast<double>(t));
    double rest = static_cast<double>(t) - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return std::to_string(static_cast<long long>(whole));
}

void TurnCountdown::FitSafeArea(const Canvas* canvas) {
    RectTransform* panel = panelSafeArea.Get();
    if (!panel) return;
    // The power control stands on the right, outside the panel, so the panel stops short of it.
    if (SafeArea::Fit(*panel, canvas)) panel->anchorMax.x = kPanelRight;
}

void TurnCountdown::ShowAimingLineInEasyMode() {
    if (!showProjectile) return;
    if (ShowTrajectory* t = showDir.Get()) t->SetEnabled(true);
    if (GameObject* line = lineRenderer.Get()) line->SetActive(true);
}

void TurnCountdown::LastTenWarning(App& app) {
    if (lastTen) return;
    lastTen = true;
    if (Text* text = timerTxt.Get()) text->color = Color::Red();
    if (SoundPlayer* audio = SoundPlayer::Of(app)) audio->PlayTimer();
}

Routine TurnCountdown::Countdown(App& app, float seconds) {
    float t = seconds;
    while (t > 0 && !alreadyHit) {
        t -= app.time.deltaTime;
        if (t < kWarnBelow) LastTenWarning(app);
        if (Text* text = timerTxt.Get()) text->text = ShownSeconds(t);
        co_await NextFrame();
    }
    if (t <= 0) {
        RaiseTimerEnd();
        if (SoundPlayer* audio = SoundPlayer::Of(app)) audio->StopTimer();
    }
}
