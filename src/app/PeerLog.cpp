#include "app/PeerLog.h"

#include <algorithm>

namespace {

// Texts in a line come from players (names) and may be any bytes: bytes that are not UTF-8 are
// printed as U+FFFD instead of ending the peer with an exception.
std::string Printed(const nlohmann::ordered_json& line) {
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void PeerLog::Write(const nlohmann::ordered_json& line) { Put(Printed(line)); }

void PeerLog::Put(const std::string& text) {
    if (!out_) return;
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

void PeerLog::WriteChanged(const nlohmann::ordered_json& line) {
    const std::string text = Printed(line);
    const std::string event = line.value("event", "");
    auto last = std::find_if(lastByEvent_.begin(), lastByEvent_.end(), [&](const auto& e) { return e.first == event; });
    if (last != lastByEvent_.end()) {
        if (last->second == text) return;
        last->second = text;
    } else {
        lastByEvent_.emplace_back(event, text);
    }
    Put(text);
}
