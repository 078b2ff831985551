#pragma once
// The power control itself: the slider on the right of the screen that the finger drags on. It
// shows its handle pressed from the press, follows the drag's charge on its own bar and lets go a
// second after the release. Shared by the power control of either mode; each twin says which
// router its press flags.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shot/DragTarget.h"

class Component;
class GameObject;
class Slider;
class UiImage;

class PowerControl : public DragTarget {
public:
    static constexpr float kResetDelay = 1.0f;

    Vec3 startPoint{};
    // The control's own slider, found on its object at wake-up.
    Handle<Slider> powerBar;
    float powerBarValue = 0;
    // The slider's handle, tinted while pressed; set in the template.
    Handle<UiImage> handlerImage;
    Color stillColor{1, 1, 1, 0.3f};
    Color pressedColor{1, 1, 1, 1.0f};

    void DragStart(Vec3 startPos) override { startPoint = startPos; }
    void Draging(Vec3 dragPos) override { PowerBar(dragPos); }
    void DragEnd(Vec3 endPos) override;
    void PowerBar(Vec3 point);

protected:
    // The component this control is, for its timed reset.
    virtual Component& Host() = 0;
    void FindSlider(GameObject& own);
    void PressHandle();
    void ShowCharge();
    void ResetControl();
};
