// A four-seat match over loopback TCP on 127.0.0.1, the four peers in this process with the real
// networked templates and match scenes (the loopback match tests' rig). Each iteration is one
// whole strike from the seat whose turn it is, towards the board's centre (the first one is the
// break), from the release until the referee has started the next turn.
//
// The peers are stepped in turn, seat 0 (the host) first, each frame a fixed 1/60 s of game time:
// every peer's clock then advances alike, so "game time since the release" is one clock across
// the four Apps and the replay's lag reads the same on a loaded machine as on an idle one.
// Frames shorter than the physics step run at most one step each.
//
// Counters, over all strikes of the run:
// - bytes_per_strike (median): every connection, both directions, as counted by the host's
//   transport (frame headers included, TCP/IP's own not), and the frames (messages) they made.
//   floor_bytes: 12 bytes (three float32)
//   per moving body per physics step of that strike on the striking peer; over_floor is the
//   ratio of the medians of the two. Every watching peer needs the motion, so
//   over_floor_per_watcher divides by the floor times the three watchers.
// - lag_*_s: for every position the striking peer's bodies reached (after a frame whose physics
//   step moved them), the game time until a watching peer shows that position; median and worst
//   over every body, sample and watcher, and the median for the striker and the pieces apart.
//   unshown_share: samples that a watcher never showed (passed over, or not reached before the
//   next turn began); shown_share_worst: the share shown in the watcher's worst strike.
// - end_error_mm (worst) and end_error_median_mm: at the host's strike end, before any peer
//   settles, how far each watching peer's bodies stand from the striking peer's.
// - rest_to_turn_s (median, and worst): game time from the striking peer's bodies last moving
//   (by more than the strike's rest distance) to the referee's next turn.
// - host_frame_*_ms: wall time of the host's App::Frame during the strikes, apart for the host's
//   own strikes (the host simulates) and the clients' (the host replays and relays).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "netplay/SeatedMatchRig.h"
#include "netplay/StrikeWatch.h"
#include "platform/core/Handle.h"
#include "sync/BodyNetworkTransform.h"
#include "sync/DiskNetworkTransform.h"

