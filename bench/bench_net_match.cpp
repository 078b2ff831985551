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
#include "platform/core/Handle.h"
#include "sync/BodyNetworkTransform.h"
#include "sync/DiskNetworkTransform.h"

namespace {

using seated::Peer;
using seated::SeatedMatchRig;
using WallClock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// The body transforms' own test of movement: a squared distance of at least this.
constexpr float kMovedSquared = 1e-10f;
// A watcher shows a sample when its body stands this close to it (the replay sets the very
// position; world positions under a parent round a little).
constexpr float kShownWithin = 1e-5f;
// A strike and its end take about 7 s of game time; a strike not over after this many frames
// stopped the benchmark.
constexpr int kStrikeFrames = 60 * 30;
constexpr const char* kStriker = "striker";

float SquaredDistance(Vec3 a, Vec3 b) { return Dot(a - b, a - b); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The bodies of one strike on one peer: the turn's striker and every piece, by name (a piece's
// name is its template's, the same on every peer).
std::vector<std::pair<std::string, Handle<GameObject>>> BodiesOf(Peer& peer) {
    std::vector<std::pair<std::string, Handle<GameObject>>> out;
    if (DiskMove* d = peer.HandsStriker()) out.emplace_back(kStriker, Handle<GameObject>(&d->gameObject()));
    for (GameObject* p : peer.Pieces()) out.emplace_back(p->name, Handle<GameObject>(p));
    return out;
}

struct Sample {
    float time;
    Vec3 place;
};

// The striking peer's bodies: each position a physics step took them to, when, and how many
// bodies moved in each step.
class StrikeTrail {
public:
    explicit StrikeTrail(Peer& peer) : bodies_(BodiesOf(peer)) {
        for (auto& [name, body] : bodies_)
            if (GameObject* o = body.Get()) last_[name] = o->transform().position();
    }
    // After a frame that ran a physics step.
    void Record(float time) {
        for (auto& [name, body] : bodies_) {
            GameObject* o = body.Get();
            if (!o) continue;
            const Vec3 now = o->transform().position();
            if (SquaredDistance(now, last_[name]) >= kMovedSquared) {
                samples[name].push_back({time, now});
                ++movingBodySteps;
            }
            last_[name] = now;
            if (now.y >= kOnBoardMinY && Distance(now, anchor_[name]) > StrikeReplay::kRestDistance) {
                anchor_[name] = now;
                lastMotion = time;
            }
        }
    }

    std::map<std::string, std::vector<Sample>> samples;
    long movingBodySteps = 0;
    float lastMotion = 0;
    // Where each body stands now, by name.
    std::map<std::string, Vec3> Places() const {
        std::map<std::string, Vec3> out;
        for (auto& [name, body] : bodies_)
            if (GameObject* o = body.Get()) out[name] = o->transform().position();
        return out;
    }

private:
    std::vector<std::pair<std::string, Handle<GameObject>>> bodies_;
    std::map<std::string, Vec3> last_;
    std::map<std::string, Vec3> anchor_;
};

// One watching peer working through the striking peer's samples in order.
class Replay {
public:
    explicit Replay(Peer& peer) : bodies_(BodiesOf(peer)) {}
    // After each frame: the samples this peer's bodies have reached by `time`, with their lag.
    void Look(const StrikeTrail& trail, float time, std::vector<double>& strikerLags, std::vector<double>& pieceLags) {
        for (auto& [name, body] : bodies_) {
            GameObject* o = body.Get();
            auto it = trail.samples.find(name);
            if (!o || it == trail.samples.end()) continue;
            const std::vector<Sample>& samples = it->second;
            std::size_t& next = next_[name];
            const Vec3 here = o->transform().position();
            // The nearest of the samples not shown yet. The replay takes one record per physics
            // step and a frame runs at most one, so samples passed over were never on screen:
            // the body jumped (a piece that nothing released settles at the strike's end).
            std::size_t best = samples.size();
            float bestDistance = kShownWithin * kShownWithin;
            for (std::size_t j = next; j < samples.size() && samples[j].time <= time; ++j) {
                const float d = SquaredDistance(here, samples[j].place);
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = j;
                }
            }
            if (best == samples.size()) continue;
            (name == kStriker ? strikerLags : pieceLags).push_back(time - samples[best].time);
            ++shown_;
            next = best + 1;
        }
    }
    std::size_t Shown() const { return shown_; }
    // How far each of this peer's bodies stands from `places`: the bodies' own distance, or, for
    // a body already settled, what its settling corrected.
    void EndErrors(const std::map<std::string, Vec3>& places, std::vector<double>& errors) {
        for (auto& [name, body] : bodies_) {
            GameObject* o = body.Get();
            auto it = places.find(name);
            if (!o || it == places.end()) continue;
            auto* sync = o->GetComponent<BodyNetworkTransform>();
            const bool settled = sync && StrikeReplay::Of(o->app()).Ended();
            errors.push_back(1000.0 * (settled ? sync->LastCorrection() : Distance(o->transform().position(), it->second)));
        }
    }

private:
    std::vector<std::pair<std::string, Handle<GameObject>>> bodies_;
    std::map<std::string, std::size_t> next_;
    std::size_t shown_ = 0;
};

struct Figures {
    std::vector<double> bytes, frames, floors, strikerLags, pieceLags, hostFrameHostStriking, hostFrameClientStriking;
    std::vector<double> endErrors, restToTurn, shownShares;
    std::size_t samples = 0, shown = 0;
    int hostStrikes = 0, clientStrikes = 0;
};

// One strike from the seat whose turn it is, until the referee starts the next turn.
bool Strike(SeatedMatchRig& rig, float power, Figures& figures, std::string& error) {
    // The first turn comes a few seconds after the match scene has loaded.
    if (!rig.Until([&] { return rig.Referee() && rig.Referee()->CurrentDisk(); })) {
        error = "the referee never started a turn";
        return false;
    }
    NetRefereeCore* referee = rig.Referee();
    const int seat = referee->State().index;
    if (!rig.Until([&] { return rig.TurnReadyAt(seat); })) {
        error = "the turn of seat " + std::to_string(seat) + " never came to every peer";
        return false;
    }
    // The aiming line and the controls settle in the turn's first frames.
    for (int i = 0; i < 10; ++i) rig.Step();
    GameObject* disk = referee->CurrentDisk();

    Peer& striking = rig.Seat(seat);
    StrikeTrail trail(striking);
    std::vector<Replay> replays;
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
        for (Replay& r : replays) r.EndErrors(places, figures.endErrors);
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
    if (!over) {
        error = "the strike of seat " + std::to_string(seat) + " never ended";
        return false;
    }
    ++(seat == 0 ? figures.hostStrikes : figures.clientStrikes);
    figures.bytes.push_back(double(traffic.Bytes() - bytesBefore));
    figures.frames.push_back(double(traffic.framesSent + traffic.framesReceived - framesBefore));
    figures.floors.push_back(12.0 * double(trail.movingBodySteps));
    std::size_t samples = 0;
    for (const auto& [name, list] : trail.samples) samples += list.size();
    figures.samples += samples * replays.size();
    for (const Replay& r : replays) {
        figures.shown += r.Shown();
        if (samples) figures.shownShares.push_back(double(r.Shown()) / double(samples));
    }
    if (!endSeen) {
        error = "the strike of seat " + std::to_string(seat) + " ended without the striker's end";
        return false;
    }
    return true;
}

void BM_FourSeatStrike(benchmark::State& state) {
    const float power = float(state.range(0)) / 10.0f;
    SeatedMatchRig rig;
    rig.frameSeconds = kFrame;
    std::string error;
    if (!rig.Open(4, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Figures figures;
    for (auto _ : state) {
        if (!Strike(rig, power, figures, error)) {
            state.SkipWithError(error.c_str());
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
