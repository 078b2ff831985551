#include "shot/Power.h"

#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "shot/AnimationController.h"

void Power::Start() { initialAngle = transform().eulerAngles().y; }

HandMotion* Power::Anime() { return anime.Get(); }

void Power::DragEnd(Vec3 endPos) {
    if (!app().Service<NetworkClient>().active()) return;
    if (HandMotion* a = Anime()) a->Hit();
    PowerBar(endPos);
    // Before the event: the line goes whether or not the striker takes the strike.
    HideAimingLine();
    S(app()).EventLocalHit.Raise(ComputeForce(endPos, initialAngle));
    Invoke([this] { ResetBar(); }, kResetDelay, "ResetBar");
}
