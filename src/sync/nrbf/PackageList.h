#pragma once
// The packet queue's outgoing list. Besides the records it keeps what a batch reports about the
// list: its storage size (4 on the first add, doubled whenever full, never shrunk, so the largest
// size this list has needed) and its change counter (one step per add and per clear). Both are on
// the wire, so they are counted here rather than read off std::vector, whose growth differs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

template <class T>
class PackageList {
public:
    static constexpr std::size_t kFirstStorage = 4;

    void Add(T record) {
        if (items_.size() == storage_) {
            storage_ = storage_ == 0 ? kFirstStorage : storage_ * 2;
            items_.reserve(storage_);
        }
        items_.push_back(std::move(record));
        ++version_;
    }
    void Clear() {
        items_.clear();
        ++version_;
    }

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::span<const T> Records() const { return items_; }

    std::size_t StorageSize() const { return storage_; }
    // Wraps like the counter it stands for; readers ignore it.
    std::int32_t Version() const { return static_cast<std::int32_t>(version_); }

private:
    std::vector<T> items_;
    std::size_t storage_ = 0;
    std::uint32_t version_ = 0;
};
