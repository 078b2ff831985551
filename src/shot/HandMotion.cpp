#include "shot/HandMotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Animator.h"

void HandMotion::Set(int motion) {
    if (Animator* a = intoHitting.Get()) {
        a->SetInteger(kParameter, motion);
        return;
    }
    if (!warned_) Log::Warn("The hand has no animator; its motion {} is not shown", motion);
    warned_ = true;
}
