#pragma once
// Counts a trouble that can repeat thousands of times a second (accept failures in a descriptor
// flood, sockets dropped over the cap) so that its log line comes at most once a second of the
// wall clock (a log is read in wall time, whatever pace the game runs at), with how many times it
// happened since the last one.
#include <chrono>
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
    std::uint64_t Take(std::string& detail) {
        const auto now = std::chrono::steady_clock::now();
        if (count_ == 0 || (reported_ && now - lastReport_ < std::chrono::seconds(1))) return 0;
        reported_ = true;
        lastReport_ = now;
        detail = detail_;
        return std::exchange(count_, 0);
    }

private:
    std::uint64_t count_ = 0;
    std::string detail_;
    std::chrono::steady_clock::time_point lastReport_;
    bool reported_ = false;
};
