#pragma once
// Behaviour attached to a game object. The engine calls the hooks below; a component never calls
// its own hooks. Lifecycle: Awake (once, when its object is first active), OnEnable, Start (once,
// before its first Update or FixedUpdate), Update / FixedUpdate while enabled and active,
// OnDisable, OnDestroy (at the end of the frame in which it or its object was destroyed).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Collision.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

class App;
class GameObject;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    App& app() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines run on the engine's schedule and end with this component (or when its object is
    // deactivated). The first step runs at once.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    // Calls `fn` after `seconds` of game time, unless cancelled or this component is gone.
    void Invoke(std::function<void()> fn, float seconds, std::string name = {});
    void CancelInvoke(const std::string& name = {});
    bool IsInvoking(const std::string& name = {}) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    std::shared_ptr<Component> SharedFromThis() { return shared_from_this(); }
    bool DestroyRequested() const { return destroyRequested_; }
    bool DestroyedNow() const { return tornDown_; }

private:
    // Only the engine drives the hooks: its objects, the App's frame and the routine scheduler,
    // which ends a component's routines with it.
    friend class App;
    friend class GameObject;
    friend class Scheduler;

    void AttachTo(GameObject& owner) { owner_ = &owner; }
    bool started() const { return started_; }
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();
    void RequestDestroy() { destroyRequested_ = true; }
    bool live() const { return !destroyRequested_ && !tornDown_; }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
    bool tornDown_ = false;
};
