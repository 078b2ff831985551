#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opponent/Decide.h"
#include "opponent/Opponent.h"
#include "platform/physics/PhysicsSystem.h"
#include "shot/PieceTestBoard.h"
#include "support/ClassEventTestAccess.h"

using namespace piece_test;

namespace {

class OpponentTest : public ::testing::Test {
protected:
    explicit OpponentTest(bool withBoard = false) : board(withBoard) {}

    PieceTestBoard board;
    GameObject* striker = board.app().TemplatesRegistry().Instantiate(OpponentTemplate::kOpponent);
    Opponent* opponent = striker->GetComponent<Opponent>();
    Rigidbody* body = striker->GetComponent<Rigidbody>();
    Transform& collider = opponent->diskColider->transform();
    std::vector<std::string> signals;
    SubscriptionSet listening;

    void SetUp() override {
        // These tests name their own hit points; the selection would add a shot of its own.
        board.app().Destroy(striker->GetComponent<Decide>());
        listening += Opponent::S(App::Current()).OnHitReda.Subscribe([this] { signals.push_back("OnHitReda"); });
        listening += Opponent::S(App::Current()).OnHit.Subscribe([this] { signals.push_back("OnHit"); });
        listening += Opponent::S(App::Current()).OnDiskFall.Subscribe([this] { signals.push_back("OnDiskFall"); });
        board.t.Step();
    }
};

}  // namespace

