#pragma once
// An event of a UI control (a click, a changed value) that a scene binds callbacks to as data.
// Like every class-wide event, only the control that owns it raises it: code that wants a click
// asks the control for one (Button::Press) and so goes through the control's own checks.
//
// Subscribe() gives a scoped Subscription, as every event does. AddListener() is for bindings that
// belong to the control itself (what a scene editor stores with the button): the control keeps
// them and drops them when it goes. A listener given a target component is skipped once that
// component has been destroyed, so a button that outlives its target never calls into a dead one.
#include <functional>
#include <utility>

#include "platform/core/ClassEvent.h"
#include "platform/core/Handle.h"

template <class Owner, class... Args>
class UiEvent : public ClassEvent<Owner, Args...> {
public:
    void AddListener(std::function<void(Args...)> fn) { persistent_.Add(this->Subscribe(std::move(fn))); }

    // `fn(target, args...)`, for as long as `target` lives.
    template <class T, class F>
    void AddListener(T* target, F fn) {
        Handle<T> handle(target);
        AddListener([handle, fn = std::move(fn)](Args... args) {
            if (T* t = handle.Get()) fn(*t, args...);
        });
    }

    void RemoveAllListeners() { persistent_.Clear(); }

private:
    SubscriptionSet persistent_;
};
