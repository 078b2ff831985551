#pragma once
// One player's game for the hosting and joining tests: an App with the real lobby scene, its
// build settings written first, and a lobby manager when the scene brings none. Several peers
// live in one process and talk over 127.0.0.1; each steps its own App.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosting/ChatWindow.h"
#include "hosting/JoinLobbyMenu.h"
#include "hosting/PluginController.h"
#include "model/HostingPanels.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneNames.h"
#include "support/TestApp.h"

namespace hostingtest {

class LobbyPeer {
public:
    // `firstFrames`: frames stepped once the lobby's load is asked for. The first brings its
    // objects in at its end, awake but not started, as a headless peer finds them when it hosts
    // at once.
    explicit LobbyPeer(const nlohmann::json& settings = nlohmann::json::object(), int firstFrames = 2) {
        std::filesystem::create_directories(t_.dataDir());
        std::ofstream(t_.dataDir() + "/" + BuildSettings::kFileName) << settings.dump();
        t_->Prefs().SetString("Name", "Tester");
        t_->Prefs().SetInt("setUp", 1);
        t_->Scenes().Register(SceneNames::kLobby, [](App& app) {
            LobbyScene::Build(app);
            if (!NetworkManager::Singleton(app)) app.CreateObject("NetworkManager")->AddComponent<NetworkManager>();
        });
        t_->Scenes().LoadScene(SceneNames::kLobby);
        Step(firstFrames);
    }
    ~LobbyPeer() {
        if (NetworkManager* m = manager()) m->StopHost();
    }

    App& app() { return t_.app(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app().Frame(kFixedStep);
    }

    PluginController& screen() { return *PluginController::pluginControllerInstance(app()); }
    NetworkManager* manager() { return NetworkManager::Singleton(app()); }
    bool Hosting() { return manager() && manager()->server().active(); }
    bool Joining() { return manager() && manager()->client().active(); }

    GameObject* Hosted(const std::string& path) {
        Transform* t = screen().transform().Find(std::string(HostingPanels::kSafeArea) + "/" + path);
        return t ? &t->gameObject() : nullptr;
    }
    GameObject* Menu(const std::string& path) {
        GameObject* root = app().Find("MainUi");
        Transform* t = root ? root->transform().Find("Panel_SafeArea/" + path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    static bool Shown(GameObject* o) { return o && o->ActiveInHierarchy(); }

    // The indexes of the hosting dialog's images that are shown.
    std::vector<int> DialogImages() {
        std::vector<int> shown;
        for (std::size_t i = 0; i < screen().dialogeImages.size(); ++i)
            if (GameObject* o = screen().dialogeImages[i].Get(); o && o->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    std::string DialogText() { return screen().dialogTextField->text; }
    int AnimeInt() { return app().Find("MainUi")->GetComponent<Animator>()->GetInteger("AnimeInt"); }

    JoinLobbyMenu& joinMenu() { return *app().Find("MainUi")->GetComponent<JoinLobbyMenu>(); }
    InputField& roomIdField() {
        // The name is the field's rim; the field is inside.
        return *Menu("Panel_PlayerCount/Card/Face/Panel_RoomId/InputField_RoomId")->GetComponentInChildren<InputField>(true);
    }
    ChatWindow& chat() { return *screen().chatWindow.Get(); }

    std::vector<AudioRecord> Plays(const std::string& clip) {
        std::vector<AudioRecord> out;
        auto& backend = dynamic_cast<NullAudioBackend&>(AudioDevice::Of(app()).Backend());
        for (const AudioRecord& r : backend.Records())
            if (r.kind == AudioRecordKind::Play && r.clipName == clip) out.push_back(r);
        return out;
    }

private:
    TestApp t_;
};

// Steps every peer until `done`, with a short sleep now and then so the sockets and the plugin's
// thread get their turn; false when it never came within a few seconds.
inline bool Until(const std::vector<LobbyPeer*>& peers, const std::function<bool()>& done, int maxFrames = 2500) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        for (LobbyPeer* p : peers) p->Step();
        if (i % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace hostingtest
