#pragma once
// The order in which the UI is drawn and therefore hit: canvases by ascending sortOrder (ties in
// creation order), inside each canvas depth first with parents before children and earlier
// siblings before later ones. What is drawn last is on top and takes the finger first.
#include <functional>
#include <vector>

#include "platform/core/Math.h"

class App;
class Canvas;
class GameObject;
class Graphic;

class UiTree {
public:
    static std::vector<Canvas*> CanvasesInDrawOrder(App& app);
    // Visits the active objects of one canvas's tree in draw order, the canvas's own object
    // first; the trees of canvases below it are left to those canvases.
    static void ForEachObject(Canvas& canvas, const std::function<void(GameObject&)>& visit);
    // The topmost enabled graphic with raycastTarget whose rectangle holds the point, or null.
    static Graphic* Raycast(App& app, Vec2 screenPoint);

private:
    static void Visit(GameObject& object, bool isRoot, const std::function<void(GameObject&)>& visit);
};
