#include "platform/net/TrafficBudget.h"

bool TrafficBudget::Spend(double now, std::size_t bytes, std::string& why) {
    if (windowStart_ < 0 || now - windowStart_ >= 1.0) {
        windowStart_ = now;
        bytes_ = 0;
        messages_ = 0;
    }
    bytes_ += bytes;
    ++messages_;
    if (bytes_ > bytesPerSecond_) {
        why = "more than " + std::to_string(bytesPerSecond_) + " bytes in one second";
        return false;
    }
    if (messages_ > messagesPerSecond_) {
        why = "more than " + std::to_string(messagesPerSecond_) + " messages in one second";
        return false;
    }
    return true;
}
