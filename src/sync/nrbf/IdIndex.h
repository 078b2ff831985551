#pragma once
// Maps the ids of one batch (objects, libraries) to table positions.
//
// A real batch holds a few dozen ids, so they sit in a short list searched linearly, with no
// allocation beyond the list. A hostile batch can hold tens of thousands; past kLinearLimit the
// index moves to an ordered map, so the work stays O(n log n) whatever ids the peer picks (a hash
// map keyed by peer-chosen integers can be driven into one bucket).
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class IdIndex {
public:
    // False, and nothing stored, when the id is already present.
    bool Insert(std::int32_t id, std::uint32_t position);
    std::optional<std::uint32_t> Find(std::int32_t id) const;

private:
    static constexpr std::size_t kLinearLimit = 32;

    std::vector<std::pair<std::int32_t, std::uint32_t>> few_;
    std::map<std::int32_t, std::uint32_t> many_;
};
