#include "frontend/HowToPlayVideo.h"

#include <algorithm>
#include <cmath>

#include "frontend/MenuStyle.h"
#include "platform/core/App.h"

namespace {

// Far above any disk's half size: the painter clamps it, so every disk is drawn round.
constexpr float kRound = 1000.0f;
constexpr int kAimDots = 8;
constexpr float kAimDotSpacing = 0.055f;
// Seconds from the shortest aiming line to the longest and back.
constexpr float kAimPulseSeconds = 1.4f;

UiImage* Shape(GameObject& parent, const std::string& name, Color color, float radius) {
    GameObject* o = parent.app().CreateObject(name);
    o->transform().SetParent(&parent.transform(), false);
    RectTransform* rt = RectTransform::On(*o);
    rt->sizeDelta = {0, 0};
    auto* image = o->AddComponent<UiImage>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = false;  // the film never takes the finger from the buttons over it
    return image;
}

void PlaceBox(UiImage* image, Vec2 lo, Vec2 hi) {
    if (!image) return;
    RectTransform* rt = image->rectTransform();
    rt->SetAnchors(lo, hi);
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

void PlaceDisk(UiImage* image, Vec2 centre, float diameter) {
    Vec2 half{diameter * 0.5f, diameter * 0.5f};
    PlaceBox(image, centre - half, centre + half);
}

UiImage* Disk(GameObject& parent, const std::string& name, Color color, Vec2 centre, float diameter) {
    UiImage* image = Shape(parent, name, color, kRound);
    PlaceDisk(image, centre, diameter);
    return image;
}

Color PieceColor(int kind) {
    if (kind == 0) return MenuStyle::kQueen;
    return kind == 1 ? MenuStyle::kWhitePiece : MenuStyle::kBlackPiece;
}

void SetShown(UiImage* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

Vec2 Direction(float degrees) { return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)}; }

}  // namespace

void HowToPlayVideo::Awake() {
    RectTransform::On(gameObject());
    BuildStage();
    Show(0);
}

void HowToPlayVideo::BuildStage() {
    using namespace MenuStyle;
    GameObject& me = gameObject();
    PlaceBox(Shape(me, "Surface", kBoardSurface, 6), {0.035f, 0.035f}, {0.965f, 0.965f});
    for (float y : {HowToPlaySequence::kBaselineY, 1 - HowToPlaySequence::kBaselineY}) {
        PlaceBox(Shape(me, "Baseline", kBoardLine, 2), {0.25f, y - 0.006f}, {0.75f, y + 0.006f});
        Disk(me, "BaselineEnd", kQueen, {0.25f, y}, 0.035f);
        Disk(me, "BaselineEnd", kQueen, {0.75f, y}, 0.035f);
    }
    Disk(me, "CentreRing", kQueen, {0.5f, 0.5f}, 0.3f);
    Disk(me, "CentreRingInner", kBoardSurface, {0.5f, 0.5f}, 0.285f);
    for (Vec2 hole : HowToPlaySequence::Holes()) Disk(me, "Hole", kHole, hole, HowToPlaySequence::kHoleDiameter);
    auto opening = HowToPlaySequence::Opening();
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        pieces_[i] = Disk(me, "Piece_" + std::to_string(i), PieceColor(opening[i].kind), opening[i].position,
                          HowToPlaySequence::kPieceDiameter);
    for (int i = 0; i < kAimDots; ++i) aimDots_.push_back(Disk(me, "AimDot", kAimDot, {0.5f, 0.5f}, 0.016f));
    // Forearm, palm and fingertip: three disks that follow the aim from behind the striker.
    for (const char* part : {"Forearm", "Palm", "Fingertip"}) hand_.push_back(Disk(me, part, kSkin, {0.5f, 0.1f}, 0.05f));
    striker_ = Disk(me, "Striker", kStriker, {0.5f, HowToPlaySequence::kBaselineY}, HowToPlaySequence::kStrikerDiameter);
    powerTrack_ = Shape(me, "PowerTrack", kPowerTrack, 6);
    powerFill_ = Shape(me, "PowerFill", kPowerFill, 6);
    finger_ = Disk(me, "Finger", kFinger, {0.5f, 0.5f}, 0.08f);
}

