#pragma once
// A reference to an object or component that reads as empty once its target has been destroyed,
// so a stale reference is caught instead of dangling. Cheap to copy; never keeps the target alive.
#include <memory>

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
    Handle(U* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(target->SharedFromThis());
    }
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.Weak()) {}

    // The target, or nullptr when there is none or it has been destroyed (end of the frame in
    // which Destroy was called).
    T* Get() const {
        auto s = ptr_.lock();
        if (!s || s->DestroyedNow()) return nullptr;
        return s.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr_.reset(); }
    const std::weak_ptr<T>& Weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};
