#pragma once
// The table runner of the tests of calls past their declared limits: each row sends one such call
// and names the peer that must refuse it and words of its one log line about it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Log.h"

template <class Peer>
struct RefusedCall {
    const char* name;
    std::function<void()> send;
    Peer* refuser;
    std::string logged;
};

// Runs the rows on `rig` one after another: the refuser logs the words, and nothing else at
// warning level or above, within a few frames; `stillUp` then checks the connections are there.
template <class Rig, class Peer>
void ExpectEachRefusedOnce(Rig& rig, const std::vector<RefusedCall<Peer>>& rows, const std::function<void()>& stillUp) {
    for (const RefusedCall<Peer>& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryLogSink& log = row.refuser->app().LogSink();
        log.Clear();
        row.send();
        ASSERT_TRUE(rig.Until([&] { return log.Contains(row.logged); }, 300)) << "never refused";
        rig.Frames(20);
        std::size_t lines = 0;
        for (const LogLine& l : log.Lines())
            if (l.level >= spdlog::level::warn) ++lines;
        EXPECT_EQ(lines, 1u) << "one line per refused call";
        stillUp();
    }
}
