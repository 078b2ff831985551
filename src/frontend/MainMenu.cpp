#include "frontend/MainMenu.h"

#include "frontend/AdsController.h"
#include "frontend/AudioManeger.h"
#include "model/PlayerName.h"
#include "model/HostingScreen.h"
#include "platform/core/App.h"
#include "platform/core/Preferences.h"
#include "platform/core/QuitRequest.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/SafeArea.h"

void MainMenu::OnEnable() {
    FitSafeArea();
    if (HostingScreen* host = HostingScreen::Of(app())) host->DisableUnloadingScreen();
    if (app().Prefs().GetInt(PlayerName::kSetUpKey) != 1 && setName) setName->SetActive(true);
}

void MainMenu::FitSafeArea() {
    if (RectTransform* area = panelSafeArea.Get()) SafeArea::Fit(*area, canvas.Get());
}

void MainMenu::Update() {
    if (Input::Of(app()).BackKeyDown()) BackKey();
}

// Back goes one step: an open panel first, then the choice of game back to the start, and only
// the bare start panel closes the game.
void MainMenu::BackKey() {
    if (CloseOverlay()) return;
    if (mainPanel && mainPanel->ActiveInHierarchy()) {
        BackPressedAudio();
        IdlePanelAnime();
        return;
    }
    if (startPanel && startPanel->ActiveInHierarchy()) {
        // A second press while closing would only queue a second advert.
        if (!closing_) StartCoroutine(Closing());
        return;
    }
    SetAnimeInt(kBack);
}

bool MainMenu::CloseOverlay() {
    for (Overlay& o : overlays) {
        GameObject* panel = o.panel.Get();
        if (!panel || !panel->ActiveInHierarchy()) continue;
        if (Button* close = o.close.Get(); close && close->gameObject().ActiveInHierarchy())
            close->Press();
        else
            panel->SetActive(false);
        return true;
    }
    return false;
}

Routine MainMenu::Closing() {
    closing_ = true;
    AdsController::ShowInterstitial(app());
    co_await WaitSeconds(kQuitDelay);
    QuitRequest::Of(app()).Request("back key on the start panel");
}

void MainMenu::SetAnimeInt(int value) {
    if (Animator* a = mainUiAnimator.Get()) a->SetInteger(kAnimeInt, value);
}

void MainMenu::SinglePlayerEventEasy() {
    if (HostingScreen* host = HostingScreen::Of(app())) host->EasyMode();
}

void MainMenu::SinglePlayerEventHard() {
    if (HostingScreen* host = HostingScreen::Of(app())) host->HardMode();
}

void MainMenu::SinglePlayerEventPractice() {
    if (HostingScreen* host = HostingScreen::Of(app())) host->PracticeMode();
}

void MainMenu::Pressed2p() {
    if (HostingScreen* host = HostingScreen::Of(app())) host->Host2Players();
}

void MainMenu::Pressed4p() {
    if (HostingScreen* host = HostingScreen::Of(app())) host->Host4Players();
}

void MainMenu::PanelEnterAudio() { PlaySound(app(), "PanelEnter", sfxVolume); }
void MainMenu::ButtonTransitionAudio() { PlaySound(app(), "ButtonTrantision", sfxVolume); }
void MainMenu::ButtonCloseAudio() { PlaySound(app(), "ButtonClose", sfxVolume); }
void MainMenu::BackPressedAudio() { PlaySound(app(), "BackPressed", sfxVolume); }
