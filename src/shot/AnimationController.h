#pragma once
// The hand's animation driver of a networked hand assembly (see HandMotion). Only the owning
// phone drives it; the others see the hand through its transform relay.
#include "platform/net/NetworkBehaviour.h"
#include "shot/HandMotion.h"

class AnimationController : public NetworkBehaviour, public HandMotion {};
