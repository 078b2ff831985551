// Sounds of a wooden carrom board. Rough physical picture behind the numbers:
// - the playing surface is a plywood panel: low, well-damped body modes (100-900 Hz);
// - the frame rails are hardwood beams: a knock with modes up to ~1.5 kHz;
// - coins are small wooden discs and the striker a harder, heavier disc: their own modes sit at
//   2-10 kHz and die within a few milliseconds (wood's damping is high), which is the "clack";
// - contact time stands for hardness: disc on disc ~0.2 ms, disc on cushion or cloth 1.5-3 ms.
#include "frontend/SoundRecipes.h"

#include <vector>

namespace {

using Mode = SynthSignal::Mode;

std::vector<Mode> Scaled(std::vector<Mode> modes, float pitch) {
    for (Mode& m : modes) m.frequency *= pitch;
    return modes;
}

const std::vector<Mode> kStrikerBody = {
    {2200, 0.015f, 0.50f}, {3800, 0.009f, 0.35f}, {5900, 0.005f, 0.20f}};
const std::vector<Mode> kCoinBody = {
    {2900, 0.012f, 0.55f}, {4650, 0.008f, 0.45f}, {6900, 0.005f, 0.30f}, {9100, 0.003f, 0.20f}};
const std::vector<Mode> kBoardPanel = {
    {150, 0.030f, 0.30f}, {320, 0.025f, 0.30f}, {610, 0.018f, 0.20f}, {890, 0.012f, 0.12f}};

std::vector<Mode> Join(std::initializer_list<std::vector<Mode>> parts) {
    std::vector<Mode> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The coin catching the hole's rim on its way down: a light, high click.
void RimClick(SynthSignal& s, float pitch, float gain) {
    s.Add(SynthSignal::Strike{0.0, 0.0004f, gain, 0.4f,
                              Scaled({{1900, 0.006f, 0.25f}, {3300, 0.004f, 0.20f}, {620, 0.010f, 0.15f}}, pitch)});
}

// Landing inside the pocket: a soft, low contact that rings the pocket's hollow (a broad cavity
// mode and its overtones) with a muffled thump of air.
void PocketLanding(SynthSignal& s, double at, float pitch, float gain) {
    const std::vector<Mode> cavity = {
        {260, 0.060f, 0.70f}, {540, 0.035f, 0.35f}, {830, 0.025f, 0.25f}, {1150, 0.015f, 0.15f}};
    s.Add(SynthSignal::Strike{at, 0.003f, gain, 0.3f, Scaled(cavity, pitch)});
    s.Add(SynthSignal::NoiseBurst{at, 0.001f, 0.015f, Biquad::Type::LowPass, 900 * pitch, 0.7f, 0.3f * gain});
}

}  // namespace

namespace SoundRecipes {

void DiskPlace(SynthSignal& s) {
    s.Add(SynthSignal::Strike{0.0, 0.0025f, 1.0f, 0.25f,
                              {{240, 0.020f, 0.50f}, {480, 0.016f, 0.45f}, {830, 0.012f, 0.35f},
                               {1500, 0.008f, 0.20f}, {2600, 0.005f, 0.12f}}});
    s.Add(SynthSignal::NoiseBurst{0.0, 0.0008f, 0.005f, Biquad::Type::LowPass, 2000, 0.7f, 0.20f});
}

void PiecePlace(SynthSignal& s) {
    s.Add(SynthSignal::Strike{0.0, 0.0018f, 1.0f, 0.25f,
                              {{380, 0.014f, 0.40f}, {720, 0.012f, 0.45f}, {1250, 0.009f, 0.35f},
                               {2100, 0.006f, 0.20f}, {3400, 0.004f, 0.10f}}});
    s.Add(SynthSignal::NoiseBurst{0.0, 0.0006f, 0.004f, Biquad::Type::LowPass, 3000, 0.7f, 0.18f});
}

void DiskWall(SynthSignal& s) {
    const std::vector<Mode> rail = {{110, 0.045f, 0.60f}, {190, 0.040f, 0.70f}, {340, 0.030f, 0.50f},
                                    {560, 0.022f, 0.35f}, {870, 0.015f, 0.25f}, {1350, 0.010f, 0.15f},
                                    {2200, 0.008f, 0.08f}};
    s.Add(SynthSignal::Strike{0.0, 0.0015f, 1.0f, 0.3f, rail});
    s.Add(SynthSignal::NoiseBurst{0.0, 0.0005f, 0.012f, Biquad::Type::LowPass, 1200, 0.7f, 0.35f});
}

void DiskPiece(SynthSignal& s) {
    s.Add(SynthSignal::Strike{0.0, 0.00025f, 1.0f, 0.2f, Join({kStrikerBody, kCoinBody, kBoardPanel})});
    s.Add(SynthSignal::NoiseBurst{0.0, 0.0002f, 0.003f, Biquad::Type::HighPass, 3000, 0.7f, 0.30f});
}

void PiecePiece(SynthSignal& s) {
    const std::vector<Mode> coins = Scaled(kCoinBody, 1.13f);
    s.Add(SynthSignal::Strike{0.0, 0.0002f, 1.0f, 0.2f, Join({coins, {{420, 0.015f, 0.12f}}})});
    s.Add(SynthSignal::NoiseBurst{0.0, 0.0002f, 0.002f, Biquad::Type::HighPass, 4000, 0.7f, 0.25f});
}

void PieceFall(SynthSignal& s) {
    RimClick(s, 1.0f, 0.5f);
    PocketLanding(s, 0.075, 1.0f, 1.0f);
    PocketLanding(s, 0.140, 1.04f, 0.35f);
}

// The striker is larger and heavier than a coin: everything lower, with one more small bounce.
void DiskFall(SynthSignal& s) {
    RimClick(s, 0.8f, 0.6f);
    PocketLanding(s, 0.085, 0.78f, 1.0f);
    PocketLanding(s, 0.150, 0.80f, 0.40f);
    PocketLanding(s, 0.200, 0.82f, 0.15f);
}

// A tick on the second and a lower tock on the half second; both die out long before the next,
// so the clip loops seamlessly.
void Timer(SynthSignal& s) {
    const std::vector<Mode> tick = {{2400, 0.005f, 0.50f}, {4100, 0.003f, 0.35f}, {1250, 0.008f, 0.25f}};
    s.Add(SynthSignal::Strike{0.0, 0.0002f, 1.0f, 0.3f, tick});
    s.Add(SynthSignal::NoiseBurst{0.0, 0.0002f, 0.001f, Biquad::Type::HighPass, 3000, 0.7f, 0.30f});
    s.Add(SynthSignal::Strike{0.5, 0.0002f, 0.8f, 0.3f, Scaled(tick, 0.75f)});
    s.Add(SynthSignal::NoiseBurst{0.5, 0.0002f, 0.001f, Biquad::Type::HighPass, 2500, 0.7f, 0.24f});
}

}  // namespace SoundRecipes
