#pragma once
// A headless App with a screen of a chosen size and helpers that build UI trees by pixel
// rectangles and move one finger, for the UI tests.
#include <string>

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

class UiTestScene {
public:
    explicit UiTestScene(int width = 1000, int height = 500) : input(Input::Of(App::Current())) {
        input.SetScreenSize(width, height);
    }

    TestApp app;
    Input& input;

    Canvas* AddCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject* o = app->CreateObject(name);
        auto* c = o->AddComponent<Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }
    // A child whose rectangle is `r` in pixels from its parent's lower-left corner (at scale 1).
    GameObject* AddChild(GameObject* parent, const std::string& name, Rect r) {
        GameObject* o = app->CreateObject(name);
        o->transform().SetParent(&parent->transform(), false);
        auto* rt = RectTransform::On(*o);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return o;
    }
    template <class T>
    T* AddWith(GameObject* parent, const std::string& name, Rect r) {
        return AddChild(parent, name, r)->AddComponent<T>();
    }

    void Frame(int n = 1) { app.Step(n); }
    void Down(Vec2 p) {
        input.TouchDown(p);
        Frame();
    }
    void Move(Vec2 p) {
        input.TouchMove(p);
        Frame();
    }
    void Up() {
        input.TouchUp();
        Frame();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up();
    }
};
