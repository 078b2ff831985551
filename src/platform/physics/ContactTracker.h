#pragma once
// Turns the touching pairs seen in each sub-step into Begin/Stay/End events once per Step.
//
// A pair touches in a Step when it touched in any of the Step's sub-steps. Deciding per Step
// rather than per sub-step is the debounce: a resting contact whose manifold briefly empties
// inside one Step neither ends nor begins again. Touching has hysteresis as well: a pair starts
// to touch when its closest points come within `beginDistance`, and goes on touching for as long
// as Bullet keeps any contact point for it (up to its contact breaking threshold, a fraction of a
// millimetre). GJK measures the gap between two round bodies only to about 0.2 mm, so one
// threshold for both would make pieces resting side by side begin and end at random. Pairs are keyed by both handles (generation
// included), so a body destroyed and its slot reused never inherit each other's contacts; the
// destroyed body's pairs simply stop touching and end at the next Step.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

class ContactTracker {
public:
    struct Side {
        BodyHandle handle;
        const std::string* tag = nullptr;
        std::uint64_t userValue = 0;
    };

    void BeginStep();
    explicit ContactTracker(float beginDistance) : beginDistance_(beginDistance) {}

    // A contact point of a and b at `distance` (metres, negative when overlapping).
    // `relativeVelocity` is a's minus b's; `normal` points from b to a. Only the first sub-step
    // of a Step in which the pair touches is kept.
    void Touch(const Side& a, const Side& b, float distance, Vec3 relativeVelocity, Vec3 point, Vec3 normal);
    // Appends this Step's events in pair order and forgets the pairs that ended.
    void EndStep(std::vector<ContactEvent>& out);

    std::size_t PairCount() const { return pairs_.size(); }

private:
    struct Pair {
        ContactEvent info;  // phase decided at EndStep
        bool touchedBefore = false;
        bool touchedNow = false;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::map<Key, Pair> pairs_;
    float beginDistance_;
};
