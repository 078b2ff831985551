#include "hosting/CountDownPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/App.h"
#include "platform/ui/Text.h"

void CountDownPanel::OnEnable() {
    left_ = seconds;
    Refresh();
}

void CountDownPanel::Update() {
    left_ -= app().time.deltaTime;
    Refresh();
}

void CountDownPanel::Refresh() {
    shown_ = std::max(1, static_cast<int>(std::ceil(left_ - 1e-4f)));
    if (Text* t = digits.Get()) t->text = std::to_string(shown_);
}
