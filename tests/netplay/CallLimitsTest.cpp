// The limits the game's calls declare for their arguments: every batch an honest peer sends fits
// them, and a peer that sends past them over the room's real sockets has the call refused with
// one line while the room goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LobbyRig.h"
#include "model/HostingScreen.h"
#include "netplay/RoomNameRule.h"
#include "netplay/VolumeNetwork.h"
#include "support/ClassEventTestAccess.h"
#include "support/RefusedCalls.h"
#include "sync/nrbf/BatchCodec.h"
#include "sync/ChatPackage.h"
#include "sync/nrbf/PackageList.h"
#include "sync/PositionPackages.h"
#include "sync/ReceivedBatchCheck.h"
#include "sync/TransformPackage.h"
#include "sync/VolumePackage.h"

using namespace lobbytest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes of the batch of `count` records the game writes; `record(i)` makes each one, distinct so that
// no text is written once and referred to after.
template <class T>
std::size_t BatchBytes(std::size_t count, const std::function<T(std::size_t)>& record) {
    PackageList<T> list;
    for (std::size_t i = 0; i < count; ++i) list.Add(record(i));
    auto bytes = BatchCodec<T>::Encode(list);
    EXPECT_TRUE(bytes) << bytes.Error();
    return bytes.Value().size();
}

// `n` characters that take four bytes each in UTF-8, the last telling record `i` apart.
std::string Wide(int n, std::size_t i) {
    std::string s;
    for (int k = 1; k < n; ++k) s += "\xF0\x9F\x98\x80";
    return s + "\xF0\x9F\x98" + static_cast<char>(0x80 + i % 64);
}

template <class T>
std::function<T(std::size_t)> Positions() {
    return [](std::size_t i) { return T{0.001f * static_cast<float>(i), 0.2f, 0.3f}; };
}

}  // namespace

TEST(CallLimits, EveryBatchAnHonestPeerSendsFitsItsCall) {
    struct Row {
        const char* name;
        std::size_t bytes;
        std::size_t limit;
    };
    const std::size_t records = ReceivedBatchCheck::kMaxRecordsPerBatch;
    const std::function<ChatPackage(std::size_t)> longest = [](std::size_t i) {
        return ChatPackage{Wide(RoomNameRule::kLongestName, i), Wide(ChatManager::kLongestLine, i)};
    };
    const Row rows[] = {
        {"striker positions", BatchBytes(records, Positions<DiskPositionPackage>()), ReceivedBatchCheck::kMostBatchBytes},
        {"piece positions", BatchBytes(records, Positions<PiecesPositionPackage>()), ReceivedBatchCheck::kMostBatchBytes},
        {"queen positions", BatchBytes(records, Positions<RedaPositionPackage>()), ReceivedBatchCheck::kMostBatchBytes},
        {"hand transforms",
         BatchBytes<TransformPackage>(records, [](std::size_t i) { return TransformPackage{0.1f, 0.2f, 0.3f, float(i)}; }),
         ReceivedBatchCheck::kMostBatchBytes},
        {"volumes",
         BatchBytes<VolumePackage>(VolumeNetwork::kMostVolumesPerBatch,
                                   [](std::size_t i) { return VolumePackage{0.01f * static_cast<float>(i)}; }),
         VolumeNetwork::kMostBatchBytes},
        {"relayed chat", BatchBytes(ChatManager::kMostLinesPerBatch, longest), ChatManager::kMostRelayedBatchBytes},
        {"typed chat", BatchBytes(ChatManager::kMostLinesPerBatch, longest), ChatManager::kMostSentBatchBytes},
    };
    for (const Row& row : rows) {
        EXPECT_LE(row.bytes, row.limit) << row.name;
        // A limit far above what it admits would let a hostile peer send the bulk it was meant to stop.
        EXPECT_GE(row.bytes * 8, row.limit) << row.name << ": " << row.bytes << " bytes";
    }
}

TEST(CallLimits, CallsPastTheirLimitsAreRefusedWithOneLineAndTheRoomGoesOn) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    ASSERT_TRUE(rig.Until([&] { return host.OwnChatRelay() && ann.OwnChatRelay() &&
                                       host.app().FindObjectsOfType<ChatManager>().size() == 2 &&
                                       ann.app().FindObjectsOfType<ChatManager>().size() == 2; }));
    const std::vector<RefusedCall<Peer>> rows = {
        {"a name longer than any name",
         [&] { ann.Room()->CmdSetDisplayName(std::string(RoomNameRule::kMostNameBytes + 1, 'a')); }, &host,
         "Refused Command CmdSetDisplayName"},
        {"a chat batch bigger than a tenth of a second of typing",
         [&] { ann.OwnChatRelay()->CmdTransmitChatPackagesToAll(Bytes(ChatManager::kMostSentBatchBytes + 1, 0)); }, &host,
         "holds " + std::to_string(ChatManager::kMostSentBatchBytes + 1) + " bytes"},
        {"a relayed chat batch bigger than the host ever relays",
         [&] { host.OwnChatRelay()->RpcReceiveChatOnClient(Bytes(ChatManager::kMostRelayedBatchBytes + 1, 0)); }, &ann,
         "Refused RPC RpcReceiveChatOnClient"},
    };
    std::vector<std::string> heard;
    Subscription sub = ChatManager::S(ann.app()).onMsgRecv.Subscribe(
        [&](const std::string& n, const std::string& m) { heard.push_back(n + ": " + m); });
    ExpectEachRefusedOnce(rig, rows, [&] {
        EXPECT_TRUE(ann.client().connected());
        EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1}));
    });
    EXPECT_EQ(host.SlotNames(), ann.SlotNames());
    EXPECT_EQ(host.SlotNames().at(1), "Ann") << "the name never reached the handler";
    EXPECT_TRUE(heard.empty());
    // The room still talks.
    ClassEventTestAccess::Raise(HostingScreen::S(host.app()).onMsgSend, std::string("still here"));
    ASSERT_TRUE(rig.Until([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"Hostess: still here"}));
}
