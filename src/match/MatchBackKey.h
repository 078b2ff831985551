#pragma once
// The back key (Escape) during a single-player match opens the match's settings panel, and closes
// it again, as its own buttons would; with "Leave the match?" up it stays. On the end-of-match
// dialog it presses the dialog's button, its way out.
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
    Handle<Button> endButton;
    // "Leave the match?" over the settings, and its answer that stays.
    Handle<GameObject> confirmPanel;
    Handle<Button> stayButton;

    void Update() override;
};
