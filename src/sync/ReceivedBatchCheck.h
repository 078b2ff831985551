#pragma once
// What the game accepts as positions from another peer. A batch is the sender's word about where
// a body is; a broken or hostile peer could send NaN (which would poison the physics world), a
// body far off the board, or so many records or batches that replaying them starves the frame.
// Such a batch is dropped whole, with a log line, before it is relayed or queued: relaying half of
// it would leave peers disagreeing about which half they saw.
#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "model/MatchModel.h"
#include "platform/core/Math.h"

class ReceivedBatchCheck {
public:
    // A body further out than the board's frame by more than a hair has left the board; a
    // pocketed body falls a little below it. Anything beyond this box is no place a real strike
    // can put a body.
    static constexpr float kMaxHorizontal = kBoardHalfExtent + 0.05f;
    static constexpr float kMinHeight = -1.0f;
    static constexpr float kMaxHeight = 1.0f;
    // A piece sends 25 samples per batch (0.5 s of steps); twice that leaves room for a slow frame.
    static constexpr std::size_t kMaxRecordsPerBatch = 64;
    // The bytes of a batch as a call argument: a batch of kMaxRecordsPerBatch records of the
    // largest position record (the hand's, four numbers) written by the game takes about
    // 2.4 KiB; the rest is room for another writer's layout.
    static constexpr std::size_t kMostBatchBytes = 8192;
    // The fastest sender sends about 8 batches a second.
    static constexpr std::size_t kMaxBatchesPerSecond = 20;

    // True when the batch may be used. `now` is the receiver's game time; `countRate` is false
    // where the rate was already enforced upstream (a client trusts the host's pacing).
    bool Admit(const std::vector<Vec3>& positions, float now, bool countRate, std::string_view body);

    static bool OnBoard(Vec3 p);

private:
    std::deque<float> recentBatches_;  // receive times within the last second
};
