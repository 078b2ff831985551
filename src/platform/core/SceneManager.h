#pragma once
// Scenes are builders keyed by path (a folder-like "Assets/Scenes/Menu", or a bare name). Loading is
// asynchronous over a few frames: progress climbs to 0.9, then, once activation is allowed, the
// old scene's objects (all but those that survive scene loads) are destroyed and the new scene is
// built and woken at the end of a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/ClassEvent.h"

class App;

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string scenePath;
};

class SceneManager {
public:
    using Builder = std::function<void(App&)>;

    explicit SceneManager(App& app) : app_(app) {}

    void Register(const std::string& path, Builder builder);
    bool Has(const std::string& path) const { return builders_.count(path) != 0; }

    // Loads at the end of this frame; returns false (and logs) for an unknown scene.
    bool LoadScene(const std::string& path);
    // nullptr (and a log line) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path);

    const std::string& ActiveSceneName() const { return active_; }
    // Name stamped on objects created while a scene is being built.
    const std::string& BuildingSceneName() const { return building_.empty() ? active_ : building_; }
    bool Loading() const { return static_cast<bool>(pending_); }
    // The scene a pending load brings, empty when nothing loads.
    const std::string& LoadingSceneName() const {
        static const std::string none;
        return pending_ ? pending_->scenePath : none;
    }

    // Raised after a new scene's objects have woken, with its path.
    ClassEvent<SceneManager, std::string> sceneLoaded;

    // Frames a load spends below 0.9 before it may activate.
    int loadFrames = 3;

private:
    friend class App;

    // Called by the App at the end of every frame.
    void EndOfFrame();
    void Activate(const std::string& path);

    App& app_;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::string building_;
    std::shared_ptr<AsyncOperation> pending_;
    int pendingFrames_ = 0;
};
