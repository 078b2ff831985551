#pragma once
// The striker control of a networked hand assembly: holds the striker while the finger is down
// on it (see StrikerControlState) and slides it on every drag.
#include "platform/core/Handle.h"
#include "platform/net/NetworkBehaviour.h"
#include "shot/StrikerControlState.h"

class DiskHandMove;

class DiskState : public NetworkBehaviour, public StrikerControlState {
public:
    // The striker mover; set in the template.
    Handle<DiskHandMove> diskHandMove;

    // Bound to drag on the control; the mover reads the touch itself.
    void Dragging();
};