namespace {

using seated::Peer;
using seated::SeatedMatchRig;
using namespace strikewatch;
using WallClock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// A strike and its end take a few seconds of game time; a strike not over after this many frames
// stopped the benchmark.
constexpr int kStrikeFrames = 60 * 30;


double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

struct Figures {
    std::vector<double> bytes, frames, floors, strikerLags, pieceLags, hostFrameHostStriking, hostFrameClientStriking;
    std::vector<double> endErrors, restToTurn, shownShares;
    std::size_t samples = 0, shown = 0;
    int hostStrikes = 0, clientStrikes = 0;
};

// One strike from the seat whose turn it is, until the referee starts the next turn.
Status Strike(SeatedMatchRig& rig, float power, Figures& figures) {
    // The first turn comes a few seconds after the match scene has loaded.
    if (!rig.Until([&] { return rig.Referee() && rig.Referee()->CurrentDisk(); }))
        return Status::Failure("the referee never started a turn");
    NetRefereeCore* referee = rig.Referee();
    const int seat = referee->State().index;
    if (!rig.Until([&] { return rig.TurnReadyAt(seat); }))
        return Status::Failure("the turn of seat " + std::to_string(seat) + " never came to every peer");
    // The aiming line and the controls settle in the turn's first frames.
    for (int i = 0; i < 10; ++i) rig.Step();
    GameObject* disk = referee->CurrentDisk();

    Peer& striking = rig.Seat(seat);
    StrikeTrail trail(striking);
    std::vector<WatchedReplay> replays;
    for (int k = 0; k < rig.Seats(); ++k)
        if (k != seat) replays.emplace_back(rig.Seat(k));
    std::vector<float> released;
    for (auto& p : rig.peers) released.push_back(p->app().time.time);
    const TrafficCount& traffic = rig.Host().app().Service<NetworkServer>().Transport().Traffic();
    const std::uint64_t bytesBefore = traffic.Bytes();
    const std::uint64_t framesBefore = traffic.framesSent + traffic.framesReceived;
    std::vector<double>& hostFrames = seat == 0 ? figures.hostFrameHostStriking : figures.hostFrameClientStriking;

    bool endSeen = false;
    Subscription onEnd = DiskNetworkTransform::S(rig.Host().app()).EventHitEnd.Subscribe([&] {
        endSeen = true;
        const auto places = trail.Places();
        for (WatchedReplay& r : replays) r.EndErrors(places, figures.endErrors);
    });
    rig.StrikeFrom(seat, power);
    bool over = false;
    for (int frame = 0; frame < kStrikeFrames && !over; ++frame) {
        const float stepsBefore = striking.app().time.fixedTime;
        for (int k = 0; k < rig.Seats(); ++k) {
            App& app = rig.Seat(k).app();
            const auto start = WallClock::now();
            app.Frame(kFrame);
            if (k == 0) hostFrames.push_back(std::chrono::duration<double, std::milli>(WallClock::now() - start).count());
        }
        if (striking.app().time.fixedTime != stepsBefore)
            trail.Record(striking.app().time.time - released[std::size_t(seat)]);
        std::size_t r = 0;
        for (int k = 0; k < rig.Seats(); ++k)
            if (k != seat)
                replays[r++].Look(trail, rig.Seat(k).app().time.time - released[std::size_t(k)], figures.strikerLags,
                                  figures.pieceLags);
        over = referee->CurrentDisk() && referee->CurrentDisk() != disk;
        if (over) figures.restToTurn.push_back(double(striking.app().time.time - released[std::size_t(seat)] - trail.lastMotion));
    }
    if (!over)
        return Status::Failure("the strike of seat " + std::to_string(seat) + " never ended");
    ++(seat == 0 ? figures.hostStrikes : figures.clientStrikes);
    figures.bytes.push_back(double(traffic.Bytes() - bytesBefore));
    figures.frames.push_back(double(traffic.framesSent + traffic.framesReceived - framesBefore));
    figures.floors.push_back(12.0 * double(trail.movingBodySteps));
    std::size_t samples = 0;
    for (const auto& [name, list] : trail.samples) samples += list.size();
    figures.samples += samples * replays.size();
    for (const WatchedReplay& r : replays) {
        figures.shown += r.Shown();
        if (samples) figures.shownShares.push_back(double(r.Shown()) / double(samples));
    }
    if (!endSeen)
        return Status::Failure("the strike of seat " + std::to_string(seat) + " ended without the striker's end");
    return Status::Success();
}

void BM_FourSeatStrike(benchmark::State& state) {
    const float power = float(state.range(0)) / 10.0f;
    SeatedMatchRig rig;
    rig.frameSeconds = kFrame;
    if (const Status opened = rig.Open(4); !opened) {
        state.SkipWithError(opened.Error().c_str());
        return;
    }
    Figures figures;
    for (auto _ : state) {
        if (const Status struck = Strike(rig, power, figures); !struck) {
            state.SkipWithError(struck.Error().c_str());
            break;
        }
    }
    std::vector<double> lags = figures.strikerLags;
    lags.insert(lags.end(), figures.pieceLags.begin(), figures.pieceLags.end());
    const double bytes = Median(figures.bytes), floor = Median(figures.floors);
    state.counters["bytes_per_strike"] = bytes;
    state.counters["bytes_worst"] = Worst(figures.bytes);
    state.counters["wire_frames_per_strike"] = Median(figures.frames);
    state.counters["floor_bytes"] = floor;
    state.counters["over_floor"] = floor > 0 ? bytes / floor : 0;
    state.counters["over_floor_per_watcher"] = floor > 0 ? bytes / (3 * floor) : 0;
    state.counters["lag_median_s"] = Median(lags);
    state.counters["lag_worst_s"] = Worst(lags);
    state.counters["striker_lag_median_s"] = Median(figures.strikerLags);
    state.counters["piece_lag_median_s"] = Median(figures.pieceLags);
    state.counters["unshown_share"] =
        figures.samples ? 1.0 - double(figures.shown) / double(figures.samples) : 0;
    state.counters["shown_share_worst"] =
        figures.shownShares.empty() ? 0 : *std::min_element(figures.shownShares.begin(), figures.shownShares.end());
    state.counters["end_error_mm"] = Worst(figures.endErrors);
    state.counters["end_error_median_mm"] = Median(figures.endErrors);
    state.counters["rest_to_turn_s"] = Median(figures.restToTurn);
    state.counters["rest_to_turn_worst_s"] = Worst(figures.restToTurn);
    state.counters["host_frame_median_ms"] = Median(figures.hostFrameClientStriking);
    state.counters["host_frame_worst_ms"] = Worst(figures.hostFrameClientStriking);
    state.counters["host_striking_frame_median_ms"] = Median(figures.hostFrameHostStriking);
    state.counters["host_striking_frame_worst_ms"] = Worst(figures.hostFrameHostStriking);
    state.counters["host_strikes"] = figures.hostStrikes;
    state.counters["client_strikes"] = figures.clientStrikes;
}

}  // namespace

// Eight strikes: the turn goes round twice, so the host strikes too. Power is the release's
// force before the striker's multiplier, in tenths: the loopback tests' gentle strike and a firm one.
BENCHMARK(BM_FourSeatStrike)->Arg(25)->Arg(150)->Iterations(8)->Unit(benchmark::kMillisecond);
