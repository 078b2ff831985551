#include "frontend/SetName.h"

#include "frontend/AudioManeger.h"
#include "model/PlayerName.h"
#include "platform/core/App.h"
#include "platform/core/Preferences.h"

void SetName::Update() {
    if (!nameInputField || !button) return;
    button->gameObject().SetActive(PlayerName::Acceptable(nameInputField->text()));
}

void SetName::SettingName() {
    PlaySound(app(), "ButtonClick", 0.1f);
    if (!nameInputField) {
        Log::Warn("SetName on '{}' has no name field; nothing is stored", gameObject().name);
        return;
    }
    const std::string& name = nameInputField->text();
    if (!PlayerName::Acceptable(name)) {
        Log::Info("A player name needs {}; it is not stored", PlayerName::Limits());
        return;
    }
    app().Prefs().SetString(PlayerName::kNameKey, name);
    app().Prefs().SetInt(PlayerName::kSetUpKey, 1);
    onNameStored.Raise();
}
