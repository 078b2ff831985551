#pragma once
// The left control of the human's turn in a single-player match: its press puts the router into
// rotation mode.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class SinTouchManeger;

class SinLeftClick : public Component {
public:
    Handle<SinTouchManeger> touchManeger;

    // Bound to pointer down on the control.
    void LeftPressed();
};
