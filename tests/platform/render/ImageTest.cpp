#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/LineBatch.h"
#include "platform/render/Noise.h"
#include "platform/render/PngFile.h"

namespace {

// Total coverage painted: the sum of alpha over the image, in pixels.
double PaintedArea(const Image& img) {
    double s = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) s += img.At(x, y).a / 255.0;
    return s;
}

std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

}  // namespace

TEST(Image, ShapesCoverTheirAreaWithSoftEdges) {
    const Color ink{1, 1, 1, 1};
    const float pi = kPi;
    struct Row {
        const char* name;
        void (*paint)(Image&, Color);
        double area;
    };
    const Row rows[] = {
        {"circle", [](Image& i, Color c) { i.FillCircle({50, 50}, 20, c); }, pi * 400},
        {"ring", [](Image& i, Color c) { i.Ring({50, 50}, 30, 4, c); }, pi * (32 * 32 - 28 * 28)},
        {"line", [](Image& i, Color c) { i.Line({10, 20}, {90, 80}, 6, c); }, 100 * 6 + pi * 9},
        {"half arc", [](Image& i, Color c) { i.Arc({50, 50}, 30, 4, 0, 180, c); },
         pi * (32 * 32 - 28 * 28) / 2 + pi * 4},
        {"rectangle at fractional edges", [](Image& i, Color c) { i.FillRect({10.25f, 20.5f}, {30.75f, 40}, c); },
         20.5 * 19.5},
        {"triangle", [](Image& i, Color c) { i.FillPolygon({{10, 10}, {90, 10}, {50, 70}}, c); }, 80 * 60 / 2.0},
        {"square, other winding", [](Image& i, Color c) { i.FillPolygon({{20, 20}, {20, 60}, {60, 60}, {60, 20}}, c); },
         1600},
    };
    for (const Row& r : rows) {
        Image img(100, 100);
        r.paint(img, ink);
        EXPECT_NEAR(PaintedArea(img), r.area, r.area * 0.01 + 2) << r.name;
    }
    Image img(100, 100);
    img.FillCircle({50.5f, 50.5f}, 20, ink);
    EXPECT_EQ(img.At(50, 50).a, 255);
    EXPECT_EQ(img.At(50, 10).a, 0);
    int partial = img.At(70, 50).a;  // its centre lies on the rim
    EXPECT_GT(partial, 40);
    EXPECT_LT(partial, 215);
}

TEST(Image, ArcRunsFromPlusXTowardsPlusY) {
    Image img(100, 100);
    img.Arc({50, 50}, 30, 3, 0, 90, {1, 1, 1, 1});
    EXPECT_EQ(img.At(80, 50).a, 255) << "start at +x";
    EXPECT_EQ(img.At(50, 80).a, 255) << "end at +y";
    EXPECT_EQ(img.At(71, 71).a, 255) << "between them";
    EXPECT_EQ(img.At(50, 20).a, 0) << "the other half stays clear";
    EXPECT_EQ(img.At(20, 50).a, 0);
}

TEST(Image, BlendsOverWhatIsThereAndIgnoresOutOfRange) {
    Image img(4, 4, {0, 0, 1, 1});
    img.Blend(1, 1, {1, 0, 0, 1}, 0.5f);
    Rgba8 p = img.At(1, 1);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.b, 128, 1);
    EXPECT_EQ(p.a, 255);
    // Painting onto transparency keeps the colour and takes the alpha.
    Image clear(4, 4);
    clear.Blend(0, 0, {1, 0.5f, 0, 1}, 0.25f);
    EXPECT_EQ(clear.At(0, 0), (Rgba8{255, 128, 0, 64}));
    img.Set(-1, 2, {1, 2, 3, 4});
    img.Blend(4, 0, {1, 1, 1, 1}, 1);
    img.FillCircle({-50, -50}, 10, {1, 1, 1, 1});
    EXPECT_EQ(img.At(-1, 2), Rgba8{});
    EXPECT_EQ(img.At(0, 0), (Rgba8{0, 0, 255, 255}));
}

