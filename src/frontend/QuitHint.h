#pragma once
// The start panel's "Esc closes the game" is true only of the bare start panel: while any of the
// menu's forms or dialogs is up, Escape closes that instead, so the line steps aside.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class GameObject;
class MainMenu;

class QuitHint : public Component {
public:
    Handle<GameObject> hint;
    Handle<MainMenu> menu;

    void Update() override;
};
