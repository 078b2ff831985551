#pragma once
// The hand's animation driver in a single-player match (see HandMotion).
#include "platform/core/Component.h"
#include "shot/HandMotion.h"

class SinAnimationController : public Component, public HandMotion {};
