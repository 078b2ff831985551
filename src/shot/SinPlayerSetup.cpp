#include "shot/SinPlayerSetup.h"

#include "model/SoloChoices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shot/SinDiskMove.h"

void SinPlayerSetup::OnEnable() {
    ClearTurn();
    onHit_ = SinDiskMove::S(app()).OnHit.Subscribe([this] { AlreadyHit(); });
    ShowAimingLineInEasyMode();
    // Enabled again within a turn: one clock, not two.
    StopCoroutine(countdown_);
    // A practice table has no clock: the player takes all the time they want.
    if (SoloChoices::Of(app()).practice) {
        if (Text* t = timerTxt.Get()) t->text.clear();
        return;
    }
    countdown_ = StartCoroutine(Countdown(app(), kTurnSeconds));
}

void SinPlayerSetup::Start() { FitSafeArea(canvas.Get()); }
