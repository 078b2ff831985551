#include "platform/core/LogThrottle.h"

std::size_t LogThrottle::Note(Clock::time_point now) {
    if (wroteOnce_ && now - lastLine_ < interval_) {
        ++heldBack_;
        return 0;
    }
    wroteOnce_ = true;
    lastLine_ = now;
    std::size_t count = heldBack_ + 1;
    heldBack_ = 0;
    return count;
}
