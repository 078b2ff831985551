#pragma once
// The bounded wait of the loopback rigs: steps every peer until a condition holds or the frames
// run out. Loopback needs no real time, but the sleep every few frames lets the kernel move bytes
// between sockets.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Time.h"

// Calls `step` until `done` holds, at most `maxFrames` times; whether `done` came.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
        if (i % 25 == 24) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Seconds of `clock`'s game time from now until `done`, stepping `rig`; -1 when it did not come
// within `limit` seconds.
template <class Rig, class Peer>
double SecondsUntil(Rig& rig, Peer& clock, const std::function<bool()>& done, double limit) {
    const double start = clock.app().time.unscaledTime;
    if (!rig.Until(done, static_cast<int>(limit / kFixedStep))) return -1;
    return clock.app().time.unscaledTime - start;
}
