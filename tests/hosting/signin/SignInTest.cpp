#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hosting/LobbyPeer.h"
#include "frontend/SetName.h"
#include "hosting/DesktopHostPlugin.h"
#include "hosting/signin/SavedToken.h"
#include "hosting/signin/SignInForm.h"
#include "hosting/signin/SignInRecord.h"
#include "hosting/signin/WebView.h"
#include "platform/core/QuitRequest.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using hostingtest::LobbyPeer;
using hostingtest::Until;

namespace {

namespace fs = std::filesystem;

constexpr char kPassword[] = "hunter2-is-the-password";

// The desktop plugin as the game gets it, remembering the tokens it was configured with and the
// thread each sign-in answer reached the game on.
class RecordingPlugin : public DesktopHostPlugin {
public:
    RecordingPlugin() : DesktopHostPlugin(TunnelSettings{}) {}

    std::vector<std::string> configured;
    std::vector<std::string> addresses;

    void configure(const std::string& token) override {
        configured.push_back(token);
        DesktopHostPlugin::configure(token);
    }
    void showWebView(const std::string& address, std::int32_t pixelShift, BrowserCallback callback) override {
        addresses.push_back(address);
        DesktopHostPlugin::showWebView(
            address, pixelShift,
            [this, callback](int r, const std::string& n, const std::string& e, const std::string& p, const std::string& t) {
                {
                    std::lock_guard lock(mutex_);
                    answeredOn_ = std::this_thread::get_id();
                }
                callback(r, n, e, p, t);
            });
    }
    std::optional<std::thread::id> AnsweredOn() {
        std::lock_guard lock(mutex_);
        return answeredOn_;
    }

private:
    std::mutex mutex_;
    std::optional<std::thread::id> answeredOn_;
};

const nlohmann::json kSettings = {
    {"tunnelSignUpPage", "https://tunnel.example.org/signup"},
    {"tunnelTokens", {"spare-zero", "spare-one", "spare-two", "spare-three", "spare-four", "spare-five"}},
};

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The menu with the sign-in wired to a recording plugin, on the "Play with friends" panel.
class SignIn : public ::testing::Test {
protected:
    explicit SignIn(const nlohmann::json& settings = kSettings) : peer(settings) {
        PluginController::UsePlugin(peer.app(), plugin);
        Animator().SetInteger("AnimeInt", 2);
        peer.Step(2);
    }

    ::Animator& Animator() { return *peer.app().Find("MainUi")->GetComponent<::Animator>(); }
    SignInForm& Form() { return *peer.screen().signInForm.Get(); }
    GameObject* WaitPanel() { return peer.Menu("Panel_SignInWait"); }
    Button& FormButton(const std::string& name) { return *peer.Hosted("Panel_SignIn/Card/Face/" + name)->GetComponent<Button>(); }
    fs::path Data(const std::string& file) { return fs::path(peer.app().Prefs().DataDir()) / file; }

    void Open() {
        peer.Menu("Panel_PlayerCount/Card/Face/BTN_TunnelAccount")->GetComponent<Button>()->Press();
        peer.Step(2);
    }
    void Type(const std::string& name, const std::string& email, const std::string& password, const std::string& token) {
        Form().nameField->SetText(name);
        Form().emailField->SetText(email);
        Form().passwordField->SetText(password);
        Form().tokenField->SetText(token);
    }
    // Steps until the menu has taken the sign-in's answer.
    bool Answered() {
        return Until({&peer}, [&] { return Animator().GetBool("MainEnter") && !LobbyPeer::Shown(WaitPanel()); });
    }

    LobbyPeer peer;
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
};

}  // namespace

