#pragma once
// The hosting screen's loading of a single-player match: the advert, then the loading screen over
// the menu with its progress bar while the scene loads in the background. One load at a time: a
// second asked for during one is refused, so a double tap never loads the match twice.
#include <string>

#include "platform/core/Routine.h"

class Component;
class GameObject;

class SceneLoading {
public:
    // Game seconds.
    static constexpr float kAdvertPause = 1.0f;
    // A background load reports 0.9 when it only waits for activation.
    static constexpr float kLoadedProgress = 0.9f;

    // The hosting screen's component: its panels sit under it, and the load runs as its routine.
    explicit SceneLoading(Component& screen) : screen_(screen) {}

    void Load(const std::string& sceneName);
    // True, with a warning, while another load is under way.
    bool RefuseWhileLoading(const std::string& sceneName) const;
    // The loading screen stays up until the match's camera reports.
    void CloseLoadingPanel();
    bool Loading() const { return loading_; }

private:
    Routine LoadRoutine(std::string sceneName);
    GameObject* Child(const char* path) const;
    void SetShown(const char* path, bool shown);

    Component& screen_;
    bool loading_ = false;
};
