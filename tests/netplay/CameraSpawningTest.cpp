// Host and clients over loopback: as each connection reports the match scene loaded, its camera
// is spawned at its seat and handed to it; only the owner's peer switches it on and fits the
// board, which it sees from its own side.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netplay/CameraSpawSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/render/Camera.h"
#include "scenes/BoardCamera.h"
#include "scenes/BoardLayout.h"
#include "scenes/GameContent.h"
#include "scenes/NetMatchScene.h"
#include "scenes/NetplayTemplates.h"
#include "scenes/SceneNames.h"
#include "shot/CameraSetup.h"
#include "shot/SingleCam.h"
#include "support/BoardOnScreen.h"
#include "support/StepUntil.h"
#include "support/TestApp.h"

namespace {

constexpr const char* kWaiting = "Waiting";

// Does for the camera system what the lobby manager does in the game: spawns it when the host has
// loaded a match scene and passes it every connection that reports ready.
class StandInManager : public NetworkManager {
public:
    void OnServerSceneChanged(const std::string&) override {
        GameObject* system = server().Instantiate(NetplayTemplates::kCameraSpawnSystem);
        if (system) server().Spawn(system);
    }
    void OnServerReady(NetworkConnection& conn) override {
        NetworkManager::OnServerReady(conn);
        if (auto* system = app().FindObjectOfType<CameraSpawSystem>()) system->SpawnCamera(conn);
    }
};

class Peer {
public:
    Peer() {
        App& a = t_.app();
        GameContent::RegisterAll(a);
        a.Scenes().Register(kWaiting, [](App& app) { app.CreateObject("waiting"); });
        a.Scenes().LoadScene(kWaiting);
        a.Frame(kFixedStep);
        manager = a.CreateObject("NetworkManager")->AddComponent<StandInManager>();
        a.Service<NetworkClient>().RegisterTemplate(NetplayTemplates::kCameraSpawnSystem);
        a.Service<NetworkClient>().RegisterTemplate(NetplayTemplates::kPlayerCamera);
        camEnabled = CameraSetup::S(a).OnCamEnable.Subscribe([this] { ++camEnables; });
    }
    App& app() { return t_.app(); }
    std::vector<CameraSetup*> Cameras() { return app().FindObjectsOfType<CameraSetup>(); }
    CameraSetup* Own() {
        for (CameraSetup* c : Cameras())
            if (c->isOwned()) return c;
        return nullptr;
    }

