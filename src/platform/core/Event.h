#pragma once
// Events with scoped subscriptions.
//
// Event<Args...> is a list of callbacks invoked synchronously in the order they registered.
// Subscribe() returns a Subscription that withdraws the callback when it is destroyed or reset,
// so a component that keeps its Subscription as a member can never be called after it is gone.
//
// Raising is safe while callbacks subscribe or withdraw: a raise walks a snapshot of the list,
// skips entries withdrawn during the raise (even the one running) and does not call entries
// added during it. Subscriptions may outlive the event itself.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> withdraw) : withdraw_(std::move(withdraw)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : withdraw_(std::exchange(other.withdraw_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            withdraw_ = std::exchange(other.withdraw_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto w = std::exchange(withdraw_, nullptr)) w();
    }
    bool Active() const { return static_cast<bool>(withdraw_); }

private:
    std::function<void()> withdraw_;
};

// Holds several subscriptions that end together (a component's OnEnable/OnDisable set).
class SubscriptionSet {
public:
    void Add(Subscription s) { subs_.push_back(std::move(s)); }
    SubscriptionSet& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { subs_.clear(); }
    bool Empty() const { return subs_.empty(); }

private:
    std::vector<Subscription> subs_;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Callback cb) {
        auto entry = std::make_shared<Entry>(Entry{std::move(cb), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->live = false;
            if (auto s = weakState.lock()) s->Remove(e.get());
        });
    }

    void Raise(Args... args) const {
        if (state_->entries.empty()) return;
        // Snapshot: callbacks may subscribe or withdraw while we walk.
        auto snapshot = state_->entries;
        for (auto& e : snapshot) {
            if (e->live) e->cb(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t SubscriberCount() const { return state_->entries.size(); }
    bool HasSubscribers() const { return !state_->entries.empty(); }

private:
    struct Entry {
        Callback cb;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        void Remove(Entry* e) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->get() == e) {
                    entries.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<State> state_;
};
