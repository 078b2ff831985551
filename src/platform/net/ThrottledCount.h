#pragma once
// Counts a trouble that can repeat thousands of times a second (accept failures in a descriptor
// flood, sockets dropped over the cap) so that its log line comes at most once a second, with
// how many times it happened since the last one.
#include <cstdint>
#include <string>
#include <utility>

class ThrottledCount {
public:
    void Add(std::string detail = {}) {
        ++count_;
        if (!detail.empty()) detail_ = std::move(detail);
    }
    // What to log now: the count since the last report, or 0 while nothing happened or the last
    // report is less than a second old. `detail` is the latest one given.
    std::uint64_t Take(double now, std::string& detail) {
        if (count_ == 0 || (reported_ && now - lastReport_ < 1.0)) return 0;
        reported_ = true;
        lastReport_ = now;
        detail = detail_;
        return std::exchange(count_, 0);
    }

private:
    std::uint64_t count_ = 0;
    std::string detail_;
    double lastReport_ = 0;
    bool reported_ = false;
};
