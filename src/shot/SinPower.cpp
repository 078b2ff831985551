#include "shot/SinPower.h"

#include "shot/SinAnimationController.h"

HandMotion* SinPower::Anime() { return anime.Get(); }

void SinPower::DragEnd(Vec3 endPos) {
    if (HandMotion* a = Anime()) a->Hit();
    PowerBar(endPos);
    S(app()).EventLocalHit.Raise(ComputeForce(endPos, 0.0f));
    // After the event: a refused strike (striker on a piece) hides the line all the same.
    HideAimingLine();
    Invoke([this] { ResetBar(); }, kResetDelay, "ResetBar");
}
