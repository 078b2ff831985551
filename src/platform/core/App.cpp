#include "platform/core/App.h"

#include <algorithm>

#include "platform/core/Preferences.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"

namespace {
thread_local App* currentApp = nullptr;
}

App::App(AppOptions options)
    : options_(std::move(options)),
      logSink_(std::make_shared<MemoryLogSink>()),
      logger_(MakeAppLogger(options_.name, logSink_, options_.logToStderr)) {
    random.Seed(options_.seed);
    if (!currentApp) currentApp = this;
    Scope scope(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    templates_ = std::make_unique<Templates>(*this);
    prefs_ = std::make_unique<Preferences>(options_.dataDir);
    scheduler_ = std::make_unique<Scheduler>();
}

App::~App() {
    {
        Scope scope(*this);
        onShutdown.Raise();
        for (auto& o : objects_)
            if (!o->transform().parent()) o->TearDown();
        for (auto& o : objects_) o->TearDown();
        objects_.clear();
        components_.clear();
        scheduler_.reset();
        // Class-wide state and services go in reverse order of creation: a service created on
        // top of another is gone before the one it uses.
        for (auto it = staticsOrder_.rbegin(); it != staticsOrder_.rend(); ++it) statics_.erase(*it);
    }
    if (currentApp == this) currentApp = nullptr;
}

App& App::Current() {
    if (!currentApp) {
        ::Logger().critical("No App is current on this thread");
        std::abort();
    }
    return *currentApp;
}

App* App::CurrentOrNull() { return currentApp; }

App::Scope::Scope(App& app) : previous_(currentApp) { currentApp = &app; }
App::Scope::~Scope() { currentApp = previous_; }

GameObject* App::CreateObject(const std::string& name) {
    auto o = std::make_shared<GameObject>(*this, name);
    o->sceneName = scenes_->BuildingSceneName();
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    return raw;
}

std::vector<GameObject*> App::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->DestroyedNow()) out.push_back(o.get());
    return out;
}

GameObject* App::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->Destroyed() && o->name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

GameObject* App::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->Destroyed() && o->tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> App::FindObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->Destroyed() && o->tag == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

void App::Destroy(GameObject* object, float delay) {
    if (!object || object->Destroyed()) return;
    if (delay > 0) {
        // A delayed destroy is a timed call on a carrier owned by nobody: we keep it here.
        delayedDestroy_.push_back({object->SharedFromThis(), time.time + delay});
        return;
    }
    object->RequestDestroy();
    for (Transform* t : object->transform().children()) Destroy(&t->gameObject());
    pendingDestroy_.push_back(object->SharedFromThis());
}

void App::Destroy(Component* component) {
    if (!component || component->DestroyRequested()) return;
    component->RequestDestroy();
    pendingComponentDestroy_.push_back(component->SharedFromThis());
}

void App::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform().root()->gameObject().survivesSceneLoads = true;
}

void App::BeginBuild() { ++buildDepth_; }

void App::EndBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    auto batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& w : batch) {
        auto c = w.lock();
        if (!c || !c->live() || !c->gameObject().ActiveInHierarchy() || c->gameObject().Destroyed()) continue;
        c->RunAwake();
        c->RunEnable();
    }
}

void App::RegisterComponent(Component* c) { components_.push_back(c->SharedFromThis()); }
void App::QueueAwake(Component* c) { pendingAwake_.push_back(c->SharedFromThis()); }
void App::QueueStart(Component* c) { pendingStart_.push_back(c->SharedFromThis()); }

void App::RunStarts() {
    // Start may enable further components; loop until none are waiting.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& w : batch)
            if (auto c = w.lock()) c->RunStart();
    }
}

void App::ForEachComponent(const std::function<void(Component&)>& fn) {
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto c = components_[i].lock();
        if (!c || !c->started() || !c->isActiveAndEnabled() || c->gameObject().Destroyed()) continue;
        fn(*c);
    }
}

void App::RunFixedSteps() {
    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-6f >= time.fixedDeltaTime) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        if (++steps > time.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        time.inFixedStep = true;
        float frameDelta = time.deltaTime;
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        RunStarts();
        ForEachComponent([](Component& c) { c.FixedUpdate(); });
        onPhysicsStep.Raise(time.fixedDeltaTime);
        time.deltaTime = frameDelta;
        time.inFixedStep = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void App::Frame(float realSeconds) {
    Scope scope(*this);
    ++time.frameCount;
    time.unscaledDeltaTime = realSeconds;
    time.unscaledTime += realSeconds;
    time.deltaTime = realSeconds * time.timeScale;
    time.time += time.deltaTime;

    onInput.Raise();
    onUiEvents.Raise();
    RunFixedSteps();
    RunStarts();
    ForEachComponent([](Component& c) { c.Update(); });
    if (time.timeScale > 0) scheduler_->Tick(time.time, time.frameCount);
    onLateUpdate.Raise();
    EndOfFrame();
    onDraw.Raise();
}

void App::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Frame(frameSeconds);
}

bool App::RunUntil(const std::function<bool()>& done, int maxFrames, float frameSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame(frameSeconds);
    }
    return done();
}

void App::DestroyNow(GameObject* object) {
    if (!object || object->DestroyedNow()) return;
    object->TearDown();
}

void App::EndOfFrame() {
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (time.time >= it->due) {
            if (auto o = it->object.lock()) Destroy(o.get());
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may queue further destroys (an OnDestroy that destroys something else).
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& w : comps) {
            if (auto c = w.lock()) {
                c->RunDestroy();
                c->gameObject().RemoveComponent(c.get());
            }
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& w : objs)
            if (auto o = w.lock()) DestroyNow(o.get());
    }
    scenes_->EndOfFrame();
    Purge();
}

void App::Purge() {
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::shared_ptr<GameObject>& o) { return o->DestroyedNow(); }),
                   objects_.end());
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](const std::weak_ptr<Component>& w) {
                                         auto c = w.lock();
                                         return !c || c->DestroyedNow();
                                     }),
                      components_.end());
}
