#pragma once
// A named, tagged object in a scene with a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class App;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(App& app, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(const std::string& t) const { return tag == t; }

    App& app() const { return app_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Set once Destroy has been called; the object still exists until the end of the frame.
    bool Destroyed() const { return destroyRequested_; }
    // True once the object has really been torn down (what handles test).
    bool DestroyedNow() const { return tornDown_; }
    bool survivesSceneLoads = false;
    std::string sceneName;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->DestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->DestroyRequested()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    std::shared_ptr<GameObject> SharedFromThis() { return shared_from_this(); }

private:
    // Destruction runs at the App's end of frame and activity changes arrive through SetActive or
    // a new parent (Transform); nothing else may tear an object down or flip its components.
    friend class App;
    friend class Transform;

    void RequestDestroy() { destroyRequested_ = true; }
    void TearDown();
    void RemoveComponent(Component* c);
    void HierarchyActiveChanged(bool wasActive);

    void Attach(std::shared_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }
    void PropagateActive(bool nowActive);

    App& app_;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool tornDown_ = false;
};
