#include "match/WaitingLine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

std::string WaitingLine::Words(const std::string& name, int seconds) {
    return "Waiting for " + name + " to come back (" + std::to_string(seconds) + " s)";
}

void WaitingLine::Show(const std::string& name, int seconds) {
    name_ = name;
    until_ = app().time.unscaledTime + std::max(seconds, 0);
    gameObject().SetActive(true);
    Update();
}

void WaitingLine::Hide() { gameObject().SetActive(false); }

bool WaitingLine::Shown() const { return gameObject().activeSelf(); }

int WaitingLine::SecondsLeft() const {
    return std::max(0, static_cast<int>(std::ceil(until_ - app().time.unscaledTime)));
}

void WaitingLine::Update() {
    if (Text* t = text.Get()) t->text = Words(name_, SecondsLeft());
}
