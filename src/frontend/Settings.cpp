#include "frontend/Settings.h"

#include "frontend/AudioManeger.h"
#include "model/PlayerName.h"
#include "model/HostingScreen.h"
#include "model/VolumePrefs.h"
#include "platform/ui/Text.h"
#include "platform/core/Preferences.h"

void Settings::Update() {
    if (!nameInputField || !button) return;
    button->gameObject().SetActive(PlayerName::Acceptable(nameInputField->text()));
}

void Settings::ChangeName() {
    PlaySound(app(), "ButtonClick", 0.1f);
    if (!nameInputField || !PlayerName::Acceptable(nameInputField->text())) {
        Log::Info("A player name needs {}; it is not stored", PlayerName::Limits());
        return;
    }
    app().Prefs().SetString(PlayerName::kNameKey, nameInputField->text());
    if (Text* t = status.Get()) t->text = "Saved: you are now " + nameInputField->text();
    // Hidden at once; the next frame shows it again while the text stays acceptable.
    if (button) button->gameObject().SetActive(false);
}

void Settings::ChangeSfxVolume() {
    if (!sfx) return;
    VolumePrefs::Write(app(), VolumePrefs::kSfxKey, sfx->value());
    S(app()).onSfxChange.Raise(sfx->value());
}

void Settings::ChangeNotificationVolume() {
    if (!notification) return;
    VolumePrefs::Write(app(), VolumePrefs::kNotificationKey, notification->value());
    S(app()).onNotificationChange.Raise(notification->value());
}

// Opens on what stands now: the stored name to edit and the sliders where the volumes are.
void Settings::OnEnable() {
    if (InputField* field = nameInputField.Get())
        field->SetTextWithoutNotify(app().Prefs().GetString(PlayerName::kNameKey));
    if (Slider* s = sfx.Get()) s->SetValueWithoutNotify(VolumePrefs::Read(app(), VolumePrefs::kSfxKey));
    if (Slider* s = notification.Get())
        s->SetValueWithoutNotify(VolumePrefs::Read(app(), VolumePrefs::kNotificationKey));
    if (Text* t = status.Get()) t->text.clear();
}

void Settings::Train() {
    PlaySound(app(), "ButtonClick", 0.1f);
    if (HostingScreen* host = HostingScreen::Of(app())) host->PlayeVideo();
}
