#pragma once
// One value handed from the plugin's thread to the main loop. The plugin side posts, the main
// loop takes once per frame. Only one value waits: a later post replaces one not yet taken, so of
// two chat lines within one frame the second is passed on, and a poller never sees a value twice.
//
// Value and flag change under one lock, so a taker never sees the flag without its value (or the
// value of one post with the flag of another).
#include <mutex>
#include <optional>
#include <utility>

template <class T>
class PluginReply {
public:
    // Any thread.
    void Post(T value) {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(value);
    }

    // The waiting value, if any, which no longer waits afterwards.
    std::optional<T> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(waiting_, std::nullopt);
    }

    // Drops a value nobody should act on any more (a new hosting starts afresh).
    void Clear() {
        std::lock_guard lock(mutex_);
        waiting_.reset();
    }

private:
    std::mutex mutex_;
    std::optional<T> waiting_;
};
