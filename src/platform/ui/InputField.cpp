#include "platform/ui/InputField.h"

#include "platform/core/App.h"
#include "platform/ui/EventSystem.h"

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

int InputField::CountCharacters(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if (!IsContinuation(c)) ++n;
    return n;
}

std::string InputField::Limit(const std::string& s) const {
    if (characterLimit <= 0) return s;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (++n > characterLimit) return s.substr(0, i);
    }
    return s;
}

void InputField::Change(std::string next, bool notify) {
    next = Limit(next);
    if (next == text_) return;
    text_ = std::move(next);
    if (notify) onValueChanged.Raise(text_);
}

std::string InputField::DisplayText() const {
    if (!masked) return text_;
    return std::string(static_cast<std::size_t>(CountCharacters(text_)), kMaskCharacter);
}

void InputField::SetText(const std::string& text) { Change(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Change(text, false); }

bool InputField::isFocused() const { return EventSystem::Of(app()).Focused() == this; }

void InputField::ActivateInputField() {
    if (IsInteractable()) EventSystem::Of(app()).SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    EventSystem::Of(app()).SetFocus(nullptr);
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (isFocused()) EventSystem::Of(app()).SetFocus(nullptr);
}

void InputField::ProcessTyped(const std::string& typed) {
    std::string next = text_;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (IsContinuation(c)) continue;  // a stray tail byte without its lead
        if (c == '\b') {
            while (!next.empty() && IsContinuation(static_cast<unsigned char>(next.back()))) next.pop_back();
            if (!next.empty()) next.pop_back();
        } else if (c == '\n' || c == '\r') {
            Change(next, true);
            DeactivateInputField();
            return;  // what follows the return is not meant for this field
        } else if (c >= 0x20 && c != 0x7f) {
            // Whole characters only: a character that does not fit is dropped with its tail bytes.
            std::size_t end = i + 1;
            while (end < typed.size() && IsContinuation(static_cast<unsigned char>(typed[end]))) ++end;
            if (characterLimit <= 0 || CountCharacters(next) < characterLimit) next.append(typed, i, end - i);
            i = end - 1;
        }
    }
    Change(next, true);
}