    StandInManager* manager = nullptr;
    int camEnables = 0;

private:
    TestApp t_;
    Subscription camEnabled;
};

class Match {
public:
    ~Match() {
        while (!peers.empty()) peers.pop_back();
    }
    Peer& Add() {
        peers.push_back(std::make_unique<Peer>());
        return *peers.back();
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 1500) {
        return StepUntil([this] { for (auto& p : peers) p->app().Frame(kFixedStep); }, done, maxFrames);
    }
    // A host and `clients` clients joined in turn, so that they get connection numbers 1, 2, ...
    void Join(int clients) {
        Peer& host = Add();
        ASSERT_TRUE(host.manager->StartHost(0));
        std::uint16_t port = host.app().Service<NetworkServer>().Port();
        for (int i = 1; i <= clients; ++i) {
            Peer& c = Add();
            c.manager->StartClient("127.0.0.1", port);
            ASSERT_TRUE(Until([&] {
                // Its ready report from joining must be in before the scene changes, or it
                // would count for the match scene that client is still loading.
                NetworkConnection* conn = host.app().Service<NetworkServer>().Connection(i);
                return c.app().Service<NetworkClient>().connected() && conn && conn->isReady;
            })) << "client " << i << " never joined";
        }
    }
    std::vector<std::unique_ptr<Peer>> peers;
};

// What each peer holds, and every log line, for a failed wait.
std::string Describe(Match& m) {
    std::string out;
    for (auto& p : m.peers) {
        out += "\n[" + p->app().Scenes().ActiveSceneName() + "]";
        for (auto* id : p->app().FindObjectsOfType<NetworkIdentity>())
            out += " " + id->gameObject().name + "#" + std::to_string(id->netId()) + (id->isOwned() ? " (owned)" : "");
    }
    for (auto& p : m.peers)
        for (const auto& l : p->app().LogSink().Lines()) out += "\n" + l.text;
    return out;
}

// The board's outer corners, at the frame's top.
std::vector<Vec3> BoardCorners() {
    const float e = BoardLayout::kHalfSize + BoardLayout::kFrameWidth;
    return {{-e, 0, -e}, {e, 0, -e}, {-e, 0, e}, {e, 0, e}};
}

bool SeesWholeBoard(const Camera& cam) {
    for (Vec3 c : BoardCorners())
        if (!cam.Sees(Bounds{c - Vec3{0.001f, 0.001f, 0.001f}, c + Vec3{0.001f, 0.001f, 0.001f}})) return false;
    return true;
}

// Where the seat's striker point appears on this camera's screen (origin bottom-left).
Vec3 OnScreen(const Camera& cam, App& app, int seat) {
    GameObject* strikers = app.Find(NetMatchScene::kStrikerPoints);
    return cam.WorldToScreenPoint(strikers->transform().children()[seat]->position());
}

// The field of view the single-player camera settles on with the same screen.
float SinglePlayerFittedFov() {
    TestApp t;
    GameContent::RegisterAll(t.app());
    float fov = 0;
    auto s = SingleCam::S(t.app()).OnSpawnPlayer.Subscribe([&](int) { fov = Camera::Main(t.app())->fieldOfView; });
    t->Scenes().LoadScene(SceneNames::kSinglePlayer);
    t->RunUntil([&] { return fov != 0; }, 600, kFixedStep);
    return fov;
}

void PlayMatchScene(const char* scene, std::vector<float> seatYaws) {
    SCOPED_TRACE(scene);
    const float singleFov = SinglePlayerFittedFov();
    ASSERT_GT(singleFov, 0);
    const int n = int(seatYaws.size());
    Match m;
    m.Join(n - 1);
    if (::testing::Test::HasFatalFailure()) return;
    Peer& host = *m.peers[0];
    host.manager->ServerChangeScene(scene);

    // Every peer ends with every player's camera, its own one fitted.
    ASSERT_TRUE(m.Until([&] {
        for (auto& p : m.peers) {
            CameraSetup* own = p->Own();
            if (p->Cameras().size() != std::size_t(n) || !own || !own->target || !own->target->isVisible()) return false;
        }
        return true;
    }, 3000)) << "not every peer got its fitted camera: " << Describe(m);

    const float startFov = BoardCamera::SeatZero().fov;
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("connection " + std::to_string(k));
        Peer& p = *m.peers[k];
        EXPECT_EQ(p.camEnables, 1);
        CameraSetup* own = p.Own();
        Camera* cam = own->gameObject().GetComponent<Camera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(cam->enabled());
        EXPECT_EQ(Camera::Main(p.app()), cam);
        const Transform& point = *p.app().Find(NetMatchScene::kCameraPoints)->transform().children()[k];
        EXPECT_LT(Distance(own->transform().position(), point.position()), 1e-4f) << "stands at its seat's point";
        EXPECT_NEAR(DeltaAngle(own->transform().eulerAngles().y, seatYaws[k]), 0, 0.01f);
        EXPECT_TRUE(SeesWholeBoard(*cam));
        EXPECT_NEAR(cam->fieldOfView, singleFov, 1e-3f) << "frames the board as the single-player camera does";
        // Its own baseline is the one nearest the bottom of its screen.
        for (int other = 0; other < n; ++other) {
            if (other == k) continue;
            EXPECT_LT(OnScreen(*cam, p.app(), k).y, OnScreen(*cam, p.app(), other).y) << other;
        }
        for (CameraSetup* copy : p.Cameras()) {
            if (copy == own) continue;
            Camera* c = copy->gameObject().GetComponent<Camera>();
            EXPECT_FALSE(c->enabled()) << "another player's camera stays off";
            EXPECT_EQ(c->fieldOfView, startFov) << "and is never fitted";
        }
    }
    // On the host each camera belongs to the connection whose point it stands at.
    const auto& points = host.app().Find(NetMatchScene::kCameraPoints)->transform().children();
    for (CameraSetup* c : host.Cameras()) {
        int at = -1;
        for (int k = 0; k < n; ++k)
            if (Distance(c->transform().position(), points[k]->position()) < 1e-4f) at = k;
        EXPECT_EQ(c->netIdentity()->ownerConnectionId(), at);
    }
    EXPECT_FALSE(host.app().LogSink().Contains("Missinf"));

    // The host's window made tall and back: its own view widens to keep the board, then regains
    // its first size.
    Input& input = Input::Of(host.app());
    Camera* hostCam = host.Own()->gameObject().GetComponent<Camera>();
    const int width = input.ScreenWidth(), height = input.ScreenHeight();
    m.Until([] { return false; }, 2);  // the fit's last step
    input.SetScreenSize(720, 1280);
    m.Until([] { return false; }, 3);
    EXPECT_TRUE(SeesWholeBoard(*hostCam));
    EXPECT_GT(hostCam->fieldOfView, singleFov + 1.0f) << "a tall window needs a wider view";
    const BoardSpan span = BoardSpanOnScreen(*hostCam, 1280);
    EXPECT_LT(span.top, BoardCamera::kTallBandTop + 0.03f) << "the board sits under the top strip, no gap above it";
    EXPECT_LT(span.bottom, BoardCamera::kTallBandBottom) << "and over the controls";
    input.SetScreenSize(width, height);
    m.Until([] { return false; }, 3);
    EXPECT_NEAR(hostCam->fieldOfView, singleFov, 0.2f) << "the board came back at its full size";
}

}  // namespace

TEST(CameraSpawning, EachOfTwoPlayersSeesTheBoardFromItsOwnSeat) {
    PlayMatchScene(SceneNames::kTwoPlayers, {0, 180});
}

TEST(CameraSpawning, EachOfFourPlayersSeesTheBoardFromItsOwnSeat) {
    PlayMatchScene(SceneNames::kFourPlayers, {0, 90, 180, 270});
}
