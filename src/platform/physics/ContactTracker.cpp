#include "platform/physics/ContactTracker.h"

void ContactTracker::BeginStep() {
    for (auto& [key, pair] : pairs_) pair.touchedNow = false;
}

void ContactTracker::Touch(const Side& a, const Side& b, float distance, Vec3 relativeVelocity, Vec3 point,
                           Vec3 normal) {
    if (b.handle.Key() < a.handle.Key()) {
        Touch(b, a, distance, -relativeVelocity, point, -normal);
        return;
    }
    Key key{a.handle.Key(), b.handle.Key()};
    auto it = pairs_.find(key);
    bool known = it != pairs_.end() && it->second.touchedBefore;
    if (!known && distance > beginDistance_) return;
    Pair& pair = it != pairs_.end() ? it->second : pairs_[key];
    if (pair.touchedNow) return;
    pair.touchedNow = true;
    ContactEvent& e = pair.info;
    if (!pair.touchedBefore) {
        e.a = a.handle;
        e.b = b.handle;
        e.tagA = a.tag ? *a.tag : std::string{};
        e.tagB = b.tag ? *b.tag : std::string{};
        e.userA = a.userValue;
        e.userB = b.userValue;
    }
    e.relativeVelocity = relativeVelocity;
    e.point = point;
    e.normal = normal;
}

void ContactTracker::EndStep(std::vector<ContactEvent>& out) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        if (pair.touchedNow) {
            pair.info.phase = pair.touchedBefore ? ContactPhase::Stay : ContactPhase::Begin;
            pair.touchedBefore = true;
            out.push_back(pair.info);
            ++it;
        } else {
            if (pair.touchedBefore) {
                pair.info.phase = ContactPhase::End;
                out.push_back(pair.info);
            }
            it = pairs_.erase(it);
        }
    }
}
