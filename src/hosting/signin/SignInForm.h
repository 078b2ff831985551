#pragma once
// The tunnel account form the desktop plugin shows in place of the phone's web view: account name,
// e-mail, password and token (the last two masked), a button that opens the service's sign-up page
// in the system browser, and the ways out, "Sign in", "Continue without an account" and "Close".
// Each closes the form and answers once. The scene lays out the widgets; this keeps their state, and
// headless the same logic runs with nothing drawn.
//
// The password and the token are cleared from the form as it closes; neither is ever logged.
#include <cstdint>
#include <string>

#include "hosting/signin/SignInView.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class GameObject;
class InputField;
class Text;

class SignInForm : public Component, public SignInView {
public:
    static constexpr char kNameTooShort[] = "Type the account's name: 3 characters or more.";
    static constexpr char kNoToken[] = "Paste the account's tunnel token.";
    static constexpr char kBadToken[] = "That is not a tunnel token: check for spaces or stray characters.";
    static constexpr char kPageRefused[] = "The sign-up page cannot be opened here.";
    static constexpr char kNoBuildToken[] =
        "This copy of the game comes with no tunnel token: sign in with your own account.";

    // The modal panel the card sits on; this component lives outside it.
    Handle<GameObject> panel;
    Handle<InputField> nameField;
    Handle<InputField> emailField;
    Handle<InputField> passwordField;
    Handle<InputField> tokenField;
    // Why "Sign in" did nothing.
    Handle<Text> errorText;

    // Masks the secret fields.
    void Awake() override;

    // SignInView, on the main loop. The pixel shift moves the phone's web view under its status
    // bar; the in-game form has none to clear.
    void Show(const std::string& address, std::int32_t pixelShift, BrowserCallback done) override;

    // The sign-up button.
    void OpenSignUpPage();
    // Answers 1 with the typed account, once the name has 3 characters or more and the token is
    // one; otherwise says why on the form.
    void SignIn();
    // Answers 2, when the build has a token to go on with; otherwise says so on the form.
    void ContinueWithoutAccount();
    // The CLOSE button and the back key: answers 3, and nothing changes.
    void Close();

    bool Shown() const;
    const std::string& Address() const { return address_; }

private:
    void Finish(int result);
    void SetError(const std::string& message);

    std::string address_;
    BrowserCallback done_;
};
