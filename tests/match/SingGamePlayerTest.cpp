// The match screen from its template, driven by the referee's class-wide events.
#include <gtest/gtest.h>

#include <sstream>

#include "SingGamePlayerRig.h"
#include "model/PlayerName.h"
#include "match/SinGameManeger.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/ClassEventTestAccess.h"

using namespace screen_test;

namespace {

struct Turn {
    int seat;
    bool redInHole;
    bool foul;
    // What the screen shows afterwards: the red seat (-1: none), the seat with the queen marker.
    int redSeat;
    int queenSeat;
};

std::string Describe(const Turn& row) {
    std::ostringstream s;
    s << "OnDiskSpawnGamePlayer(" << row.seat << ", " << row.redInHole << ", " << row.foul << ")";
    return s.str();
}

void ExpectShows(const SingGamePlayer& screen, int redSeat, int queenSeat, bool foul) {
    for (int seat = 0; seat < SingGamePlayer::kSeats; ++seat) {
        EXPECT_EQ(Marker(screen, seat), seat == redSeat ? Color::Red() : Color::White()) << "seat " << seat;
        EXPECT_EQ(QueenShown(screen, seat), seat == queenSeat) << "queen marker of seat " << seat;
    }
    EXPECT_EQ(screen.foulStrikeText->activeSelf(), foul) << "foul notice";
}

}  // namespace

TEST(SingGamePlayer, MarksTheSeatThatStrikesNextItsWaitingQueenAndAFoul) {
    TestApp t;
    MakeAudio(t.app());
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    {
        SCOPED_TRACE("before the first strike: the human opens the match");
        ExpectShows(*screen, 0, -1, false);
    }
    // In sequence: each turn clears what the turn before it showed.
    const Turn turns[] = {
        {1, false, true, 1, -1},
        {0, true, false, 0, 0},
        {1, true, false, 1, 1},
        {0, false, false, 0, -1},
        {7, true, false, -1, -1},  // no such seat: nothing is marked
    };
    for (const Turn& row : turns) {
        SCOPED_TRACE(Describe(row));
        ClassEventTestAccess::Raise(SinGameManeger::S(App::Current()).OnDiskSpawnGamePlayer, row.seat, row.redInHole,
                                    row.foul);
        ExpectShows(*screen, row.redSeat, row.queenSeat, row.foul);
    }
    EXPECT_TRUE(t->LogSink().Contains("no seat 7"));
}

TEST(SingGamePlayer, FoulNoticeStaysThreeGameSecondsFromTheLatestFoul) {
    TestApp t;
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    GameObject& notice = *screen->foulStrikeText;

    ClassEventTestAccess::Raise(SinGameManeger::S(App::Current()).OnDiskSpawnGamePlayer, 1, false, true);
    t.Seconds(2.9f);
    EXPECT_TRUE(notice.activeSelf());
    t.Seconds(0.12f);
    EXPECT_FALSE(notice.activeSelf()) << "hidden 3 s after the foul";

    ClassEventTestAccess::Raise(SinGameManeger::S(App::Current()).OnDiskSpawnGamePlayer, 0, false, true);
    t.Seconds(2.0f);
    ClassEventTestAccess::Raise(SinGameManeger::S(App::Current()).OnDiskSpawnGamePlayer, 1, false, true);
    t.Seconds(2.0f);
    EXPECT_TRUE(notice.activeSelf()) << "the first foul's timer does not cut the second short";
    t->time.timeScale = 0;  // a finished match: time stands still
    t.Seconds(5.0f);
    EXPECT_TRUE(notice.activeSelf());
    t->time.timeScale = 1;
    t.Seconds(1.1f);
    EXPECT_FALSE(notice.activeSelf());
}

