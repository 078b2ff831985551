#pragma once
// The main menu on the menu scene's canvas: fits the menu into the safe area, asks a first-time
// player for a name, drives the panel animations through the animator's "AnimeInt", hands the
// play choices to the hosting screen, plays the menu sounds and handles the back key
// (on the start panel it closes the game after an advert and a second; elsewhere it goes back).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

class Button;

class MainMenu : public Component {
public:
    // A panel that opens over the menu and the way it closes: the back key closes the first open
    // one, through its own close button when it has one, before the menu itself goes back.
    struct Overlay {
        Handle<GameObject> panel;
        Handle<Button> close;
    };

    static constexpr const char* kAnimeInt = "AnimeInt";
    // Values of "AnimeInt" this menu sets.
    static constexpr int kIdle = 0;
    static constexpr int kOption1 = 1;
    static constexpr int kOption2 = 2;
    static constexpr int kBack = 3;
    static constexpr float kQuitDelay = 1.0f;

    Handle<GameObject> playerCountPanel;
    Handle<GameObject> mainPanel;
    Handle<GameObject> startPanel;
    // Scene references the menu's code never reads.
    Handle<GameObject> roomIdEntry;
    Handle<GameObject> logo;
    Handle<GameObject> setName;
    Handle<RectTransform> panelSafeArea;
    Handle<Canvas> canvas;
    float sfxVolume = 0.1f;
    Handle<Animator> mainUiAnimator;
    // Topmost first.
    std::vector<Overlay> overlays;

    void OnEnable() override;
    void Update() override;
    // Routines end with the object; a menu shown again may close the game again.
    void OnDisable() override { closing_ = false; }

    void IdlePanelAnime() { SetAnimeInt(kIdle); }
    void Option1() { SetAnimeInt(kOption1); }
    void Option2() { SetAnimeInt(kOption2); }
    void SinglePlayerEventEasy();
    void SinglePlayerEventHard();
    void SinglePlayerEventPractice();
    void Pressed2p();
    void Pressed4p();

    void PanelEnterAudio();
    void ButtonTransitionAudio();
    void ButtonCloseAudio();
    void BackPressedAudio();

    void FitSafeArea();

private:
    void SetAnimeInt(int value);
    void BackKey();
    bool CloseOverlay();
    Routine Closing();

    bool closing_ = false;
};
