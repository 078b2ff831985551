#pragma once
// Keyboard play of the menus: Tab (Shift+Tab back) and the arrow keys move a focus ring between
// the buttons and text fields a tap could reach now (a control under an open dialog cannot be
// reached), in reading order, top row first; Enter presses the focused button. A focused text
// field takes the typing, and Enter there ends its edit as a tap elsewhere would. Escape stays
// the menu's own back key. The ring shows only once the keyboard has moved the focus.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Selectable;

class MenuFocus : public Component {
public:
    // Canvas units: how far the ring stands outside the control, and how thick it is.
    static constexpr float kRingMargin = 7;
    static constexpr float kRingWidth = 4;

    void Awake() override;
    void Update() override;

    // The controls the focus visits, in its order.
    std::vector<Selectable*> Reachable() const;
    Selectable* Focused() const { return focused_.Get(); }
    // Moves the focus `steps` controls on (back when negative), wrapping round.
    void Move(int steps);

private:
    GameObject* MakeRing();
    void Focus(Selectable* control);
    void PressFocused();

    Handle<Selectable> focused_;
    Handle<GameObject> ring_;
    // A text field was taking the typing when the frame began: its Enter was its own.
    bool fieldHadKeys_ = false;
};
