#pragma once
// Watching one networked strike in a seated match rig: the striking peer's bodies, each position
// a physics step took them to, and each watching peer working through those positions in order,
// with the game time it showed each one after. Shared by the loopback replay test and the
// networked match benchmark.
#include <map>
#include <string>
#include <vector>

#include "netplay/SeatedMatchRig.h"
#include "platform/core/Handle.h"
#include "sync/BodyNetworkTransform.h"

namespace strikewatch {

using seated::Peer;

// The body transforms' own test of movement: a squared distance of at least this.
inline constexpr float kMovedSquared = 1e-10f;
// A watcher shows a sample when its body stands this close to it (the replay sets the very
// position; world positions under a parent round a little).
inline constexpr float kShownWithin = 1e-5f;
inline constexpr const char* kStriker = "striker";

inline float SquaredDistance(Vec3 a, Vec3 b) { return Dot(a - b, a - b); }

// The bodies of one strike on one peer: the turn's striker and every piece, by name (a piece's
// name is its template's, the same on every peer).
inline std::vector<std::pair<std::string, Handle<GameObject>>> BodiesOf(Peer& peer) {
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
class WatchedReplay {
public:
    explicit WatchedReplay(Peer& peer) : bodies_(BodiesOf(peer)) {}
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
            // the body jumped (a playback left behind skips ahead, a settle corrects).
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

}  // namespace strikewatch
