#pragma once
// What a failed test of several peers prints about each: its last warnings, which usually say
// where the room or the match went wrong.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Log.h"

// Prints the last `most` warnings (and errors) `sink` holds, under a line naming peer `peer`.
inline void PrintLastWarnings(std::size_t peer, const MemoryLogSink& sink, std::size_t most) {
    std::vector<std::string> warnings;
    for (const LogLine& l : sink.Lines())
        if (l.level >= spdlog::level::warn) warnings.push_back(l.text);
    std::printf("--- peer %zu, last warnings\n", peer);
    for (std::size_t i = warnings.size() > most ? warnings.size() - most : 0; i < warnings.size(); ++i)
        std::printf("%s\n", warnings[i].c_str());
}