TEST_F(OpponentTest, WaitsFrozenWithAShrunkColliderAndAnnouncesItself) {
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(collider.localScale().x, 0.002f);
    EXPECT_FLOAT_EQ(collider.localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(collider.localScale().z, 0.002f);
    EXPECT_FLOAT_EQ(collider.localPosition().x, 0.000048f);
    auto place = PieceTestBoard::Plays("DiskPlace");
    ASSERT_EQ(place.size(), 1u);
    EXPECT_FLOAT_EQ(place[0].volume, 0.5f);
    EXPECT_NEAR(striker->transform().position().z, 0.245f, 1e-6f) << "not on the computer's baseline";
}

TEST_F(OpponentTest, PlacesBesideTheHitPointClampedOnlyOnTheHolesSide) {
    struct Row {
        Vec3 hit;
        int hole;
        float x;
    };
    const Row rows[] = {
        {{0.30f, 0, -0.10f}, 2, 0.21f},  {{0.25f, 0, -0.10f}, 3, 0.19f}, {{-0.10f, 0, 0.1f}, 0, -0.04f},
        {{0.27f, 0, -0.10f}, 2, 0.21f},  {{0.2701f, 0, 0}, 3, 0.21f},    {{-0.30f, 0, 0.2f}, 1, -0.21f},
        {{-0.27f, 0, 0.2f}, 1, -0.21f},  {{-0.30f, 0, 0.2f}, 2, -0.36f}, {{0.30f, 0, 0.2f}, 0, 0.36f},
    };
    const Vec3 start = striker->transform().position();
    for (const Row& r : rows) {
        opponent->SetUpDisk(r.hit, r.hole, 0.5f);
        Vec3 p = striker->transform().position();
        EXPECT_NEAR(p.x, r.x, 1e-5f) << "hit x " << r.hit.x << " into hole " << r.hole;
        EXPECT_FLOAT_EQ(p.y, start.y);
        EXPECT_FLOAT_EQ(p.z, start.z);
        EXPECT_EQ(opponent->exMoveDirection, r.hole);
    }
}

TEST_F(OpponentTest, AShotNamingNoHoleIsRefused) {
    opponent->SetUpDisk({0.1f, 0, 0}, 7, 0.5f);
    board.t.Seconds(2);
    EXPECT_TRUE(signals.empty());
    EXPECT_TRUE(board.app().LogSink().Contains("hole 7"));
}

TEST_F(OpponentTest, StrikesAHundredNewtonsStraightAtTheHitPointForOneStep) {
    // No board under it, so the board's friction leaves x and z alone during the step.
    const Vec3 from{0, 0.01f, 0.30f}, to{0.10f, 0.01f, 0.0f};
    striker->transform().SetPosition(from);
    board.t.Step();
    Vec3 force = Opponent::ForceTowards(from, to, opponent->powerMultiplyer);
    EXPECT_NEAR(force.x, 31.6f, 0.05f);
    EXPECT_NEAR(force.y, 0.0f, 1e-4f);
    EXPECT_NEAR(force.z, -94.9f, 0.05f);

    opponent->TriggerHit(force);
    EXPECT_EQ(signals, (std::vector<std::string>{"OnHitReda", "OnHit"}));
    EXPECT_TRUE(opponent->alreadyHit);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(collider.localScale().x, 0.0182f);
    EXPECT_FLOAT_EQ(collider.localScale().z, 0.0182f);
    EXPECT_FLOAT_EQ(collider.localPosition().x, 0.000398f);

    board.t.Step();
    // Force mode: the velocity changes by F x step / mass, once; the drag takes a hair off it.
    const Vec3 expected = force * (kFixedStep / body->mass);
    const Vec3 v = body->velocity();
    EXPECT_NEAR(v.x, expected.x, std::fabs(expected.x) * 0.02f);
    EXPECT_NEAR(v.z, expected.z, std::fabs(expected.z) * 0.02f);
    board.t.Step();
    EXPECT_NEAR(body->velocity().z, v.z, std::fabs(v.z) * 0.02f) << "pushed for more than one step";
}

TEST_F(OpponentTest, ContactsSoundOnlyAfterTheStrikeAndAHoleReportsTheFall) {
    struct Row {
        const char* tag;
        const char* sound;  // nullptr: silent
        float volume;
    };
    const Vec3 velocity{0.6f, 0, -0.8f};  // 1 m/s
    const Row rows[] = {
        {"Walls", "DiskWall", 1.0f / 2.4f}, {"Pieces", "DiskPiece", 0.1f}, {"Holes", "DiskFall", 1.0f},
        {"Reda", nullptr, 0},               {"Disk", nullptr, 0},          {"Untagged", nullptr, 0},
    };
    for (bool struck : {false, true}) {
        opponent->alreadyHit = struck;
        for (const Row& r : rows) {
            PieceTestBoard::Audio().ClearRecords();
            signals.clear();
            opponent->OnCollisionEnter(Collision{nullptr, r.tag, velocity, {}});
            auto plays = PieceTestBoard::Plays();
            if (!struck || !r.sound) {
                EXPECT_TRUE(plays.empty() && signals.empty()) << r.tag << (struck ? " after" : " before");
                continue;
            }
            ASSERT_EQ(plays.size(), 1u) << r.tag;
            EXPECT_EQ(plays[0].name, r.sound);
            EXPECT_NEAR(plays[0].volume, r.volume, 1e-5f) << r.tag;
            EXPECT_EQ(signals.size(), std::string(r.tag) == "Holes" ? 1u : 0u) << r.tag;
        }
    }
}

TEST_F(OpponentTest, OneShotOneStrikeAfterASecondAndNoneAfterItIsGone) {
    ClassEventTestAccess::Raise(Decide::S(App::Current()).OnHitPos, {0.1f, 0.0035f, 0.0f}, 2, 0.4f);
    board.t.Seconds(0.98f);
    EXPECT_TRUE(signals.empty());
    board.t.Seconds(0.04f);
    EXPECT_EQ(signals, (std::vector<std::string>{"OnHitReda", "OnHit"}));

    // A second turn object, destroyed before its wait is over, neither strikes nor hears a shot.
    signals.clear();
    GameObject* next = board.app().TemplatesRegistry().Instantiate(OpponentTemplate::kOpponent);
    board.app().Destroy(next->GetComponent<Decide>());
    board.t.Step();
    ClassEventTestAccess::Raise(Decide::S(App::Current()).OnHitPos, {0.1f, 0.0035f, 0.0f}, 2, 0.4f);
    board.app().Destroy(next);
    board.app().Destroy(striker);
    board.t.Seconds(2);
    EXPECT_TRUE(signals.empty());
    EXPECT_EQ(Decide::S(App::Current()).OnHitPos.SubscriberCount(), 0u);
}

namespace {

class OpponentOnBoardTest : public OpponentTest {
protected:
    OpponentOnBoardTest() : OpponentTest(true) {}
};

}  // namespace

TEST_F(OpponentOnBoardTest, SittingOnAFrozenPieceItStepsAwayOneCentimetrePerFrameThenStrikes) {
    struct Row {
        int hole;
        float sign;  // the striker's own x: away from the hole's side
    };
    for (Row r : {Row{0, 1.0f}, Row{3, -1.0f}}) {
        SCOPED_TRACE("hole " + std::to_string(r.hole));
        PieceTestBoard b;
        GameObject* s = b.app().TemplatesRegistry().Instantiate(OpponentTemplate::kOpponent);
        b.app().Destroy(s->GetComponent<Decide>());
        GameObject* piece = b.PlaceFlat(PieceTemplates::kBlackPiece, 0.0f, BoardLayout::kBaselineZ);
        int strikes = 0;
        Subscription sub = Opponent::S(App::Current()).OnHit.Subscribe([&] { ++strikes; });
        b.t.Step();
        // A hit point whose placement puts the striker's centre right on the piece.
        s->GetComponent<Opponent>()->SetUpDisk({-r.sign * 0.06f, 0.0035f, -0.1f}, r.hole, 0.4f);
        ASSERT_NEAR(s->transform().position().x, 0.0f, 1e-6f);

        // The striker's x (towards its stepping side) at the start of each frame until it strikes.
        std::vector<float> xs;
        while (strikes == 0 && xs.size() < 100) {
            xs.push_back(s->transform().position().x * r.sign);
            b.t.Step();
        }
        ASSERT_EQ(strikes, 1) << "never struck";
        size_t firstStep = 0;
        while (firstStep < xs.size() && xs[firstStep] == 0.0f) ++firstStep;
        EXPECT_NEAR(static_cast<float>(firstStep) * kFixedStep, 1.0f, 2.5f * kFixedStep) << "did not wait a second";
        // The speck of a collider (2.3 mm) clears the piece (15.9 mm) once the centres are 18.2 mm
        // apart: two steps, and the strike comes in the frame after the contact ends.
        ASSERT_EQ(xs.size() - firstStep, 2u);
        EXPECT_NEAR(xs[firstStep], 0.01f, 1e-5f);
        EXPECT_NEAR(xs.back(), 0.02f, 1e-5f);
        EXPECT_NEAR(s->transform().position().x * r.sign, 0.02f, 1e-5f) << "moved on after striking";
        EXPECT_NEAR(piece->transform().position().x, 0.0f, 1e-6f) << "the frozen piece was pushed";
    }
}

TEST_F(OpponentOnBoardTest, AStrikerThatRollsIntoAHoleReportsItBeforeAnyPieceReports) {
    board.PlaceFlat(PieceTemplates::kWhitePiece, -0.2f, -0.2f);
    std::vector<float> falls;
    listening += Opponent::S(App::Current()).OnDiskFall.Subscribe([&] { falls.push_back(board.app().time.time); });
    // Near hole 3 and pushed gently towards it, so that it drops rather than skims across.
    striker->transform().SetPosition({0.345f, BoardLayout::kStrikerHeight * 0.5f, 0.345f});
    board.t.Step();
    opponent->TriggerHit(Opponent::ForceTowards(striker->transform().position(), kHoleCentres[3], 20.0f));
    board.t.Seconds(4.1f);
    // One report per contact that begins with the catch: a striker rattling in the pocket may
    // report twice, which the referee takes as the same fall.
    ASSERT_GE(falls.size(), 1u) << "striker at y " << striker->transform().position().y;
    EXPECT_EQ(PieceTestBoard::Plays("DiskFall").size(), falls.size());
    ASSERT_EQ(board.reports.size(), 1u);
    EXPECT_LT(falls[0], board.reports[0].time);
    EXPECT_EQ(FateAtHeight(striker->transform().position().y), PieceFate::InHole);
}
