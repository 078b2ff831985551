// A four-seat match over loopback with the real templates, stepped at the display's pace: each
// watching peer plays a strike back as the striking peer's physics ran it, checked frame by frame
// against the striking peer's own positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netplay/SeatedMatchRig.h"
#include "netplay/StrikeWatch.h"
#include "sync/HandNetworkTransform.h"
#include "sync/DiskNetworkTransform.h"

namespace {

using namespace strikewatch;

struct Watched {
    std::size_t samples = 0, shown = 0;
    std::vector<double> lags, endErrors;
    // Frames in which a watcher showed its striker neither at the turn's start nor on its path,
    // or its hand away from where the striking peer's hand stood.
    int offPath = 0, handAway = 0;
    // Watchers whose hand was taken away during the strike, and frames in which one was gone
    // while its striker had not left the baseline yet.
    int handsWithdrawn = 0, handGoneEarly = 0;
};

class StrikeReplayMatch : public ::testing::Test, protected seated::SeatedMatchRig {
protected:
    void SetUp() override {
        frameSeconds = 1.0f / 60.0f;
        const Status opened = Open(4);
        ASSERT_TRUE(opened) << opened.Error();
    }
    void TearDown() override { Close(); }

    // The turn's seat strikes with `power`; everything is watched until the next turn begins.
    Watched Strike(float power) {
        Watched w;
        EXPECT_TRUE(Until([&] { return Referee() && Referee()->CurrentDisk(); })) << "no turn began";
        const int seat = Referee()->State().index;
        EXPECT_TRUE(Until([&] { return TurnReadyAt(seat); })) << "the turn never reached every peer";
        for (int i = 0; i < 10; ++i) Step();
        GameObject* disk = Referee()->CurrentDisk();
        Peer& striking = Seat(seat);
        StrikeTrail trail(striking);
        std::vector<WatchedReplay> replays;
        std::vector<Peer*> watchers;
        for (int k = 0; k < Seats(); ++k)
            if (k != seat) {
                replays.emplace_back(Seat(k));
                watchers.push_back(&Seat(k));
            }
        std::vector<Handle<GameObject>> strikers, hands, handModels;
        std::vector<Vec3> strikerStarts;
        for (Peer* p : watchers) {
            strikers.emplace_back(&p->HandsStriker()->gameObject());
            strikerStarts.push_back(p->HandsStriker()->transform().position());
            hands.emplace_back(p->Hands()[0]);
            handModels.push_back(p->Hands()[0]->GetComponent<HandNetworkTransform>()->hand);
        }
        std::vector<bool> withdrawn(watchers.size(), false);
        const Vec3 hand = striking.Hands()[0]->transform().position();
        Handle<GameObject> strikingStriker(&striking.HandsStriker()->gameObject());
        std::vector<Vec3> strikerPath;
        std::vector<float> released;
        for (auto& p : peers) released.push_back(p->app().time.time);
        Subscription onEnd = DiskNetworkTransform::S(Host().app()).EventHitEnd.Subscribe([&] {
            const auto places = trail.Places();
            for (WatchedReplay& r : replays) r.EndErrors(places, w.endErrors);
        });

        StrikeFrom(seat, power);
        std::vector<double> strikerLags;
        const bool over = Until(
            [&] {
                trail.Record(striking.app().time.time - released[std::size_t(seat)]);
                // Every place, also a creep too slow for the trail's test of movement.
                if (GameObject* s = strikingStriker.Get()) strikerPath.push_back(s->transform().position());
                for (std::size_t r = 0; r < replays.size(); ++r) {
                    Peer& p = *watchers[r];
                    const auto k = std::size_t(std::find_if(peers.begin(), peers.end(), [&](auto& q) { return q.get() == &p; }) - peers.begin());
                    replays[r].Look(trail, p.app().time.time - released[k], strikerLags, w.lags);
                    if (GameObject* s = strikers[r].Get()) {
                        const Vec3 at = s->transform().position();
                        bool onPath = Distance(at, strikerStarts[r]) <= kShownWithin;
                        for (Vec3 place : strikerPath) onPath = onPath || Distance(at, place) <= kShownWithin;
                        if (!onPath) ++w.offPath;
                    }
                    if (GameObject* h = hands[r].Get(); h && Distance(h->transform().position(), hand) > 1e-4f) ++w.handAway;
                    if (GameObject* m = handModels[r].Get(); m && !m->activeSelf()) {
                        withdrawn[r] = true;
                        GameObject* s = strikers[r].Get();
                        if (s && Distance(s->transform().position(), strikerStarts[r]) <= kShownWithin) ++w.handGoneEarly;
                    }
                }
                return Referee()->CurrentDisk() && Referee()->CurrentDisk() != disk;
            },
            60 * 40);
        EXPECT_TRUE(over) << "the strike of seat " << seat << " never ended";
        w.lags.insert(w.lags.end(), strikerLags.begin(), strikerLags.end());
        w.handsWithdrawn = int(std::count(withdrawn.begin(), withdrawn.end(), true));
        for (const auto& [name, list] : trail.samples) w.samples += list.size() * replays.size();
        for (const WatchedReplay& r : replays) w.shown += r.Shown();
        return w;
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

// The host strikes first, then a client: the host watches as well as the other clients.
TEST_F(StrikeReplayMatch, EveryWatcherShowsTheStrikeAsTheStrikingPeerPlayedIt) {
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE("strike " + std::to_string(turn));
        const Watched w = Strike(15.0f);
        ASSERT_GT(w.samples, 300u) << "the strike hardly moved anything";
        EXPECT_GE(double(w.shown), 0.99 * double(w.samples)) << "records the watchers never showed";
        ASSERT_FALSE(w.lags.empty());
        EXPECT_LE(Median(w.lags), 0.5) << "median lag, s";
        EXPECT_LE(*std::max_element(w.lags.begin(), w.lags.end()), 1.0) << "worst lag, s";
        ASSERT_EQ(w.endErrors.size(), 3u * 20u) << "every watcher's striker and pieces at the strike's end";
        EXPECT_LE(*std::max_element(w.endErrors.begin(), w.endErrors.end()), 2.0) << "end position error, mm";
        EXPECT_EQ(w.offPath, 0) << "frames with a watcher's striker off its path";
        EXPECT_EQ(w.handAway, 0) << "frames with a watcher's hand away from the striking hand";
        EXPECT_EQ(w.handsWithdrawn, 3) << "watchers that kept the hand over the board during the strike";
        EXPECT_EQ(w.handGoneEarly, 0) << "frames with a watcher's hand gone before its striker moved";
    }
}
