#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "shot/SinDiskMove.h"
#include "support/TestApp.h"

namespace {

int CornersInView(App& app) {
    GameObject* cam = app.FindWithTag("FPSCam");
    if (!cam) return -1;
    int n = 0;
    for (MeshRenderer* r : cam->GetComponentsInChildren<MeshRenderer>())
        if (r->isVisible()) ++n;
    return n;
}

}  // namespace

TEST(SinglePlayerScene, TheWholeBoardStaysInViewWhenTheWindowNarrows) {
    TestApp t;
    GameContent::RegisterAll(t.app());
    t->Scenes().LoadScene(SceneNames::kSinglePlayer);
    ASSERT_TRUE(t->RunUntil([&] { return t->FindObjectOfType<SinDiskMove>() != nullptr; }, 600, kFixedStep))
        << "the first turn comes once the board is in view";
    EXPECT_EQ(CornersInView(t.app()), 4);
    const float fitted = Camera::Main(App::Current())->fieldOfView;

    Input::Of(App::Current()).SetScreenSize(720, 1280);  // turned to portrait
    EXPECT_LT(CornersInView(t.app()), 4);
    ASSERT_TRUE(t->RunUntil([&] { return CornersInView(t.app()) == 4; }, 2000, kFixedStep));
    EXPECT_GT(Camera::Main(App::Current())->fieldOfView, fitted);

    // Back to landscape: the view is never narrowed again, and nothing leaves it.
    const float widened = Camera::Main(App::Current())->fieldOfView;
    Input::Of(App::Current()).SetScreenSize(1280, 720);
    t.Step(10);
    EXPECT_EQ(Camera::Main(App::Current())->fieldOfView, widened);
    EXPECT_EQ(CornersInView(t.app()), 4);
}
