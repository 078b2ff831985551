#include "frontend/Settings.h"

#include "frontend/AudioManeger.h"
#include "frontend/PlayerName.h"
#include "hosting/PluginController.h"
#include "platform/core/Preferences.h"

void Settings::Update() {
    if (!nameInputField || !button) return;
    button->gameObject().SetActive(PlayerName::Acceptable(nameInputField->text()));
}

void Settings::ChangeName() {
    PlaySound("ButtonClick", 0.1f);
    if (!nameInputField || !PlayerName::Acceptable(nameInputField->text())) {
        Log::Info("A player name needs at least {} characters; it is not stored", PlayerName::kShortestAccepted);
        return;
    }
    app().Prefs().SetString(PlayerName::kNameKey, nameInputField->text());
    // Hidden at once; the next frame shows it again while the text stays acceptable.
    if (button) button->gameObject().SetActive(false);
}

void Settings::ChangeSfxVolume() {
    if (sfx) S().onSfxChange.Raise(sfx->value());
}

void Settings::ChangeNotificationVolume() {
    if (notification) S().onNotificationChange.Raise(notification->value());
}

void Settings::Train() {
    PlaySound("ButtonClick", 0.1f);
    if (PluginController* host = PluginController::pluginControllerInstance()) host->PlayeVideo();
}
