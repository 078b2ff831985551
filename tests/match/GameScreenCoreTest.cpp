// The game screen core in the shape of the four-player screen: panels per seat beyond the two of
// a single-player match, a seat count that comes from the match (the game players present), and
// an end panel whose verdict the screen decides. The single-player screen over the same core is
// tested in SingGamePlayerTest.
#include <gtest/gtest.h>

#include "SingGamePlayerRig.h"
#include "match/GameScreenCore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

using namespace screen_test;

namespace {

class FourSeatScreen : public Component, public GameScreenCore {
public:
    using GameScreenCore::MarkTurn;
    using GameScreenCore::ResumeTime;
    using GameScreenCore::ShowEnd;
    using GameScreenCore::ShowName;

protected:
    Component& ScreenComponent() override { return *this; }
};

struct Rig {
    TestApp t;
    FourSeatScreen* screen = nullptr;
    std::vector<UiImage*> turn;
    std::vector<GameObject*> queen;

    Rig() {
        MakeAudio(t.app());
        GameObject* root = t->CreateObject("Game4player");
        screen = root->AddComponent<FourSeatScreen>();
        for (int seat = 0; seat < 4; ++seat) {
            GameObject* panel = t->CreateObject("Panel_Player" + std::to_string(seat));
            panel->transform().SetParent(&root->transform(), false);
            turn.push_back(panel->AddComponent<UiImage>());
            queen.push_back(t->CreateObject(GameScreenCore::kQueenMarker));
            queen.back()->transform().SetParent(&panel->transform(), false);
            screen->players.push_back(panel);
            GameObject* line = t->CreateObject("Text_Name");
            screen->playerNameTexts.push_back(line->AddComponent<Text>());
        }
        screen->foulStrikeText = t->CreateObject("Panel_Foul");
        screen->dialogePanel = t->CreateObject("Panel_Dialoge");
        screen->gameEndImage = t->CreateObject("Image_GameEnd");
        screen->gameEndWinner = t->CreateObject("Text_Winner")->AddComponent<Text>();
        screen->dialogePanel->SetActive(false);
        screen->gameEndImage->SetActive(false);
        t.Step();
    }
};

}  // namespace

TEST(GameScreenCore, EverySeatOfTheMatchIsClearedAndOnlyTheStrikingOneMarked) {
    Rig rig;
    rig.screen->MarkTurn(4, 3, true, false);
    rig.screen->MarkTurn(4, 2, false, false);
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(rig.turn[seat]->color, seat == 2 ? Color::Red() : Color::White());
        EXPECT_FALSE(rig.queen[seat]->activeSelf()) << "the last turn's queen mark stays";
    }
    // Fewer players than panels (one left): the panels past them are the match's no longer.
    rig.screen->MarkTurn(2, 1, true, false);
    EXPECT_EQ(rig.turn[1]->color, Color::Red());
    EXPECT_TRUE(rig.queen[1]->activeSelf());
    EXPECT_EQ(rig.turn[2]->color, Color::Red()) << "a panel past the seats is left alone";
    rig.screen->MarkTurn(2, 3, false, false);
    EXPECT_EQ(rig.turn[1]->color, Color::White());
    EXPECT_EQ(rig.turn[3]->color, Color::Red()) << "panels go by the striking player's number, not by the count";
    rig.screen->MarkTurn(2, 4, false, false);
    EXPECT_TRUE(rig.t->LogSink().Contains("no seat 4"));
}

TEST(GameScreenCore, TheScreenSaysWhoWonAndLeavingStartsTheFrozenClock) {
    for (bool won : {true, false}) {
        Rig rig;
        rig.screen->ShowName(3, "Zoë");
        rig.screen->ShowName(4, "nobody");
        EXPECT_EQ(rig.screen->playerNameTexts[3]->text, "Zoë");
        EXPECT_TRUE(rig.t->LogSink().Contains("no name line for seat 4"));

        rig.t->time.timeScale = 0;
        rig.screen->ShowEnd(won);
        EXPECT_TRUE(rig.screen->dialogePanel->activeSelf());
        EXPECT_TRUE(rig.screen->gameEndImage->activeSelf());
        EXPECT_EQ(rig.screen->gameEndWinner->text, won ? "You Won" : "You Lost");
        EXPECT_EQ(PlayedVolumes("DialogButtons"), std::vector<float>{0.2f});
        rig.screen->ResumeTime();
        EXPECT_EQ(rig.t->time.timeScale, 1.0f);
    }
}
