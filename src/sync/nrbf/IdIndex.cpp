/*
 * Stores id and position pairs in a list or a map, never both: a non-empty many_ tells Insert and
 * Find which one to use.
 */
#include "sync/nrbf/IdIndex.h"

bool IdIndex::Insert(std::int32_t id, std::uint32_t position) {
    if (many_.empty()) {
        for (const auto& [known, _] : few_) {
            if (known == id) return false;
        }
        if (few_.size() < kLinearLimit) {
            if (few_.empty()) few_.reserve(kLinearLimit);
            few_.emplace_back(id, position);
            return true;
        }
        // Reached by the 33rd distinct id; duplicates have returned above, so a full list moves
        // only for a new one.
        many_.insert(few_.begin(), few_.end());
        few_.clear();
    }
    return many_.emplace(id, position).second;
}

std::optional<std::uint32_t> IdIndex::Find(std::int32_t id) const {
    if (many_.empty()) {
        for (const auto& [known, position] : few_) {
            if (known == id) return position;
        }
        return std::nullopt;
    }
    const auto it = many_.find(id);
    if (it == many_.end()) return std::nullopt;
    return it->second;
}
