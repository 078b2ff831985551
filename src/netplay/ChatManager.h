#pragma once
// One chat relay per player, owned by that player's peer, from the lobby through the match. A
// typed line leaves through the peer's own relay only; the host stamps it with the sender's room
// name (a peer cannot speak as another), trims it, and sends it to every client's copy of the
// sender's relay; the copies the receiving peers do not own hand the lines on, one per physics
// step, oldest first. The sender's own copy never hands on what comes back, so nobody sees an
// echo of its own line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassEvent.h"
#include "platform/core/Event.h"
#include "platform/net/RemoteCall.h"
#include "sync/ChatPackage.h"
#include "sync/NetworkPacketManeger.h"

class ChatManager : public NetworkBehaviour {
public:
    struct Statics {
        // A received line: sender's name, the line.
        ClassEvent<ChatManager, std::string, std::string> onMsgRecv;
    };
    static Statics& S(App& app);

    // What the host lets one batch carry.
    static constexpr int kLongestLine = 200;
    static constexpr std::size_t kMostLinesPerBatch = 8;
    // The bytes of a chat batch as a call argument. A peer's own batch holds what its player typed
    // in a tenth of a second, untrimmed: room for a pasted page or two. The host's relay holds
    // kMostLinesPerBatch trimmed lines and their senders' names, at four bytes a character (about
    // 7.5 KiB).
    static constexpr std::size_t kMostSentBatchBytes = 16 * 1024;
    static constexpr std::size_t kMostRelayedBatchBytes = 12 * 1024;

    float networkSendRate = 0.1f;
    std::string senderName;

    Command<std::vector<std::uint8_t>> CmdTransmitChatPackagesToAll{
        this, "CmdTransmitChatPackagesToAll", &ChatManager::RelayOnServer, {MostBytes{kMostSentBatchBytes}}};
    ClientRpc<std::vector<std::uint8_t>> RpcReceiveChatOnClient{
        this, "RpcReceiveChatOnClient", &ChatManager::ReceiveOnClient, {MostBytes{kMostRelayedBatchBytes}}};

    void SendMsg(const std::string& msgSend);
    // Hands on at most one received line.
    void OnMsgRecv();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void OnMsgSend(const std::vector<std::uint8_t>& batch);
    void RelayOnServer(const std::vector<std::uint8_t>& batch);
    void ReceiveOnClient(const std::vector<std::uint8_t>& data);
    std::string SenderNameOnServer() const;

    std::unique_ptr<NetworkPacketManeger<ChatPackage>> chatPacketManeger;
    SubscriptionSet subscriptions_;
};
