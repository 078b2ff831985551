#pragma once
// The in-game chat the desktop plugin draws through: a round chat button at the place the game
// names in pixels, a window with the latest lines and a field to type one, and a badge on the
// button counting lines that arrived while the window was closed. The scene lays out the widgets;
// this keeps their state. Nothing here needs a window on the screen: headless, the same logic
// runs and nothing is drawn.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "hosting/ChatView.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Canvas;
class InputField;
class Text;

class ChatWindow : public Component, public ChatView {
public:
    static constexpr char kOwnName[] = "You";
    // A badge shows up to this many unread lines, then "9+".
    static constexpr int kBadgeMax = 9;
    static constexpr float kWindowGap = 12;

    // Turns the plugin's pixels into canvas units.
    Handle<Canvas> canvas;
    Handle<GameObject> chatButton;
    Handle<GameObject> badge;
    Handle<Text> badgeText;
    Handle<GameObject> window;
    // The window's line slots, top to bottom; the newest line sits in the last one.
    std::vector<Handle<Text>> lines;
    Handle<InputField> inputField;

    // ChatView, on the main loop.
    void Show(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin, ChatCallback sent) override;
    void Move(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin, ChatCallback sent) override;
    void Close() override;
    void CloseWindow() override;
    void Receive(const std::string& name, const std::string& message) override;

    // The chat button: opens a closed window, closes an open one.
    void Toggle();
    void OpenWindow();
    // Sends the typed line (the Send button, or return in the field).
    void Send();
    // The field's end of edit: return sends, a tap elsewhere only leaves the field.
    void EndEdit();

    // While a dialog of the game's is up the button is dimmed and refuses presses, and an open
    // window closes: the dialog is the one thing to answer.
    void SetBlocked(bool blocked);
    bool ButtonShown() const;
    bool WindowOpen() const;
    int Unread() const { return unread_; }
    // Every line the window holds, oldest first, as shown ("name: line").
    const std::deque<std::string>& History() const { return history_; }

    void Awake() override;

private:
    static constexpr std::size_t kHistoryMax = 50;

    void PlaceAt(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin);
    void Append(const std::string& name, const std::string& message);
    void Refresh();

    ChatCallback sent_;
    std::deque<std::string> history_;
    int unread_ = 0;
};
