#pragma once
// Drives the hand's animator through its one integer parameter, "HandMotion": resting, aiming,
// striking, returning. Shared by the hand's animation driver of either mode.
#include "platform/core/Handle.h"

class Animator;

class HandMotion {
public:
    static constexpr char kParameter[] = "HandMotion";
    static constexpr int kMoving = 0;
    static constexpr int kIntoHit = 1;
    static constexpr int kHit = 2;
    static constexpr int kSetBack = 3;

    // The hand's animator; set in the template.
    Handle<Animator> intoHitting;

    virtual ~HandMotion() = default;

    void Moving() { Set(kMoving); }
    void IntoHit() { Set(kIntoHit); }
    void Hit() { Set(kHit); }
    void SetBack() { Set(kSetBack); }

private:
    void Set(int motion);
    // Aiming sets the motion every frame; a missing animator is reported once, not every frame.
    bool warned_ = false;
};
