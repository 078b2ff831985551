#pragma once
// The question before a player leaves a match under way ("Leave the match?"), from the match's
// LEAVE button or from closing the window. Leaving takes the screen's own way out; leaving on
// the window's close then closes the game. While the end of the match (or a dialog that ended
// it) is up there is nothing to ask: the window closes at once.
//
// Shared by every match screen: each builds the card (MatchScreenParts) and says how it leaves.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class GameObject;

class LeaveConfirm : public Component {
public:
    // The question's card, hidden until asked.
    Handle<GameObject> question;
    // Closed when the question comes up, so that the question stands alone.
    Handle<GameObject> settingsPanel;
    // Up once the match is over: the window then closes without asking.
    Handle<GameObject> endDialog;
    // The screen's way out of the match.
    std::function<void()> leave;
    // Told when the question comes up (true) and goes (false).
    std::function<void(bool)> asking;

    // The LEAVE button.
    void Ask();
    // The question's STAY button.
    void Stay();
    // The question's LEAVE button.
    void Leave();
    bool Asking() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The window's close: whether the question has taken it over.
    bool AskOnClose();

    bool closing_ = false;
};
