#include "netplay/SiblingOrderedPoints.h"

#include <algorithm>

#include "platform/core/GameObject.h"

void SiblingOrderedPoints::Add(GameObject& point) {
    entries_.push_back({Handle<GameObject>(&point), &point, point.transform().GetSiblingIndex()});
    // Sibling indexes move when markers are added or reordered, so read them afresh.
    for (Entry& e : entries_)
        if (GameObject* o = e.point.Get()) e.siblingIndex = o->transform().GetSiblingIndex();
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.siblingIndex < b.siblingIndex; });
}

void SiblingOrderedPoints::Remove(const GameObject& point) {
    std::erase_if(entries_, [&](const Entry& e) { return e.key == &point; });
}

GameObject* SiblingOrderedPoints::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
    return entries_[static_cast<std::size_t>(index)].point.Get();
}
