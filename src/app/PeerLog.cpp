#include "app/PeerLog.h"

#include <algorithm>

void PeerLog::Write(const nlohmann::ordered_json& line) {
    if (!out_) return;
    std::fprintf(out_, "%s\n", line.dump().c_str());
    std::fflush(out_);
}

void PeerLog::WriteChanged(const nlohmann::ordered_json& line) {
    const std::string text = line.dump();
    const std::string event = line.value("event", "");
    auto last = std::find_if(lastByEvent_.begin(), lastByEvent_.end(), [&](const auto& e) { return e.first == event; });
    if (last != lastByEvent_.end()) {
        if (last->second == text) return;
        last->second = text;
    } else {
        lastByEvent_.emplace_back(event, text);
    }
    Write(line);
}
