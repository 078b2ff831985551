#include "shot/SinPlayerSetup.h"

#include "platform/ui/Canvas.h"
#include "shot/SinDiskMove.h"

void SinPlayerSetup::OnEnable() {
    ClearTurn();
    onHit_ = SinDiskMove::S(app()).OnHit.Subscribe([this] { AlreadyHit(); });
    ShowAimingLineInEasyMode();
    // Enabled again within a turn: one clock, not two.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown(app(), kTurnSeconds));
}

void SinPlayerSetup::Start() { FitSafeArea(canvas.Get()); }
