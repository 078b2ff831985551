#pragma once
// An animator's states as panel transitions: each state names the objects it shows; entering a
// state hides every other object of the set and shows its own, which slide up into place over
// `slideSeconds` (eased, in game time). Objects named by no state are left alone. The objects'
// resting places are taken when they are added, so a slide cut short never leaves one astray.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class Animator;
class RectTransform;

class AnimatorPanels : public Component {
public:
    Handle<Animator> animator;
    float slideSeconds = 0.25f;
    float slideDistance = 36;  // canvas units below the resting place a slide starts from

    // Adds `objects` to what `state` shows (an empty list: the state shows nothing of the set).
    void AddState(const std::string& state, const std::vector<GameObject*>& objects);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows the objects of `state` now, as entering it does.
    void Enter(const std::string& state);

private:
    struct Member {
        Handle<GameObject> object;
        Handle<RectTransform> rect;
        Vec2 rest;
        float slide = -1;  // seconds into its slide; below zero when resting
    };
    struct State {
        std::string name;
        std::vector<std::size_t> members;
    };
    std::size_t MemberIndex(GameObject* object);
    void Place(Member& m);

    std::vector<Member> members_;
    std::vector<State> states_;
    Subscription onStateEnter_;
};
