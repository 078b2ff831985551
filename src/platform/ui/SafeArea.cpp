#include "platform/ui/SafeArea.h"

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

bool SafeArea::Fit(RectTransform& panel, const Canvas* canvas) {
    Input& input = Input::Of(panel.app());
    if (!canvas) canvas = panel.canvas();
    const Rect reference = canvas ? canvas->pixelRect() : input.ScreenRect();
    return panel.FitAnchorsTo(input.SafeArea(), reference);
}
