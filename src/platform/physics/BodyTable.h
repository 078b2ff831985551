#pragma once
// Slot storage for bodies with a generation per slot, so that a handle outliving its body is
// recognised instead of reaching a reused slot. Iteration follows slot order, which keeps the
// world's per-step work in a deterministic order.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsBody.h"

class BodyTable {
public:
    // Stores the body, sets its handle and returns it.
    BodyHandle Insert(std::unique_ptr<PhysicsBody> body);
    // Null for a null, stale or foreign handle.
    PhysicsBody* Find(BodyHandle handle) const;
    // Takes the body out; the slot's generation moves on so the handle goes stale.
    std::unique_ptr<PhysicsBody> Remove(BodyHandle handle);
    // The body in slot `index` (the user index Bullet objects carry), or null.
    PhysicsBody* AtSlot(int index) const;

    std::size_t Count() const { return count_; }
    std::size_t SlotCount() const { return slots_.size(); }

private:
    struct Slot {
        std::unique_ptr<PhysicsBody> body;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
};
