// What the three single-player pieces share, run against each of them: release at the strike
// signal, one report at the piece's delay, the three outcomes, freezing, sounds and lifecycle.
#include <gtest/gtest.h>

#include "opponent/Opponent.h"
#include "shot/PieceTestBoard.h"
#include "shot/SinDiskMove.h"
#include "support/ClassEventTestAccess.h"

using namespace piece_test;

namespace {

// Runs the same tests over the white, black and queen classes, with Kind supplying what differs
// between them: the template, the name in reports and whether hitWait outlives a clean check. The
// fixture lays one piece flat on a board that gathers reports, and Strike raises the signal of
// either striker. Tests then advance the clock in fixed steps and read the reports, the body's
// kinematic state and the recorded sounds. Checks that need an exact pose or contact skip the
// clock and call the piece's method directly.
template <class T>
struct Kind;
template <>
struct Kind<SinWhitePiece> {
    static constexpr const char* kTemplate = PieceTemplates::kWhitePiece;
    static constexpr const char* kWho = "white";
    // After a finished check hitWait is still true here, so a later contact with another piece
    // would still sound.
    static constexpr bool kKeepsHitWait = true;
};
template <>
struct Kind<SinBlackPiece> {
    static constexpr const char* kTemplate = PieceTemplates::kBlackPiece;
    static constexpr const char* kWho = "black";
    // The black piece drops hitWait at its check, unlike the other two.
    static constexpr bool kKeepsHitWait = false;
};
template <>
struct Kind<SinReda> {
    static constexpr const char* kTemplate = PieceTemplates::kRedPiece;
    static constexpr const char* kWho = "queen";
    static constexpr bool kKeepsHitWait = true;
};

// The strike signal that releases a piece of kind T, from either striker, and the one that must not.
template <class T>
void Strike(bool computer, bool ownSignal = true) {
    // Comparing the two flags picks the signal: a queen with ownSignal gives true and OnHitReda, a
    // white piece gives false == true, so OnHit. With ownSignal false both answers flip.
    const bool queenSignal = std::is_same_v<T, SinReda> == ownSignal;
    App& app = App::Current();
    if (computer) {
        ClassEventTestAccess::Raise(queenSignal ? Opponent::S(app).OnHitReda : Opponent::S(app).OnHit);
    } else {
        ClassEventTestAccess::Raise(queenSignal ? SinDiskMove::S(app).OnHitReda : SinDiskMove::S(app).OnHit);
    }
}

template <class T>
class SinPieceTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the board must stay first: the piece is placed
    // on it, and the component pointers are taken from that piece.
    PieceTestBoard board;
    GameObject* object = board.PlaceFlat(Kind<T>::kTemplate, 0.1f, -0.1f);
    T* piece = object->GetComponent<T>();
    Rigidbody* body = object->GetComponent<Rigidbody>();
    const float delay = T::kTraits.checkDelay;
    const int code = CodeOf(T::kTraits.code);

    // One frame passes before each test body, which therefore starts from a piece already placed
    // and still frozen.
    void SetUp() override { board.t.Step(); }

    // Frames of one physics step each, from now until `seconds` of game time have passed.
    void RunUntil(float seconds) {
        while (board.app().time.time + kFixedStep * 0.5f < seconds) board.t.Step();
    }
};

using PieceClasses = ::testing::Types<SinWhitePiece, SinBlackPiece, SinReda>;
TYPED_TEST_SUITE(SinPieceTest, PieceClasses);

}  // namespace

