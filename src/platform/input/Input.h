#pragma once
// Touches, the back key, typed text and the screen's size and safe area for one App.
//
// Devices (the SDL translator) and tests or bots feed the same queue: TouchDown / TouchMove /
// TouchUp act exactly like a finger. The queue is read at the App's onInput, so a touch's phases
// follow real frames: Began on the first frame, Moved or Stationary afterwards, Ended on the frame
// the finger lifts, then it is gone. Events that would squeeze two phases of one finger into a
// single frame (a tap within one frame, a move in the frame a finger went down) wait for the next
// frame instead, so no phase is ever skipped.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/Rect.h"
#include "platform/input/Touch.h"

class App;

// The keys a desktop player steers with, besides the back key.
enum class ArrowKey { Left, Right, Up, Down };

class Input {
public:
    // Reads its queue at `app`'s onInput; the App makes it on first use of Of(app).
    explicit Input(App& app);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input& Of(App& app);

    // --- what game code reads (the state of the current frame) ------------------------------
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down. An index out of range logs an error and
    // gives a cancelled touch at the origin.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    // The back key (Escape, Android's back) went down in this frame.
    bool BackKeyDown() const { return backDown_; }
    // Presses of an arrow key in this frame, the keyboard's own repeats of a held key included.
    int ArrowPresses(ArrowKey key) const { return arrows_[static_cast<int>(key)]; }
    // Presses of Tab in this frame, with Shift (backwards) or without.
    int TabPresses(bool backwards = false) const { return tabs_[backwards ? 1 : 0]; }
    // Mouse wheel notches turned in this frame; positive away from the player.
    float WheelDelta() const { return wheel_; }
    // Text typed in this frame, UTF-8; '\b' stands for a backspace and '\n' for return.
    const std::string& InputString() const { return inputString_; }

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    Rect ScreenRect() const { return {0, 0, float(screenWidth_), float(screenHeight_)}; }
    // The part of the screen not covered by notches or rounded corners; the whole screen on the
    // desktop unless set. Always lies within the screen.
    Rect SafeArea() const;

    // --- devices, tests and bots --------------------------------------------------------------
    void TouchDown(Vec2 position, int fingerId = 0);
    void TouchMove(Vec2 position, int fingerId = 0);
    void TouchUp(int fingerId = 0);
    void TouchCancel(int fingerId = 0);
    void PressBack();
    void PressArrow(ArrowKey key);
    void PressTab(bool backwards = false) { ++tabsPending_[backwards ? 1 : 0]; }
    void ScrollWheel(float notches);
    void TypeText(const std::string& utf8);
    void PressBackspace() { TypeText("\b"); }
    void PressReturn() { TypeText("\n"); }

    // Takes effect at once: layout code of the same frame sees the new size. Sizes below one
    // pixel are refused with a log line.
    void SetScreenSize(int width, int height);
    void SetSafeArea(Rect area);
    void ClearSafeArea() { hasSafeArea_ = false; }

    // Set by the UI while a text field has the keyboard focus, so the window can open the
    // platform's text input (IME, on-screen keyboard).
    bool TextInputWanted() const { return textInputWanted_; }
    void SetTextInputWanted(bool on) { textInputWanted_ = on; }
    // Fingers still waiting in the queue (diagnostics and tests).
    std::size_t PendingEvents() const { return queue_.size(); }

    // Reads the queue into this frame's state; the App's onInput calls it.
    void Process();

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Pending {
        Kind kind;
        int fingerId;
        Vec2 position;
    };
    struct Live {
        Touch touch;
        bool changedThisFrame = false;  // began, ended or cancelled in the current frame
    };

    void Enqueue(Pending p);
    // False when the event has to wait for the next frame.
    bool Apply(const Pending& p);
    Live* FindLive(int fingerId);
    void PublishTouches();

    std::vector<Live> live_;
    std::vector<Touch> touches_;
    std::deque<Pending> queue_;
    std::string pendingText_;
    std::string inputString_;
    int arrowsPending_[4] = {};
    int arrows_[4] = {};
    int tabsPending_[2] = {};
    int tabs_[2] = {};
    float wheelPending_ = 0;
    float wheel_ = 0;
    bool backPending_ = false;
    bool backDown_ = false;
    bool textInputWanted_ = false;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    bool hasSafeArea_ = false;
    Rect safeArea_;
    Subscription onInput_;

    // A frame that is not run for a long time must not let the queue grow without bound.
    static constexpr std::size_t kMaxQueued = 4096;
};