TEST_F(SignIn, SigningInTwiceStoresEachAccountAndReconfiguresThePluginFromItsThread) {
    Open();
    EXPECT_EQ(peer.AnimeInt(), WebView::kSignInAnime);
    EXPECT_EQ(Animator().CurrentStateName(), LobbyScene::kSignIn);
    EXPECT_TRUE(LobbyPeer::Shown(WaitPanel()));
    ASSERT_TRUE(Form().Shown());
    EXPECT_EQ(plugin->addresses, std::vector<std::string>{"https://tunnel.example.org/signup"});

    Type("Asha", "asha@example.org", kPassword, "tok_Asha_1");
    EXPECT_TRUE(Form().passwordField->masked);
    EXPECT_EQ(Form().tokenField->DisplayText(), "**********");
    FormButton("BTN_SignIn").Press();
    EXPECT_FALSE(Form().Shown());
    ASSERT_TRUE(Answered());
    ASSERT_TRUE(plugin->AnsweredOn());
    EXPECT_NE(*plugin->AnsweredOn(), std::this_thread::get_id()) << "the answer comes from the plugin's thread";
    EXPECT_EQ(plugin->configured, std::vector<std::string>{"tok_Asha_1"});
    EXPECT_EQ(peer.app().Prefs().GetString("Name"), "Asha");
    EXPECT_EQ(peer.app().Prefs().GetInt("setUp"), 1);
    EXPECT_EQ(FileBytes(Data(SignInRecord::kFileName)), SignInRecord::Bytes("Asha", "asha@example.org"));
    EXPECT_TRUE(peer.app().LogSink().Contains("saving data"));
    EXPECT_TRUE(Form().passwordField->text().empty());
    EXPECT_TRUE(Form().tokenField->text().empty());
    peer.Step();
    EXPECT_EQ(Animator().CurrentStateName(), LobbyScene::kBackToMain);

    // Again in the same run: the form opens, and the new account replaces the old everywhere.
    Animator().SetInteger("AnimeInt", 2);
    peer.Step(2);
    Open();
    EXPECT_EQ(Animator().CurrentStateName(), LobbyScene::kSignIn);
    ASSERT_TRUE(Form().Shown());
    Type("Bodhi", "b@example.org", kPassword, "tok_Bodhi_2");
    FormButton("BTN_SignIn").Press();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(plugin->configured, (std::vector<std::string>{"tok_Asha_1", "tok_Bodhi_2"}));
    EXPECT_EQ(FileBytes(Data(SignInRecord::kFileName)), SignInRecord::Bytes("Bodhi", "b@example.org"));
    EXPECT_EQ(peer.app().Prefs().GetString("Name"), "Bodhi");

    // The password is nowhere in the data folder; the token only in its own private file.
    const std::string password = kPassword;
    for (const auto& entry : fs::recursive_directory_iterator(peer.app().Prefs().DataDir())) {
        if (!entry.is_regular_file()) continue;
        std::vector<std::uint8_t> bytes = FileBytes(entry.path());
        std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find(password), std::string::npos) << entry.path();
        if (entry.path().filename() != SavedToken::kFileName) {
            EXPECT_EQ(text.find("tok_Bodhi_2"), std::string::npos) << entry.path();
        }
    }
    EXPECT_FALSE(peer.app().LogSink().Contains(kPassword));
    EXPECT_FALSE(peer.app().LogSink().Contains("tok_"));
}

TEST_F(SignIn, GoingOnWithoutAnAccountConfiguresASpareTokenAndKeepsTheName) {
    Open();
    FormButton("BTN_NoAccount").Press();
    ASSERT_TRUE(Answered());
    ASSERT_EQ(plugin->configured.size(), 1u);
    const std::set<std::string> spares{"spare-one", "spare-two", "spare-three", "spare-four"};
    EXPECT_TRUE(spares.count(plugin->configured[0])) << "only positions 1 to 4 are drawn";
    EXPECT_TRUE(peer.app().LogSink().Contains("passing token"));
    EXPECT_FALSE(peer.app().LogSink().Contains("saving data"));
    EXPECT_EQ(peer.app().Prefs().GetString("Name"), "Tester");
    EXPECT_EQ(FileBytes(Data(SignInRecord::kFileName)), SignInRecord::Bytes("", "")) << "no sign-in in this run";
    EXPECT_EQ(SavedToken::Load(peer.app().Prefs().DataDir()), plugin->configured[0]);
}

TEST_F(SignIn, TheFormSaysWhyItCannotSignInYetAndStaysOpen) {
    struct Row {
        const char* name;
        const char* token;
        const char* error;
    };
    const Row rows[] = {
        {"Al", "tok_1", SignInForm::kNameTooShort},
        {"Asha", "", SignInForm::kNoToken},
        {"Asha", "tok 1", SignInForm::kBadToken},
        {"Asha", "tok_\xc3\xa9", SignInForm::kBadToken},
    };
    Open();
    for (const Row& row : rows) {
        Type(row.name, "", kPassword, row.token);
        FormButton("BTN_SignIn").Press();
        peer.Step(3);
        EXPECT_TRUE(Form().Shown()) << row.name << " / " << row.token;
        EXPECT_EQ(Form().errorText->text, row.error) << row.name << " / " << row.token;
    }
    EXPECT_TRUE(plugin->configured.empty());
    EXPECT_FALSE(Animator().GetBool("MainEnter"));

    // The sign-up page opens only at a web address.
    Form().Show("file:///etc/passwd", 0, nullptr);
    FormButton("BTN_SignUpPage").Press();
    EXPECT_EQ(Form().errorText->text, SignInForm::kPageRefused);
}

