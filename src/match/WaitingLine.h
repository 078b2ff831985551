#pragma once
// The line over a networked match while a player's seat waits for it to come back: "Waiting for
// <name> to come back (N s)", counting down in real seconds, since game time stands still
// meanwhile (a MatchPause on the same object holds it). Put it on the line's panel.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Text;

class WaitingLine : public Component {
public:
    Handle<Text> text;

    static std::string Words(const std::string& name, int seconds);

    // Shows the line for `name`, `seconds` of the wall clock from now; the engine's real time
    // runs `pace` times the wall clock's (scripted matches).
    void Show(const std::string& name, int seconds, double pace = 1);
    void Hide();
    bool Shown() const;
    const std::string& Name() const { return name_; }
    // Whole seconds left, rounded up, never below 0.
    int SecondsLeft() const;

    void Update() override;

private:
    std::string name_;
    double until_ = 0;
    double pace_ = 1;
};
