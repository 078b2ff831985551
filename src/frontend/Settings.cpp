#include "frontend/Settings.h"

#include "frontend/AudioManeger.h"
#include "model/PlayerName.h"
#include "model/HostingScreen.h"
#include "platform/core/Preferences.h"

void Settings::Update() {
    if (!nameInputField || !button) return;
    button->gameObject().SetActive(PlayerName::Acceptable(nameInputField->text()));
}

void Settings::ChangeName() {
    PlaySound(app(), "ButtonClick", 0.1f);
    if (!nameInputField || !PlayerName::Acceptable(nameInputField->text())) {
        Log::Info("A player name needs at least {} characters; it is not stored", PlayerName::kShortestAccepted);
        return;
    }
    app().Prefs().SetString(PlayerName::kNameKey, nameInputField->text());
    // Hidden at once; the next frame shows it again while the text stays acceptable.
    if (button) button->gameObject().SetActive(false);
}

void Settings::ChangeSfxVolume() {
    if (sfx) S(app()).onSfxChange.Raise(sfx->value());
}

void Settings::ChangeNotificationVolume() {
    if (notification) S(app()).onNotificationChange.Raise(notification->value());
}

void Settings::Train() {
    PlaySound(app(), "ButtonClick", 0.1f);
    if (HostingScreen* host = HostingScreen::Of(app())) host->PlayeVideo();
}
