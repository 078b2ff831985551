#include "platform/core/SceneManager.h"

#include "platform/core/App.h"

void SceneManager::Register(const std::string& path, Builder builder) { builders_[path] = std::move(builder); }

bool SceneManager::LoadScene(const std::string& path) {
    auto op = LoadSceneAsync(path);
    if (!op) return false;
    pendingFrames_ = loadFrames;  // no waiting: activate at the end of this frame
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& path) {
    if (!Has(path)) {
        Log::Error("Scene '{}' couldn't be loaded because it is not a known scene", path);
        return nullptr;
    }
    if (pending_) Log::Warn("Scene '{}' replaces the pending load of '{}'", path, pending_->scenePath);
    pending_ = std::make_shared<AsyncOperation>();
    pending_->scenePath = path;
    pendingFrames_ = 0;
    return pending_;
}

void SceneManager::EndOfFrame() {
    if (!pending_) return;
    auto op = pending_;
    if (pendingFrames_ < loadFrames) {
        ++pendingFrames_;
        op->progress = 0.9f * static_cast<float>(pendingFrames_) / static_cast<float>(loadFrames);
        return;
    }
    op->progress = 0.9f;
    if (!op->allowSceneActivation) return;
    pending_.reset();
    Activate(op->scenePath);
    op->progress = 1.0f;
    op->isDone = true;
}

void SceneManager::Activate(const std::string& path) {
    // The old scene goes first, so nothing of it sees the new scene wake.
    for (GameObject* o : app_.Objects()) {
        if (o->transform().parent() != nullptr) continue;
        if (o->survivesSceneLoads) continue;
        app_.DestroyNow(o);
    }
    active_ = path;
    building_ = path;
    app_.BeginBuild();
    builders_[path](app_);
    app_.EndBuild();
    building_.clear();
    sceneLoaded.Raise(path);
}
