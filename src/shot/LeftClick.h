#pragma once
// The left control of a networked hand assembly: its press puts the router into rotation mode.
// Only the owning phone's copy is switched on, so only its finger aims.
#include "platform/core/Handle.h"
#include "platform/net/NetworkBehaviour.h"

class TouchManeger;

class LeftClick : public NetworkBehaviour {
public:
    Handle<TouchManeger> touchManeger;

    // Bound to pointer down on the control.
    void leftPressed();
};
