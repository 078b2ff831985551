#pragma once
// Slots for a backend's sources, addressed by generation-counted handles. Shared by every backend
// so a stale or forged handle is caught the same way everywhere: Find() answers nullptr.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/AudioTypes.h"

template <typename Slot>
class AudioSourceTable {
public:
    AudioSourceId Add(Slot slot) {
        std::uint32_t index = 0;
        if (!freeList_.empty()) {
            index = freeList_.back();
            freeList_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back({});
        }
        Entry& e = entries_[index];
        e.slot = std::move(slot);
        return {index, e.generation};
    }

    Slot* Find(AudioSourceId id) {
        if (id.index >= entries_.size()) return nullptr;
        Entry& e = entries_[id.index];
        return (e.slot && e.generation == id.generation) ? &*e.slot : nullptr;
    }
    const Slot* Find(AudioSourceId id) const { return const_cast<AudioSourceTable*>(this)->Find(id); }

    // Bumps the generation so every copy of the handle goes stale.
    bool Remove(AudioSourceId id) {
        if (!Find(id)) return false;
        Entry& e = entries_[id.index];
        e.slot.reset();
        e.generation = e.generation == UINT32_MAX ? 1 : e.generation + 1;
        freeList_.push_back(id.index);
        return true;
    }

    template <typename Fn>
    void ForEach(Fn&& fn) {
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].slot) fn(AudioSourceId{i, entries_[i].generation}, *entries_[i].slot);
    }

    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].slot) fn(AudioSourceId{i, entries_[i].generation}, *entries_[i].slot);
    }

    std::size_t Size() const { return entries_.size() - freeList_.size(); }

private:
    struct Entry {
        std::optional<Slot> slot;
        std::uint32_t generation = 1;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeList_;
};
