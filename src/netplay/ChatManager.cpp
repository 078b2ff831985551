#include "netplay/ChatManager.h"

#include "model/HostingScreen.h"
#include "model/PlayerName.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomPlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/net/NetworkConnection.h"
#include "sync/BatchRelay.h"

namespace {

// The first `limit` characters (code points) of a UTF-8 line.
std::string FirstCharacters(const std::string& s, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xC0) != 0x80 && count++ == limit) return s.substr(0, i);
    }
    return s;
}

}  // namespace

ChatManager::Statics& ChatManager::S(App& app) { return app.Statics<Statics>(); }

void ChatManager::OnEnable() {
    app().DontDestroyOnLoad(&gameObject());
    chatPacketManeger = std::make_unique<NetworkPacketManeger<ChatPackage>>();
    subscriptions_ += HostingScreen::S(app()).onMsgSend.Subscribe([this](const std::string& line) { SendMsg(line); });
    subscriptions_ += chatPacketManeger->onRequirePackageTransmit.Subscribe(
        [this](const std::vector<std::uint8_t>& batch) { OnMsgSend(batch); });
    chatPacketManeger->sendSpeed(networkSendRate);
    subscriptions_ += NetworkManegerLobby::S(app()).OnClientDisConnected.Subscribe([this] { app().Destroy(&gameObject()); });
    senderName = app().Prefs().GetString(PlayerName::kNameKey);
}

void ChatManager::OnDisable() { subscriptions_.Clear(); }

void ChatManager::SendMsg(const std::string& msgSend) {
    // Every relay on the peer hears the typed line; only the peer's own may send it, so only
    // that one queues it (a queue on another relay would only grow).
    if (!isOwned() || !chatPacketManeger) return;
    chatPacketManeger->AddPackages(ChatPackage{senderName, msgSend});
}

void ChatManager::OnMsgSend(const std::vector<std::uint8_t>& batch) { CmdTransmitChatPackagesToAll(batch); }

std::string ChatManager::SenderNameOnServer() const {
    NetworkConnection* conn = connectionToClient();
    GameObject* player = conn ? conn->playerObject() : nullptr;
    if (player) {
        if (auto* room = player->GetComponent<RoomPlayerCore>()) return room->DisplayName.Value();
        if (auto* game = player->GetComponent<GamePlayerCore>()) return game->displayName.Value();
    }
    return conn ? "Player " + std::to_string(conn->connectionId) : "Player";
}

void ChatManager::RelayOnServer(const std::vector<std::uint8_t>& batch) {
    const std::string name = SenderNameOnServer();
    static constexpr BatchRelay<ChatPackage> kRelay{"chat", "chat lines", kMostLinesPerBatch};
    auto out = kRelay.Pass(batch, netIdentity()->ownerConnectionId(), [&](const ChatPackage& record) -> std::optional<ChatPackage> {
        if (!record.msg) return std::nullopt;
        return ChatPackage{name, FirstCharacters(*record.msg, kLongestLine)};
    });
    if (out) RpcReceiveChatOnClient(*out);
}

void ChatManager::ReceiveOnClient(const std::vector<std::uint8_t>& data) {
    if (chatPacketManeger) (void)chatPacketManeger->ReceiveData(data);  // the queue logs a batch it refuses
}

void ChatManager::OnMsgRecv() {
    if (isOwned() || !chatPacketManeger) return;
    auto next = chatPacketManeger->GetNextDataReceived();
    if (!next) return;
    S(app()).onMsgRecv.Raise(next->name.value_or(""), next->msg.value_or(""));
}

void ChatManager::FixedUpdate() {
    if (!chatPacketManeger) return;
    (void)chatPacketManeger->Tick();
    OnMsgRecv();
}
