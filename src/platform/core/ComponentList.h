#pragma once
// The components of one class an App holds, for code that would otherwise scan every object for
// them at each physics step or frame (a scan casts every component of every object). The class
// adds each instance when it wakes; one torn down drops out by itself. ForEachLive visits what
// App::FindObjectsOfType<T>() would find: those not destroyed, on an active object that is not
// destroyed, in the order they woke.
#include <algorithm>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Handle.h"

template <class T>
class ComponentList {
public:
    static ComponentList& Of(App& app) { return app.Statics<ComponentList>(); }

    void Add(T& component) { items_.emplace_back(&component); }

    template <class F>
    void ForEachLive(F&& visit) {
        std::erase_if(items_, [](const Handle<T>& h) { return !h; });
        // By index: a visit may wake a new instance.
        for (std::size_t i = 0; i < items_.size(); ++i) {
            T* c = items_[i].Get();
            if (!c || c->DestroyRequested()) continue;
            const GameObject& o = c->gameObject();
            if (o.Destroyed() || !o.ActiveInHierarchy()) continue;
            visit(c);
        }
    }

private:
    std::vector<Handle<T>> items_;
};
