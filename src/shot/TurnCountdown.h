#pragma once
// The local player's turn clock: fits the control panel into the screen's safe area, shows the
// aiming line in easy mode, and counts the seconds left to strike in whole seconds, turning red
// with a ticking sound for the last ten. A strike stops the count silently; running out raises
// the twin's timer-end event and stops the ticking. Shared by the turn set-up of either mode,
// which says when the turn starts, how long it lasts and which event ends it.
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class App;
class Canvas;
class GameObject;
class RectTransform;
class ShowTrajectory;
class Text;

class TurnCountdown {
public:
    // Below this many seconds the warning is given.
    static constexpr float kWarnBelow = 10.0f;
    // The safe-area panel always ends at this fraction of the canvas width.
    static constexpr float kPanelRight = 0.7f;

    Handle<Text> timerTxt;
    // May be absent: then the layout step is skipped.
    Handle<RectTransform> panelSafeArea;
    Handle<GameObject> lineRenderer;
    Handle<ShowTrajectory> showDir;
    // Easy mode: the aiming line shows during the turn. Given by whoever builds the turn.
    bool showProjectile = false;
    bool alreadyHit = false;
    bool lastTen = false;

    virtual ~TurnCountdown() = default;

    void AlreadyHit() { alreadyHit = true; }

    // What the text shows for t seconds left: the nearest whole number, halves to the even one.
    static std::string ShownSeconds(float t);

protected:
    // Fits the panel into the safe area, its right edge at kPanelRight.
    void FitSafeArea(const Canvas* canvas);
    void ShowAimingLineInEasyMode();
    void ClearTurn() {
        alreadyHit = false;
        lastTen = false;
    }
    // One step per frame in game time, until the strike or zero. The owner passes its App: the
    // clock and the audio player are that App's.
    Routine Countdown(App& app, float seconds);
    virtual void RaiseTimerEnd() = 0;

private:
    void LastTenWarning(App& app);
};
