#pragma once
// The one way a screen fits a panel to the device's safe area (the part of the screen clear of
// notches and rounded corners), so that the menu, the game screen and the turn's controls agree
// on where it lies.
class Canvas;
class RectTransform;

namespace SafeArea {

// Anchors `panel` to the safe area within the pixel rectangle of `canvas`, or of the panel's own
// canvas when none is given, or of the screen when it has none. Offsets are left as they are.
// Returns false, with a warning, and changes nothing when that rectangle has no area.
bool Fit(RectTransform& panel, const Canvas* canvas = nullptr);

}  // namespace SafeArea