TEST(Noise, IsDeterministicSmoothAndInRange) {
    float lo = 1, hi = -1;
    for (int i = 0; i < 2000; ++i) {
        float x = i * 0.173f, y = i * 0.071f;
        float v = Noise::Fractal(x, y, 7, 4);
        ASSERT_EQ(v, Noise::Fractal(x, y, 7, 4));
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        // Smooth: a tiny step changes the value by a tiny amount.
        ASSERT_NEAR(Noise::Value(x, y, 3), Noise::Value(x + 1e-3f, y, 3), 0.02f);
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, -0.3f) << "uses its range";
    EXPECT_GT(hi, 0.3f);
    EXPECT_NE(Noise::Value(0.5f, 0.5f, 1), Noise::Value(0.5f, 0.5f, 2)) << "seeds differ";
}

TEST(PngFile, RoundTripsPixelsAndRejectsBadFiles) {
    Image img(37, 21, {0.2f, 0.4f, 0.6f, 1});
    img.FillCircle({10, 10}, 6, {1, 0, 0, 0.5f});
    std::string path = TempPath("roundtrip.png");
    ASSERT_TRUE(PngFile::Write(img, path));
    auto back = PngFile::Read(path);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->Width(), 37);
    ASSERT_EQ(back->Height(), 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(back->At(x, y), img.At(x, y)) << x << "," << y;

    std::string junk = TempPath("junk.png");
    std::ofstream(junk) << "not a picture";
    EXPECT_FALSE(PngFile::Read(junk).has_value());
    EXPECT_FALSE(PngFile::Read(TempPath("missing.png")).has_value());
    EXPECT_FALSE(PngFile::Write(img, "/nonexistent-dir/x.png"));
    EXPECT_FALSE(PngFile::Write(Image(), TempPath("empty.png")));
    std::remove(path.c_str());
    std::remove(junk.c_str());
}

// The row writer makes the same file a whole-picture write does, and a short or unwritable file fails.
TEST(PngFile, RowWriterWritesTopRowFirstAndFailsShortOrUnwritableFiles) {
    Image img(37, 21, {0.2f, 0.4f, 0.6f, 1});
    img.FillCircle({10, 10}, 6, {1, 0, 0, 0.5f});
    const std::string path = TempPath("rows.png");
    {
        PngFile::RowWriter png(path, 37, 21);
        ASSERT_TRUE(png.Ok());
        for (int y = 0; y < 21; ++y) ASSERT_TRUE(png.WriteRow(img.Data() + static_cast<std::size_t>(y) * 37 * 4));
        EXPECT_FALSE(png.WriteRow(img.Data())) << "a row beyond the height";
        ASSERT_TRUE(png.Finish());
    }
    auto back = PngFile::Read(path);
    ASSERT_TRUE(back.has_value());
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(back->At(x, y), img.At(x, y)) << x << "," << y;

    PngFile::RowWriter shortFile(path, 37, 21);
    EXPECT_TRUE(shortFile.WriteRow(img.Data()));
    EXPECT_FALSE(shortFile.Finish());
    EXPECT_FALSE(PngFile::RowWriter("/nonexistent-dir/x.png", 37, 21).Ok());
    EXPECT_FALSE(PngFile::RowWriter(TempPath("empty.png"), 0, 21).Ok());
    std::remove(path.c_str());
}

TEST(LineBatch, RibbonHasTheWidthAndFacesTheEye) {
    LineStrip s;
    s.points = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0.5f}, {0.2f, 0, 0.8f}};
    s.width = 0.01f;
    s.color = {0, 1, 1, 0.5f};
    std::vector<LineVertex> v;
    Vec3 eye{0, 1, -0.5f};
    LineBatch::AppendRibbon(s, eye, v);
    ASSERT_EQ(v.size(), 12u) << "two segments once the repeated point is dropped";
    // The first edge is across the line, flat on the board when seen from above.
    Vec3 across = v[1].position - v[0].position;
    EXPECT_NEAR(across.Length(), 0.01f, 1e-5f);
    EXPECT_NEAR(Dot(across, Vec3{0, 0, 1}), 0.0f, 1e-6f);
    for (std::size_t i = 0; i < v.size(); i += 3) {
        Vec3 n = Cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        EXPECT_GT(std::fabs(Dot(n.Normalized(), (eye - v[i].position).Normalized())), 0.5f) << "faces the eye";
        EXPECT_EQ(v[i].color, s.color);
    }
    std::vector<LineVertex> none;
    LineBatch::AppendRibbon(LineStrip{{{1, 1, 1}, {1, 1, 1}}, {}, 0.01f}, eye, none);
    LineBatch::AppendRibbon(LineStrip{{{0, 0, 0}, {1, 0, 0}}, {}, 0.0f}, eye, none);
    EXPECT_TRUE(none.empty());
}
