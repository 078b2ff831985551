/*
 * Builds the human's turn object in a test App and keeps direct pointers to the parts that tests
 * drive or read. The constructor prepares audio and board if asked, registers the templates,
 * subscribes to the striker's events and only then instantiates the player. After that a test acts
 * through Release or real touches, and the outcome shows up in the event log, the body and the
 * animator.
 */
#pragma once
// The human's turn object from its template on the real board, with the audio player recording,
// and a log of the striker's class-wide events in the order they came.
#include <string>
#include <vector>

#include "ShotTestRig.h"
#include "platform/core/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "scenes/BoardBuilder.h"
#include "scenes/PieceTemplates.h"
#include "scenes/PlayerTemplate.h"
#include "shot/ShowTrajectory.h"
#include "shot/SinDiskMove.h"
#include "shot/SinPlayerSetup.h"
#include "shot/SinPower.h"

namespace shot_test {

// The pointers are borrowed from objects living in the TestApp, so they are good only while those
// objects exist. The event callbacks capture this, so a rig must stay at the address where it was
// built and must not be copied or moved.
struct PlayerRig {
    GameObject* root = nullptr;
    GameObject* disk = nullptr;
    GameObject* pivot = nullptr;
    GameObject* line = nullptr;
    SinDiskMove* striker = nullptr;
    SinPower* power = nullptr;
    SinPlayerSetup* setup = nullptr;
    ShowTrajectory* trajectory = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;

    explicit PlayerRig(TestApp& t, bool withBoard = true, bool withAudio = true) {
        App& app = t.app();
        if (withAudio) MakeAudio(app);
        if (withBoard) BoardBuilder::Build(app);
        PlayerTemplate::Register(app.TemplatesRegistry());
        PieceTemplates::Register(app);
        // Subscribing before Instantiate means that an event raised while the turn object wakes up
        // is logged as well.
        auto& s = SinDiskMove::S(App::Current());
        subs_ += s.OnHitReda.Subscribe([this] { events.push_back("OnHitReda"); });
        subs_ += s.OnHit.Subscribe([this] { events.push_back("OnHit"); });
        subs_ += s.OnTimerEnds.Subscribe([this] { events.push_back("OnTimerEnds"); });
        subs_ += s.OnDiskFall.Subscribe([this] { events.push_back("OnDiskFall"); });
        root = app.TemplatesRegistry().Instantiate(PlayerTemplate::kPlayer);
        // The child names and paths here must match the template, because each Find result is
        // dereferenced at once.
        disk = &root->transform().Find("Disk")->gameObject();
        pivot = &root->transform().Find("HandPivot")->gameObject();
        line = &root->transform().Find("AimLine")->gameObject();
        striker = disk->GetComponent<SinDiskMove>();
        body = disk->GetComponent<Rigidbody>();
        power = root->GetComponent<SinPower>();
        setup = root->GetComponent<SinPlayerSetup>();
        trajectory = root->GetComponent<ShowTrajectory>();
        animator = root->transform().Find("HandPivot/Hand")->gameObject().GetComponent<Animator>();
    }

    Color StrikerColour() const { return striker->diskMat->look.color; }
    int HandMotion() const { return animator->GetInteger("HandMotion"); }
    // A release that drags `delta` on the board plane from the striker's position.
    void Release(Vec3 delta) {
        // Copied before the drag begins, so the middle and end points are measured from the same
        // start even if the striker moves meanwhile.
        Vec3 at = disk->transform().position();
        power->DragStart(at);
        power->Draging(at + delta * 0.5f);
        power->DragEnd(at + delta);
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

private:
    // Declared after events, so it is destroyed first and the log outlives the subscriptions that
    // write to it.
    SubscriptionSet subs_;
};

}  // namespace shot_test
