#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

std::vector<Canvas*> UiTree::CanvasesInDrawOrder(App& app) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : app.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && !c->gameObject().Destroyed()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void UiTree::ForEachObject(Canvas& canvas, const std::function<void(GameObject&)>& visit) {
    Visit(canvas.gameObject(), true, visit);
}

void UiTree::Visit(GameObject& object, bool isRoot, const std::function<void(GameObject&)>& visit) {
    if (!object.activeSelf() || object.Destroyed()) return;
    if (!isRoot) {
        Canvas* nested = object.GetComponent<Canvas>();
        if (nested && nested->enabled()) return;
    }
    visit(object);
    // A copy: a visitor may re-order or re-parent children.
    auto children = object.transform().children();
    for (Transform* child : children) Visit(child->gameObject(), false, visit);
}

Graphic* UiTree::Raycast(App& app, Vec2 point) {
    auto canvases = CanvasesInDrawOrder(app);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Graphic* top = nullptr;
        ForEachObject(**c, [&](GameObject& o) {
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->enabled() || !g->raycastTarget) continue;
                RectTransform* rt = g->rectTransform();
                if (rt && rt->Contains(point)) top = g;  // later ones are drawn over earlier ones
            }
        });
        if (top) return top;
    }
    return nullptr;
}
