#pragma once
// Whether a finger holds the striker control: the hand does not turn while it does. Shared by
// the striker control of either mode; each twin says whom its drag slides.
class StrikerControlState {
public:
    // True while the finger is down on the striker control.
    bool joystickState = false;

    virtual ~StrikerControlState() = default;

    void Pressed() { joystickState = true; }
    void Released() { joystickState = false; }
};