TEST(SingGamePlayer, EndPanelSaysWhoWonWithTheDialogSound) {
    const std::pair<int, const char*> rows[] = {{1, "You Lost"}, {0, "You Won"}};
    for (auto [winner, message] : rows) {
        SCOPED_TRACE("GameEnds(" + std::to_string(winner) + ")");
        TestApp t;
        MakeAudio(t.app());
        SingGamePlayer* screen = MakeScreen(t.app());
        t.Step();
        EXPECT_FALSE(screen->dialogePanel->activeSelf());
        EXPECT_FALSE(screen->gameEndImage->activeSelf());

        ClassEventTestAccess::Raise(SinGameManeger::S(App::Current()).GameEnds, winner);
        EXPECT_TRUE(screen->dialogePanel->ActiveInHierarchy());
        EXPECT_TRUE(screen->gameEndImage->ActiveInHierarchy());
        EXPECT_EQ(screen->gameEndWinner->text, message);
        EXPECT_EQ(PlayedVolumes("DialogButtons"), std::vector<float>{0.2f});
    }
}

TEST(SingGamePlayer, NamesTheHumanFromTheStoredNameAndTheComputerAI) {
    TestApp t;
    t->Prefs().SetString(PlayerName::kNameKey, " Zoë K ");
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    EXPECT_EQ(screen->gameObject().name, " Zoë K ");
    EXPECT_EQ(screen->playerNameTexts[0]->text, " Zoë K ");
    EXPECT_EQ(screen->playerNameTexts[1]->text, "AI");
}

TEST(SingGamePlayer, FitsItsPanelToTheSafeAreaAndKeepsThePlayersInside) {
    TestApp t;
    Input& input = Input::Of(t.app());
    input.SetScreenSize(1280, 720);
    const Rect safe{40, 24, 1180, 672};
    input.SetSafeArea(safe);
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    RectTransform& area = *screen->panelSafeArea;
    EXPECT_FLOAT_EQ(area.anchorMin.x, 40.0f / 1280);
    EXPECT_FLOAT_EQ(area.anchorMin.y, 24.0f / 720);
    EXPECT_FLOAT_EQ(area.anchorMax.x, 1220.0f / 1280);
    EXPECT_FLOAT_EQ(area.anchorMax.y, 696.0f / 720);
    for (int seat = 0; seat < SingGamePlayer::kSeats; ++seat) {
        Rect r = screen->players[static_cast<size_t>(seat)]->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(r.xMin(), safe.xMin()) << "seat " << seat;
        EXPECT_LE(r.xMax(), safe.xMax()) << "seat " << seat;
        EXPECT_LE(r.yMax(), safe.yMax()) << "seat " << seat;
    }
}

TEST(SingGamePlayer, SettingsButtonOpensTheEffectsSliderThatSetsTheEffectsVolume) {
    TestApp t;
    AudioManeger* audio = MakeAudio(t.app());
    audio->ChangeSfx(0.4f);
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    GameObject& panel = Ui(*screen, std::string(kSafeArea) + "Panel_Settings");
    EXPECT_FALSE(panel.activeSelf());

    Tap(t, Centre(Ui(*screen, std::string(kSafeArea) + "BTN_Settings")));
    ASSERT_TRUE(panel.ActiveInHierarchy());
    EXPECT_EQ(PlayedVolumes("ButtonClick"), std::vector<float>{0.4f * 0.1f});
    Slider* slider = panel.GetComponentInChildren<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f) << "opens at the volume in force";

    Rect track = slider->gameObject().GetComponent<RectTransform>()->ScreenRect();
    Tap(t, {track.xMin() + track.width * 0.75f, track.center().y});
    EXPECT_NEAR(audio->sfxVolume, 0.75f, 0.01f);

    Tap(t, Centre(panel.transform().Find("Card/Face/BTN_Close")->gameObject()));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(PlayedVolumes("ButtonClick").size(), 2u);
}

TEST(SingGamePlayer, LeavingRefusesAnUnknownMenuSceneAndKeepsTheMatchFrozen) {
    TestApp t;
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    screen->lobbyScene = "Assets/Scenes/Nowhere";
    t->time.timeScale = 0;
    screen->Yes();
    t.Step();
    EXPECT_EQ(t->time.timeScale, 0.0f);
    EXPECT_FALSE(t->Scenes().Loading());
    EXPECT_TRUE(t->LogSink().Contains("'Assets/Scenes/Nowhere' is not a known scene"));
}
