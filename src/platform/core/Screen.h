#pragma once
// The screen of one App: drawable size in pixels and the safe area (the part not covered by
// notches or system bars; the whole screen on desktop). The window updates it; headless runs keep
// the size they were started with.
#include "platform/core/App.h"

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Screen {
    int width = 1280;
    int height = 720;
    SafeArea safeArea{0, 0, 1280, 720};
    // Whether safeArea was set explicitly (else it follows the size).
    bool customSafeArea = false;

    void Resize(int w, int h) {
        width = w;
        height = h;
        if (!customSafeArea) safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }

    static Screen& Get() { return App::Current().Service<Screen>(); }
};
