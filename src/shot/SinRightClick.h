#pragma once
// The power control of the human's turn in a single-player match (see PowerControl); its press
// puts SinTouchManeger into power mode.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/PowerControl.h"

class SinTouchManeger;

class SinRightClick : public Component, public PowerControl {
public:
    // The router; set in the template.
    Handle<SinTouchManeger> touchManeger;

    void Awake() override { FindSlider(gameObject()); }
    void Update() override { ShowCharge(); }

    // Bound to pointer down on the control.
    void rightPressed();

protected:
    Component& Host() override { return *this; }
};
