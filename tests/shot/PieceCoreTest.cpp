// The piece core in the shape of a networked piece: judged the moment its signal comes (no
// release, no delay), reporting its object, left alone when in play and deaf to contacts. The
// single-player pieces over the same core are tested in SinPieceTest.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/App.h"
#include "platform/core/Collision.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "shot/PieceCore.h"
#include "shot/PieceTestBoard.h"
#include "support/TestApp.h"

namespace {

// Two signals held together in the App's statics, so that a piece bound to one can be shown to
// ignore the other.
struct StrikeEnd {
    Event<> OnQueen;
    Event<> OnPieces;
};

struct Reported {
    PieceOutcome outcome;
    GameObject* piece;
    // Sampled inside Report, because reading it after the next step would show the removal and not
    // the state at the moment of the report.
    bool aliveWhenReported;
};

// Fills in the core's hooks with plain recording: the signal leads straight to the judging, and
// the outcome comes back through Report and StayInPlay. The tests then read the two records
// without any physics or sound.
class ObjectReportingPiece : public Component, public PieceCore {
public:
    ObjectReportingPiece() : PieceCore(TiltRule::Flat) {}
    std::vector<Reported> reports;
    int stayedInPlay = 0;

    // The subscription follows the enabled state, so SetEnabled(false) silences the piece and
    // SetEnabled(true) has to subscribe it afresh.
    void OnEnable() override { Listen(); }
    void OnDisable() override { StopListening(); }
    void OnCollisionEnter(const Collision& c) override { HearContact(c); }

protected:
    GameObject& PieceObject() override { return gameObject(); }
    // Judging inside the signal's own call lets a test read the reports right after Raise(), with
    // no step between.
    void OnStrikeSignal() override { CheckForFallenPieces(); }
    void Report(PieceOutcome outcome) override {
        reports.push_back({outcome, &gameObject(), !gameObject().Destroyed()});
    }
    void StayInPlay() override { ++stayedInPlay; }
};

struct Board {
    TestApp t;
    ObjectReportingPiece* Place(Vec3 position, Vec3 euler = {}) {
        // The build stays open until listensTo is assigned, since OnEnable calls Listen() and
        // needs the binding by then.
        t->BeginBuild();
        GameObject* o = t->CreateObject("Piece");
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        auto* piece = o->AddComponent<ObjectReportingPiece>();
        // Only the pieces' signal: the queen's end of strike must not judge it.
        piece->listensTo = {[](App& app, std::function<void()> answer) {
            return app.Statics<StrikeEnd>().OnPieces.Subscribe(std::move(answer));
        }};
        t->EndBuild();
        return piece;
    }
    StrikeEnd& End() { return t->Statics<StrikeEnd>(); }
};

}  // namespace

TEST(PieceCore, ItsOwnSignalJudgesItOnceAndTheOthersDoNot) {
    Board b;
    ObjectReportingPiece* piece = b.Place({0.1f, 0.0035f, 0.1f});
    b.t.Step();
    b.End().OnQueen.Raise();
    EXPECT_TRUE(piece->reports.empty());
    b.End().OnPieces.Raise();
    ASSERT_EQ(piece->reports.size(), 1u);
    EXPECT_EQ(piece->reports[0].outcome, PieceOutcome::InPlay);
    EXPECT_EQ(piece->reports[0].piece, &piece->gameObject());
    EXPECT_EQ(piece->stayedInPlay, 1);

    piece->SetEnabled(false);
    b.End().OnPieces.Raise();
    EXPECT_EQ(piece->reports.size(), 1u) << "a disabled piece was judged";
    piece->SetEnabled(true);
    // A count of exactly 2 shows both that the piece listens again and that enabling it did not
    // leave two subscriptions, which would give 3.
    b.End().OnPieces.Raise();
    EXPECT_EQ(piece->reports.size(), 2u) << "enabled again, it was not judged";
}

TEST(PieceCore, APieceThatLeftTheBoardReportsWhileAliveThenGoesAndStaysOnlyWhenInPlay) {
    struct Row {
        const char* what;
        Vec3 position;
        Vec3 euler;
        PieceOutcome expected;
    };
    // The heights sit inside the judge's bands: -0.2 lies between the catch's lower bound of -0.53
    // and the board's of -0.03, while -0.6 is under both. The last row has a good height and fails
    // by tilt alone, 90 degrees being far past the 10 allowed.
    const Row rows[] = {
        {"flat on the board", {0, 0.0035f, 0}, {}, PieceOutcome::InPlay},
        {"in a catch", {0, -0.2f, 0}, {}, PieceOutcome::Pocketed},
        {"below the catches", {0, -0.6f, 0}, {}, PieceOutcome::Displaced},
        {"on its rim", {0, 0.0035f, 0}, {90, 0, 0}, PieceOutcome::Displaced},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh board for each row keeps an earlier row's piece from answering this row's
        // signal.
        Board b;
        ObjectReportingPiece* piece = b.Place(r.position, r.euler);
        // The handle can be asked about the object after it is gone; the raw piece pointer cannot.
        Handle<GameObject> object(&piece->gameObject());
        b.t.Step();
        b.End().OnPieces.Raise();
        ASSERT_EQ(piece->reports.size(), 1u);
        EXPECT_EQ(piece->reports[0].outcome, r.expected);
        EXPECT_TRUE(piece->reports[0].aliveWhenReported);
        const bool inPlay = r.expected == PieceOutcome::InPlay;
        EXPECT_EQ(piece->stayedInPlay, inPlay ? 1 : 0);
        // Removal is complete only after this step. From here on piece may dangle, so the handle
        // alone is read.
        b.t.Step();
        EXPECT_EQ(static_cast<bool>(object), inPlay);
    }
}

TEST(PieceCore, AVariantThatNamesNoSoundHearsNoContact) {
    piece_test::PieceTestBoard audio(false);
    audio.app().BeginBuild();
    GameObject* o = audio.app().CreateObject("Piece");
    auto* piece = o->AddComponent<ObjectReportingPiece>();
    audio.app().EndBuild();
    audio.t.Step();
    // Drops whatever was recorded during the set-up, so the check below sees plays caused by the
    // contacts alone.
    piece_test::PieceTestBoard::Audio().ClearRecords();
    for (const char* tag : {"Pieces", "Walls", "Holes"}) piece->OnCollisionEnter(Collision{nullptr, tag, {0, 2, 0}, {}});
    EXPECT_TRUE(piece_test::PieceTestBoard::Plays().empty()) << "the networked shape leaves contacts to its body transform";
}
