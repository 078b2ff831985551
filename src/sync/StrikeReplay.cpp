#include "sync/StrikeReplay.h"

#include <algorithm>

#include "model/MatchModel.h"
#include "platform/core/App.h"
#include "sync/BodyNetworkTransform.h"

void StrikeTrack::Note(Vec3 position) {
    const int step = count++;
    // Only motion on the board keeps a strike going: a body in a hole's catch may rattle there
    // for ever, one that left the board falls for ever, and neither changes how it is judged.
    if (position.y < kOnBoardMinY) return;
    if (anchor && Distance(*anchor, position) <= StrikeReplay::kRestDistance) return;
    anchor = position;
    lastMotion = step;
}

StrikeReplay& StrikeReplay::Of(App& app) { return app.Statics<StrikeReplay>(); }

bool StrikeReplay::RestedBy(const std::vector<const StrikeTrack*>& tracks, int held) {
    if (tracks.empty() || held < kRestSteps) return false;
    for (const StrikeTrack* t : tracks)
        if (t->lastMotion > held - kRestSteps) return false;
    return true;
}

void StrikeReplay::Begin(BodyNetworkTransform& clock) {
    *this = StrikeReplay{};
    clock_ = &clock;
}

bool StrikeReplay::SamplingDone(App& app) {
    if (samplingDone_ || sampledAt_ == app.time.fixedTime) return samplingDone_;
    sampledAt_ = app.time.fixedTime;
    std::vector<const StrikeTrack*> tracks;
    int count = 0;
    BodyNetworkTransform::ForEach(app, [&](BodyNetworkTransform* body) {
        if (!body->Sampling()) return;
        tracks.push_back(&body->Sampled());
        count = std::max(count, body->Sampled().count);
    });
    // Every body is sampled at every step: `count` is the striker's too.
    samplingDone_ = RestedBy(tracks, Held(count)) || count >= kLongestSteps;
    return samplingDone_;
}

int StrikeReplay::PlaybackStep(App& app) {
    if (ended_ || playedAt_ == app.time.fixedTime) return step_;
    playedAt_ = app.time.fixedTime;
    const BodyNetworkTransform* clock = clock_.Get();
    if (!clock || clock->isOwned() || clock->Heard().count == 0) return step_;
    const int last = Held(clock->Heard().count);
    if (last - step_ > kMaxBacklog) step_ = last - kCatchUpBacklog;
    else if (step_ < last) ++step_;
    return step_;
}
