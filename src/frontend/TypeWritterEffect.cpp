#include "frontend/TypeWritterEffect.h"

#include "platform/core/App.h"

namespace {

// Byte offsets where each character of a UTF-8 text begins, so a step never splits a character.
std::vector<std::size_t> CharacterStarts(const std::string& utf8) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

}  // namespace

void TypeWritterEffect::OnEnable() {
    textField = gameObject().GetComponent<Text>();
    StartAnime();
}

void TypeWritterEffect::StartAnime() { StartCoroutine(Typing()); }

Routine TypeWritterEffect::Typing() {
    // The prompt as it stood when this routine began: a later change starts its own routine.
    const std::string prompt = text;
    const std::vector<std::size_t> starts = CharacterStarts(prompt);
    // Each step is due a whole number of steps after the start, not a step after the last one:
    // a frame that overshoots one step must not push back every step after it.
    const float start = app().time.time;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        currentText = prompt.substr(0, starts[i]);
        if (Text* t = textField.Get()) t->text = currentText;
        co_await WaitSeconds(start + kStepSeconds * static_cast<float>(i + 1) - app().time.time);
    }
}
