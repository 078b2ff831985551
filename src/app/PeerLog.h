#pragma once
// The headless peer's account of a room, one JSON object per line on standard output, so tests
// and scripts can follow a room from outside the process: the room opening, the lobby display,
// the match scene with its seats, and every error panel or dialog image that is shown.
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class PeerLog {
public:
    explicit PeerLog(std::FILE* out) : out_(out) {}

    // Writes one event line and flushes it, so a reader on a pipe sees it at once.
    void Write(const nlohmann::ordered_json& line);
    // The same, unless it equals the last line of its event (a display redrawn without a change).
    void WriteChanged(const nlohmann::ordered_json& line);

private:
    void Put(const std::string& text);

    std::FILE* out_;
    std::vector<std::pair<std::string, std::string>> lastByEvent_;
};
