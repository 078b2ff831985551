#pragma once
// Keeps the whole board in view after the first fit: once the single-player camera has widened until
// the board shows, every corner marker under the camera gets a CamAdjust, so a window made narrower
// later widens the view again instead of cutting the board off. Starting them only then keeps them
// from fighting the first fit, which sets the same field of view.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

class BoardFitWatch : public Component {
public:
    std::vector<Handle<GameObject>> corners;

    void OnEnable() override;
    void OnDisable() override { fitted_.Reset(); }

private:
    void Watch();
    Subscription fitted_;
    bool watching_ = false;
};
