#include "platform/physics/BodyTable.h"

namespace {

std::uint32_t NextGeneration(std::uint32_t g) {
    ++g;
    return g == 0 ? 1 : g;  // 0 is the null handle's
}

}  // namespace

BodyHandle BodyTable::Insert(std::unique_ptr<PhysicsBody> body) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.generation = NextGeneration(slot.generation);
    body->handle = {index, slot.generation};
    slot.body = std::move(body);
    ++count_;
    return slot.body->handle;
}

PhysicsBody* BodyTable::Find(BodyHandle handle) const {
    if (handle.IsNull() || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.body.get() : nullptr;
}

std::unique_ptr<PhysicsBody> BodyTable::Remove(BodyHandle handle) {
    if (!Find(handle)) return nullptr;
    Slot& slot = slots_[handle.index];
    std::unique_ptr<PhysicsBody> body = std::move(slot.body);
    slot.generation = NextGeneration(slot.generation);
    free_.push_back(handle.index);
    --count_;
    return body;
}

PhysicsBody* BodyTable::AtSlot(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) return nullptr;
    return slots_[static_cast<std::size_t>(index)].body.get();
}
