#pragma once
// One strike as every peer counts it, in the striking peer's physics steps. While a strike lasts
// the striking peer sends every body's position at every step, moved or not, so the n-th record
// a peer receives for a body is that body at step n of the strike: every peer knows, without a
// clock shared over the network, when each body moved there and how far each body's records
// reach.
//
// Watching peers play the strike back on one clock for all bodies, one step per physics step, and
// never past a step that some body's records have not reached yet: the board waits for the
// slowest batch instead of showing one body ahead of another, so the buffer grows to what the
// batches' arrival needs and no further. A playback left far behind (a long stall) jumps ahead.
//
// The strike is over once every body has rested for kRestSteps steps. The striking peer stops
// sending at that step, and the host, counting the same records, ends the strike as soon as it
// holds that step of every body: both reach the same step from the same numbers.
#include <optional>
#include <vector>

#include "platform/core/Math.h"

class App;
class BodyNetworkTransform;

// What one peer knows of one body in the current strike.
struct StrikeTrack {
    // Records (or, on the striking peer, samples) so far; the next is step `count`.
    int count = 0;
    // The step at which the body last moved on the board; -1 when it never did.
    int lastMotion = -1;
    // Where it last moved to: a body rocking within kRestDistance of it is at rest.
    std::optional<Vec3> anchor;

    void Note(Vec3 position);
};

class StrikeReplay {
public:
    // A body that stays this close to where it last moved counts as resting: a piece balanced
    // on a hole's rim may rock there for ever.
    static constexpr float kRestDistance = 0.001f;
    // Half a second of physics steps with every body at rest ends the strike.
    static constexpr int kRestSteps = 25;
    // The striking peer stops sending after this many steps whatever moves (a minute).
    static constexpr int kLongestSteps = 3000;
    // A playback this many steps behind what it holds jumps to kCatchUpBacklog behind.
    static constexpr int kMaxBacklog = 25;
    static constexpr int kCatchUpBacklog = 6;

    static StrikeReplay& Of(App& app);

    // The step at which every track of `tracks` has rested kRestSteps steps, once each holds it.
    static std::optional<int> RestedAt(const std::vector<const StrikeTrack*>& tracks);

    // A new turn's striker, or this peer's own strike: the replay starts over.
    void Begin();
    // The strike was ended and every watched body settled: nothing more is played.
    void End() { ended_ = true; }
    bool Ended() const { return ended_; }

    // On the striking peer, once per physics step before sampling: its bodies have rested (or
    // sampled kLongestSteps), and sending stops.
    bool SamplingDone(App& app);
    // On a watching peer: the step to show in this physics step; -1 before any.
    int PlaybackStep(App& app);

private:
    bool ended_ = false;
    bool samplingDone_ = false;
    int step_ = -1;
    // Each answer is worked out once per physics step, by whichever body asks first.
    float sampledAt_ = -1;
    float playedAt_ = -1;
};