// Both answers arrive before the menu looks: only the no-account path runs, and the record holds
// the account the first answer stored.
TEST_F(SignIn, ASignInFollowedByNoAccountWithinOneFrameRunsOnlyTheNoAccountPath) {
    Open();
    BrowserCallback answer = WebView::S(peer.app()).reply->CallbackInto();
    std::thread([&] {
        answer(1, "Asha", "asha@example.org", kPassword, "tok_Asha_1");
        answer(2, "", "", "", "");
    }).join();
    peer.Step();
    EXPECT_TRUE(peer.app().LogSink().Contains("passing token"));
    EXPECT_FALSE(peer.app().LogSink().Contains("saving data"));
    ASSERT_EQ(plugin->configured.size(), 1u);
    EXPECT_NE(plugin->configured[0], "tok_Asha_1");
    EXPECT_EQ(FileBytes(Data(SignInRecord::kFileName)), SignInRecord::Bytes("Asha", "asha@example.org"));
    EXPECT_EQ(WebView::Account(peer.app()).token, "tok_Asha_1");
    peer.Step(3);
    EXPECT_EQ(plugin->configured.size(), 1u) << "each answer is acted on once";

    // Any other answer is ignored, and the waiting panel stays.
    Animator().SetInteger("AnimeInt", 2);
    peer.Step(2);
    Open();
    answer(7, "Eve", "", "", "tok_Eve");
    peer.Step(3);
    EXPECT_EQ(plugin->configured.size(), 1u);
    EXPECT_TRUE(LobbyPeer::Shown(WaitPanel()));
}

// The name a player without an account goes on with.
TEST(SignInName, TheStoredNameStandsElseTheNamePanelsIfAcceptableElseNothingIsStored) {
    struct Row {
        std::optional<std::string> stored;
        std::string typed;
        std::optional<std::string> name;
    };
    const Row rows[] = {
        {"Tester", "Zoë", "Tester"},
        {std::nullopt, "Zoë", "Zoë"},
        {std::nullopt, "Al", std::nullopt},
        {std::nullopt, "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Row& row : rows) {
        LobbyPeer peer(kSettings);
        Preferences& prefs = peer.app().Prefs();
        prefs.DeleteKey("setUp");
        if (row.stored)
            prefs.SetString("Name", *row.stored);
        else
            prefs.DeleteKey("Name");
        GameObject* namePanel = peer.Menu("Panel_SetName");
        namePanel->SetActive(true);  // as on a first run
        namePanel->GetComponent<SetName>()->nameInputField->SetText(row.typed);
        WebView::S(peer.app()).reply->CallbackInto()(2, "", "", "", "");
        peer.Step();
        const std::string label = row.stored.value_or("(none)") + " / " + row.typed;
        ASSERT_TRUE(peer.app().LogSink().Contains("passing token")) << label;
        if (row.name) {
            EXPECT_EQ(prefs.GetString("Name"), *row.name) << label;
            EXPECT_EQ(prefs.GetInt("setUp"), 1) << label;
            EXPECT_FALSE(namePanel->activeSelf()) << label << ": nothing left to ask";
        } else {
            EXPECT_EQ(prefs.GetString("Name"), row.stored.value_or("")) << label << ": never overwritten";
            EXPECT_FALSE(prefs.HasKey("setUp")) << label;
            EXPECT_TRUE(namePanel->activeSelf()) << label << ": the name panel still asks";
        }
    }
}

TEST(SignInTokens, WithNoUsableTokenNothingIsConfiguredAndNoValueIsLogged) {
    const nlohmann::json settings = {{"tunnelTokens", {"", "has blank", 42, std::string(201, 'x')}}};
    LobbyPeer peer(settings);
    auto plugin = std::make_shared<RecordingPlugin>();
    PluginController::UsePlugin(peer.app(), plugin);
    WebView::S(peer.app()).reply->CallbackInto()(2, "", "", "", "");
    peer.Step(2);
    EXPECT_TRUE(plugin->configured.empty());
    EXPECT_TRUE(peer.app().LogSink().Contains("No tunnel token is configured"));
    EXPECT_FALSE(peer.app().LogSink().Contains("has blank"));
    EXPECT_FALSE(peer.app().LogSink().Contains("xxxxxxxx"));
    EXPECT_TRUE(peer.app().Find("MainUi")->GetComponent<Animator>()->GetBool("MainEnter")) << "the menu moves on";
}

// The token is kept in a file of the user's alone, and the next run's plugin starts with it.
TEST_F(SignIn, TheKeptTokenIsTheUsersAloneAndConfiguresTheNextRunsPlugin) {
    Open();
    Type("Asha", "", kPassword, "tok_Asha_1");
    FormButton("BTN_SignIn").Press();
    ASSERT_TRUE(Answered());
    const fs::path kept = Data(SavedToken::kFileName);
    EXPECT_EQ(ModeOf(kept), 0600u);
    EXPECT_EQ(ModeOf(Data(SignInRecord::kFileName)), 0600u);

    ::chmod(kept.c_str(), 0644);
    TestApp next(1, peer.app().Prefs().DataDir());
    auto nextPlugin = std::make_shared<RecordingPlugin>();
    PluginController::UsePlugin(next.app(), nextPlugin);
    EXPECT_EQ(nextPlugin->configured, std::vector<std::string>{"tok_Asha_1"});
    EXPECT_EQ(ModeOf(kept), 0600u) << "a looser file is made the user's alone";
}

// The form's CLOSE and the back key close it alike: nothing is configured or stored, the waiting
// panel goes, and the player is back on the friends' page the form opened from; the back key never
// reaches the menu behind it (three presses used to quit the game).
TEST_F(SignIn, CloseAndTheBackKeyCloseTheFormBackToTheFriendsPage) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "CLOSE");
        Open();
        ASSERT_TRUE(Form().Shown());
        Type("Asha", "", kPassword, "tok_Asha_1");
        if (byKey)
            Input::Of(peer.app()).PressBack();
        else
            FormButton("BTN_Close").Press();
        peer.Step();
        EXPECT_FALSE(Form().Shown());
        // The answer comes back through the plugin's thread.
        ASSERT_TRUE(Until({&peer}, [&] { return !LobbyPeer::Shown(WaitPanel()); }));
        peer.Step(2);
        EXPECT_EQ(Animator().CurrentStateName(), LobbyScene::kSubMenu);
        EXPECT_TRUE(LobbyPeer::Shown(peer.Menu("Panel_PlayerCount")));
        EXPECT_TRUE(Form().passwordField->text().empty()) << "no secret waits in the closed form";
        EXPECT_TRUE(plugin->configured.empty());
        EXPECT_FALSE(Animator().GetBool("MainEnter"));
        EXPECT_FALSE(fs::exists(Data(SignInRecord::kFileName)));
    }
    peer.Step(90);
    EXPECT_FALSE(QuitRequest::Of(peer.app()).Requested());
}

