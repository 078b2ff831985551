#pragma once
// The countdown before a networked match: while its panel is shown, counts the whole seconds
// left from `seconds` down to 1 (the scene load follows when it ends). Shown again, it starts over.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Text;

class CountDownPanel : public Component {
public:
    float seconds = 3.0f;
    Handle<Text> digits;

    void OnEnable() override;
    void Update() override;

    int Shown() const { return shown_; }

private:
    void Refresh();

    float left_ = 0;
    int shown_ = 0;
};
