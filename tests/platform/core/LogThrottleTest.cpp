#include <gtest/gtest.h>

#include <vector>

#include "platform/core/LogThrottle.h"

TEST(LogThrottle, LetsOneLineASecondThroughCountingWhatItHeldBack) {
    using namespace std::chrono_literals;
    struct Step {
        std::chrono::milliseconds at;
        std::size_t said;  // what Note answers: 0 held back, else the occurrences the line speaks for
    };
    // A burst, a line due exactly a second after the last one, a quiet spell, then one alone.
    const std::vector<Step> steps{{0ms, 1},    {1ms, 0},    {500ms, 0}, {999ms, 0},
                                  {1000ms, 4}, {1500ms, 0}, {5000ms, 2}, {9000ms, 1}};
    LogThrottle throttle;
    const auto start = LogThrottle::Clock::time_point{} + 1h;
    for (const Step& s : steps) EXPECT_EQ(throttle.Note(start + s.at), s.said) << "at " << s.at.count() << " ms";
}
