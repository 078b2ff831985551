#include "platform/core/LogThrottle.h"

#include <utility>

std::optional<std::string> LogThrottle::Note(std::string text, Clock::time_point now) {
    if (lastLine_ && now - *lastLine_ < interval_) {
        ++heldBack_;
        heldText_ = std::move(text);
        return std::nullopt;
    }
    return Line(std::move(text), heldBack_ + 1, now);
}

std::optional<std::string> LogThrottle::Flush(Clock::time_point now) {
    if (heldBack_ == 0 || (lastLine_ && now - *lastLine_ < interval_)) return std::nullopt;
    return Line(std::exchange(heldText_, {}), heldBack_, now);
}

std::string LogThrottle::Line(std::string text, std::size_t times, Clock::time_point now) {
    lastLine_ = now;
    heldBack_ = 0;
    heldText_.clear();
    if (times == 1) return text;
    return text + " (" + std::to_string(times) + " times since the last such line)";
}