// A sign-in says on the menu who signed in, and that the player name changed when it did.
TEST_F(SignIn, SigningInSaysWhoSignedInAndWhenThePlayerNameChanged) {
    struct Row {
        const char* account;
        const char* says;
    };
    const Row rows[] = {
        {"Asha", "Signed in as Asha. Your player name is now Asha (it was Tester)."},
        {"Asha", "Signed in as Asha."},
    };
    for (const Row& row : rows) {
        Animator().SetInteger("AnimeInt", 2);
        peer.Step(2);
        Open();
        Type(row.account, "", "", "tok_Asha_1");
        FormButton("BTN_SignIn").Press();
        ASSERT_TRUE(Answered());
        peer.Step(2);
        EXPECT_TRUE(LobbyPeer::Shown(peer.Menu("Panel_Main")));
        EXPECT_EQ(peer.Menu("Panel_Main/Text_SignInNotice")->GetComponent<Text>()->text, row.says);
    }
}

// A build without a token of its own cannot go on without an account: the form says so and stays,
// with what was typed.
TEST(SignInTokens, WithoutABuildTokenGoingOnWithoutAnAccountIsRefusedOnTheForm) {
    LobbyPeer peer(nlohmann::json{{"tunnelTokens", nlohmann::json::array()}});
    auto plugin = std::make_shared<RecordingPlugin>();
    PluginController::UsePlugin(peer.app(), plugin);
    peer.app().Find("MainUi")->GetComponent<Animator>()->SetInteger("AnimeInt", 2);
    peer.Step(2);
    peer.Menu("Panel_PlayerCount/Card/Face/BTN_TunnelAccount")->GetComponent<Button>()->Press();
    peer.Step(2);
    SignInForm& form = *peer.screen().signInForm.Get();
    ASSERT_TRUE(form.Shown());
    form.nameField->SetText("Asha");
    peer.Hosted("Panel_SignIn/Card/Face/BTN_NoAccount")->GetComponent<Button>()->Press();
    peer.Step(3);
    EXPECT_TRUE(form.Shown());
    EXPECT_EQ(form.errorText->text, SignInForm::kNoBuildToken);
    EXPECT_EQ(form.nameField->text(), "Asha");
    EXPECT_TRUE(plugin->configured.empty());
}
