#include "shot/PowerMeter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "shot/HandMotion.h"
#include "shot/PowerCharge.h"
#include "shot/ShowTrajectory.h"
#include "shot/StrikeForce.h"

void PowerMeter::DragStart(Vec3 startPos) {
    startPoint = startPos;
    if (HandMotion* a = Anime()) a->IntoHit();
}

void PowerMeter::PowerBar(Vec3 point) {
    powerBarValue = PowerCharge::Measure(startPoint, point);
    ShowCharge();
    if (UiImage* f = fill.Get()) f->color = PowerCharge::FillColor(powerBarValue);
}

void PowerMeter::ShowCharge() {
    if (Slider* s = powerBar.Get()) s->SetValue(PowerCharge::BarValue(powerBarValue));
}

Vec3 PowerMeter::ComputeForce(Vec3 endPos, float seatYawDegrees) {
    force = PowerCharge::Measure(startPoint, endPos);
    GameObject* pivot = hand.Get();
    angle = pivot ? pivot->transform().localEulerAngles().y : 0.0f;
    forceAdd = StrikeForce::ForSeat(angle, force, seatYawDegrees);
    return forceAdd;
}

void PowerMeter::HideAimingLine() {
    if (ShowTrajectory* t = showDir.Get()) t->SetEnabled(false);
    if (GameObject* line = lineRenderer.Get()) line->SetActive(false);
}

void PowerMeter::ResetBar() {
    powerBarValue = 0;
    ShowCharge();
    if (HandMotion* a = Anime()) a->SetBack();
}
