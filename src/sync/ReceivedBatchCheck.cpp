#include "sync/ReceivedBatchCheck.h"

#include <cmath>

#include "platform/core/Log.h"

bool ReceivedBatchCheck::OnBoard(Vec3 p) {
    // Written so that NaN fails every comparison and is refused.
    return std::fabs(p.x) <= kMaxHorizontal && std::fabs(p.z) <= kMaxHorizontal && p.y >= kMinHeight &&
           p.y <= kMaxHeight;
}

bool ReceivedBatchCheck::Admit(const std::vector<Vec3>& positions, float now, bool countRate, std::string_view body) {
    if (positions.size() > kMaxRecordsPerBatch) {
        Log::Warn("Dropped a batch of {} positions for {}: at most {} are accepted", positions.size(), body,
                  kMaxRecordsPerBatch);
        return false;
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vec3 p = positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !OnBoard(p)) {
            Log::Warn("Dropped a batch of positions for {}: record {} ({}, {}, {}) is not a place on the board", body,
                      i, p.x, p.y, p.z);
            return false;
        }
    }
    if (!countRate) return true;
    while (!recentBatches_.empty() && now - recentBatches_.front() >= 1.0f) recentBatches_.pop_front();
    if (recentBatches_.size() >= kMaxBatchesPerSecond) {
        Log::Warn("Dropped a batch of positions for {}: more than {} batches in one second", body,
                  kMaxBatchesPerSecond);
        return false;
    }
    recentBatches_.push_back(now);
    return true;
}
