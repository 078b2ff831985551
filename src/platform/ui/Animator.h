#pragma once
// A state machine driven by integer and boolean parameters: what the menu's panels and the hand's
// poses follow. Once per frame, after Update and routines (at the App's onLateUpdate), the first
// transition (in the order they were added) whose conditions hold moves the machine to its
// state, which raises onStateEnter; at most one transition per frame, so a graph that loops
// cannot hang a frame. The first state added is the default, entered on the first evaluation.
// Time in a state counts game time, so a frozen game holds the exit times too.
//
// Setting or reading a parameter that was never added, or with the wrong type, logs a warning
// and does nothing (reads give 0 / false).
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/AnimatorTransition.h"
#include "platform/ui/UiEvent.h"

class Animator : public Component {
public:
    UiEvent<Animator, const std::string&> onStateEnter;

    void AddInteger(const std::string& name, int initial = 0);
    void AddBool(const std::string& name, bool initial = false);
    bool HasParameter(const std::string& name) const { return Find(name) != nullptr; }
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    void AddState(const std::string& name);
    void AddTransition(AnimatorTransition transition);
    // Jumps to a state at once (raising onStateEnter); an unknown name logs a warning.
    void Play(const std::string& state);
    const std::string& CurrentStateName() const { return current_; }
    float StateTime() const { return stateTime_; }
    const std::vector<std::string>& States() const { return states_; }

    // One evaluation; the App's onLateUpdate calls it while the animator is enabled.
    void Evaluate(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override { lateUpdate_.Reset(); }

private:
    struct Parameter {
        std::string name;
        std::variant<int, bool> value;
    };
    const Parameter* Find(const std::string& name) const;
    Parameter* Find(const std::string& name);
    bool Holds(const AnimatorCondition& c) const;
    bool CanTake(const AnimatorTransition& t) const;
    bool HasState(const std::string& name) const;
    void Enter(const std::string& state);

    std::vector<Parameter> parameters_;
    std::vector<std::string> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string current_;
    float stateTime_ = 0;
    Subscription lateUpdate_;
};
