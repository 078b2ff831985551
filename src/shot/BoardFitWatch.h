#pragma once
// Keeps the whole board in view, at the largest size that shows it, after the first fit: once the
// match camera has widened until the board shows, the view is fitted again whenever the
// window changes shape or a corner marker under the camera leaves it. Each fit starts from the
// camera's own field of view and widens only as far as the four corners need, so a window made
// smaller and then larger again gets its board back at full size. Starting only after the first
// fit keeps this from fighting it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class Camera;

class BoardFitWatch : public Component {
public:
    // Degrees per widening step, and the widest view a fit may reach.
    static constexpr float kStep = 0.1f;
    static constexpr float kWidestFov = 170.0f;

    std::vector<Handle<GameObject>> corners;

    void OnEnable() override;
    void OnDisable() override { fitted_.Reset(); }
    void Update() override;

    // Narrowest field of view, from the camera's configured one and pose, that shows every corner;
    // in a tall window with a band set, the framing that fills the band instead.
    void Refit();
    // Begin watching by itself once its camera is on and shows every corner, instead of waiting
    // for the single-player camera's fit: a networked player's camera comes on only on its
    // owner's peer, and is fitted there.
    bool beginWhenInView = false;

    // In a tall window the board, bound by the width, would stand in the middle of the height
    // with empty room above it. There the camera instead rises about the board's centre (by at
    // most `tallMaxRise` degrees) and aims so that the board fills this band of the window's
    // height, given from the top as shares of the height: under the top strip, over the controls.
    // An empty band (top >= bottom) keeps the wide framing in every window.
    float tallBandTop = 0;
    float tallBandBottom = 0;
    float tallMaxRise = 25.0f;
    Vec3 boardCentre{0, 0, 0};

private:
    bool AllInView() const;
    void BeginWatching();
    bool FrameTall(Camera& cam);
    void PlaceCorners();

    Subscription fitted_;
    bool watching_ = false;
    float baseFov_ = 0;
    // The pose the camera was given and where its corners lie on the board, taken when watching
    // begins: the corners ride on the camera, so they are put back in place after it moves.
    bool posed_ = false;
    Vec3 basePosition_;
    Quat baseRotation_;
    std::vector<Vec3> cornerSpots_;
    int width_ = 0;
    int height_ = 0;
};
