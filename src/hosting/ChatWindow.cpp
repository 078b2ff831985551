#include "hosting/ChatWindow.h"

#include "platform/ui/Button.h"

#include <algorithm>

#include "frontend/MenuWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

std::string Trimmed(const std::string& s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto b = std::find_if_not(s.begin(), s.end(), blank);
    auto e = std::find_if_not(s.rbegin(), s.rend(), blank).base();
    return b < e ? std::string(b, e) : std::string();
}

}  // namespace

void ChatWindow::Awake() {
    SetShown(chatButton, false);
    SetShown(window, false);
    Refresh();
}

void ChatWindow::Show(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin, ChatCallback sent) {
    sent_ = std::move(sent);
    PlaceAt(buttonSize, leftMargin, topMargin);
    SetShown(chatButton, true);
    Refresh();
}

void ChatWindow::Move(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin, ChatCallback sent) {
    Show(buttonSize, leftMargin, topMargin, std::move(sent));
}

void ChatWindow::Close() {
    sent_ = nullptr;
    SetShown(window, false);
    SetShown(chatButton, false);
    // A new room starts with a clean window.
    history_.clear();
    unread_ = 0;
    if (InputField* f = inputField.Get()) f->SetTextWithoutNotify("");
    Refresh();
}

void ChatWindow::CloseWindow() {
    if (InputField* f = inputField.Get()) f->DeactivateInputField();
    SetShown(window, false);
}

void ChatWindow::Receive(const std::string& name, const std::string& message) {
    Append(name, message);
    if (!WindowOpen()) ++unread_;
    Refresh();
}

void ChatWindow::Toggle() {
    if (WindowOpen())
        CloseWindow();
    else
        OpenWindow();
}

void ChatWindow::OpenWindow() {
    SetShown(window, true);
    unread_ = 0;
    Refresh();
    if (InputField* f = inputField.Get()) f->ActivateInputField();
}

void ChatWindow::Send() {
    InputField* f = inputField.Get();
    if (!f) return;
    std::string line = Trimmed(f->text());
    if (line.empty()) return;
    if (!sent_) {
        Log::Warn("A chat line was typed with no room to send it to; it is dropped");
        return;
    }
    sent_(line);
    // The relays never echo a player's own lines, so the window shows them itself.
    Append(kOwnName, line);
    f->SetTextWithoutNotify("");
    // Keep typing: the next line follows without a tap on the field.
    f->ActivateInputField();
    Refresh();
}

void ChatWindow::EndEdit() {
    const std::string& typed = Input::Of(app()).InputString();
    if (typed.find('\n') != std::string::npos || typed.find('\r') != std::string::npos) Send();
}

void ChatWindow::SetBlocked(bool blocked) {
    if (blocked) CloseWindow();
    GameObject* b = chatButton.Get();
    if (Button* button = b ? b->GetComponentInChildren<Button>(true) : nullptr) button->interactable = !blocked;
}

bool ChatWindow::ButtonShown() const { return chatButton && chatButton->activeSelf(); }

bool ChatWindow::WindowOpen() const { return window && window->activeSelf(); }

void ChatWindow::PlaceAt(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin) {
    Canvas* c = canvas.Get();
    float scale = c ? c->ScaleFactor() : 1.0f;
    if (scale <= 0) scale = 1.0f;
    float size = std::max(1, buttonSize) / scale, left = std::max(0, leftMargin) / scale,
          top = std::max(0, topMargin) / scale;
    if (GameObject* b = chatButton.Get()) MenuWidgets::Place(b, {0, 1}, {size, size}, {left + size / 2, -(top + size / 2)});
    // The window opens beside the button, kept inside the canvas.
    if (GameObject* w = window.Get()) {
        Vec2 box = RectTransform::On(*w)->sizeDelta;
        Vec2 room = c ? c->size() : Vec2{box.x + left + size + kWindowGap, box.y + top};
        float x = std::clamp(left + size + kWindowGap, 0.0f, std::max(0.0f, room.x - box.x));
        float y = std::clamp(top, 0.0f, std::max(0.0f, room.y - box.y));
        MenuWidgets::Place(w, {0, 1}, box, {x + box.x / 2, -(y + box.y / 2)});
    }
}

void ChatWindow::Append(const std::string& name, const std::string& message) {
    history_.push_back(name + ": " + message);
    while (history_.size() > kHistoryMax) history_.pop_front();
}

void ChatWindow::Refresh() {
    // The newest lines fill the slots from the bottom up.
    std::size_t slots = lines.size(), shown = std::min(slots, history_.size());
    for (std::size_t i = 0; i < slots; ++i) {
        Text* t = lines[i].Get();
        if (!t) continue;
        std::size_t fromBottom = slots - 1 - i;
        t->text = fromBottom < shown ? history_[history_.size() - 1 - fromBottom] : std::string();
    }
    SetShown(badge, unread_ > 0 && ButtonShown());
    if (Text* t = badgeText.Get()) t->text = unread_ > kBadgeMax ? std::to_string(kBadgeMax) + "+" : std::to_string(unread_);
}
