#include "shot/TouchManeger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "shot/AnimationController.h"
#include "shot/HandRotation.h"
#include "shot/Power.h"
#include "shot/RightClick.h"

void TouchManeger::Start() {
    FindTouchCamera(app());
    if (!rotate || !idk || !power || !rightClick)
        Log::Warn("The touch router '{}' misses a target; that part of the turn does nothing", gameObject().name);
}

void TouchManeger::TurnHand() {
    if (HandRotation* r = rotate.Get()) r->RotateHand();
}

void TouchManeger::RestHand() {
    if (AnimationController* a = idk.Get()) a->Moving();
}

DragTarget* TouchManeger::PowerTarget() { return power.Get(); }
DragTarget* TouchManeger::ControlTarget() { return rightClick.Get(); }
