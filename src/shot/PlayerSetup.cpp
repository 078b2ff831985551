#include "shot/PlayerSetup.h"

#include "model/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shot/CameraSetup.h"
#include "shot/DiskMove.h"
#include "shot/ShowTrajectory.h"

void PlayerSetup::Start() {
    const Canvas* canvas = nullptr;
    if (componentsToEnable.size() > kCanvasEntry) {
        if (Component* c = componentsToEnable[kCanvasEntry].Get()) canvas = c->gameObject().GetComponent<Canvas>();
    } else if (panelSafeArea) {
        Log::Warn("The turn set-up '{}' lists {} components; the canvas should be entry {}", gameObject().name,
                  componentsToEnable.size(), kCanvasEntry + 1);
    }
    FitSafeArea(canvas);
}

void PlayerSetup::EnableComponents() {
    if (!isOwned()) return;
    for (std::size_t i = 0; i < componentsToEnable.size(); ++i) {
        Component* c = componentsToEnable[i].Get();
        if (!c) continue;
        if (i + 1 == componentsToEnable.size()) {
            if (!c->gameObject().activeSelf()) c->gameObject().SetActive(true);
        } else if (!c->isActiveAndEnabled()) {
            c->SetEnabled(true);
        }
    }
}

void PlayerSetup::OnStartAuthority() {
    if (openingHand || playedByComputer) return;
    EnableComponents();
    ShowAimingLineInEasyMode();
    SetEnabled(true);
    ClearTurn();
    subscriptions_.Clear();
    subscriptions_ += DiskMove::S(app()).OnHit.Subscribe([this] { AlreadyHit(); });
    subscriptions_ += CameraSetup::S(app()).OnCamEnable.Subscribe([this] { OffTrajectory(); });
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown(app(), kTurnSeconds));
}

void PlayerSetup::EndTurn() {
    StopCoroutine(countdown_);
    subscriptions_.Clear();
    if (lastTen)
        if (SoundPlayer* audio = SoundPlayer::Of(app())) audio->StopTimer();
    for (std::size_t i = 0; i < componentsToEnable.size(); ++i) {
        Component* c = componentsToEnable[i].Get();
        if (!c) continue;
        if (i + 1 == componentsToEnable.size())
            c->gameObject().SetActive(false);
        else
            c->SetEnabled(false);
    }
    OffTrajectory();
}

void PlayerSetup::OffTrajectory() {
    if (ShowTrajectory* t = showDir.Get()) t->SetEnabled(false);
    if (GameObject* line = lineRenderer.Get()) line->SetActive(false);
}
