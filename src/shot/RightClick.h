#pragma once
// The power control of a networked hand assembly (see PowerControl); its press puts TouchManeger
// into power mode.
#include "platform/core/Handle.h"
#include "platform/net/NetworkBehaviour.h"
#include "shot/PowerControl.h"

class TouchManeger;

class RightClick : public NetworkBehaviour, public PowerControl {
public:
    // The router; set in the template.
    Handle<TouchManeger> touchManeger;

    void Awake() override { FindSlider(gameObject()); }
    void Update() override { ShowCharge(); }

    // Bound to pointer down on the control.
    void rightPressed();

protected:
    Component& Host() override { return *this; }
};
