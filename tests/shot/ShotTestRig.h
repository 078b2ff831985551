#pragma once
// What the shot tests share: the recording audio player, a camera over the board, on-screen
// controls that call back on a press, and touches fed frame by frame as a finger would.
#include <functional>
#include <string>
#include <vector>

#include "frontend/AudioManeger.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "support/TestApp.h"

namespace shot_test {

inline NullAudioBackend& Audio() { return dynamic_cast<NullAudioBackend&>(AudioDevice::Of(App::Current()).Backend()); }

inline AudioManeger* MakeAudio(App& app) {
    GameObject* o = app.CreateObject("AudioManeger");
    o->SetActive(false);
    auto* a = o->AddComponent<AudioManeger>();
    a->sounds = AudioManeger::DefaultSounds();
    o->SetActive(true);
    return a;
}

// Record kinds and volumes of one clip, in call order.
inline std::vector<AudioRecord> Records(const std::string& clip) {
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : Audio().Records())
        if (r.clipName == clip) out.push_back(r);
    return out;
}
inline int Plays(const std::string& clip) {
    int n = 0;
    for (const AudioRecord& r : Records(clip)) n += r.kind == AudioRecordKind::Play;
    return n;
}

// A camera straight above the board's centre, the board's +z at the top of the screen.
inline Camera* OverheadCamera(App& app, float height = 1.0f) {
    GameObject* o = app.CreateObject("Main Camera");
    o->transform().SetPosition({0, height, 0});
    o->transform().SetEulerAngles({90, 0, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 60;
    return cam;
}

// Where a board point shows on the screen through `cam`.
inline Vec2 PixelOf(const Camera& cam, Vec3 boardPoint) {
    Vec3 s = cam.WorldToScreenPoint(boardPoint);
    return {s.x, s.y};
}

// The board point under a pixel, computed without the router.
inline Vec3 BoardPointUnder(const Camera& cam, Vec2 pixel) {
    Ray r = cam.ScreenPointToRay(pixel);
    return r.GetPoint(-r.origin.y / r.direction.y);
}

// A transparent control over a screen rectangle (fractions of the screen) that calls `onDown`
// when a finger goes down on it.
inline PointerHandler* Control(App& app, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                               std::function<void()> onDown = {}) {
    GameObject* canvasObject = app.Find("TestCanvas");
    if (!canvasObject) {
        canvasObject = app.CreateObject("TestCanvas");
        canvasObject->AddComponent<Canvas>();
    }
    GameObject* o = app.CreateObject(name);
    o->transform().SetParent(&canvasObject->transform(), false);
    RectTransform* r = RectTransform::On(*o);
    r->SetAnchors(anchorMin, anchorMax);
    r->sizeDelta = {0, 0};
    o->AddComponent<UiImage>()->color = {1, 1, 1, 0};
    auto* h = o->AddComponent<PointerHandler>();
    if (onDown) h->onPointerDown.AddListener([fn = std::move(onDown)](const PointerEventData&) { fn(); });
    return h;
}

// One finger, moved frame by frame: every call runs exactly one frame of one physics step.
class Finger {
public:
    Finger(TestApp& t, int id = 0) : t_(t), id_(id) {}
    void Down(Vec2 p) {
        at_ = p;
        Input::Of(App::Current()).TouchDown(p, id_);
        t_.Step();
    }
    void MoveBy(Vec2 d) {
        at_ = at_ + d;
        Input::Of(App::Current()).TouchMove(at_, id_);
        t_.Step();
    }
    void Rest() { t_.Step(); }
    void Up() {
        Input::Of(App::Current()).TouchUp(id_);
        t_.Step();
        t_.Step();  // the finger is gone the frame after it ended
    }
    void Cancel() {
        Input::Of(App::Current()).TouchCancel(id_);
        t_.Step();
    }
    Vec2 at() const { return at_; }

private:
    TestApp& t_;
    int id_;
    Vec2 at_;
};

}  // namespace shot_test
