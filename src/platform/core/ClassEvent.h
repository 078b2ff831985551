#pragma once
// An event that only its owning class can raise; everyone else can only subscribe.
//
// A subsystem's events are its announcements: if any caller could fire a striker's hit event, a
// bug anywhere could fake a strike and nothing would show where it came from. So Raise is private
// and the owner is a friend; the owner may be a forward-declared class, so an event declared in a
// lower layer can belong to a class above it.
//
// Tests that need an event fired to set up a case without building its owner go through
// ClassEventTestAccess, which only tests/support defines.
#include <cstddef>
#include <utility>

#include "platform/core/Event.h"

struct ClassEventTestAccess;

template <class Owner, class... Args>
class ClassEvent {
public:
    using Callback = typename Event<Args...>::Callback;

    ClassEvent() = default;
    ClassEvent(const ClassEvent&) = delete;
    ClassEvent& operator=(const ClassEvent&) = delete;

    [[nodiscard]] Subscription Subscribe(Callback cb) { return event_.Subscribe(std::move(cb)); }
    std::size_t SubscriberCount() const { return event_.SubscriberCount(); }
    bool HasSubscribers() const { return event_.HasSubscribers(); }

private:
    friend Owner;
    friend struct ClassEventTestAccess;

    void Raise(Args... args) const { event_.Raise(std::forward<Args>(args)...); }

    Event<Args...> event_;
};
