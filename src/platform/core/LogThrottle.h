#pragma once
// For trouble that can repeat thousands of times a second (a flood of connections, a process out
// of descriptors): lets one log line through per interval, saying how many times it happened
// since the last one, so the log stays readable and small whatever the rate.
//
// Not thread-safe: one owner's thread only.
#include <chrono>
#include <cstddef>

class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit LogThrottle(Clock::duration interval = std::chrono::seconds(1)) : interval_(interval) {}

    // Counts one occurrence at `now`. Returns how many occurrences a line written now speaks for
    // (this one and those held back since the last line), or 0 when this one is held back.
    std::size_t Note(Clock::time_point now = Clock::now());

private:
    Clock::duration interval_;
    Clock::time_point lastLine_{};
    bool wroteOnce_ = false;
    std::size_t heldBack_ = 0;
};
