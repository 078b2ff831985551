#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "app/TouchBot.h"
#include "shot/SeatYaw.h"
#include "app/ShotPlanner.h"
#include "hosting/PluginController.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinPlayerSetup.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"
#include "shot/StrikeForce.h"
#include "support/TestApp.h"

namespace {

// The single-player scene up to the human's first turn, with every piece taken off but one white
// piece, which is put at `at`.
struct LoneShot {
    TestApp t;
    GameObject* white = nullptr;

    explicit LoneShot(Vec3 at) {
        GameContent::RegisterAll(t.app());
        t->Scenes().LoadScene(SceneNames::kSinglePlayer);
        EXPECT_TRUE(t->RunUntil([&] { return t->FindObjectOfType<SinDiskMove>() != nullptr; }, 600, kFixedStep));
        t.Step(2);
        bool kept = false;
        for (auto* w : t->FindObjectsOfType<SinWhitePiece>()) {
            if (!kept) {
                white = &w->gameObject();
                kept = true;
            } else {
                t->Destroy(&w->gameObject());
            }
        }
        for (auto* b : t->FindObjectsOfType<SinBlackPiece>()) t->Destroy(&b->gameObject());
        for (auto* q : t->FindObjectsOfType<SinReda>()) t->Destroy(&q->gameObject());
        white->transform().SetPosition(at);
        t.Step(2);
    }

    // Lets the bot play the turn; true when the white piece went down.
    bool Play() {
        int fell = 0;
        auto sub = SinWhitePiece::S(App::Current()).EventFall.Subscribe([&](int) { ++fell; });
        GameObject* bot = t->CreateObject("Bot");
        bot->AddComponent<AutoplayBot>();
        t->RunUntil([&] { return fell > 0 || t->time.time > 30; }, 3000, kFixedStep);
        return fell > 0;
    }

    // Lets the bot play the turn in frames of `frameSeconds` of game time, then watches the
    // strike in ordinary frames. Tells whether it struck before the countdown ran out and whether
    // the white piece went down.
    struct Outcome {
        bool inTime = false;
        bool pocketed = false;
    };
    Outcome PlayInFramesOf(float frameSeconds) {
        bool struck = false, expired = false;
        int fell = 0;
        auto hit = SinDiskMove::S(App::Current()).OnHit.Subscribe([&] { struck = true; });
        auto out = SinPlayerSetup::S(App::Current()).OnTimeEnds.Subscribe([&] { expired = true; });
        auto down = SinWhitePiece::S(App::Current()).EventFall.Subscribe([&](int) { ++fell; });
        GameObject* bot = t->CreateObject("Bot");
        bot->AddComponent<AutoplayBot>();
        t->RunUntil([&] { return struck || expired; }, static_cast<int>(60.0f / frameSeconds), frameSeconds);
        const float struckAt = t->time.time;
        t->RunUntil([&] { return fell > 0 || t->time.time > struckAt + 8; }, 1000, kFixedStep);
        return {struck && !expired, fell > 0};
    }
};

}  // namespace

TEST(ShotPlanner, YawForInvertsTheStrikeDirectionMap) {
    for (float yaw : {0.0f, 12.5f, 45.0f, 70.0f, 100.0f, 120.0f, 250.0f, 300.0f, 359.0f}) {
        float error = 1;
        float found = ShotPlanner::YawFor(StrikeForce::SeatZero(yaw, 1.0f), &error);
        EXPECT_NEAR(DeltaAngle(found, yaw), 0.0f, 0.02f) << yaw;
        EXPECT_LT(error, 0.05f) << yaw;
    }
}

TEST(AutoplayBot, PocketsAnOpenPieceThroughTheTouchControls) {
    // Straight-ish shots into the far holes from the human's baseline.
    const Vec3 spots[] = {{0.2f, 0.0035f, 0.2f}, {-0.15f, 0.0035f, 0.22f}};
    for (Vec3 at : spots) {
        LoneShot shot(at);
        ASSERT_NE(shot.white, nullptr);
        EXPECT_TRUE(shot.Play()) << "piece at " << at.x << ", " << at.z;
    }
}

TEST(TouchBot, PlaysItsShotBeforeTheCountdownInFramesOfMuchGameTime) {
    // The slide and the hand take a finger slower than their dead zone, a speed in window heights
    // per game second, for a tremble: in a frame of much game time (a peer at --speed 8, or one
    // whose frame ran long) a small correction is lost. The bot must still strike in time, and
    // (up to the longest frame a peer at --speed 1 allows) play the shot it planned, which pockets
    // these open pieces in ordinary frames.
    struct Frames {
        float seconds;
        bool asPlanned;
    };
    const Frames frames[] = {{8.0f / 60.0f, true}, {0.1f, true}, {0.8f, false}};
    const Vec3 spots[] = {{0.2f, 0.0035f, 0.2f},   {-0.15f, 0.0035f, 0.22f}, {0.05f, 0.0035f, 0.25f},
                          {-0.23f, 0.0035f, 0.05f}, {0.17f, 0.0035f, -0.05f}, {-0.04f, 0.0035f, 0.12f}};
    for (const Frames& f : frames)
        for (Vec3 at : spots) {
            LoneShot shot(at);
            ASSERT_NE(shot.white, nullptr);
            const LoneShot::Outcome outcome = shot.PlayInFramesOf(f.seconds);
            EXPECT_TRUE(outcome.inTime) << "frames of " << f.seconds << " s, piece at " << at.x << ", " << at.z;
            if (f.asPlanned)
                EXPECT_TRUE(outcome.pocketed) << "frames of " << f.seconds << " s, piece at " << at.x << ", " << at.z;
        }
}

TEST(TouchBot, ReadsTheBoardOfAnySeatInSeatZerosFrame) {
    using SeatYaw::Seat;
    const Vec3 seatZero{0.12f, 0.004f, -0.3f};
    for (Seat seat : {Seat::Yaw0, Seat::Yaw90, Seat::Yaw180, Seat::Yaw270}) {
        Vec3 world = SeatYaw::TurnToSeat(seat, seatZero);
        world.y = seatZero.y;
        EXPECT_EQ(TouchBot::ToSeatZero(seat, world), seatZero) << int(seat);
        // The striker on the seat's baseline reads as seat 0's baseline; with plenty of its own
        // pieces left, those are the seat's targets and the queen is in the way.
        SeatPieces pieces;
        pieces.own = {world, SeatYaw::TurnToSeat(seat, {0.2f, 0, 0}), SeatYaw::TurnToSeat(seat, {0, 0, 0.2f})};
        pieces.others = {SeatYaw::TurnToSeat(seat, {-0.1f, 0, 0.1f})};
        pieces.queen = {Vec3{}};
        const BoardView view = TouchBot::ViewOf(pieces, seat, SeatYaw::TurnToSeat(seat, {0.05f, 0, -0.3f}));
        EXPECT_FLOAT_EQ(view.baselineZ, -0.3f) << int(seat);
        ASSERT_EQ(view.targets.size(), 3u);
        EXPECT_NEAR(Distance(view.targets[0], seatZero), 0.0f, 1e-6f) << int(seat);
        EXPECT_EQ(view.obstacles.size(), 2u) << "the other colour and the queen";
    }
}
