/*
 * Asks before a match is left, and holds up the window's close while it does. While enabled, the
 * component is registered with QuitRequest, which calls AskOnClose. closing_ carries the reason
 * for the question over to the answer: Leave then also requests the quit, and Stay forgets it.
 */
#include "match/LeaveConfirm.h"

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/QuitRequest.h"

namespace {

bool IsShown(const Handle<GameObject>& o) {
    const GameObject* g = o.Get();
    return g && g->ActiveInHierarchy();
}

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace

void LeaveConfirm::OnEnable() {
    QuitRequest::Of(app()).HoldClose(this, [this] { return AskOnClose(); });
}

// The callback registered in OnEnable holds a bare `this`, so it has to go when the component is
// disabled.
void LeaveConfirm::OnDisable() { QuitRequest::Of(app()).ReleaseClose(this); }

bool LeaveConfirm::Asking() const { return IsShown(question); }

void LeaveConfirm::Ask() {
    SetShown(settingsPanel, false);
    SetShown(question, true);
    if (asking) asking(true);
}

void LeaveConfirm::Stay() {
    closing_ = false;
    SetShown(question, false);
    if (asking) asking(false);
}

bool LeaveConfirm::AskOnClose() {
    // Only a screen the player sees asks: a networked peer holds every seat's screen, hidden
    // but its own.
    GameObject* q = question.Get();
    // The card itself is hidden until asked, so its parent tells whether the screen is showing.
    Transform* parent = q ? q->transform().parent() : nullptr;
    if (!parent || !parent->gameObject().ActiveInHierarchy() || IsShown(endDialog)) return false;
    closing_ = true;
    Ask();
    return true;
}

void LeaveConfirm::Leave() {
    // closing_ and the App are read before leave() runs, so nothing after that call touches this
    // object.
    const bool closing = closing_;
    closing_ = false;
    SetShown(question, false);
    if (asking) asking(false);
    App& a = app();
    if (leave) leave();
    else Log::Warn("The leave question has no way out of the match to take");
    if (closing) QuitRequest::Of(a).Request("the window closed and the player left the match");
}
