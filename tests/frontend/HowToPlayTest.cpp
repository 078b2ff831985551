#include <gtest/gtest.h>

#include "frontend/HowToPlaySequence.h"
#include "frontend/HowToPlayVideo.h"
#include "frontend/MenuStyle.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

namespace {

int ShownPieces(const HowToPlayFrame& f) {
    int n = 0;
    for (const HowToPlayPiece& p : f.pieces) n += p.shown ? 1 : 0;
    return n;
}

bool OnBoard(Vec2 p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }

}  // namespace

TEST(HowToPlaySequence, TellsTheStoryInOrder) {
    struct Row {
        float at;
        int step;
        bool hand, aimLine, power;
        int piecesLeft;
        const char* captionStart;
    };
    const Row rows[] = {
        {0.0f, 0, false, false, false, 19, "How to play"},
        {5.0f, 1, false, false, false, 19, "Slide"},
        {10.0f, 2, true, true, false, 19, "Turn the hand"},
        {15.0f, 3, true, true, true, 19, "Drag back"},
        {22.9f, 4, false, false, false, 17, "Release"},  // the break pockets one white, one black
        {24.2f, 5, true, true, false, 17, "Pocket the queen"},
        {27.5f, 5, true, true, false, 16, "...then cover"},
        {30.0f, 5, false, false, false, 15, "Queen covered"},
        {99.0f, 5, false, false, false, 15, "Queen covered"},  // holds the last picture
    };
    for (const Row& r : rows) {
        HowToPlayFrame f = HowToPlaySequence::At(r.at);
        SCOPED_TRACE("at " + std::to_string(r.at) + " s");
        EXPECT_EQ(f.step, r.step);
        EXPECT_EQ(f.handShown, r.hand);
        EXPECT_EQ(f.aimLineShown, r.aimLine);
        EXPECT_EQ(f.powerShown, r.power);
        EXPECT_EQ(ShownPieces(f), r.piecesLeft);
        EXPECT_EQ(f.caption.rfind(r.captionStart, 0), 0u) << f.caption;
    }
    EXPECT_FALSE(HowToPlaySequence::At(30).pieces[0].shown);  // the queen is in
    EXPECT_TRUE(HowToPlaySequence::At(22.9f).pieces[0].shown);
}

TEST(HowToPlaySequence, EverythingStaysOnTheBoardAndTheStrikerOnItsBaselineWhileSliding) {
    float lastPower = 0;
    for (float t = 0; t <= HowToPlaySequence::kLength; t += 0.05f) {
        HowToPlayFrame f = HowToPlaySequence::At(t);
        ASSERT_TRUE(OnBoard(f.striker)) << "striker at " << t << " s";
        for (const HowToPlayPiece& p : f.pieces) ASSERT_TRUE(OnBoard(p.position)) << "piece at " << t << " s";
        ASSERT_GE(f.power, 0.0f);
        ASSERT_LE(f.power, 1.0f);
        if (f.step == 1) {
            ASSERT_FLOAT_EQ(f.striker.y, HowToPlaySequence::kBaselineY);
            ASSERT_GE(f.striker.x, 0.25f);
            ASSERT_LE(f.striker.x, 0.75f);
        }
        if (f.step == 3) {
            ASSERT_GE(f.power, lastPower) << "the bar only fills while charging, at " << t << " s";
            lastPower = f.power;
        }
    }
    EXPECT_FLOAT_EQ(HowToPlaySequence::At(17.5f).power, 1.0f);
}

namespace {

// The film on a 400-pixel board of its own, shown (and so playing) from now.
HowToPlayVideo* ShowFilm(TestApp& t) {
    GameObject* canvas = t->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* board = t->CreateObject("Board");
    board->SetActive(false);
    board->transform().SetParent(&canvas->transform(), false);
    RectTransform::On(*board)->sizeDelta = {400, 400};
    auto* video = board->AddComponent<HowToPlayVideo>();
    board->SetActive(true);
    return video;
}

}  // namespace

TEST(HowToPlayVideo, PlaysWhenShownForThirtySecondsAndReplaysFromTheStart) {
    TestApp t;
    HowToPlayVideo* video = ShowFilm(t);
    GameObject* board = &video->gameObject();
    EXPECT_TRUE(video->isPlaying());
    t.Seconds(10);
    EXPECT_NEAR(video->time(), 10.0f, 0.05f);
    EXPECT_EQ(video->CurrentFrame().step, 2);
    // The striker's disk is drawn where the film says it is.
    Transform* striker = board->transform().Find("Striker");
    ASSERT_NE(striker, nullptr);
    RectTransform* rt = striker->gameObject().GetComponent<RectTransform>();
    Vec2 centre = (rt->anchorMin + rt->anchorMax) * 0.5f;
    EXPECT_NEAR(centre.x, video->CurrentFrame().striker.x, 1e-5f);
    EXPECT_NEAR(centre.y, video->CurrentFrame().striker.y, 1e-5f);

    t.Seconds(21);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FLOAT_EQ(video->time(), HowToPlaySequence::kLength);
    video->Play();
    EXPECT_TRUE(video->isPlaying());
    EXPECT_FLOAT_EQ(video->time(), 0.0f);
    board->SetActive(false);  // hidden: stopped where it was
    t.Seconds(1);
    EXPECT_FALSE(video->isPlaying());
    video->Stop();
    EXPECT_FLOAT_EQ(video->time(), 0.0f);
}

TEST(HowToPlaySequence, AfterTheBreakNothingOverlapsSoTheQueenAndCoverShotsReadClearly) {
    const float pieceGap = HowToPlaySequence::kPieceDiameter - 0.002f;
    const float strikerGap = (HowToPlaySequence::kPieceDiameter + HowToPlaySequence::kStrikerDiameter) * 0.5f - 0.002f;
    for (float t = 23.0f; t <= HowToPlaySequence::kLength; t += 0.02f) {
        HowToPlayFrame f = HowToPlaySequence::At(t);
        for (std::size_t i = 0; i < f.pieces.size(); ++i) {
            if (!f.pieces[i].shown) continue;
            if (f.strikerShown) {
                ASSERT_GE((f.pieces[i].position - f.striker).Length(), strikerGap) << "striker on piece " << i << " at " << t;
            }
            for (std::size_t j = i + 1; j < f.pieces.size(); ++j) {
                if (f.pieces[j].shown) {
                    ASSERT_GE((f.pieces[i].position - f.pieces[j].position).Length(), pieceGap)
                        << "pieces " << i << " and " << j << " at " << t;
                }
            }
        }
    }
}

// The film draws the aiming line as easy mode does on the board: in its gold, growing and
// shrinking while the player aims.
TEST(HowToPlayVideo, TheAimingLinePulsesInTheGameGold) {
    TestApp t;
    HowToPlayVideo* video = ShowFilm(t);
    GameObject* board = &video->gameObject();
    t.Seconds(10);  // the aiming step
    ASSERT_TRUE(video->CurrentFrame().aimLineShown);
    int fewest = 100, most = 0;
    for (int i = 0; i < 80; ++i) {
        t.Step();
        int shown = 0;
        for (Transform* child : board->transform().children()) {
            if (child->gameObject().name != "AimDot" || !child->gameObject().activeSelf()) continue;
            ++shown;
            EXPECT_EQ(child->gameObject().GetComponent<UiImage>()->color, MenuStyle::kAimDot);
        }
        fewest = std::min(fewest, shown);
        most = std::max(most, shown);
    }
    EXPECT_GT(most, fewest + 2) << "the line keeps one length";
    EXPECT_GT(fewest, 0);
}
