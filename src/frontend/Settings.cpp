#include "frontend/Settings.h"

#include "frontend/AudioManeger.h"
#include "frontend/MenuStyle.h"
#include "model/PlayerName.h"
#include "model/HostingScreen.h"
#include "model/VolumePrefs.h"
#include "platform/ui/Text.h"
#include "platform/core/Preferences.h"

// The button stays where it is (a button that comes and goes moves the card under the finger);
// it takes presses only for a name it can store, and the status line says why otherwise. A line
// about the last rename goes once the field no longer holds that name.
namespace {

// A refusal reads in red, a confirmation in green.
void Say(Text& line, const std::string& text, Color colour) {
    line.text = text;
    line.color = colour;
}

}  // namespace

void Settings::Update() {
    if (!nameInputField || !button) return;
    const std::string& text = nameInputField->text();
    const bool acceptable = PlayerName::Acceptable(text);
    button->interactable = acceptable;
    Text* t = status.Get();
    if (!t) return;
    if (!acceptable)
        Say(*t, PlayerName::kTooShort, MenuStyle::kRedDark);
    else if (t->text == PlayerName::kTooShort || (!t->text.empty() && text != savedName_))
        t->text.clear();
}

void Settings::ChangeName() {
    PlaySound(app(), "ButtonClick", 0.1f);
    if (!nameInputField || !PlayerName::Acceptable(nameInputField->text())) {
        Log::Info("A player name needs {}; it is not stored", PlayerName::Limits());
        if (Text* t = status.Get()) Say(*t, PlayerName::kTooShort, MenuStyle::kRedDark);
        return;
    }
    savedName_ = nameInputField->text();
    app().Prefs().SetString(PlayerName::kNameKey, savedName_);
    if (Text* t = status.Get()) Say(*t, "Saved: you are now " + savedName_, MenuStyle::kGreenDark);
    // Idle until the next frame's check: a second press in this frame stores nothing twice.
    if (button) button->interactable = false;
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