TYPED_TEST(SinPieceTest, EitherStrikerReleasesItAndItReportsOnceAtItsDelayThenFreezes) {
    // Both rounds use the same piece, so the second also shows that a piece frozen by its check
    // can be released again.
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "computer's striker" : "human's striker");
        this->board.reports.clear();
        // The other kind's signal goes first, while the body is still frozen; after the right one
        // this check would show nothing.
        Strike<TypeParam>(computer, false);
        EXPECT_TRUE(this->body->isKinematic()) << "released by the other kind's signal";
        EXPECT_FALSE(this->piece->IsInvoking());

        const float struck = this->board.app().time.time;
        Strike<TypeParam>(computer);
        EXPECT_FALSE(this->body->isKinematic());
        EXPECT_TRUE(this->piece->hitWait);

        // Stops one step short of the delay, and the next call goes one step past it, so the
        // report is pinned between them.
        this->RunUntil(struck + this->delay - kFixedStep);
        EXPECT_TRUE(this->board.reports.empty()) << "reported before its delay";
        this->RunUntil(struck + this->delay + kFixedStep);
        ASSERT_EQ(this->board.reports.size(), 1u);
        const Report& r = this->board.reports[0];
        EXPECT_EQ(r.who, Kind<TypeParam>::kWho);
        EXPECT_EQ(r.what, "finish");
        // Time advances in whole steps, so the check may land up to one step off; the extra 1%
        // absorbs float rounding.
        EXPECT_NEAR(r.time, struck + this->delay, kFixedStep * 1.01f);
        EXPECT_TRUE(this->body->isKinematic()) << "not frozen after a clean check";
        EXPECT_EQ(this->piece->hitWait, Kind<TypeParam>::kKeepsHitWait);

        // Ten further seconds would expose a check that repeats.
        this->RunUntil(this->board.app().time.time + 10);
        EXPECT_EQ(this->board.reports.size(), 1u) << "reported twice for one strike";
    }
}

