#include "platform/input/SdlInputTranslator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

void SdlInputTranslator::SetPixelScale(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) {
        Log::Warn("Ignoring a pixel scale of {}", scale);
        return;
    }
    pixelScale_ = scale;
}

bool SdlInputTranslator::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return HandleMouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(event.tfinger);
        case SDL_KEYDOWN:
            return HandleKey(event.key);
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            input_.ScrollWheel(static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                                    : event.wheel.y));
            return true;
        case SDL_TEXTINPUT:
            input_.TypeText(event.text.text);
            return true;
        case SDL_WINDOWEVENT:
            return HandleWindow(event.window);
        default:
            return false;
    }
}

Vec2 SdlInputTranslator::FromWindow(int x, int y) const {
    // SDL counts rows from the top; ours count from the bottom. Row 0 of SDL is the top row,
    // pixel row height-1 of ours.
    float h = float(input_.ScreenHeight());
    return {float(x) * pixelScale_, h - 1.0f - float(y) * pixelScale_};
}

Vec2 SdlInputTranslator::FromNormalised(float x, float y) const {
    float w = float(input_.ScreenWidth()), h = float(input_.ScreenHeight());
    return {std::clamp(x, 0.0f, 1.0f) * w, (1.0f - std::clamp(y, 0.0f, 1.0f)) * h};
}

bool SdlInputTranslator::HandleMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        if (mouseFinger_ < 0) return true;  // hovering is no touch
        input_.TouchMove(FromWindow(e.motion.x, e.motion.y), mouseFinger_);
        return true;
    }
    const SDL_MouseButtonEvent& b = e.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseFinger_ >= 0) return true;
        mouseFinger_ = AcquireFingerId();
        input_.TouchDown(FromWindow(b.x, b.y), mouseFinger_);
    } else {
        if (mouseFinger_ < 0) return true;
        input_.TouchMove(FromWindow(b.x, b.y), mouseFinger_);
        input_.TouchUp(mouseFinger_);
        ReleaseFingerId(mouseFinger_);
        mouseFinger_ = -1;
    }
    return true;
}

bool SdlInputTranslator::HandleFinger(const SDL_TouchFingerEvent& f) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return false;
    int known = FindFinger(f.fingerId);
    Vec2 pos = FromNormalised(f.x, f.y);
    if (f.type == SDL_FINGERDOWN) {
        if (known >= 0) {
            input_.TouchMove(pos, fingers_[std::size_t(known)].fingerId);
            return true;
        }
        int id = AcquireFingerId();
        fingers_.push_back({f.fingerId, id});
        input_.TouchDown(pos, id);
        return true;
    }
    if (known < 0) return true;  // a finger that went down before we were listening
    int id = fingers_[std::size_t(known)].fingerId;
    input_.TouchMove(pos, id);
    if (f.type == SDL_FINGERUP) {
        input_.TouchUp(id);
        ReleaseFingerId(id);
        fingers_.erase(fingers_.begin() + known);
    }
    return true;
}

bool SdlInputTranslator::HandleKey(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (!k.repeat) input_.PressBack();
            return true;
        case SDLK_BACKSPACE:
            input_.PressBackspace();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!k.repeat) input_.PressReturn();
            return true;
        case SDLK_TAB:
            input_.PressTab((k.keysym.mod & KMOD_SHIFT) != 0);
            return true;
        // Held keys repeat at the keyboard's own rate: each repeat is a step.
        case SDLK_LEFT: input_.PressArrow(ArrowKey::Left); return true;
        case SDLK_RIGHT: input_.PressArrow(ArrowKey::Right); return true;
        case SDLK_UP: input_.PressArrow(ArrowKey::Up); return true;
        case SDLK_DOWN: input_.PressArrow(ArrowKey::Down); return true;
        default:
            return false;
    }
}

bool SdlInputTranslator::HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            input_.SetScreenSize(int(std::lround(float(w.data1) * pixelScale_)),
                                 int(std::lround(float(w.data2) * pixelScale_)));
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            CancelAll();
            return true;
        default:
            return false;
    }
}

int SdlInputTranslator::AcquireFingerId() {
    int id = 0;
    while (std::find(usedIds_.begin(), usedIds_.end(), id) != usedIds_.end()) ++id;
    usedIds_.push_back(id);
    return id;
}

void SdlInputTranslator::ReleaseFingerId(int id) { std::erase(usedIds_, id); }

int SdlInputTranslator::FindFinger(std::int64_t sdlFinger) const {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].sdlFinger == sdlFinger) return int(i);
    return -1;
}

void SdlInputTranslator::CancelAll() {
    for (int id : usedIds_) input_.TouchCancel(id);
    usedIds_.clear();
    fingers_.clear();
    mouseFinger_ = -1;
}
