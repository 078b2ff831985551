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

std::optional<int> StrikeReplay::RestedAt(const std::vector<const StrikeTrack*>& tracks) {
    if (tracks.empty()) return std::nullopt;
    int held = tracks.front()->count;
    for (const StrikeTrack* t : tracks) held = std::min(held, t->count);
    const int step = held - 1;
    if (step < kRestSteps) return std::nullopt;
    for (const StrikeTrack* t : tracks)
        if (t->lastMotion > step - kRestSteps) return std::nullopt;
    return step;
}

void StrikeReplay::Begin() { *this = StrikeReplay{}; }

bool StrikeReplay::SamplingDone(App& app) {
    if (samplingDone_ || sampledAt_ == app.time.fixedTime) return samplingDone_;
    sampledAt_ = app.time.fixedTime;
    std::vector<const StrikeTrack*> tracks;
    int most = 0;
    for (BodyNetworkTransform* body : app.FindObjectsOfType<BodyNetworkTransform>()) {
        if (!body->Sampling()) continue;
        tracks.push_back(&body->Sampled());
        most = std::max(most, body->Sampled().count);
    }
    samplingDone_ = RestedAt(tracks).has_value() || most >= kLongestSteps;
    return samplingDone_;
}

int StrikeReplay::PlaybackStep(App& app) {
    if (ended_ || playedAt_ == app.time.fixedTime) return step_;
    playedAt_ = app.time.fixedTime;
    std::optional<int> held;
    for (BodyNetworkTransform* body : app.FindObjectsOfType<BodyNetworkTransform>()) {
        if (body->isOwned() || body->Heard().count == 0) continue;
        held = std::min(held.value_or(body->Heard().count), body->Heard().count);
    }
    if (!held) return step_;
    const int last = *held - 1;
    if (last - step_ > kMaxBacklog) step_ = last - kCatchUpBacklog;
    else if (step_ < last) ++step_;
    return step_;
}
