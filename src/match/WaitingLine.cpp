#include "match/WaitingLine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

std::string WaitingLine::Words(const std::string& name, int seconds) {
    return "Waiting for " + name + " to come back (" + std::to_string(seconds) + " s)";
}

void WaitingLine::Show(const std::string& name, int seconds, double pace) {
    name_ = name;
    pace_ = pace > 0 ? pace : 1;
    until_ = app().time.unscaledTime + std::max(seconds, 0) * pace_;
    gameObject().SetActive(true);
    Update();
}

void WaitingLine::Hide() { gameObject().SetActive(false); }

bool WaitingLine::Shown() const { return gameObject().activeSelf(); }

int WaitingLine::SecondsLeft() const {
    return std::max(0, static_cast<int>(std::ceil((until_ - app().time.unscaledTime) / pace_ - 1e-6)));
}

void WaitingLine::Update() {
    if (Text* t = text.Get()) t->text = Words(name_, SecondsLeft());
}
