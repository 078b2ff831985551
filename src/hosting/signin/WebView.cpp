#include "hosting/signin/WebView.h"

#include "frontend/MainMenu.h"
#include "frontend/SetName.h"
#include "hosting/HostPlugin.h"
#include "hosting/HostPluginAccess.h"
#include "hosting/signin/SavedToken.h"
#include "hosting/signin/SignInRecord.h"
#include "hosting/signin/TunnelTokens.h"
#include "model/PlayerName.h"
#include "model/SoundPlayer.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

Animator* MenuAnimator(const Handle<GameObject>& mainUi) {
    GameObject* menu = mainUi.Get();
    return menu ? menu->GetComponent<Animator>() : nullptr;
}

}  // namespace

void WebView::Awake() {
    BuildSettings& settings = BuildSettings::Of(app());
    tokens = TunnelTokens::Read(settings);
    signUpPage = settings.GetString(kSignUpPageSetting);
}

void WebView::Update() {
    SignInReply::Taken taken = S(app()).reply->Take();
    taken_ = std::move(taken.account);
    // A "no account" that came after a sign-in within one frame is the player's last word.
    if (taken.browserResult == SignInReply::kNoAccount)
        passToken();
    else if (taken.browserResult == SignInReply::kSignedIn)
        saveData();
    else if (taken.browserResult == SignInReply::kClosed)
        Closed();
}

void WebView::OpenWebViewTapped() {
    if (Animator* a = MenuAnimator(mainUi)) {
        // Cleared first: an earlier sign-in of this run left it set, and the menu would leave the
        // sign-in state as soon as it entered it.
        a->SetBool(kMainEnter, false);
        a->SetInteger("AnimeInt", kSignInAnime);
    }
    PlaySound(app(), "ButtonClose", kTapVolume);
    if (GameObject* panel = signInWaitPanel.Get()) panel->SetActive(true);
    OpenWebView(signUpPage, 0);
}

void WebView::OpenWebView(const std::string& URL, std::int32_t pixelShift) {
    HostPlugin* plugin = HostPluginAccess::Plugin(app());
    if (!plugin) {
        Log::Warn("This build hosts without a plugin; there is no account to sign in to");
        return;
    }
    plugin->showWebView(URL, pixelShift, S(app()).reply->CallbackInto());
}

void WebView::saveData() {
    Log::Info("saving data");
    const std::string before = app().Prefs().GetString(PlayerName::kNameKey);
    StoreName(taken_.playerName);
    std::string line = "Signed in as " + taken_.playerName + ".";
    if (!before.empty() && before != taken_.playerName)
        line += " Your player name is now " + taken_.playerName + " (it was " + before + ").";
    Say(line);
    WriteRecord(taken_);
    ConfigurePlugin(taken_.token);
    Finish();
}

void WebView::passToken() {
    Log::Info("passing token");
    if (std::string name = NameWithoutAccount(); !name.empty()) StoreName(name);
    if (std::optional<std::size_t> drawn = TunnelTokens::Draw(tokens, app().random)) {
        ConfigurePlugin(tokens[*drawn]);
        Say("Rooms you host go through a tunnel the game provides.");
    } else {
        Log::Error("No tunnel token is configured; the host plugin is left as it was");
    }
    WriteRecord(taken_);
    Finish();
}

void WebView::Closed() {
    Log::Info("The sign-in was closed; nothing changes");
    if (GameObject* panel = signInWaitPanel.Get()) panel->SetActive(false);
    if (Animator* a = MenuAnimator(mainUi)) a->SetInteger("AnimeInt", MainMenu::kOption2);
}

void WebView::Say(const std::string& line) {
    Text* t = notice.Get();
    if (!t) return;
    t->text = line;
    CancelInvoke("ClearNotice");
    Invoke([this] {
        if (Text* n = notice.Get()) n->text.clear();
    }, kNoticeSeconds, "ClearNotice");
}

void WebView::StoreName(const std::string& name) {
    app().Prefs().SetInt(PlayerName::kSetUpKey, 1);
    app().Prefs().SetString(PlayerName::kNameKey, name);
    // The name is set: a first-run name panel still up behind the sign-in has nothing left to ask.
    if (SetName* panel = namePanel.Get()) panel->gameObject().SetActive(false);
}

// The stored name stands (an earlier sign-in of this run stored its account's); a first run takes
// what the player typed on the name panel, when it would be accepted there. With neither, nothing
// is stored and the name panel keeps asking.
std::string WebView::NameWithoutAccount() const {
    std::string stored = app().Prefs().GetString(PlayerName::kNameKey);
    if (!stored.empty()) return stored;
    const SetName* panel = namePanel.Get();
    const InputField* field = panel ? panel->nameInputField.Get() : nullptr;
    if (field && PlayerName::Acceptable(field->text())) return field->text();
    return {};
}

void WebView::ConfigurePlugin(const std::string& token) {
    if (HostPlugin* plugin = HostPluginAccess::Plugin(app())) plugin->configure(token);
    SavedToken::Save(app().Prefs().DataDir(), token);
}

void WebView::WriteRecord(const SignInReply::Account& account) {
    SignInRecord::Write(app().Prefs().DataDir(), account.playerName, account.email);
}

void WebView::Finish() {
    if (GameObject* panel = signInWaitPanel.Get()) panel->SetActive(false);
    if (Animator* a = MenuAnimator(mainUi)) a->SetBool(kMainEnter, true);
}
