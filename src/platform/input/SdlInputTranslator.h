#pragma once
// Turns SDL2 events into Input's finger model; only the windowed build creates one, so a headless
// run never sees SDL. Uses SDL's event structs and constants only (no SDL calls), which is why
// tests can feed it hand-built events without a window.
//
// - The left mouse button is one finger: press = down, motion while held = move, release = up.
//   Mouse events that SDL synthesises from touches are dropped (the real finger events come too),
//   and so are touch events synthesised from the mouse.
// - Touch-screen fingers (normalised 0..1 coordinates, y down) become pixels, y up. SDL's finger
//   ids are arbitrary 64-bit numbers; each gets the lowest small id free at the time it goes down.
// - Escape and AC_BACK are the back key; backspace and return reach text fields as '\b' and '\n'.
// - A resized window resizes the screen; losing the focus cancels every finger.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

class Input;

class SdlInputTranslator {
public:
    explicit SdlInputTranslator(Input& input) : input_(input) {}

    // Window coordinates times this factor are pixels (a HiDPI drawable is larger than the
    // window); the windowed build sets it from the drawable and window sizes.
    void SetPixelScale(float scale);
    // Returns whether the event was one of ours.
    bool Handle(const SDL_Event& event);

private:
    bool HandleMouse(const SDL_Event& e);
    bool HandleFinger(const SDL_TouchFingerEvent& f);
    bool HandleKey(const SDL_KeyboardEvent& k);
    bool HandleWindow(const SDL_WindowEvent& w);
    Vec2 FromWindow(int x, int y) const;
    Vec2 FromNormalised(float x, float y) const;
    int AcquireFingerId();
    void ReleaseFingerId(int id);
    int FindFinger(std::int64_t sdlFinger) const;
    void CancelAll();

    struct FingerMap {
        std::int64_t sdlFinger;
        int fingerId;
    };

    Input& input_;
    float pixelScale_ = 1;
    int mouseFinger_ = -1;  // our id of the held mouse button, -1 when released
    std::vector<FingerMap> fingers_;
    std::vector<int> usedIds_;
};
