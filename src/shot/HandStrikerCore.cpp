#include "shot/HandStrikerCore.h"

#include "model/MatchModel.h"
#include "model/SoundPlayer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

Rigidbody* HandStrikerCore::StrikerBody() { return disk.Get(); }

void HandStrikerCore::PrepareForPlacing() {
    StrikerCore::PrepareForPlacing();
    hitBlock = false;
    hitPosibility = true;
}

void HandStrikerCore::SetColour(Color colour) {
    if (MeshRenderer* r = diskMat.Get()) r->look.color = colour;
}

void HandStrikerCore::TrackOverlap(const std::string& tag, bool touching) {
    if (alreadyHit || !BlocksStrike(tag)) return;
    if (touching) {
        SetColour(Color::Red());
        hitPosibility = false;
    } else if (!hitPosibility) {
        SetColour(Color::White());
        hitPosibility = true;
    }
}

void HandStrikerCore::LocalHit(App& app, Vec3 power) {
    if (!hitPosibility || hitBlock) return;
    hitBlock = true;
    Release(power * poweMultiplies);
    // The countdown's warning stops with the strike.
    if (SoundPlayer* audio = SoundPlayer::Of(app)) audio->StopTimer();
}

void HandStrikerCore::TimeEnds() {
    if (alreadyHit) return;
    alreadyHit = true;
    hitBlock = true;
    ReportTimerEnd();
}
