#pragma once
// One value handed from the plugin's thread to the main loop. The plugin side posts, the main
// loop takes once per frame. Only one value waits: a later post replaces one not yet taken, and a
// poller never sees a value twice.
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

    // Drops a value nobody should act on any more.
    void Clear() {
        std::lock_guard lock(mutex_);
        waiting_.reset();
    }

    // For values that answer requests made in turn (a room ID for each hosting): starts a new
    // request, whose answer is posted with the ticket returned. The value waiting goes, and an
    // answer to an earlier request, however late, is dropped: it can neither replace the current
    // answer nor pass for it. Nothing needs clearing at start-up, which could race the answer.
    unsigned Renew() {
        std::lock_guard lock(mutex_);
        waiting_.reset();
        return ++ticket_;
    }

    // Any thread: the answer to the request of `ticket`, kept only if no later request began.
    void Post(unsigned ticket, T value) {
        std::lock_guard lock(mutex_);
        if (ticket == ticket_) waiting_ = std::move(value);
    }

private:
    std::mutex mutex_;
    std::optional<T> waiting_;
    unsigned ticket_ = 0;
};
