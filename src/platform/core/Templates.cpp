#include "platform/core/Templates.h"

#include "platform/core/App.h"

void Templates::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
    return Build(name, nullptr, nullptr, parent);
}

GameObject* Templates::Instantiate(const std::string& name, Vec3 position, Quat rotation, Transform* parent) {
    return Build(name, &position, &rotation, parent);
}

GameObject* Templates::Build(const std::string& name, const Vec3* position, const Quat* rotation, Transform* parent) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("No template named '{}'", name);
        return nullptr;
    }
    app_.BeginBuild();
    GameObject* root = it->second(app_);
    if (root) {
        if (parent) root->transform().SetParent(parent, position == nullptr);
        if (position) root->transform().SetPosition(*position);
        if (rotation) root->transform().SetRotation(*rotation);
    }
    app_.EndBuild();
    return root;
}
