#pragma once
// For trouble that can repeat thousands of times a second (a flood of connections, a process out
// of descriptors): lets one line through per interval, saying how many times the trouble came
// since the line before, so the log stays readable and small whatever the rate. The owner writes
// the lines it is given, and calls Flush now and then so that the last of a burst is told too.
//
// Not thread-safe: one owner's thread only.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

class LogThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit LogThrottle(Clock::duration interval = std::chrono::seconds(1)) : interval_(interval) {}

    // One more occurrence, described by `text`. Returns the line to write now: the text, with the
    // number of occurrences since the last line when there was more than this one. None while
    // an interval has not passed since the last line; the occurrence is counted, and its text
    // kept for the next line.
    std::optional<std::string> Note(std::string text, Clock::time_point now = Clock::now());
    // The line for the occurrences held back, once an interval has passed since the last line;
    // none when there are none or it is too early.
    std::optional<std::string> Flush(Clock::time_point now = Clock::now());

private:
    std::string Line(std::string text, std::size_t times, Clock::time_point now);

    Clock::duration interval_;
    std::optional<Clock::time_point> lastLine_;
    std::size_t heldBack_ = 0;
    std::string heldText_;
};
