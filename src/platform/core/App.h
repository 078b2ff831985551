#pragma once
// One running game: its objects and scenes, clock, random source, log, preferences and the
// registry of class-wide state and engine services.
//
// Nothing in the game lives in C++ statics. A class keeps its class-wide state (events, surviving
// instance, flags) in a struct fetched with app.Statics<T>() from the App its caller holds, and an
// engine service (physics, input, audio, network...) is fetched the same way, with Service<T>(),
// usually behind the service's own Of(app). A process normally has one App; a test may create
// several and step them in turn. Game code never asks which App is current: App::Scope and
// Current() are for the engine's own log and routine machinery (and for tests).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/ClassEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

class GameObject;
class Component;
class SceneManager;
class Templates;
class Preferences;
class Scheduler;

struct AppOptions {
    std::string name = "carrom";
    bool headless = true;
    std::uint64_t seed = 1;
    // Folder for preferences and persistent data; empty means the XDG config folder.
    std::string dataDir;
    bool logToStderr = true;
};

class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App& Current();
    static App* CurrentOrNull();

    // Makes an App current on this thread for the scope's lifetime.
    class Scope {
    public:
        explicit Scope(App& app);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        App* previous_;
    };

    const AppOptions& Options() const { return options_; }
    bool Headless() const { return options_.headless; }

    // Class-wide state of T, created on first use and destroyed with the App.
    template <class T>
    T& Statics() {
        auto key = std::type_index(typeid(T));
        auto it = statics_.find(key);
        if (it == statics_.end()) {
            auto holder = std::make_shared<Holder<T>>(*this);
            T* raw = &holder->value;
            statics_.emplace(key, std::move(holder));
            staticsOrder_.push_back(key);
            return *raw;
        }
        return static_cast<Holder<T>*>(it->second.get())->value;
    }
    // Engine services are the same registry; the name says what the caller expects.
    template <class T>
    T& Service() {
        return Statics<T>();
    }

    Time time;
    Random random;
    SceneManager& Scenes() { return *scenes_; }
    Templates& TemplatesRegistry() { return *templates_; }
    Preferences& Prefs() { return *prefs_; }
    Scheduler& Routines() { return *scheduler_; }
    spdlog::logger& Logger() { return *logger_; }
    MemoryLogSink& LogSink() { return *logSink_; }

    // Frame phases in order. Engine services hook in here; game code uses components instead.
    ClassEvent<App> onInput;               // read devices or injected touches
    ClassEvent<App> onUiEvents;            // pointer down/up/drag callbacks of UI controls
    ClassEvent<App, float> onPhysicsStep;  // after FixedUpdate, once per fixed step: step and deliver contacts
    ClassEvent<App> onLateUpdate;          // after Update and routines (cameras, UI layout)
    ClassEvent<App> onDraw;                // after end of frame
    ClassEvent<App> onShutdown;            // before objects are destroyed in ~App

    // Runs one frame of `realSeconds` of real time.
    void Frame(float realSeconds);
    // Runs `frames` frames of `frameSeconds` each (headless loop).
    void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Runs frames until `done` returns true or `maxFrames` pass; returns whether done held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float frameSeconds = 1.0f / 60.0f);

    // --- objects -----------------------------------------------------------------------------
    GameObject* CreateObject(const std::string& name);
    // Every live object, in creation order (a snapshot: safe against creation during iteration).
    std::vector<GameObject*> Objects() const;
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // Destroy at the end of this frame (or after `delay` game seconds).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Objects built inside a batch wake (Awake, OnEnable) together when the outermost batch ends,
    // so a template's components see the whole tree in their Awake.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

private:
    // The lifecycle bookkeeping below is the engine's own: game code creates, activates and
    // destroys through the operations above, so a component can never be woken twice or torn down
    // in the middle of a frame.
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void RegisterComponent(Component* c);
    void QueueAwake(Component* c);
    void QueueStart(Component* c);
    void EndOfFrame();
    void DestroyNow(GameObject* object);

    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    // A service that needs its App (to hook a frame phase, read the clock) takes it in its
    // constructor; plain class-wide state is value-initialised.
    template <class T>
    struct Holder : HolderBase {
        explicit Holder(App& app)
            requires std::is_constructible_v<T, App&>
            : value(app) {}
        explicit Holder(App&)
            requires(!std::is_constructible_v<T, App&>)
            : value{} {}
        T value;
    };

    void RunFixedSteps();
    void RunStarts();
    void Purge();
    void ForEachComponent(const std::function<void(Component&)>& fn);

    AppOptions options_;
    std::shared_ptr<MemoryLogSink> logSink_;
    std::shared_ptr<spdlog::logger> logger_;
    std::unordered_map<std::type_index, std::shared_ptr<HolderBase>> statics_;
    std::vector<std::type_index> staticsOrder_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Scheduler> scheduler_;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::weak_ptr<Component>> components_;
    std::vector<std::weak_ptr<Component>> pendingAwake_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
    std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
    struct DelayedDestroy {
        std::weak_ptr<GameObject> object;
        float due;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    int buildDepth_ = 0;
    float fixedAccumulator_ = 0;
};

#include "platform/core/GameObject.h"

template <class T>
T* App::FindObjectOfType() const {
    for (auto& o : objects_) {
        if (o->Destroyed() || !o->ActiveInHierarchy()) continue;
        if (T* c = o->template GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> App::FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->Destroyed() || !o->ActiveInHierarchy()) continue;
        for (T* c : o->template GetComponents<T>()) out.push_back(c);
    }
    return out;
}
