#include "platform/ui/AnimatorPanels.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"

std::size_t AnimatorPanels::MemberIndex(GameObject* object) {
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].object.Get() == object) return i;
    RectTransform* rt = object->GetComponent<RectTransform>();
    members_.push_back({object, rt, rt ? rt->anchoredPosition : Vec2{}, -1});
    return members_.size() - 1;
}

void AnimatorPanels::AddState(const std::string& state, const std::vector<GameObject*>& objects) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == state; });
    if (it == states_.end()) {
        states_.push_back({state, {}});
        it = states_.end() - 1;
    }
    for (GameObject* o : objects)
        if (o) it->members.push_back(MemberIndex(o));
}

void AnimatorPanels::OnEnable() {
    if (Animator* a = animator.Get())
        onStateEnter_ = a->onStateEnter.Subscribe([this](const std::string& state) { Enter(state); });
}

void AnimatorPanels::OnDisable() { onStateEnter_.Reset(); }

void AnimatorPanels::Enter(const std::string& state) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == state; });
    std::vector<bool> shown(members_.size(), false);
    if (it != states_.end())
        for (std::size_t i : it->members) shown[i] = true;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        GameObject* o = m.object.Get();
        if (!o) continue;
        if (shown[i]) {
            m.slide = slideSeconds > 0 ? 0.0f : -1.0f;
            Place(m);
        }
        o->SetActive(shown[i]);
    }
}

void AnimatorPanels::Place(Member& m) {
    RectTransform* rt = m.rect.Get();
    if (!rt) return;
    if (m.slide < 0) {
        rt->anchoredPosition = m.rest;
        return;
    }
    float u = std::clamp(m.slide / slideSeconds, 0.0f, 1.0f);
    float eased = 1 - (1 - u) * (1 - u) * (1 - u);
    rt->anchoredPosition = {m.rest.x, m.rest.y - slideDistance * (1 - eased)};
}

void AnimatorPanels::Update() {
    float dt = app().time.deltaTime;
    for (Member& m : members_) {
        if (m.slide < 0) continue;
        m.slide += dt;
        if (m.slide >= slideSeconds) m.slide = -1;
        Place(m);
    }
}
