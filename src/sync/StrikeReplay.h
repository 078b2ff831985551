#pragma once
// One strike as every peer counts it, in the striking peer's physics steps. While a strike lasts
// the striking peer samples every body at every step, moved or not, so the n-th record a peer
// receives for a body is that body at step n of the strike: every peer knows, without a clock
// shared over the network, when each body moved there.
//
// The striker's records are the strike's clock: it always sends at its quick rate. A body that
// moved within the last kClockMargin steps sends as quickly; one at rest sends its (unchanged)
// records slowly, and speeds up the step it moves again. So once a peer holds the striker's
// record of step S, it holds every record up to S - kClockMargin that differs from the one before
// it: what may still be on its way is rest, where the body already stands.
//
// Watching peers play the strike back on that clock, one step per physics step, never past
// S - kClockMargin: the board waits for the striker's next batch instead of showing one body ahead
// of another, so the buffer grows to what the batches' arrival needs and no further. A playback
// left far behind (a long stall) jumps ahead.
//
// The strike is over once every body has rested kRestSteps steps by the clock's margin. The
// striking peer stops sampling at that step (its pieces' slow rest records are dropped: nobody
// needs them), and the host, counting the same records, ends the strike as soon as it holds that
// step of the striker: both reach the same step from the same numbers.
#include <optional>
#include <vector>

#include "platform/core/Handle.h"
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
    // The longest a moving body's record waits in its queue (a batch every 6th step at 0.1 s),
    // and one more: the striker's batch of the same step may leave first.
    static constexpr int kClockMargin = 6;
    // A playback this many steps behind what it holds jumps to kCatchUpBacklog behind.
    static constexpr int kMaxBacklog = 25;
    static constexpr int kCatchUpBacklog = 6;

    static StrikeReplay& Of(App& app);

    // Whether every track of `tracks` had rested kRestSteps steps by step `held`, the last step
    // of which every change has been received.
    static bool RestedBy(const std::vector<const StrikeTrack*>& tracks, int held);
    // The step up to which a peer holding `clockCount` records of the striker holds every change.
    static int Held(int clockCount) { return clockCount - 1 - kClockMargin; }

    // A new turn's striker, the strike's clock on every peer: the replay starts over.
    void Begin(BodyNetworkTransform& clock);
    // This peer's own strike: its sampling starts over.
    void BeginSampling() { samplingDone_ = false; sampledAt_ = -1; }
    // The strike was ended and every watched body settled: nothing more is played.
    void End() { ended_ = true; }
    bool Ended() const { return ended_; }

    // On the striking peer, once per physics step before sampling: its bodies have rested (or
    // sampled kLongestSteps), and sampling stops.
    bool SamplingDone(App& app);
    // On a watching peer: the step to show in this physics step; -1 before any.
    int PlaybackStep(App& app);
    // The step the playback showed last; -1 before any.
    int ShownStep() const { return step_; }

private:
    Handle<BodyNetworkTransform> clock_;
    bool ended_ = false;
    bool samplingDone_ = false;
    int step_ = -1;
    // Each answer is worked out once per physics step, by whichever body asks first.
    float sampledAt_ = -1;
    float playedAt_ = -1;
};
