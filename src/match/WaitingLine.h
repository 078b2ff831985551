#pragma once
// The line over a networked match while players' seats wait for them to come back: "Waiting for
// <name> to come back (N s)" (several names joined, N the soonest end), counting down in real
// seconds, since game time stands still meanwhile (a MatchPause on the same object holds it).
// Put it on the line's panel, which shows while any seat waits.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Text;

class WaitingLine : public Component {
public:
    Handle<Text> text;

    static std::string Words(const std::vector<std::string>& names, int seconds);

    // The seat of `name` waits `seconds` of the wall clock from now; the engine's real time runs
    // `pace` times the wall clock's (scripted matches).
    void Wait(const std::string& name, int seconds, double pace = 1);
    // `name` is back: false when the line was not waiting for it. The line goes with the last.
    bool Back(const std::string& name);
    // No seat waits any more (the match is over).
    void Hide();
    bool Shown() const;
    // Whole seconds left of the soonest wait, rounded up, never below 0.
    int SecondsLeft() const;

    void Update() override;

private:
    // Each waiting name with the engine's real time its wait ends.
    std::vector<std::pair<std::string, double>> waits_;
    double pace_ = 1;
};
