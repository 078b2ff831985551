#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/core/App.h"

void Animator::OnEnable() {
    lateUpdate_ = app().onLateUpdate.Subscribe([this] { Evaluate(app().time.deltaTime); });
}

const Animator::Parameter* Animator::Find(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

Animator::Parameter* Animator::Find(const std::string& name) {
    return const_cast<Parameter*>(std::as_const(*this).Find(name));
}

void Animator::AddInteger(const std::string& name, int initial) {
    if (Parameter* p = Find(name)) {
        p->value = initial;
        return;
    }
    parameters_.push_back({name, initial});
}

void Animator::AddBool(const std::string& name, bool initial) {
    if (Parameter* p = Find(name)) {
        p->value = initial;
        return;
    }
    parameters_.push_back({name, initial});
}

void Animator::SetInteger(const std::string& name, int value) {
    Parameter* p = Find(name);
    if (!p || !std::holds_alternative<int>(p->value)) {
        Log::Warn("Animator on '{}': no integer parameter '{}'", gameObject().name, name);
        return;
    }
    p->value = value;
}

int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = Find(name);
    if (!p || !std::holds_alternative<int>(p->value)) {
        Log::Warn("Animator on '{}': no integer parameter '{}'", gameObject().name, name);
        return 0;
    }
    return std::get<int>(p->value);
}

void Animator::SetBool(const std::string& name, bool value) {
    Parameter* p = Find(name);
    if (!p || !std::holds_alternative<bool>(p->value)) {
        Log::Warn("Animator on '{}': no bool parameter '{}'", gameObject().name, name);
        return;
    }
    p->value = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Find(name);
    if (!p || !std::holds_alternative<bool>(p->value)) {
        Log::Warn("Animator on '{}': no bool parameter '{}'", gameObject().name, name);
        return false;
    }
    return std::get<bool>(p->value);
}

bool Animator::HasState(const std::string& name) const {
    return std::find(states_.begin(), states_.end(), name) != states_.end();
}

void Animator::AddState(const std::string& name) {
    if (!HasState(name)) states_.push_back(name);
}

void Animator::AddTransition(AnimatorTransition transition) {
    if (!HasState(transition.to) || (!transition.from.empty() && !HasState(transition.from))) {
        Log::Warn("Animator on '{}': transition '{}' -> '{}' names a state it does not have", gameObject().name,
                  transition.from, transition.to);
        return;
    }
    for (const AnimatorCondition& c : transition.conditions)
        if (!Find(c.parameter))
            Log::Warn("Animator on '{}': transition to '{}' tests unknown parameter '{}'", gameObject().name,
                      transition.to, c.parameter);
    transitions_.push_back(std::move(transition));
}

void Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        Log::Warn("Animator on '{}': no state '{}'", gameObject().name, state);
        return;
    }
    Enter(state);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Parameter* p = Find(c.parameter);
    if (!p) return false;
    if (const bool* b = std::get_if<bool>(&p->value)) {
        if (c.mode == AnimatorConditionMode::If) return *b;
        if (c.mode == AnimatorConditionMode::IfNot) return !*b;
        return false;
    }
    int v = std::get<int>(p->value);
    switch (c.mode) {
        case AnimatorConditionMode::Equals: return v == c.threshold;
        case AnimatorConditionMode::NotEqual: return v != c.threshold;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        default: return false;
    }
}

bool Animator::CanTake(const AnimatorTransition& t) const {
    if (t.from.empty() ? t.to == current_ : t.from != current_) return false;
    if (t.exitTime >= 0 && stateTime_ < t.exitTime) return false;
    return std::all_of(t.conditions.begin(), t.conditions.end(), [this](const AnimatorCondition& c) { return Holds(c); });
}

void Animator::Evaluate(float deltaSeconds) {
    if (current_.empty()) {
        if (!states_.empty()) Enter(states_.front());
        return;
    }
    stateTime_ += std::max(deltaSeconds, 0.0f);
    for (const AnimatorTransition& t : transitions_) {
        if (CanTake(t)) {
            Enter(t.to);
            return;
        }
    }
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    stateTime_ = 0;
    // A copy: a handler may add transitions or states while we are in the middle of one.
    std::string entered = state;
    onStateEnter.Raise(entered);
}
