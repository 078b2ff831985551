#pragma once
// Keyboard play of the menus: Tab (Shift+Tab back) moves a focus ring between the buttons and
// text fields a tap could reach now (a control under an open dialog cannot be reached), in the
// order the screen reads, card by card; the arrow keys move it to the nearest control that way
// on the screen. Enter presses the focused button. A focused text
// field takes the typing, and Enter there ends its edit as a tap elsewhere would. Escape stays
// the menu's own back key. The ring shows only once the keyboard has moved the focus.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Selectable.h"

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
    // To the nearest control in `direction` (screen axes, y up); nowhere when there is none. With
    // nothing focused yet, right and down start at the first control, left and up at the last.
    void MoveTowards(Vec2 direction);

private:
    GameObject* MakeRing();
    void Focus(Selectable* control);
    void PressFocused();

    Handle<Selectable> focused_;
    Handle<GameObject> ring_;
    // A text field was taking the typing when the frame began: its Enter was its own.
    bool fieldHadKeys_ = false;
};
