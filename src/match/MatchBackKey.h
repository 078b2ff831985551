#pragma once
// The back key (Escape) during a single-player match opens the match's settings panel, and closes
// it again, as its own buttons would. On the end-of-match dialog it presses the dialog's button
// (where it has one), its way out. While the question before leaving is up, the key answers it as
// its STAY button would. A screen that is not shown (another seat's, on a networked peer) hears
// nothing: its settings button is not on screen.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Button;
class GameObject;

class MatchBackKey : public Component {
public:
    Handle<GameObject> settingsPanel;
    Handle<Button> openButton;
    Handle<Button> closeButton;
    Handle<GameObject> endDialog;
    // The end-of-match dialog's way out, which the key presses.
    Handle<Button> endButton;
    // "Leave the match?", and its answer that stays.
    Handle<GameObject> leaveQuestion;
    Handle<Button> stayButton;

    void Update() override;
};
