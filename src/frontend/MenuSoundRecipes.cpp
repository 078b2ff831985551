// Menu and notification sounds. They keep to the board's wooden palette (short taps with a few
// modes) rather than electronic beeps; whooshes are swept noise; the chime uses the inharmonic
// partial ratios of a free metal bar (1 : 2.76 : 5.40 : 8.93), which the ear hears as a bell.
#include "frontend/SoundRecipes.h"

#include <vector>

namespace {

using Mode = SynthSignal::Mode;

void BarTone(SynthSignal& s, double at, float fundamental, float decay, float gain) {
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float gains[] = {0.60f, 0.20f, 0.10f, 0.05f};
    std::vector<Mode> modes;
    for (int i = 0; i < 4; ++i) modes.push_back({fundamental * ratios[i], decay / (1.0f + 0.9f * i), gains[i]});
    s.Add(SynthSignal::Strike{at, 0.0004f, gain, 0.1f, modes});
}

// A soft wooden tap for the ends of panel movements.
void SoftTap(SynthSignal& s, double at, float pitch, float gain) {
    s.Add(SynthSignal::Strike{at, 0.0015f, gain, 0.2f,
                              {{700 * pitch, 0.018f, 0.50f}, {1400 * pitch, 0.012f, 0.30f},
                               {2300 * pitch, 0.007f, 0.15f}}});
}

}  // namespace

namespace SoundRecipes {

void ButtonClick(SynthSignal& s) {
    s.Add(SynthSignal::Strike{0.0, 0.00015f, 1.0f, 0.3f,
                              {{1800, 0.006f, 0.50f}, {3100, 0.004f, 0.35f}, {5200, 0.0025f, 0.25f}}});
    s.Add(SynthSignal::NoiseBurst{0.0, 0.0002f, 0.0015f, Biquad::Type::HighPass, 2500, 0.7f, 0.35f});
}

// Lower and double ("tu-tuk"), so closing is told from opening by ear.
void ButtonClose(SynthSignal& s) {
    const std::vector<Mode> tap = {{900, 0.010f, 0.50f}, {1700, 0.007f, 0.35f}, {2900, 0.004f, 0.20f}};
    s.Add(SynthSignal::Strike{0.0, 0.0006f, 1.0f, 0.3f, tap});
    std::vector<Mode> second = tap;
    for (Mode& m : second) m.frequency *= 0.8f;
    s.Add(SynthSignal::Strike{0.035, 0.0006f, 0.5f, 0.3f, second});
}

void ButtonTrantision(SynthSignal& s) {
    s.Add(SynthSignal::Sweep{0.0, 0.32, 350, 2400, 1.8f, 0.4f, 1.0f});
    s.Add(SynthSignal::Sweep{0.0, 0.32, 175, 1200, 1.2f, 0.4f, 0.5f});
}

void PanelEnter(SynthSignal& s) {
    s.Add(SynthSignal::Sweep{0.0, 0.18, 500, 1800, 1.8f, 0.6f, 1.0f});
    SoftTap(s, 0.16, 1.0f, 0.6f);
}

void BackPressed(SynthSignal& s) {
    SoftTap(s, 0.0, 0.85f, 0.5f);
    s.Add(SynthSignal::Sweep{0.0, 0.16, 1800, 500, 1.8f, 0.35f, 1.0f});
}

// A marimba-like "pok": a tuned bar's first modes (1 : 3.93 : 9.2).
void DialogButtons(SynthSignal& s) {
    s.Add(SynthSignal::Strike{0.0, 0.0012f, 1.0f, 0.1f,
                              {{660, 0.060f, 0.60f}, {2594, 0.015f, 0.20f}, {6072, 0.005f, 0.08f}}});
}

// Two rising bell tones, C6 then G6.
void Notification(SynthSignal& s) {
    BarTone(s, 0.0, 1046.5f, 0.09f, 1.0f);
    BarTone(s, 0.13, 1568.0f, 0.09f, 1.0f);
}

}  // namespace SoundRecipes
