#pragma once
// Game time of one App. Game time advances by real (or fixed headless) frame time times
// `timeScale`; a time scale of 0 freezes physics, routines, timed calls and timers.

// Length of one physics step in seconds of game time.
inline constexpr float kFixedStep = 0.02f;

struct Time {
    float time = 0;               // game seconds since the App started
    float deltaTime = 0;          // game seconds of this frame (kFixedStep inside fixed steps)
    float unscaledTime = 0;       // real seconds since the App started
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;
    float fixedDeltaTime = kFixedStep;
    float fixedTime = 0;          // game time at the latest fixed step
    long frameCount = 0;
    bool inFixedStep = false;
    // A slow frame runs at most this many fixed steps; the rest of the backlog is dropped so a
    // stall does not snowball into ever longer frames.
    int maxFixedStepsPerFrame = 8;
};
