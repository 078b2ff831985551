#pragma once
// Fires a class-wide event without its owner, for tests that set up a case by pretending an
// announcement happened (a piece reporting its fall, a timer running out) rather than building the
// whole subsystem that makes it. Game code never includes this: only the owner raises in the game.
#include <type_traits>
#include <utility>

#include "platform/core/ClassEvent.h"

struct ClassEventTestAccess {
    // The arguments take the event's own types, so a braced position ({0, 0, 10}) reads as one.
    template <class Owner, class... Args>
    static void Raise(const ClassEvent<Owner, Args...>& event, std::type_identity_t<Args>... args) {
        event.Raise(std::forward<Args>(args)...);
    }
};

