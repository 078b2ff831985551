#include "shot/SinTouchManeger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "shot/SinAnimationController.h"
#include "shot/SinHandRotation.h"
#include "shot/SinPower.h"
#include "shot/SinRightClick.h"

void SinTouchManeger::Start() {
    FindTouchCamera(app());
    if (!rotate || !idk || !power || !rightClick)
        Log::Warn("The touch router '{}' misses a target; that part of the turn does nothing", gameObject().name);
}

void SinTouchManeger::TurnHand() {
    if (SinHandRotation* r = rotate.Get()) r->RotateHand();
}

void SinTouchManeger::RestHand() {
    if (SinAnimationController* a = idk.Get()) a->Moving();
}

DragTarget* SinTouchManeger::PowerTarget() { return power.Get(); }
DragTarget* SinTouchManeger::ControlTarget() { return rightClick.Get(); }
