#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/UiTree.h"

namespace {

bool HasLiveReceiver(const GameObject& o) {
    for (PointerReceiver* r : o.GetComponents<PointerReceiver>()) {
        auto* c = dynamic_cast<Component*>(r);
        if (c && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// Calls `fn` on every enabled receiver of `target`, re-checking each one, as a callback may
// disable or destroy the others.
template <class F>
void Send(GameObject* target, F fn) {
    if (!target || !target->ActiveInHierarchy() || target->Destroyed()) return;
    for (PointerReceiver* r : target->GetComponents<PointerReceiver>()) {
        auto* c = dynamic_cast<Component*>(r);
        if (c && c->isActiveAndEnabled()) fn(*r);
    }
}

}  // namespace

EventSystem::EventSystem(App& app) : app_(app) {
    Input::Of(app_);  // created first, so it outlives us
    onUiEvents_ = app_.onUiEvents.Subscribe([this] { Process(); });
}

EventSystem& EventSystem::Of(App& app) { return app.Service<EventSystem>(); }

bool EventSystem::IsPointerOverUi(int fingerId) const {
    const Touch* t = Input::Of(app_).FindTouch(fingerId);
    return t && UiTree::Raycast(app_, t->position) != nullptr;
}

bool EventSystem::IsPointerOverUi() const {
    for (const Touch& t : Input::Of(app_).Touches())
        if (UiTree::Raycast(app_, t.position)) return true;
    return false;
}

GameObject* EventSystem::PressTarget(int fingerId) const {
    for (const Press& p : presses_)
        if (p.fingerId == fingerId) return p.target.Get();
    return nullptr;
}

InputField* EventSystem::Focused() const { return focused_.Get(); }

void EventSystem::SetFocus(InputField* field) { focused_ = field; }

void EventSystem::Process() {
    App::Scope scope(app_);
    DeliverText();
    // A copy: callbacks may load scenes or feed more input, which must wait for the next frame.
    auto touches = Input::Of(app_).Touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: Down(t); break;
            case TouchPhase::Moved: Drag(t); break;
            case TouchPhase::Ended: Up(t, true); break;
            case TouchPhase::Canceled: Up(t, false); break;
            case TouchPhase::Stationary: break;
        }
    }
    // Fingers that vanished without an end (the input was reset) release their press.
    std::erase_if(presses_, [&](const Press& p) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
    });
    InputField* f = Focused();
    if (f && !f->IsInteractable()) {
        SetFocus(nullptr);
        f = nullptr;
    }
    Input::Of(app_).SetTextInputWanted(f != nullptr);
}

void EventSystem::DeliverText() {
    const std::string& typed = Input::Of(app_).InputString();
    InputField* f = Focused();
    if (!f || typed.empty()) return;
    if (!f->IsInteractable()) {
        SetFocus(nullptr);
        return;
    }
    f->ProcessTyped(typed);
}

GameObject* EventSystem::ReceiverAt(Vec2 point) const {
    Graphic* hit = UiTree::Raycast(app_, point);
    if (!hit) return nullptr;
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (HasLiveReceiver(o)) return &o;
        if (o.GetComponent<Canvas>()) break;  // events do not leave the tree that was hit
    }
    return nullptr;
}

EventSystem::Press* EventSystem::FindPress(int fingerId) {
    for (Press& p : presses_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

PointerEventData EventSystem::Data(const Touch& t, const Press& p) const {
    return {t.fingerId, t.position, t.deltaPosition, p.pressPosition, p.target.Get()};
}

void EventSystem::Down(const Touch& t) {
    GameObject* target = ReceiverAt(t.position);
    if (InputField* f = Focused(); f && &f->gameObject() != target) f->DeactivateInputField();
    std::erase_if(presses_, [&](const Press& p) { return p.fingerId == t.fingerId; });
    presses_.push_back({t.fingerId, target, t.position});
    PointerEventData e = Data(t, presses_.back());
    Send(target, [&](PointerReceiver& r) { r.OnPointerDown(e); });
}

void EventSystem::Drag(const Touch& t) {
    Press* p = FindPress(t.fingerId);
    if (!p) return;
    PointerEventData e = Data(t, *p);
    Send(p->target.Get(), [&](PointerReceiver& r) { r.OnDrag(e); });
}

void EventSystem::Up(const Touch& t, bool click) {
    Press* p = FindPress(t.fingerId);
    if (!p) return;
    Press press = *p;
    std::erase_if(presses_, [&](const Press& q) { return q.fingerId == t.fingerId; });
    PointerEventData e = Data(t, press);
    GameObject* target = press.target.Get();
    Send(target, [&](PointerReceiver& r) { r.OnPointerUp(e); });
    if (click && target && ReceiverAt(t.position) == target)
        Send(target, [&](PointerReceiver& r) { r.OnPointerClick(e); });
}