void HowToPlayVideo::OnEnable() {
    if (playOnEnable) Play();
}

void HowToPlayVideo::Play() {
    if (playing_) return;
    time_ = 0;
    playing_ = true;
    Show(time_);
}

void HowToPlayVideo::Stop() {
    playing_ = false;
    time_ = 0;
    Show(time_);
}

void HowToPlayVideo::Update() {
    if (!playing_) return;
    time_ = std::min(time_ + app().time.deltaTime, length);
    // The last picture stays up: the end panel is drawn over it.
    if (time_ >= length) playing_ = false;
    Show(time_);
}

void HowToPlayVideo::Show(float seconds) {
    frame_ = HowToPlaySequence::At(seconds);
    ShowPieces();
    ShowHand();
    ShowPower();
    PlaceDisk(striker_.Get(), frame_.striker, HowToPlaySequence::kStrikerDiameter);
    SetShown(striker_.Get(), frame_.strikerShown);
    SetShown(finger_.Get(), frame_.fingerShown);
    if (UiImage* f = finger_.Get()) {
        PlaceDisk(f, frame_.finger, frame_.fingerPressed ? 0.07f : 0.09f);
        f->color.a = frame_.fingerPressed ? 0.55f : 0.3f;
    }
    if (Text* c = caption.Get()) c->text = frame_.caption;
    if (RectTransform* bar = progressFill.Get()) bar->anchorMax.x = length > 0 ? std::clamp(seconds / length, 0.0f, 1.0f) : 1;
}

void HowToPlayVideo::ShowPieces() {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        UiImage* piece = pieces_[i].Get();
        SetShown(piece, frame_.pieces[i].shown);
        PlaceDisk(piece, frame_.pieces[i].position, HowToPlaySequence::kPieceDiameter);
    }
}

void HowToPlayVideo::ShowHand() {
    Vec2 aim = Direction(frame_.aimDegrees);
    // The line grows and shrinks as easy mode's does on the board, so the film shows it as played.
    const float pulse = 0.5f + 0.5f * std::sin(2.0f * 3.14159265f * time_ / kAimPulseSeconds);
    const std::size_t shownDots = 3 + static_cast<std::size_t>(pulse * static_cast<float>(aimDots_.size() - 3) + 0.5f);
    for (std::size_t i = 0; i < aimDots_.size(); ++i) {
        SetShown(aimDots_[i].Get(), frame_.aimLineShown && i < shownDots);
        float along = HowToPlaySequence::kStrikerDiameter + kAimDotSpacing * static_cast<float>(i);
        PlaceDisk(aimDots_[i].Get(), frame_.striker + aim * along, 0.016f);
    }
    // Distances behind the striker's centre and sizes of forearm, palm and fingertip.
    constexpr float back[] = {0.16f, 0.085f, 0.045f};
    constexpr float size[] = {0.09f, 0.085f, 0.035f};
    for (std::size_t i = 0; i < hand_.size(); ++i) {
        SetShown(hand_[i].Get(), frame_.handShown);
        PlaceDisk(hand_[i].Get(), frame_.striker - aim * (back[i] + frame_.handPull), size[i]);
    }
}

void HowToPlayVideo::ShowPower() {
    constexpr float halfWidth = 0.022f;
    float x = HowToPlaySequence::kPowerBarX;
    float lo = HowToPlaySequence::kPowerBottom, hi = HowToPlaySequence::kPowerTop;
    SetShown(powerTrack_.Get(), frame_.powerShown);
    SetShown(powerFill_.Get(), frame_.powerShown && frame_.power > 0);
    PlaceBox(powerTrack_.Get(), {x - halfWidth, lo}, {x + halfWidth, hi});
    PlaceBox(powerFill_.Get(), {x - halfWidth, lo}, {x + halfWidth, lo + (hi - lo) * frame_.power});
}
