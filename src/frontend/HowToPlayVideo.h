#pragma once
// The training video's player. No film ships with the game: the player draws the 30-second
// how-to-play sequence itself, as UI images laid over its own rectangle (the board), so it plays
// the same headless, with nothing drawn. Like a video player it has play, stop and a current time;
// it plays when shown and stops when hidden.
#include <array>
#include <vector>

#include "frontend/HowToPlaySequence.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

class HowToPlayVideo : public Component {
public:
    bool playOnEnable = true;
    float length = HowToPlaySequence::kLength;
    // Set by the scene: the caption under the board and the bar that fills as the film runs.
    Handle<Text> caption;
    Handle<RectTransform> progressFill;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { playing_ = false; }
    void Update() override;

    // From the start, unless it is already playing.
    void Play();
    // Back to the first picture.
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    const HowToPlayFrame& CurrentFrame() const { return frame_; }

private:
    void BuildStage();
    void Show(float seconds);
    void ShowPieces();
    void ShowHand();
    void ShowPower();

    bool playing_ = false;
    float time_ = 0;
    HowToPlayFrame frame_;

    std::array<Handle<UiImage>, 19> pieces_;
    std::vector<Handle<UiImage>> aimDots_;
    std::vector<Handle<UiImage>> hand_;
    Handle<UiImage> striker_;
    Handle<UiImage> powerTrack_;
    Handle<UiImage> powerFill_;
    Handle<UiImage> finger_;
};
