#pragma once
// The striker control of the human's turn in a single-player match: holds the striker while the
// finger is down on it (see StrikerControlState) and slides it on every drag.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/StrikerControlState.h"

class SinDiskHandMove;

class SinDiskState : public Component, public StrikerControlState {
public:
    // The striker mover; set in the template.
    Handle<SinDiskHandMove> diskHandMove;

    // Bound to drag on the control; the mover reads the touch itself.
    void Dragging();
};
