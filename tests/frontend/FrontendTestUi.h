#pragma once
// Small UI fixtures for the front-end tests: a canvas, a field, a button and a slider on it, and
// a finger that clicks through the real event system.
#include <string>

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "support/TestApp.h"

namespace FrontendTestUi {

inline GameObject* MakeCanvas(App& app) {
    GameObject* o = app.CreateObject("Canvas");
    RectTransform::On(*o)->Stretch();
    o->AddComponent<::Canvas>();
    return o;
}

// A control of `size` pixels centred at `at`, with an image so the finger finds it.
template <class T>
T* Control(GameObject* canvas, const std::string& name, Vec2 at, Vec2 size = {200, 60}) {
    GameObject* o = canvas->app().CreateObject(name);
    o->transform().SetParent(&canvas->transform(), false);
    RectTransform* rt = RectTransform::On(*o);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    o->AddComponent<UiImage>();
    return o->AddComponent<T>();
}

inline Vec2 Centre(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect().center(); }

// Down in one frame, up in the next, at the same place: a click if something takes it there.
inline void Tap(TestApp& t, Vec2 at) {
    Input::Of(t.app()).TouchDown(at);
    t.Step();
    Input::Of(t.app()).TouchUp();
    t.Step();
}

inline void Click(TestApp& t, GameObject& o) { Tap(t, Centre(o)); }

// Focuses the field by clicking it, then types `text` in one frame.
inline void TypeInto(TestApp& t, InputField& field, const std::string& text) {
    if (!field.isFocused()) Click(t, field.gameObject());
    Input::Of(t.app()).TypeText(text);
    t.Step();
}

}  // namespace FrontendTestUi
