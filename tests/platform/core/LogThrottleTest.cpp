#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/LogThrottle.h"

TEST(LogThrottle, LetsOneLineASecondThroughCountingWhatItHeldBack) {
    using namespace std::chrono_literals;
    struct Step {
        std::chrono::milliseconds at;
        const char* noted;  // the occurrence's text; null: a Flush
        std::optional<std::string> written;
    };
    const std::vector<Step> steps{
        {0ms, "a", "a"},
        {1ms, "b", std::nullopt},
        {2ms, nullptr, std::nullopt},  // too early to tell of b
        {500ms, "c", std::nullopt},
        {1000ms, "d", "d (3 times since the last such line)"},
        {1200ms, "e", std::nullopt},
        {1300ms, "f", std::nullopt},
        {1900ms, nullptr, std::nullopt},
        {2100ms, nullptr, "f (2 times since the last such line)"},  // the end of a burst is told
        {2200ms, nullptr, std::nullopt},                            // and only once
        {9000ms, "g", "g"},
    };
    LogThrottle throttle;
    const auto start = LogThrottle::Clock::time_point{} + 1h;
    for (const Step& s : steps) {
        std::optional<std::string> written =
            s.noted ? throttle.Note(s.noted, start + s.at) : throttle.Flush(start + s.at);
        EXPECT_EQ(written, s.written) << "at " << s.at.count() << " ms";
    }
}
