#pragma once
// What one peer may send us per second, bytes and messages, counted over whole seconds of real
// time. Generous for honest play: a striking client streams about 12 bytes per moving body per
// 0.02 s step, 20 bodies and framing included well under 64 KiB/s, in a few hundred messages,
// plus chat. The caps are ten times that, so only a flood (or a broken peer) trips them.
#include <cstddef>
#include <string>

#include "platform/core/Result.h"

class TrafficBudget {
public:
    static constexpr std::size_t kDefaultBytesPerSecond = 1024 * 1024;
    static constexpr std::size_t kDefaultMessagesPerSecond = 4000;

    TrafficBudget(std::size_t bytesPerSecond = kDefaultBytesPerSecond,
                  std::size_t messagesPerSecond = kDefaultMessagesPerSecond)
        : bytesPerSecond_(bytesPerSecond), messagesPerSecond_(messagesPerSecond) {}

    // Counts one message of `bytes` at time `now` (seconds); fails once this second's budget is
    // spent, saying which.
    Status Spend(double now, std::size_t bytes);

private:
    std::size_t bytesPerSecond_;
    std::size_t messagesPerSecond_;
    double windowStart_ = -1;
    std::size_t bytes_ = 0;
    std::size_t messages_ = 0;
};
