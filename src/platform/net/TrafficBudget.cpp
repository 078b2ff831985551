#include "platform/net/TrafficBudget.h"

Status TrafficBudget::Spend(double now, std::size_t bytes) {
    if (windowStart_ < 0 || now - windowStart_ >= 1.0) {
        windowStart_ = now;
        bytes_ = 0;
        messages_ = 0;
    }
    bytes_ += bytes;
    ++messages_;
    if (bytes_ > bytesPerSecond_)
        return Status::Failure("more than " + std::to_string(bytesPerSecond_) + " bytes in one second");
    if (messages_ > messagesPerSecond_)
        return Status::Failure("more than " + std::to_string(messagesPerSecond_) + " messages in one second");
    return Status::Success();
}
