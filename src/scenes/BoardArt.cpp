#include "scenes/BoardArt.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/render/Noise.h"
#include "scenes/BoardLayout.h"

namespace {

using namespace BoardLayout;

const Color kInk{0.10f, 0.06f, 0.045f, 1};
const Color kRed{0.76f, 0.11f, 0.08f, 1};
const Color kDeepRed{0.60f, 0.07f, 0.05f, 1};

// Runs `rowFn(y)` for every row, split over the machine's cores: wood grain is the costly part of
// start-up painting and every row is independent.
template <class F>
void ForEachRow(int height, F rowFn) {
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < n; ++t)
        workers.emplace_back([=] {
            for (int y = static_cast<int>(t); y < height; y += static_cast<int>(n)) rowFn(y);
        });
    for (auto& w : workers) w.join();
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Rgba8 ToRgba(Color c) {
    auto b = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Sliced wood, grain along the first coordinate, in metres: gently wavering growth lines whose
// spacing drifts, fine fibres and a broad, soft figure. `lines` is growth lines per metre.
float WoodGrain(float along, float across, std::uint32_t seed, float lines) {
    float warp = Noise::Fractal(along * 2.2f, across * 3.0f, seed, 3);
    float drift = Noise::Value(along * 0.7f, across * 6.0f, seed + 5);
    float ring = 0.5f + 0.5f * std::sin((across * lines * (1.0f + 0.45f * drift) + warp * 2.6f) * 2.0f * kPi);
    float late = std::pow(ring, 9.0f);  // thin darker latewood between broad pale bands
    float fibre = Noise::Fractal(along * 25.0f, across * 1800.0f, seed + 11, 2);
    float fleck = Noise::Value(along * 400.0f, across * 900.0f, seed + 13);
    float figure = Noise::Fractal(along * 2.0f, across * 5.0f, seed + 23, 3);
    return -0.035f * late - 0.025f * fibre - 0.012f * fleck + 0.07f * figure;
}

// Maps board metres to pixels of a picture covering [-half, half]^2.
struct BoardCanvas {
    Image& image;
    float half;
    float Scale() const { return static_cast<float>(image.Width()) / (2.0f * half); }
    Vec2 P(float x, float z) const { return {(x + half) * Scale(), (z + half) * Scale()}; }
    float L(float metres) const { return metres * Scale(); }
};

// Points of the board turned by quarter turns, so each side's marks are drawn once.
Vec2 Turn(Vec2 p, int quarter) {
    switch (quarter & 3) {
        case 0: return p;
        case 1: return {-p.y, p.x};
        case 2: return {-p.x, -p.y};
        default: return {p.y, -p.x};
    }
}

void PaintMaple(Image& img, float half) {
    const Color light{0.92f, 0.77f, 0.55f, 1}, warm{0.84f, 0.62f, 0.38f, 1};
    const int size = img.Width();
    ForEachRow(img.Height(), [&](int y) {
        float z = (static_cast<float>(y) + 0.5f) / size * 2 * half - half;
        for (int x = 0; x < size; ++x) {
            float wx = (static_cast<float>(x) + 0.5f) / size * 2 * half - half;
            float g = WoodGrain(wx, z, 17, 95.0f);
            // Lacquer mellows towards the rims, as on a board that has been played on.
            float edge = std::max(std::fabs(wx), std::fabs(z)) / half;
            float age = std::clamp((edge - 0.78f) / 0.22f, 0.0f, 1.0f);
            Color c = Mix(light, warm, 0.25f + 0.55f * age * age);
            img.Set(x, y, ToRgba(Scaled(c, 1.0f + g)));
        }
    });
}

void PaintHoleRims(BoardCanvas& c) {
    for (int q = 0; q < 4; ++q) {
        Vec2 h = Turn({kHoleCentre, kHoleCentre}, q);
        c.image.FillCircle(c.P(h.x, h.y), c.L(kHoleRadius + 0.0045f), {0.05f, 0.035f, 0.03f, 1});
        c.image.Ring(c.P(h.x, h.y), c.L(kHoleRadius + 0.0052f), c.L(0.0012f), kInk);
    }
}

void PaintBaselines(BoardCanvas& c) {
    // Two lines per side, the outer (cushion side) one bold; red circles close their ends.
    const float outer = kBaselineZ + kBaselineGap * 0.5f, inner = kBaselineZ - kBaselineGap * 0.5f;
    const float endRadius = kBaselineGap * 0.5f;
    const float endX = 0.235f - endRadius;
    for (int q = 0; q < 4; ++q) {
        for (auto [z, width] : {std::pair{outer, 0.0050f}, std::pair{inner, 0.0024f}}) {
            Vec2 a = Turn({-0.235f + endRadius, -z}, q), b = Turn({0.235f - endRadius, -z}, q);
            c.image.Line(c.P(a.x, a.y), c.P(b.x, b.y), c.L(width), kInk);
        }
        for (float sx : {-endX, endX}) {
            Vec2 p = Turn({sx, -kBaselineZ}, q);
            c.image.FillCircle(c.P(p.x, p.y), c.L(endRadius), kRed);
            c.image.Ring(c.P(p.x, p.y), c.L(endRadius - 0.0006f), c.L(0.0013f), kInk);
            c.image.FillCircle(c.P(p.x, p.y), c.L(0.0028f), kDeepRed);
        }
    }
}

// A kite from the centre outwards: the petals of the centre rose.
std::vector<Vec2> Petal(BoardCanvas& c, float angleDeg, float inner, float tip, float halfWidth) {
    float a = angleDeg * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    float shoulder = inner + (tip - inner) * 0.28f;
    std::vector<Vec2> pts;
    for (Vec2 p : {d * inner, d * shoulder + n * halfWidth, d * tip, d * shoulder - n * halfWidth})
        pts.push_back(c.P(p.x, p.y));
    return pts;
}

void PaintCentre(BoardCanvas& c) {
    const float R = kCentreCircleRadius;
    c.image.Ring(c.P(0, 0), c.L(R), c.L(0.0024f), kInk);
    c.image.Ring(c.P(0, 0), c.L(R - 0.0058f), c.L(0.0012f), kInk);
    // Rose: long red petals on the axes and diagonals, short dark ones between them.
    for (int k = 0; k < 8; ++k) {
        float a = 22.5f + 45.0f * static_cast<float>(k);
        c.image.FillPolygon(Petal(c, a, 0.012f, R * 0.55f, 0.0065f), kInk);
    }
    for (int k = 0; k < 8; ++k) {
        float a = 45.0f * static_cast<float>(k);
        c.image.FillPolygon(Petal(c, a, 0.012f, R - 0.0085f, 0.0105f), kInk);
        c.image.FillPolygon(Petal(c, a, 0.013f, R - 0.0105f, 0.0082f), kRed);
    }
    // The queen's spot.
    c.image.FillCircle(c.P(0, 0), c.L(0.016f), kRed);
    c.image.Ring(c.P(0, 0), c.L(0.0155f), c.L(0.0014f), kInk);
    c.image.Ring(c.P(0, 0), c.L(0.0075f), c.L(0.0009f), kInk);
}

void PaintArrows(BoardCanvas& c) {
    const float diag = std::sqrt(0.5f);
    for (int q = 0; q < 4; ++q) {
        Vec2 hole = Turn({kHoleCentre, kHoleCentre}, q);
        Vec2 toCentre = Turn({-diag, -diag}, q);
        Vec2 side{-toCentre.y, toCentre.x};
        Vec2 start = hole + toCentre * (kHoleRadius + 0.026f);
        Vec2 end = hole + toCentre * (kHoleRadius + 0.026f + 0.267f);
        c.image.Line(c.P(start.x, start.y), c.P(end.x, end.y), c.L(0.0025f), kInk);
        // Arrowhead pointing at the hole.
        Vec2 tip = start - toCentre * 0.004f;
        Vec2 back = start + toCentre * 0.014f;
        std::vector<Vec2> head;
        for (Vec2 p : {tip, back + side * 0.0058f, back + toCentre * -0.004f, back - side * 0.0058f})
            head.push_back(c.P(p.x, p.y));
        c.image.FillPolygon(head, kInk);
        // The arc cups the arrow's inner end, opening back towards the hole.
        const float arcR = 0.03175f;
        Vec2 centre = end - toCentre * arcR;
        // Image angles run from +x towards +y, the same sense as board x towards z.
        float facing = std::atan2(toCentre.y, toCentre.x) * kRad2Deg;
        c.image.Arc(c.P(centre.x, centre.y), c.L(arcR), c.L(0.0025f), facing - 115.0f, facing + 115.0f, kInk);
    }
}

void PaintFrameWood(Image& img, float half) {
    const Color dark{0.30f, 0.14f, 0.075f, 1}, rich{0.45f, 0.22f, 0.11f, 1};
    const int size = img.Width();
    ForEachRow(img.Height(), [&](int y) {
        float z = (static_cast<float>(y) + 0.5f) / size * 2 * half - half;
        for (int x = 0; x < size; ++x) {
            float wx = (static_cast<float>(x) + 0.5f) / size * 2 * half - half;
            // Each side is its own plank, grain running along it; the diagonals are the mitres.
            bool alongZ = std::fabs(wx) > std::fabs(z);
            float along = alongZ ? z : wx, across = alongZ ? wx : z;
            std::uint32_t seed = alongZ ? (wx > 0 ? 5u : 6u) : (z > 0 ? 7u : 8u);
            float g = WoodGrain(along, across, seed, 30.0f);
            float band = 0.5f + 0.5f * Noise::Fractal(along * 3.0f, across * 40.0f, seed + 3, 2);
            Color col = Scaled(Mix(dark, rich, band), 1.0f + 1.6f * g);
            // A dark seam along each mitre.
            float mitre = std::fabs(std::fabs(wx) - std::fabs(z)) * size / (2 * half);
            if (mitre < 1.5f) col = Scaled(col, 0.6f + 0.4f * mitre / 1.5f);
            img.Set(x, y, ToRgba(col));
        }
    });
}

}  // namespace

Image BoardArt::PaintBoardTop(int size) {
    size = std::clamp(size, 64, 8192);
    Image img(size, size, {1, 1, 1, 1});
    PaintMaple(img, kHalfSize);
    BoardCanvas c{img, kHalfSize};
    PaintBaselines(c);
    PaintArrows(c);
    PaintCentre(c);
    PaintHoleRims(c);
    return img;
}

Image BoardArt::PaintFrame(int size) {
    size = std::clamp(size, 64, 8192);
    Image img(size, size, {1, 1, 1, 1});
    PaintFrameWood(img, kHalfSize + kFrameWidth);
    return img;
}

Image BoardArt::PaintPieceTop(int size) {
    size = std::clamp(size, 32, 2048);
    Image img(size, size, {1, 1, 1, 1});
    const float s = static_cast<float>(size);
    Vec2 c{s * 0.5f, s * 0.5f};
    // Radii as fractions of the disc; the outer band also colours the bevel and the side.
    const Color groove{0.70f, 0.68f, 0.66f, 1};
    for (auto [r, w] : {std::pair{0.18f, 0.018f}, std::pair{0.46f, 0.022f}, std::pair{0.70f, 0.026f}})
        img.Ring(c, s * 0.5f * r, s * 0.5f * w, groove);
    img.Ring(c, s * 0.5f * 0.83f, s * 0.5f * 0.02f, {0.82f, 0.80f, 0.78f, 1});
    img.AddNoise(0.03f, s / 40.0f, 41);
    return img;
}

Image BoardArt::PaintStrikerTop(int size) {
    size = std::clamp(size, 32, 2048);
    const Color ivory{0.95f, 0.93f, 0.86f, 1}, blue{0.13f, 0.25f, 0.58f, 1};
    Image img(size, size, ivory);
    const float s = static_cast<float>(size), r = s * 0.5f;
    Vec2 c{r, r};
    img.Ring(c, r * 0.80f, r * 0.07f, kRed);
    img.Ring(c, r * 0.67f, r * 0.025f, blue);
    for (int k = 0; k < 8; ++k) {
        float a = (45.0f * static_cast<float>(k)) * kDeg2Rad;
        Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        Color col = k % 2 ? blue : kRed;
        img.FillPolygon({c + d * (r * 0.08f), c + d * (r * 0.22f) + n * (r * 0.07f), c + d * (r * 0.58f),
                         c + d * (r * 0.22f) - n * (r * 0.07f)},
                        col);
    }
    img.FillCircle(c, r * 0.07f, blue);
    img.AddNoise(0.02f, s / 40.0f, 43);
    return img;
}
