#pragma once
// Templates are named builder functions that create a configured object tree and return its root.
// Instantiating one builds the tree in a build batch, so every component of the tree wakes only
// once the whole tree exists.
#include <functional>
#include <map>
#include <string>

#include "platform/core/Math.h"

class App;
class GameObject;
class Transform;

class Templates {
public:
    using Builder = std::function<GameObject*(App&)>;

    explicit Templates(App& app) : app_(app) {}

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }

    // At the template's own place; nullptr (and a log line) for an unknown template.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& name, Vec3 position, Quat rotation, Transform* parent = nullptr);

private:
    GameObject* Build(const std::string& name, const Vec3* position, const Quat* rotation, Transform* parent);

    App& app_;
    std::map<std::string, Builder> builders_;
};
