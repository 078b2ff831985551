#pragma once
// Turns the touching pairs seen in each sub-step into Begin/Stay/End events once per Step.
//
// A pair touches in a Step when it touched in any of the Step's sub-steps. Deciding per Step
// rather than per sub-step is the debounce: a resting contact whose manifold briefly empties
// inside one Step neither ends nor begins again. Pairs are keyed by both handles (generation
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
    // `relativeVelocity` is a's minus b's; `normal` points from b to a. Only the first sub-step
    // of a Step in which the pair touches is kept.
    void Touch(const Side& a, const Side& b, Vec3 relativeVelocity, Vec3 point, Vec3 normal);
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
};
