#pragma once
// The menu's settings panel: rename, effects volume, chat notification volume and the training
// video. Volumes reach the audio player and the hosting screen through the class-wide
// notifications below and are stored, so the next run starts where this one left them.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class Settings : public Component {
public:
    struct Statics {
        ClassEvent<Settings, float> onSfxChange;
        ClassEvent<Settings, float> onNotificationChange;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    Handle<InputField> nameInputField;
    Handle<Button> button;
    Handle<Slider> sfx;
    Handle<Slider> notification;
    // Confirms a rename; may be absent.
    Handle<Text> status;

    void OnEnable() override;

    void Update() override;

    // Stores "Name" only: the first-run mark belongs to the name panel.
    void ChangeName();
    void ChangeSfxVolume();
    void ChangeNotificationVolume();
    void Train();

private:
    // The name the last rename stored; its "Saved" line stays while the field holds it.
    std::string savedName_;
};
