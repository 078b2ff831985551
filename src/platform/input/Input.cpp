#include "platform/input/Input.h"

#include <cmath>

#include <algorithm>

#include "platform/core/App.h"

Input::Input(App& app) { onInput_ = app.onInput.Subscribe([this] { Process(); }); }

Input& Input::Of(App& app) { return app.Service<Input>(); }

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("GetTouch({}) with {} touches on the screen", index, TouchCount());
        return Touch{};
    }
    return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Rect Input::SafeArea() const {
    if (!hasSafeArea_) return ScreenRect();
    float x0 = std::clamp(safeArea_.x, 0.0f, float(screenWidth_));
    float y0 = std::clamp(safeArea_.y, 0.0f, float(screenHeight_));
    float x1 = std::clamp(safeArea_.xMax(), x0, float(screenWidth_));
    float y1 = std::clamp(safeArea_.yMax(), y0, float(screenHeight_));
    return Rect::MinMax({x0, y0}, {x1, y1});
}

void Input::TouchDown(Vec2 position, int fingerId) { Enqueue({Kind::Down, fingerId, position}); }
void Input::TouchMove(Vec2 position, int fingerId) { Enqueue({Kind::Move, fingerId, position}); }
void Input::TouchUp(int fingerId) { Enqueue({Kind::Up, fingerId, {}}); }
void Input::TouchCancel(int fingerId) { Enqueue({Kind::Cancel, fingerId, {}}); }
void Input::PressBack() { backPending_ = true; }

void Input::PressArrow(ArrowKey key) { ++arrowsPending_[static_cast<int>(key)]; }

void Input::ScrollWheel(float notches) {
    if (!std::isfinite(notches)) return;
    wheelPending_ += notches;
}
void Input::TypeText(const std::string& utf8) { pendingText_ += utf8; }

void Input::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warn("Ignoring a screen size of {}x{} pixels", width, height);
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

void Input::SetSafeArea(Rect area) {
    if (!(area.width >= 0) || !(area.height >= 0)) {
        Log::Warn("Ignoring a safe area of negative size ({} x {})", area.width, area.height);
        return;
    }
    safeArea_ = area;
    hasSafeArea_ = true;
}

void Input::Enqueue(Pending p) {
    if (queue_.size() >= kMaxQueued) {
        Log::Warn("Touch queue full ({} events); dropping a touch event of finger {}", kMaxQueued, p.fingerId);
        return;
    }
    queue_.push_back(p);
}

Input::Live* Input::FindLive(int fingerId) {
    for (Live& l : live_)
        if (l.touch.fingerId == fingerId) return &l;
    return nullptr;
}

bool Input::Apply(const Pending& p) {
    Live* l = FindLive(p.fingerId);
    switch (p.kind) {
        case Kind::Down:
            if (l && l->changedThisFrame) return false;  // lifted or put down in this very frame
            if (l) {
                // A second "down" without an "up" (a device glitch): the finger simply is there.
                return Apply({Kind::Move, p.fingerId, p.position});
            }
            live_.push_back({Touch{p.fingerId, p.position, {}, TouchPhase::Began}, true});
            return true;
        case Kind::Move:
            if (!l || l->touch.phase == TouchPhase::Ended || l->touch.phase == TouchPhase::Canceled) return true;
            if (l->touch.phase == TouchPhase::Began) return false;
            if (p.position == l->touch.position) return true;
            l->touch.deltaPosition += p.position - l->touch.position;
            l->touch.position = p.position;
            l->touch.phase = TouchPhase::Moved;
            return true;
        case Kind::Up:
        case Kind::Cancel:
            if (!l || l->touch.phase == TouchPhase::Ended || l->touch.phase == TouchPhase::Canceled) return true;
            if (l->touch.phase == TouchPhase::Began) return false;
            l->touch.phase = p.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            l->changedThisFrame = true;
            return true;
    }
    return true;
}

void Input::Process() {
    // Fingers reported as lifted last frame are gone now; the rest start the frame at rest.
    std::erase_if(live_, [](const Live& l) {
        return l.touch.phase == TouchPhase::Ended || l.touch.phase == TouchPhase::Canceled;
    });
    for (Live& l : live_) {
        l.touch.deltaPosition = {};
        l.touch.phase = TouchPhase::Stationary;
        l.changedThisFrame = false;
    }
    // Stop at the first event that must wait, so every later one keeps its order behind it.
    while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
    PublishTouches();

    backDown_ = std::exchange(backPending_, false);
    for (int k = 0; k < 4; ++k) arrows_[k] = std::exchange(arrowsPending_[k], 0);
    for (int k = 0; k < 2; ++k) tabs_[k] = std::exchange(tabsPending_[k], 0);
    wheel_ = std::exchange(wheelPending_, 0.0f);
    inputString_ = std::move(pendingText_);
    pendingText_.clear();
}

void Input::PublishTouches() {
    touches_.clear();
    touches_.reserve(live_.size());
    for (const Live& l : live_) touches_.push_back(l.touch);
}
