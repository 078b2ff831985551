#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "frontend/AdsController.h"
#include "platform/core/AdvertService.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "support/TestApp.h"

namespace {

// Records what the controller asks of the service.
class FakeAdverts : public AdvertService {
public:
    struct Log {
        std::vector<std::string> initialisedWith;
        std::vector<std::string> shown;
    };
    FakeAdverts(Log& log, bool ready) : log_(log), ready_(ready) {}
    void Initialize(const std::string& gameId, bool) override { log_.initialisedWith.push_back(gameId); }
    bool IsInitialized() const override { return !log_.initialisedWith.empty(); }
    bool IsReady(const std::string&) const override { return ready_; }
    void Show(const std::string& placement) override { log_.shown.push_back(placement); }

private:
    Log& log_;
    bool ready_;
};

void AdsScene(App& app) { app.CreateObject("AdsController")->AddComponent<AdsController>(); }

void WriteSettings(const std::string& dir, const std::string& body) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/settings.json") << body;
}

}  // namespace

TEST(AdsController, OnTheDesktopNoAdvertIsEverReadySoCallersGoOnAfterTheLogLine) {
    TestApp t;
    t->Scenes().Register("Menu", AdsScene);
    t->Scenes().LoadScene("Menu");
    t.Step(2);  // built at the end of the first frame, started in the second
    ASSERT_NE(AdsController::adsControllerInstance(App::Current()), nullptr);
    EXPECT_TRUE(AdvertService::Of(t.app()).IsInitialized());
    AdsController::ShowInterstitial(App::Current());
    EXPECT_TRUE(t->LogSink().Contains(AdsController::kNotReady));
}

TEST(AdsController, AReadyAdvertIsShownAtItsPlacementAndNothingIsLogged) {
    TestApp t;
    FakeAdverts::Log log;
    AdvertService::Install(t.app(), std::make_unique<FakeAdverts>(log, true));
    t->Scenes().Register("Menu", AdsScene);
    t->Scenes().LoadScene("Menu");
    t.Step(2);  // built at the end of the first frame, started in the second
    AdsController::ShowInterstitial(App::Current());
    EXPECT_EQ(log.shown, (std::vector<std::string>{"video"}));
    EXPECT_FALSE(t->LogSink().Contains(AdsController::kNotReady));
}

TEST(AdsController, WithoutAControllerCallersGoOnSilently) {
    TestApp t;
    AdsController::ShowInterstitial(App::Current());
    EXPECT_FALSE(t->LogSink().Contains(AdsController::kNotReady));
}

TEST(AdsController, TheGameIdComesFromTheSettingsFileAndNeverReachesTheLog) {
    TestApp t;
    const std::string secret = "secret-game-id-4711";
    WriteSettings(t.dataDir(), R"({"advertGameId": ")" + secret + R"("})");
    FakeAdverts::Log log;
    AdvertService::Install(t.app(), std::make_unique<FakeAdverts>(log, false));
    t->Scenes().Register("Menu", AdsScene);
    t->Scenes().LoadScene("Menu");
    t.Step(2);  // built at the end of the first frame, started in the second
    EXPECT_EQ(log.initialisedWith, (std::vector<std::string>{secret}));

    // Reloading the scene keeps the one controller; the copy neither initialises nor survives.
    AdsController* first = AdsController::adsControllerInstance(App::Current());
    t->Scenes().LoadScene("Menu");
    t.Step(2);
    EXPECT_EQ(AdsController::adsControllerInstance(App::Current()), first);
    EXPECT_EQ(t->FindObjectsOfType<AdsController>().size(), 1u);
    EXPECT_EQ(log.initialisedWith.size(), 1u);
    for (const LogLine& line : t->LogSink().Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST(AdsController, ACorruptSettingsFileLeavesTheGameIdEmptyWithoutEchoingIt) {
    TestApp t;
    WriteSettings(t.dataDir(), "{\"advertGameId\": \"half-a-secr");
    FakeAdverts::Log log;
    AdvertService::Install(t.app(), std::make_unique<FakeAdverts>(log, false));
    t->Scenes().Register("Menu", AdsScene);
    t->Scenes().LoadScene("Menu");
    t.Step(2);  // built at the end of the first frame, started in the second
    EXPECT_EQ(log.initialisedWith, (std::vector<std::string>{""}));
    EXPECT_TRUE(t->LogSink().Contains("settings.json"));
    EXPECT_FALSE(t->LogSink().Contains("half-a-secr"));
}
