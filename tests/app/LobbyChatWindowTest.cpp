// Lines typed in the lobby's chat window, several within one frame, between whole game Apps in one
// process (the real lobby scene, hosting screen, chat window and relays, joined by HOST:PORT over
// 127.0.0.1): every other peer gets every line, once, in the order typed, under the sender's name.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/NetPeer.h"
#include "hosting/ChatWindow.h"
#include "hosting/PluginController.h"
#include "netplay/ChatManager.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/InputField.h"
#include "scenes/GameContent.h"
#include "support/LastWarnings.h"
#include "support/TestApp.h"

namespace {

using Line = std::pair<std::string, std::string>;

// One player's game in the lobby, with what its chat relays hand on to its screen.
class ChatPeer {
public:
    ChatPeer(const CommandLine& cmd, std::uint64_t seed) : t_(seed) {
        GameContent::RegisterAll(app());
        entered = NetPeer::Enter(app(), cmd, nullptr) != nullptr;
        heard_ = ChatManager::S(app()).onMsgRecv.Subscribe(
            [this](const std::string& name, const std::string& line) { heard.emplace_back(name, line); });
    }
    ~ChatPeer() {
        if (NetworkManager* m = NetworkManager::Singleton(app())) m->StopHost();
    }
    App& app() { return t_.app(); }
    ChatWindow& chat() { return *PluginController::pluginControllerInstance(app())->chatWindow.Get(); }
    int Relays() {
        int n = 0;
        for (ChatManager* c : app().FindObjectsOfType<ChatManager>())
            if (!c->gameObject().Destroyed()) ++n;
        return n;
    }
    // Types and sends each line in turn, all within the frame this runs in.
    void Send(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            chat().inputField->SetText(line);
            chat().Send();
        }
    }

    bool entered = false;
    std::vector<Line> heard;

private:
    TestApp t_;
    Subscription heard_;
};

class LobbyChatWindow : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure())
            for (std::size_t k = 0; k < peers.size(); ++k) PrintLastWarnings(k, peers[k]->app().LogSink(), 20);
        while (!peers.empty()) peers.pop_back();
    }
    void StepAll() {
        for (auto& p : peers) p->app().Frame(kFixedStep);
        // The sockets and the host plugin's thread get their turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool Until(const std::function<bool()>& done, float gameSeconds) {
        for (int i = 0; i < int(gameSeconds / kFixedStep); ++i) {
            if (done()) return true;
            StepAll();
        }
        return done();
    }
    // A room of four with the host and two joiners in it, every relay on every peer, the chat
    // button up everywhere.
    void Open(const std::vector<std::string>& names) {
        CommandLine host;
        host.host = 4;
        host.name = names[0];
        peers.push_back(std::make_unique<ChatPeer>(host, 31));
        ASSERT_TRUE(peers[0]->entered);
        NetworkManager* manager = nullptr;
        ASSERT_TRUE(Until([&] {
            manager = NetworkManager::Singleton(peers[0]->app());
            return manager && manager->server().active() && manager->server().Port() != 0;
        }, 50)) << "the host never opened its room";
        for (std::size_t i = 1; i < names.size(); ++i) {
            CommandLine join;
            join.join = "127.0.0.1:" + std::to_string(manager->server().Port());
            join.name = names[i];
            peers.push_back(std::make_unique<ChatPeer>(join, 31 + i));
            ASSERT_TRUE(peers.back()->entered);
        }
        const int relays = int(names.size());
        ASSERT_TRUE(Until([&] {
            for (auto& p : peers)
                if (p->Relays() != relays || !p->chat().ButtonShown()) return false;
            return true;
        }, 60)) << "not every peer reached the room with its chat";
    }

    std::vector<std::unique_ptr<ChatPeer>> peers;
};

}  // namespace

TEST_F(LobbyChatWindow, LinesSentWithinOneFrameAllReachEveryOtherPeerInOrder) {
    Open({"Host", "Ann", "Bob"});
    ChatPeer &host = *peers[0], &ann = *peers[1], &bob = *peers[2];
    ann.Send({"one", "two"});
    host.Send({"a", "b", "c"});
    const std::vector<Line> fromAnn{{"Ann", "one"}, {"Ann", "two"}};
    const std::vector<Line> fromHost{{"Host", "a"}, {"Host", "b"}, {"Host", "c"}};
    ASSERT_TRUE(Until([&] { return host.heard.size() >= 2 && ann.heard.size() >= 3 && bob.heard.size() >= 5; }, 20))
        << "lines were lost: the host heard " << host.heard.size() << ", Ann " << ann.heard.size() << ", Bob "
        << bob.heard.size();
    // Long enough for a line sent twice to come twice.
    Until([] { return false; }, 1);
    EXPECT_EQ(host.heard, fromAnn);
    EXPECT_EQ(ann.heard, fromHost);
    // Each sender's lines keep their order; the two senders' lines may come interleaved.
    std::vector<Line> bobFromAnn, bobFromHost;
    for (const Line& l : bob.heard) (l.first == "Ann" ? bobFromAnn : bobFromHost).push_back(l);
    EXPECT_EQ(bobFromAnn, fromAnn);
    EXPECT_EQ(bobFromHost, fromHost);
    // And the window shows them as they came.
    const auto& history = bob.chat().History();
    std::vector<std::string> shownFromAnn;
    for (const std::string& h : history)
        if (h.rfind("Ann: ", 0) == 0) shownFromAnn.push_back(h);
    EXPECT_EQ(shownFromAnn, (std::vector<std::string>{"Ann: one", "Ann: two"}));
}
