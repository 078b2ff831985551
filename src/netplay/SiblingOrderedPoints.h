#pragma once
// A class-wide list of spawn points kept in the order of the markers among their siblings in the
// scene, not in the order they woke: index i is then seat (or connection number) i however the
// scene happened to wake its markers. The sort is stable, so markers of equal sibling index keep
// the order they registered in. A marker destroyed while still listed counts as missing.
#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"

class GameObject;

class SiblingOrderedPoints {
public:
    // Appends the marker and re-sorts the whole list.
    void Add(GameObject& point);
    // Drops every entry of the marker; works while the marker is being destroyed.
    void Remove(const GameObject& point);

    // The live point at `index`, or nullptr when there is none (out of range or destroyed).
    GameObject* At(int index) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Handle<GameObject> point;
        const GameObject* key;  // identifies the marker once its handle reads empty; never dereferenced
        int siblingIndex;       // last known, so a destroyed entry still sorts where it stood
    };
    std::vector<Entry> entries_;
};
