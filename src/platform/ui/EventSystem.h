#pragma once
// Hands each finger to the UI at the App's onUiEvents, before fixed steps and Update, so a
// control's press callback has run when game code reads the same frame's touch.
//
// Per finger: on the frame it goes down, the topmost raycast-target graphic under it picks the
// receiving object (the nearest one, from that graphic up to its canvas, with an enabled
// PointerReceiver) and it gets OnPointerDown; every frame the finger moves, that object gets
// OnDrag wherever the finger is; on the frame it lifts, OnPointerUp and, if the finger is over
// the same object again, OnPointerClick. A cancelled finger gets no click. A finger that went
// down on no control never reaches one, even if it slides onto one.
//
// Also holds the text field with the keyboard focus and hands it the typed text, first in the
// frame (text typed before a press belongs to the field that had the focus).
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/Touch.h"
#include "platform/ui/PointerEventData.h"

class App;
class GameObject;
class InputField;

class EventSystem {
public:
    // Routes `app`'s fingers at its onUiEvents; the App makes it on first use of Of(app).
    explicit EventSystem(App& app);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Of(App& app);

    // Whether a raycast-target graphic lies under that finger now (gameplay code ignores
    // fingers on the UI); without a finger id, under any finger on the screen.
    bool IsPointerOverUi(int fingerId) const;
    bool IsPointerOverUi() const;
    // The object receiving the finger's events, or null.
    GameObject* PressTarget(int fingerId) const;
    // The object a finger going down at `point` (screen pixels) would press, or null.
    GameObject* ReceiverAt(Vec2 point) const;

    InputField* Focused() const;
    // Moves the keyboard focus; the previous field is left without an end-edit event (callers
    // that end an edit raise it themselves).
    void SetFocus(InputField* field);

    // Runs one frame of routing; the App's onUiEvents calls it.
    void Process();

private:
    struct Press {
        int fingerId;
        Handle<GameObject> target;
        Vec2 pressPosition;
    };

    void DeliverText();
    void Down(const Touch& t);
    void Drag(const Touch& t);
    void Up(const Touch& t, bool click);
    Press* FindPress(int fingerId);
    PointerEventData Data(const Touch& t, const Press& p) const;

    App& app_;
    std::vector<Press> presses_;
    Handle<InputField> focused_;
    Subscription onUiEvents_;
};
