#pragma once
// The back key (Escape) during a single-player match opens the match's settings panel, and closes
// it again, as its own buttons would. While the end-of-match dialog is up the key does nothing:
// that dialog has one way out. While the question before leaving is up, the key answers it as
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
    Handle<GameObject> leaveQuestion;
    Handle<Button> stayButton;

    void Update() override;
};
