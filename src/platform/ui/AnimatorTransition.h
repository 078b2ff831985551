#pragma once
// An animator's graph as data: states by name, and transitions guarded by parameter conditions.
#include <string>
#include <vector>

enum class AnimatorConditionMode {
    If,        // bool parameter is true
    IfNot,     // bool parameter is false
    Equals,    // integer parameter == threshold
    NotEqual,  // integer parameter != threshold
    Greater,   // integer parameter > threshold
    Less,      // integer parameter < threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::Equals;
    int threshold = 0;
};

struct AnimatorTransition {
    // The state it leaves; empty leaves any state except `to` itself.
    std::string from;
    std::string to;
    // All must hold. A transition with none and no exit time is taken at once.
    std::vector<AnimatorCondition> conditions;
    // Seconds of game time the state must have run first; below zero, none.
    float exitTime = -1;
};
