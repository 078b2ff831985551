#include "hosting/signin/SignInForm.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "hosting/signin/SignInReply.h"
#include "hosting/os/SystemBrowser.h"
#include "hosting/signin/TunnelTokens.h"
#include "model/PlayerName.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

std::string TextOf(const Handle<InputField>& field) {
    const InputField* f = field.Get();
    return f ? f->text() : std::string();
}

void Clear(const Handle<InputField>& field) {
    if (InputField* f = field.Get()) f->SetTextWithoutNotify("");
}

}  // namespace

void SignInForm::Awake() {
    for (const Handle<InputField>* secret : {&passwordField, &tokenField})
        if (InputField* f = secret->Get()) f->masked = true;
}

void SignInForm::Show(const std::string& address, std::int32_t, BrowserCallback done) {
    // A second request replaces the first: only the latest asker hears the answer.
    address_ = address;
    done_ = std::move(done);
    SetError("");
    if (GameObject* p = panel.Get()) p->SetActive(true);
    if (InputField* f = nameField.Get()) f->ActivateInputField();
}

bool SignInForm::Shown() const { return panel && panel->activeSelf(); }

void SignInForm::OpenSignUpPage() {
    SetError(SystemBrowser::Open(address_) ? "" : kPageRefused);
}

void SignInForm::SignIn() {
    if (!PlayerName::LongEnough(TextOf(nameField))) return SetError(kNameTooShort);
    const std::string token = TextOf(tokenField);
    if (token.empty()) return SetError(kNoToken);
    if (!TunnelTokens::Valid(token)) return SetError(kBadToken);
    Finish(SignInReply::kSignedIn);
}

void SignInForm::ContinueWithoutAccount() {
    // Without a token of the build the plugin would be left as it was: the player stays on the
    // form, where signing in still can help.
    const std::vector<std::string> tokens = TunnelTokens::Read(BuildSettings::Of(app()));
    if (std::none_of(tokens.begin(), tokens.end(), [](const std::string& t) { return TunnelTokens::Valid(t); })) {
        Log::Warn("No tunnel token is configured: going on without an account is refused");
        return SetError(kNoBuildToken);
    }
    Finish(SignInReply::kNoAccount);
}

void SignInForm::Close() { Finish(SignInReply::kClosed); }

void SignInForm::Finish(int result) {
    const std::string name = TextOf(nameField), email = TextOf(emailField), password = TextOf(passwordField),
                      token = TextOf(tokenField);
    // Secrets do not wait in a hidden form for the next player at this machine.
    Clear(passwordField);
    Clear(tokenField);
    SetError("");
    if (GameObject* p = panel.Get()) p->SetActive(false);
    BrowserCallback done = std::exchange(done_, nullptr);
    if (!done) {
        Log::Warn("The sign-in form closed with nobody waiting for it");
        return;
    }
    if (result == SignInReply::kSignedIn)
        done(result, name, email, password, token);
    else
        done(result, "", "", "", "");
}

void SignInForm::SetError(const std::string& message) {
    if (Text* t = errorText.Get()) t->text = message;
}
