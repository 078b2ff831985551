#pragma once
// The tunnel account sign-in. Before a machine can host through a tunnel service, the host plugin
// needs an auth token: the player either signs in to an account (the plugin's sign-in view hands
// back its name, e-mail and token) or goes on without one, and a token from the build's list is
// used. Either way the plugin is configured with the token, the player name and the first-run
// mark are stored, the sign-in record is written and the menu moves on to the main panel.
//
// The plugin's callback may run on its own thread; it only leaves its values and result in the
// App's SignInReply, which this polls every frame.
//
// Build settings: "tunnelSignUpPage" (the address the sign-in opens) and "tunnelTokens" (see
// TunnelTokens).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosting/signin/SignInReply.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class GameObject;
class SetName;
class Text;

class WebView : public Component {
public:
    struct Statics {
        // playerName, email, token and browserResult, shared with the plugin's callbacks.
        std::shared_ptr<SignInReply> reply = std::make_shared<SignInReply>();
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    static constexpr char pluginName[] = "com.mirevale.pythonbackend.BackEndPlugin";
    static constexpr char kSignUpPageSetting[] = "tunnelSignUpPage";
    static constexpr char kMainEnter[] = "MainEnter";
    static constexpr int kSignInAnime = 9;
    static constexpr float kTapVolume = 0.2f;

    // The account of the last successful sign-in of this run (empty when there was none).
    static SignInReply::Account Account(App& app) { return S(app).reply->Stored(); }

    // The menu, with the menu animator.
    Handle<GameObject> mainUi;
    Handle<GameObject> signInWaitPanel;
    // The configured tunnel tokens, each at its configured position (read on waking).
    std::vector<std::string> tokens;
    // The address the sign-in opens (read on waking).
    std::string signUpPage;
    // The first-run name panel, whose typed name a player without an account goes on with.
    Handle<SetName> namePanel;
    // Where the menu says how the sign-in ended ("Signed in as NAME"); cleared a while later.
    Handle<Text> notice;
    static constexpr float kNoticeSeconds = 6.0f;

    void Awake() override;
    void Update() override;

    // The sign-in button.
    void OpenWebViewTapped();
    void OpenWebView(const std::string& URL, std::int32_t pixelShift);
    // Signed in: the account's name and token.
    void saveData();
    // No account: a token from the list.
    void passToken();
    // The form closed without either: back to the menu panel the sign-in opened from.
    void Closed();

private:
    void StoreName(const std::string& name);
    // The name a player without an account goes on with; empty when there is none to be had.
    std::string NameWithoutAccount() const;
    void ConfigurePlugin(const std::string& token);
    void WriteRecord(const SignInReply::Account& account);
    void Finish();
    void Say(const std::string& line);

    // What the current frame acts on: taken with its result, as one.
    SignInReply::Account taken_;
};
