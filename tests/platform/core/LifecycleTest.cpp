#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "support/TestApp.h"
#include "support/Numbered.h"

namespace {

struct Journal {
    std::vector<std::string> lines;
};

class Probe : public Component {
public:
    explicit Probe(std::string label) : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool logUpdates = false;

private:
    void Note(const char* what) { app().Statics<Journal>().lines.push_back(label_ + "." + what); }
    std::string label_;
};

std::vector<std::string>& Lines() { return App::Current().Statics<Journal>().lines; }

}  // namespace

TEST(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    TestApp t;
    auto* o = t->CreateObject("a");
    auto* p = o->AddComponent<Probe>("a");
    p->logUpdates = true;
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    t.Step();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST(Lifecycle, InactiveObjectWakesWhenActivatedAndDisablesWithItsParent) {
    TestApp t;
    auto* parent = t->CreateObject("parent");
    auto* child = t->CreateObject("child");
    child->transform().SetParent(&parent->transform());
    child->SetActive(false);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(Lines().empty());
    child->SetActive(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Lines().back(), "c.OnDisable");
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST(Lifecycle, DestroyIsDeferredToEndOfFrameAndHandlesEmpty) {
    TestApp t;
    auto* o = t->CreateObject("victim");
    o->AddComponent<Probe>("v");
    Handle<GameObject> h(o);
    t->Destroy(o);
    EXPECT_TRUE(h);  // still there until the end of the frame
    EXPECT_EQ(Lines().back(), "v.OnEnable");
    t.Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(Lines().back(), "v.OnDestroy");
    EXPECT_EQ(t->Find("victim"), nullptr);
}

TEST(Lifecycle, DestroyDuringAnEventCallbackIsSafe) {
    TestApp t;
    Event<> e;
    std::vector<GameObject*> made;
    std::vector<Subscription> subs;
    for (int i = 0; i < 3; ++i) {
        auto* o = t->CreateObject(Numbered("o", i));
        made.push_back(o);
        subs.push_back(e.Subscribe([&t, o] { t->Destroy(o); }));
    }
    e.Raise();
    t.Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t->Find(Numbered("o", i)), nullptr);
}

TEST(Lifecycle, SceneLoadDestroysTheOldSceneBeforeTheNewWakesAndKeepsSurvivors) {
    TestApp t;
    t->Scenes().Register("First", [](App& app) {
        auto* keep = app.CreateObject("keeper");
        keep->AddComponent<Probe>("keeper");
        app.DontDestroyOnLoad(keep);
        app.CreateObject("old")->AddComponent<Probe>("old");
    });
    t->Scenes().Register("Second", [](App& app) { app.CreateObject("new")->AddComponent<Probe>("new"); });
    ASSERT_TRUE(t->Scenes().LoadScene("First"));
    t.Step();
    t.Step();
    EXPECT_EQ(t->Scenes().ActiveSceneName(), "First");
    Lines().clear();

    auto op = t->Scenes().LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    while (!op->isDone) {
        t.Step();
        progress.push_back(op->progress);
        ASSERT_LT(progress.size(), 20u);
    }
    EXPECT_GE(progress.size(), 3u);
    for (size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i], 0.9f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_NE(t->Find("keeper"), nullptr);
    EXPECT_EQ(t->Find("old"), nullptr);
    t.Step();
    EXPECT_EQ(Lines().back(), "new.Start");
}

TEST(Lifecycle, SceneActivationWaitsWhileNotAllowed) {
    TestApp t;
    t->Scenes().Register("S", [](App& app) { app.CreateObject("s"); });
    auto op = t->Scenes().LoadSceneAsync("S");
    op->allowSceneActivation = false;
    t.Step(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    t.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(t->Find("s"), nullptr);
}

TEST(Lifecycle, UnknownSceneOrTemplateIsLoggedNotFatal) {
    TestApp t;
    EXPECT_FALSE(t->Scenes().LoadSceneAsync("Nowhere"));
    EXPECT_EQ(t->TemplatesRegistry().Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(t->LogSink().Contains("Nowhere"));
    EXPECT_TRUE(t->LogSink().Contains("Nothing"));
}

TEST(Lifecycle, TemplateComponentsWakeWithTheWholeTreeBuilt) {
    TestApp t;
    struct SeesChild : Component {
        bool sawChild = false;
        void Awake() override { sawChild = transform().Find("Child") != nullptr; }
    };
    t->TemplatesRegistry().Register("Thing", [](App& app) {
        auto* root = app.CreateObject("Thing");
        root->AddComponent<SeesChild>();
        auto* child = app.CreateObject("Child");
        child->transform().SetParent(&root->transform());
        return root;
    });
    auto* thing = t->TemplatesRegistry().Instantiate("Thing", {1, 2, 3}, Quat::Euler(0, 90, 0));
    ASSERT_NE(thing, nullptr);
    EXPECT_TRUE(thing->GetComponent<SeesChild>()->sawChild);
    EXPECT_NEAR(thing->transform().position().x, 1.0f, 1e-6f);
    EXPECT_NEAR(thing->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(Lifecycle, TwoAppsShareNoClassWideState) {
    TestApp a;
    App::Current().Statics<Journal>().lines.push_back("in a");
    {
        TestApp b;
        EXPECT_TRUE(App::Current().Statics<Journal>().lines.empty());
        App::Current().Statics<Journal>().lines.push_back("in b");
    }
    EXPECT_EQ(App::Current().Statics<Journal>().lines, (std::vector<std::string>{"in a"}));
}
