#include "frontend/NameField.h"

#include <string>

#include "model/PlayerName.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void NameField::OnEnable() {
    InputField* f = field.Get();
    if (!f) return;
    if (!listening_) {
        listening_ = true;
        // The edit also ends when the finger goes down elsewhere; only return confirms.
        f->onEndEdit.AddListener(this, [](NameField& self, const std::string&) {
            const std::string& typed = Input::Of(self.app()).InputString();
            if (typed.find_first_of("\n\r") == std::string::npos) return;
            InputField* field = self.field.Get();
            if (field && !PlayerName::Acceptable(field->text())) {
                field->ActivateInputField();
                return;
            }
            self.onSubmit.Raise();
        });
    }
    if (focusOnOpen) f->ActivateInputField();
}

void NameField::Update() {
    InputField* f = field.Get();
    if (Text* h = hint.Get(); h && f)
        h->text = !f->text().empty() && !PlayerName::Acceptable(f->text()) ? PlayerName::kTooShort : "";
    Text* c = counter.Get();
    if (!f || !c || f->characterLimit <= 0) return;
    c->text = std::to_string(InputField::CountCharacters(f->text())) + " / " + std::to_string(f->characterLimit);
}
