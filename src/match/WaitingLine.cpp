/*
 * Keeps a list of waiting names, each with the engine time its wait ends, and turns it into the
 * text of one line. Wait adds or restarts an entry and shows the object, Back removes one and
 * hides the object with the last, and Update rewrites the text from the soonest end. A wait that
 * runs out stays listed at 0 s until Back or Hide removes it.
 */
#include "match/WaitingLine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

std::string WaitingLine::Words(const std::vector<std::string>& names, int seconds) {
    std::string who;
    for (std::size_t i = 0; i < names.size(); ++i)
        who += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return "Waiting for " + who + " to come back (" + std::to_string(seconds) + " s)";
}

void WaitingLine::Wait(const std::string& name, int seconds, double pace) {
    pace_ = pace > 0 ? pace : 1;
    std::erase_if(waits_, [&](const auto& w) { return w.first == name; });
    waits_.emplace_back(name, app().time.unscaledTime + std::max(seconds, 0) * pace_);
    gameObject().SetActive(true);
    Update();
}

bool WaitingLine::Back(const std::string& name) {
    const bool waited = std::erase_if(waits_, [&](const auto& w) { return w.first == name; }) > 0;
    if (waits_.empty())
        Hide();
    else
        Update();
    return waited;
}

void WaitingLine::Hide() {
    waits_.clear();
    gameObject().SetActive(false);
}

bool WaitingLine::Shown() const { return gameObject().activeSelf(); }

int WaitingLine::SecondsLeft() const {
    if (waits_.empty()) return 0;
    double soonest = waits_.front().second;
    for (const auto& w : waits_) soonest = std::min(soonest, w.second);
    // The small subtraction keeps rounding in the division from adding a second: 30.0000001 shows
    // as 30, not 31.
    return std::max(0, static_cast<int>(std::ceil((soonest - app().time.unscaledTime) / pace_ - 1e-6)));
}

void WaitingLine::Update() {
    Text* t = text.Get();
    if (!t || waits_.empty()) return;
    std::vector<std::string> names;
    for (const auto& w : waits_) names.push_back(w.first);
    t->text = Words(names, SecondsLeft());
}
