#include <gtest/gtest.h>

#include "platform/core/App.h"
#include "support/TestApp.h"
#include "support/Numbered.h"

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    struct Row {
        Vec3 in, out;
    };
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{270, 0, 0}, {270, 0, 0}},  {{-90, 0, 0}, {270, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{10, 200, 350}, {10, 200, 350}}, {{0, 0, -5}, {0, 0, 355}},
        {{270, 45, 0}, {270, 45, 0}},
    };
    TestApp t;
    auto* o = t->CreateObject("o");
    for (const Row& r : rows) {
        o->transform().SetEulerAngles(r.in);
        Vec3 e = o->transform().eulerAngles();
        SCOPED_TRACE(::testing::Message() << "in (" << r.in.x << "," << r.in.y << "," << r.in.z << ")");
        EXPECT_NEAR(e.x, r.out.x, 1e-2f);
        EXPECT_NEAR(e.y, r.out.y, 1e-2f);
        EXPECT_NEAR(e.z, r.out.z, 1e-2f);
    }
}

TEST(Transform, YawIsOutermostSoTiltReadsOnXAndZ) {
    // A piece turned about y and tilted about its own x keeps its yaw on y.
    TestApp t;
    auto* o = t->CreateObject("o");
    o->transform().SetRotation(Quat::Euler(0, 130, 0) * Quat::Euler(20, 0, 0));
    Vec3 e = o->transform().eulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-2f);
    EXPECT_NEAR(e.y, 130, 1e-2f);
    EXPECT_NEAR(e.z, 0, 1e-2f);
}

TEST(Transform, HierarchyKeepsWorldPoseAndFindsByPath) {
    TestApp t;
    auto* canvas = t->CreateObject("Canvas");
    auto* safe = t->CreateObject("Panel_SafeArea");
    auto* loading = t->CreateObject("Panel_LoadingScreen");
    safe->transform().SetParent(&canvas->transform());
    loading->transform().SetParent(&safe->transform());
    canvas->transform().SetPosition({1, 0, 0});
    canvas->transform().SetEulerAngles({0, 90, 0});

    auto* piece = t->CreateObject("piece");
    piece->transform().SetPosition({0, 0, 1});
    piece->transform().SetParent(&canvas->transform());
    EXPECT_NEAR(piece->transform().position().z, 1.0f, 1e-5f);
    EXPECT_NEAR(piece->transform().localPosition().x, -1.0f, 1e-5f);

    auto* root = t->CreateObject("root");
    root->transform().SetPosition({5, 0, 0});
    canvas->transform().SetParent(&root->transform());
    EXPECT_EQ(root->transform().Find("Canvas/Panel_SafeArea/Panel_LoadingScreen"), &loading->transform());
    EXPECT_EQ(root->transform().Find("Canvas/Missing"), nullptr);
    EXPECT_EQ(root->transform().Find("Canvas/Panel_SafeArea/Panel_LoadingScreen/Deeper"), nullptr);
    // A parent cannot become its descendant's child.
    root->transform().SetParent(&loading->transform());
    EXPECT_EQ(root->transform().parent(), nullptr);
}

TEST(Transform, SiblingIndexOrdersChildren) {
    TestApp t;
    auto* p = t->CreateObject("p");
    GameObject* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = t->CreateObject(Numbered("k", i));
        kids[i]->transform().SetParent(&p->transform());
    }
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 2);
    kids[2]->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), &kids[2]->transform());
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 1);
    kids[2]->transform().SetSiblingIndex(99);
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 2);
}

TEST(Transform, FindByTagAndComponentsInChildren) {
    TestApp t;
    struct Marker : Component {};
    auto* a = t->CreateObject("a");
    a->tag = "Black";
    auto* b = t->CreateObject("b");
    b->tag = "Black";
    b->transform().SetParent(&a->transform());
    b->AddComponent<Marker>();
    EXPECT_EQ(t->FindObjectsWithTag("Black").size(), 2u);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), b->GetComponent<Marker>());
    b->SetActive(false);
    EXPECT_EQ(t->FindObjectsWithTag("Black").size(), 1u);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Marker>(true), nullptr);
}
