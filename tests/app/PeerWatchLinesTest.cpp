// The headless peer's lines for the match screen's news: one per turn as the screen shows it,
// the end from this peer's side or the player-left dialog, either of which ends its stay with 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/PeerLog.h"
#include "app/PeerWatch.h"
#include "netplay/GamePlayerCore.h"
#include "platform/core/GameObject.h"
#include "support/ClassEventTestAccess.h"
#include "support/TestApp.h"

namespace {

struct WatchedPeer {
    TestApp t;
    std::FILE* out = std::tmpfile();
    PeerLog log{out};
    PeerWatch* watch = nullptr;

    WatchedPeer() {
        watch = t->CreateObject("PeerWatch")->AddComponent<PeerWatch>();
        watch->log = &log;
    }
    ~WatchedPeer() { std::fclose(out); }
    GamePlayerCore::Statics& Screen() { return GamePlayerCore::S(t.app()); }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::rewind(out);
        char buf[512];
        while (std::fgets(buf, sizeof buf, out)) lines.emplace_back(buf, std::string(buf).find('\n'));
        return lines;
    }
};

GamePlayerCore::TurnShown Turn(int n, int seat, bool foul, QueenState queen, int white, int black) {
    GamePlayerCore::TurnShown t;
    t.turn = n;
    t.seat = seat;
    t.foul = foul;
    t.queen = queen;
    t.white = white;
    t.black = black;
    return t;
}

}  // namespace

TEST(PeerWatchLines, EachTurnShownIsALineAndTheEndFinishesThePeerWithZero) {
    WatchedPeer p;
    ClassEventTestAccess::Raise(p.Screen().onTurnShown, Turn(1, 0, false, QueenState::OnBoard, 0, 0));
    ClassEventTestAccess::Raise(p.Screen().onTurnShown, Turn(2, 0, false, QueenState::Waiting, 0, 0));
    ClassEventTestAccess::Raise(p.Screen().onTurnShown, Turn(3, 3, true, QueenState::Covered, 1, 2));
    EXPECT_FALSE(p.watch->Finished()) << "turns do not end the peer's stay";
    ClassEventTestAccess::Raise(p.Screen().onEndShown, 1, false);
    // A departure after the end is no second reason.
    ClassEventTestAccess::Raise(p.Screen().onPlayerLeftShown);
    EXPECT_EQ(p.Lines(), (std::vector<std::string>{
                             R"({"event":"turn","turn":1,"seat":0,"foul":false,"queen":"on_board","white":0,"black":0})",
                             R"({"event":"turn","turn":2,"seat":0,"foul":false,"queen":"waiting","white":0,"black":0})",
                             R"({"event":"turn","turn":3,"seat":3,"foul":true,"queen":"covered","white":1,"black":2})",
                             R"({"event":"match_end","winner":1,"result":"lost"})",
                             R"({"event":"player_left"})",
                         }));
    EXPECT_TRUE(p.watch->Finished());
    EXPECT_EQ(p.watch->ExitCode(), 0);
}

TEST(PeerWatchLines, ThePlayerLeftDialogFinishesThePeerWithZero) {
    WatchedPeer p;
    ClassEventTestAccess::Raise(p.Screen().onPlayerLeftShown);
    EXPECT_EQ(p.Lines(), std::vector<std::string>{R"({"event":"player_left"})"});
    EXPECT_TRUE(p.watch->Finished());
    EXPECT_EQ(p.watch->ExitCode(), 0);
}

// Names come from players as bytes: whatever they hold, the line is printed, as one line of JSON,
// and the peer goes on.
TEST(PeerWatchLines, ANameOfAnyBytesIsPrintedAsOneLineOfJson) {
    struct Row {
        const char* name;
        std::string bytes;
        std::string printed;  // the name's JSON text in the line
    };
    const Row rows[] = {
        {"not UTF-8", "\xff\xfe\xfd", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"cut in a character", "Ann\xc3", "\"Ann\xef\xbf\xbd\""},
        {"NUL and a line break", std::string("A\0n\n", 4), R"("A\u0000n\n")"},
        {"a direction override", "\xe2\x80\xae" "Ann", "\"\xe2\x80\xae" "Ann\""},
        {"quotes and a backslash", "\"A\\", R"("\"A\\")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WatchedPeer p;
        ASSERT_NO_THROW(p.log.Write({{"event", "lobby"}, {"names", {row.bytes}}}));
        ASSERT_NO_THROW(p.log.WriteChanged({{"event", "lobby"}, {"names", {row.bytes, "Bob"}}}));
        EXPECT_EQ(p.Lines(), (std::vector<std::string>{R"({"event":"lobby","names":[)" + row.printed + "]}",
                                                       R"({"event":"lobby","names":[)" + row.printed + R"(,"Bob"]})"}));
    }
}
