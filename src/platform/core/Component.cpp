#include "platform/core/Component.h"

#include "platform/core/App.h"
#include "platform/core/GameObject.h"

Transform& Component::transform() const { return owner_->transform(); }
App& Component::app() const { return owner_->app(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy() && live(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->ActiveInHierarchy() || !awoken_ || !live()) return;
    if (on) {
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (awoken_ || !live()) return;
    awoken_ = true;
    Awake();
}

void Component::RunEnable() {
    if (enabledCalled_ || !enabled_ || !live()) return;
    enabledCalled_ = true;
    OnEnable();
    if (!started_) app().QueueStart(this);
}

void Component::RunDisable() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    OnDisable();
}

void Component::RunStart() {
    if (started_ || !isActiveAndEnabled()) return;
    started_ = true;
    Start();
}

void Component::RunDestroy() {
    if (tornDown_) return;
    destroyRequested_ = true;
    RunDisable();
    app().Routines().StopAll(*this);
    app().Routines().CancelInvoke(*this, {});
    if (awoken_) OnDestroy();
    tornDown_ = true;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled() && !(owner_ && owner_->ActiveInHierarchy() && live())) {
        Log::Warn("Coroutine couldn't be started because the game object '{}' is inactive", owner_ ? owner_->name : "?");
        return {};
    }
    return app().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { app().Routines().Stop(handle); }
void Component::StopAllCoroutines() { app().Routines().StopAll(*this); }

void Component::Invoke(std::function<void()> fn, float seconds, std::string name) {
    app().Routines().Invoke(*this, std::move(fn), app().time.time + seconds, std::move(name));
}

void Component::CancelInvoke(const std::string& name) { app().Routines().CancelInvoke(*this, name); }
bool Component::IsInvoking(const std::string& name) const { return app().Routines().IsInvoking(*this, name); }
