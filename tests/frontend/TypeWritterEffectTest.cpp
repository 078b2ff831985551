#include <gtest/gtest.h>

#include "frontend/TypeWritterEffect.h"
#include "platform/ui/Text.h"
#include "support/TestApp.h"

namespace {

struct Typing {
    Text* text;
    TypeWritterEffect* effect;
};

Typing MakeTyping(App& app, const std::string* prompt = nullptr) {
    GameObject* o = app.CreateObject("Prompt");
    o->SetActive(false);
    auto* text = o->AddComponent<Text>();
    text->text = "untouched";
    auto* effect = o->AddComponent<TypeWritterEffect>();
    if (prompt) effect->text = *prompt;
    o->SetActive(true);
    return {text, effect};
}

// Frames are 0.02 s; sampling half-way between two 0.1 s steps keeps clear of their edges.
void RunTo(TestApp& t, float seconds) {
    while (t->time.time + 1e-4f < seconds) t.Step();
}

}  // namespace

TEST(TypeWritterEffect, TypesOneCharacterEveryTenthOfASecondAndNeverTheLast) {
    TestApp t;
    Typing typing = MakeTyping(t.app());
    struct Sample {
        float at;
        const char* shown;
    };
    const Sample samples[] = {
        {0.0f, ""}, {0.05f, ""}, {0.15f, "E"}, {0.55f, "Enter"}, {1.25f, "Enter Room I"}, {1.35f, "Enter Room ID"},
        {3.0f, "Enter Room ID"},
    };
    for (const Sample& s : samples) {
        RunTo(t, s.at);
        EXPECT_EQ(typing.text->text, s.shown) << "at " << s.at << " s";
        EXPECT_EQ(typing.effect->currentText, s.shown) << "at " << s.at << " s";
    }
    EXPECT_EQ(t->Routines().RoutineCount(), 0u);
}

TEST(TypeWritterEffect, AnEmptyPromptShowsNothingAndAOneCharacterPromptShowsTheEmptyTextOnce) {
    TestApp t;
    const std::string empty, one = "X";
    Typing none = MakeTyping(t.app(), &empty);
    EXPECT_EQ(none.text->text, "untouched");
    EXPECT_EQ(t->Routines().RoutineCount(), 0u);

    Typing single = MakeTyping(t.app(), &one);
    EXPECT_EQ(single.text->text, "");
    single.text->text = "marker";
    RunTo(t, 0.5f);
    EXPECT_EQ(single.text->text, "marker");  // nothing written after the one step
    EXPECT_EQ(t->Routines().RoutineCount(), 0u);
}

TEST(TypeWritterEffect, ShowingThePromptAgainRestartsItAndStartAnimeRunsASecondTypistAlongside) {
    TestApp t;
    Typing typing = MakeTyping(t.app());
    RunTo(t, 0.55f);
    typing.effect->gameObject().SetActive(false);  // routines end with the object
    typing.effect->gameObject().SetActive(true);
    const float restart = t->time.time;
    EXPECT_EQ(typing.text->text, "");
    RunTo(t, restart + 0.55f);
    EXPECT_EQ(typing.text->text, "Enter");
    const float second = t->time.time;
    typing.effect->StartAnime();
    EXPECT_EQ(typing.text->text, "");
    // The two typists take turns on the one text element, each on its own schedule.
    RunTo(t, restart + 0.61f);
    EXPECT_EQ(typing.text->text, "Enter ");
    RunTo(t, second + 0.11f);
    EXPECT_EQ(typing.text->text, "E");
    RunTo(t, second + 1.4f);
    EXPECT_EQ(typing.text->text, "Enter Room ID");
}
