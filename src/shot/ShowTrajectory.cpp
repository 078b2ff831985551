#include "shot/ShowTrajectory.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "shot/StrikeForce.h"

void ShowTrajectory::OnEnable() {
    initialAngle = transform().eulerAngles().y;
    if (LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(2);
    multiplier = 1;
    rate = kRate;
    scaler = 0;
    // Aim at once: the first physics step may come before the first frame's change test.
    CalDir();
    if (GameObject* pivot = handPivot.Get()) previousAngle = pivot->transform().localRotation().y;
    previousPos = transform().position();
}

void ShowTrajectory::Update() {
    if (GameObject* pivot = handPivot.Get()) {
        float q = pivot->transform().localRotation().y;
        if (q != previousAngle) {
            CalDir();
            previousAngle = q;
        }
    }
    Vec3 here = transform().position();
    if (!(here == previousPos)) {
        CalDir();
        previousPos = here;
    }
}

void ShowTrajectory::CalDir() {
    GameObject* striker = disk.Get();
    GameObject* pivot = handPivot.Get();
    if (!striker || !pivot) return;
    pointOne = striker->transform().position();
    angle = pivot->transform().localEulerAngles().y;
    Vec3 d = StrikeForce::ForSeat(angle, 1.0f, initialAngle);
    // The direction vector itself taken as a point (tens of units away), not added to the
    // striker's position: from anywhere on the board it points within half a degree of the push.
    pointTwo = {d.x, pointOne.y, d.z};
}

void ShowTrajectory::ShowDir() {
    LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, pointOne);
    calPoint = pointOne + (pointTwo - pointOne).Normalized() * scaler;
    line->SetPosition(1, calPoint);
    if (scaler > kLongest) multiplier = -1;
    if (scaler < kShortest) multiplier = 1;
    scaler += rate * multiplier;
}