TYPED_TEST(SinPieceTest, PocketedOrDisplacedReportsItsCodeAndIsDestroyedEvenUnheard) {
    struct Row {
        const char* what;
        float y;
        Vec3 euler;
        const char* expected;
    };
    // A queen lies flat at x = 270, the other pieces at 0; "tipped" is a quarter turn from there.
    const float upright = TypeParam::kTraits.tilt == TiltRule::Queen ? 270.0f : 0.0f;
    // Height decides the first two rows and tilt the third. At 0.016, about one radius, the piece
    // stands on its rim: 270 + 90 = 360 degrees for the queen, 90 for the others.
    const Row rows[] = {
        {"in a catch", -0.2f, {upright, 0, 0}, "fall"},
        {"below the catches", -0.6f, {upright, 0, 0}, "respawn"},
        {"tipped on the board", 0.016f, {upright + 90, 0, 0}, "respawn"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // This board hides the fixture's, so every row starts with no reports and one fresh piece.
        PieceTestBoard board(false);
        GameObject* o = board.Place(Kind<TypeParam>::kTemplate, {0.2f, r.y, 0.2f}, r.euler);
        board.t.Step();
        o->GetComponent<TypeParam>()->CheckForFallenPieces();
        ASSERT_EQ(board.reports.size(), 1u);
        EXPECT_EQ(board.reports[0].what, r.expected);
        EXPECT_EQ(board.reports[0].code, CodeOf(TypeParam::kTraits.code));
        // The handle is taken while the object still exists, since destruction completes during
        // the next frame; afterwards the handle tests false, where the raw pointer would dangle.
        Handle<GameObject> handle(o);
        board.t.Step();
        EXPECT_FALSE(handle) << "not destroyed";
    }
    // Nobody listening: the piece goes all the same.
    TestApp bare;
    // There is no PieceTestBoard here to do the setup, so the templates have to be registered
    // before Instantiate can find them.
    PieceTemplates::Register(bare.app());
    Handle<GameObject> lone(bare->TemplatesRegistry().Instantiate(Kind<TypeParam>::kTemplate, {0, -0.2f, 0}, {}));
    bare.Step();
    lone->GetComponent<TypeParam>()->CheckForFallenPieces();
    bare.Step();
    EXPECT_FALSE(lone);
}

TYPED_TEST(SinPieceTest, SoundsByTheOtherCollidersTag) {
    // This single play comes from the fixture's own placement, before any contact is made.
    EXPECT_EQ(PieceTestBoard::Plays("PiecePlace").size(), 1u);
    EXPECT_FLOAT_EQ(PieceTestBoard::Plays("PiecePlace").at(0).volume, 0.5f);
    struct Row {
        const char* tag;
        bool hitWait;
        const char* sound;  // nullptr: silent
        float volume;
    };
    // The length is sqrt(1.44 + 2.56) = 2; at that speed a piece contact should play at 0.2 and a
    // wall contact at 0.4.
    const Vec3 velocity{0, 1.2f, -1.6f};  // 2 m/s
    // hitWait gates the piece-to-piece sound, while walls sound with it either way. The queen's
    // tag stays silent even when the flag is set.
    const Row rows[] = {
        {"Pieces", true, "PiecePiece", 0.2f}, {"Pieces", false, nullptr, 0},
        {"Walls", false, "DiskWall", 0.4f},   {"Walls", true, "DiskWall", 0.4f},
        {"Holes", false, "PieceFall", 1.0f},  {"Reda", true, nullptr, 0},
        {"Disk", true, nullptr, 0},           {"Untagged", true, nullptr, 0},
    };
    for (const Row& r : rows) {
        // Without this the placement sound and earlier rows would be counted in the current one.
        PieceTestBoard::Audio().ClearRecords();
        this->piece->hitWait = r.hitWait;
        // The contact is handed over directly, so tag and velocity are exact and no physics step
        // is involved.
        this->piece->OnCollisionEnter(Collision{nullptr, r.tag, velocity, {}});
        auto plays = PieceTestBoard::Plays();
        if (!r.sound) {
            // The message is evaluated only when the expectation fails, and then plays has an
            // element, so plays[0] is valid.
            EXPECT_TRUE(plays.empty()) << r.tag << " hitWait " << r.hitWait << " played " << plays[0].name;
            continue;
        }
        ASSERT_EQ(plays.size(), 1u) << r.tag << " hitWait " << r.hitWait;
        EXPECT_EQ(plays[0].name, r.sound) << r.tag;
        EXPECT_NEAR(plays[0].volume, r.volume, 1e-5f) << r.tag;
    }
}

TYPED_TEST(SinPieceTest, AStoppedClockHoldsTheCheck) {
    Strike<TypeParam>(false);
    this->board.app().time.timeScale = 0;
    // With a running clock 1000 steps of 0.02 would be 20 s, far past the delay; at scale 0 game
    // time does not advance.
    for (int i = 0; i < 1000; ++i) this->board.t.Step();
    EXPECT_TRUE(this->board.reports.empty());
    this->board.app().time.timeScale = 1;
    // No part of the delay was used up while the clock stood still, so the full delay is run from
    // here.
    this->board.t.Seconds(this->delay + 0.1f);
    EXPECT_EQ(this->board.reports.size(), 1u);
}

TYPED_TEST(SinPieceTest, EachStrikeSignalOwesItsOwnCheck) {
    Strike<TypeParam>(false);
    this->board.t.Seconds(1);
    // The second signal arrives while the first check is pending and must neither replace nor
    // postpone it.
    Strike<TypeParam>(true);
    // Counted from the second strike, so both checks have come due.
    this->board.t.Seconds(this->delay + 0.1f);
    ASSERT_EQ(this->board.reports.size(), 2u);
    EXPECT_NEAR(this->board.reports[1].time - this->board.reports[0].time, 1.0f, kFixedStep * 1.01f);
}

TYPED_TEST(SinPieceTest, DisabledItHearsNoStrikeAndDestroyedItDropsItsCheck) {
    // Disabling takes the piece off the strike signals, so it stays frozen although its signal is
    // raised.
    this->piece->SetEnabled(false);
    Strike<TypeParam>(false);
    EXPECT_TRUE(this->body->isKinematic());
    this->piece->SetEnabled(true);
    EXPECT_EQ(PieceTestBoard::Plays("PiecePlace").size(), 2u) << "put back: placed again";
    Strike<TypeParam>(false);
    EXPECT_FALSE(this->body->isKinematic());
    // Destroyed with a check pending; the wait then runs a second past the moment it would have
    // reported.
    this->board.app().Destroy(this->object);
    this->board.t.Seconds(this->delay + 1);
    EXPECT_TRUE(this->board.reports.empty());
}
