#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hosting/PluginReplies.h"
#include "hosting/PluginReply.h"

namespace {

TEST(PluginReply, AValuePostedOnAnotherThreadIsTakenExactlyOnce) {
    PluginReply<std::string> reply;
    EXPECT_FALSE(reply.Take());
    std::thread([&] { reply.Post("0.carrom.local:13695"); }).join();
    EXPECT_EQ(reply.Take(), std::string("0.carrom.local:13695"));
    EXPECT_FALSE(reply.Take());
}

TEST(PluginReply, OfTwoPostsBeforeAPollTheLaterIsTakenAlone) {
    PluginReply<std::string> reply;
    std::thread([&] {
        reply.Post("first line");
        reply.Post("second line");
    }).join();
    EXPECT_EQ(reply.Take(), std::string("second line"));
    EXPECT_FALSE(reply.Take());

    reply.Post("stale");
    reply.Clear();
    EXPECT_FALSE(reply.Take());
}

// A poller racing a steady stream of posts never sees a value twice, never goes back in time,
// and ends with the last one.
TEST(PluginReply, APollerRacingThePosterSeesEachValueAtMostOnceInOrder) {
    constexpr int kPosts = 200000;
    PluginReply<std::vector<int>> reply;
    std::thread poster([&] {
        for (int i = 1; i <= kPosts; ++i) reply.Post(std::vector<int>(3, i));  // torn values would differ
    });
    int last = 0;
    bool inOrder = true, whole = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (last != kPosts && std::chrono::steady_clock::now() < deadline) {
        auto taken = reply.Take();
        if (!taken) continue;
        whole = whole && (*taken)[0] == (*taken)[1] && (*taken)[1] == (*taken)[2];
        inOrder = inOrder && (*taken)[0] > last;
        last = (*taken)[0];
    }
    poster.join();
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(whole);
    EXPECT_EQ(last, kPosts);
    EXPECT_FALSE(reply.Take());
}

TEST(PluginReplies, TheRoomIdCallbackPostsIntoItsReplyAndDropsValuesOnceTheRepliesAreGone) {
    auto replies = PluginReplies::Create();
    // Each room ID callback answers a hosting of its own: the earlier one's late answer goes.
    RoomIdCallback earlier = replies->RoomIdCallbackInto();
    RoomIdCallback roomId = replies->RoomIdCallbackInto();
    std::thread([&] {
        roomId("0.carrom.local:40000");
        earlier("0.carrom.local:39999");
    }).join();
    EXPECT_EQ(replies->roomId.Take(), std::string("0.carrom.local:40000"));
    EXPECT_FALSE(replies->roomId.Take());

    // The tunnel may answer after the screen that asked has gone.
    replies.reset();
    std::thread([&] {
        roomId("late");
    }).join();
}

// Hostings in turn: whatever the order in which the tunnel's answers come, only the answer to
// the latest request is taken, and it is never lost to a renewal that came before it.
TEST(PluginReply, OnlyTheAnswerToTheLatestRequestIsKept) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, const char*>> posts;  // (request 1 or 2, answer), in this order
        std::optional<std::string> taken;
    };
    const Row rows[] = {
        {"the current answer alone", {{2, "new"}}, "new"},
        {"an earlier request's answer after the current one", {{2, "new"}, {1, "old"}}, "new"},
        {"an earlier request's answer before the current one", {{1, "old"}, {2, "new"}}, "new"},
        {"only an earlier request's answer", {{1, "old"}}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PluginReply<std::string> reply;
        const unsigned first = reply.Renew();
        const unsigned second = reply.Renew();
        std::thread([&] {
            for (const auto& [request, answer] : row.posts) reply.Post(request == 1 ? first : second, answer);
        }).join();
        EXPECT_EQ(reply.Take(), row.taken);
        EXPECT_FALSE(reply.Take());
    }
    {
        SCOPED_TRACE("an answer that came before its request was renewed again");
        PluginReply<std::string> reply;
        const unsigned first = reply.Renew();
        reply.Post(first, "old");
        reply.Renew();
        EXPECT_FALSE(reply.Take());
    }
}

}  // namespace
