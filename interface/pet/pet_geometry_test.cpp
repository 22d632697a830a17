#include "pet/pet_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace drovix::pet {
namespace {

const Monitor kFullHd{QRect(0, 0, 1920, 1080), 1.0};
const Monitor kRightHiDpi{QRect(1920, 0, 2880, 1620), 1.5};

TEST(CompactSize, FollowsThePetScaleWithinItsLimits) {
    struct Case {
        double scale;
        QSize size;
    };
    for (const Case& c : {Case{1, {208, 220}}, Case{0.5, {150, 162}}, Case{2, {324, 336}}, Case{0.1, {150, 162}},
                          Case{7, {324, 336}}, Case{std::nan(""), {208, 220}},
                          Case{std::numeric_limits<double>::infinity(), {208, 220}}})
        EXPECT_EQ(compactSize(c.scale), c.size) << c.scale;
}

TEST(PlaceCompact, FirstStartSitsInTheBottomRightCorner) {
    const auto position = placeCompact(std::nullopt, compactSize(1), {kFullHd}, kFullHd);
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, QPoint(1678, 816));  // 34 px from the right, 44 px from the bottom

    // The margins grow with the scale factor.
    const auto scaled = placeCompact(std::nullopt, compactSize(1), {kRightHiDpi}, kRightHiDpi);
    EXPECT_EQ(*scaled, QPoint(1920 + 2880 - 312 - 51, 1620 - 330 - 66));
}

TEST(PlaceCompact, SavedPositionIsClampedOntoTheMonitorHoldingItsCentre) {
    // Centre on the right-hand monitor, bottom edge hanging off it.
    const auto moved = placeCompact(QPoint(3000, 1400), compactSize(1), {kFullHd, kRightHiDpi}, kFullHd);
    EXPECT_EQ(*moved, QPoint(3000, 1620 - 330));

    // The window standing on the 1x monitor is half as large again on the
    // 1.5x one it goes to, and is clamped at that size.
    const auto rightEdge = placeCompact(QPoint(4600, 1400), compactSize(1), {kFullHd, kRightHiDpi}, kFullHd);
    EXPECT_EQ(*rightEdge, QPoint(1920 + 2880 - 312, 1620 - 330));

    // A monitor that is gone: the window comes back onto the current one.
    const auto rescued = placeCompact(QPoint(5000, -400), QSize(208, 220), {kFullHd}, kFullHd);
    EXPECT_EQ(*rescued, QPoint(1920 - 208, 0));

    // Nothing known about monitors: not placed.
    EXPECT_FALSE(placeCompact(QPoint(10, 10), QSize(208, 220), {}, std::nullopt));
    EXPECT_FALSE(placeCompact(std::nullopt, QSize(208, 220), {}, std::nullopt));
}

TEST(PlaceCompact, TheCornerOfAMonitorBesideThePrimaryIsItsOwn) {
    // Where the pet goes when its monitor is unplugged, and on first start.
    EXPECT_EQ(bottomRightCorner(kFullHd, compactSize(2)), QPoint(1920 - 324 - 34, 1080 - 336 - 44));
    EXPECT_EQ(bottomRightCorner(kRightHiDpi, compactSize(1)), QPoint(1920 + 2880 - 312 - 51, 1620 - 330 - 66));
}

TEST(ScreenCoordinates, ScaleFromTheScreensOwnCorner) {
    struct Case {
        QPoint logical, origin;
        double scale;
        QPoint physical;
    };
    for (const Case& c : {Case{{100, 50}, {0, 0}, 1.0, {100, 50}}, Case{{100, 50}, {0, 0}, 2.0, {200, 100}},
                          // A 2x screen right of a 1920 px wide one starts at 1920 in both.
                          Case{{1920, 0}, {1920, 0}, 2.0, {1920, 0}}, Case{{2020, 50}, {1920, 0}, 2.0, {2120, 100}},
                          Case{{1000, 1180}, {-1280, 1080}, 1.25, {1570, 1205}}}) {
        EXPECT_EQ(logicalToPhysical(c.logical, c.origin, c.scale), c.physical) << c.scale;
        EXPECT_EQ(physicalToLogical(c.physical, c.origin, c.scale), c.logical) << c.scale;
    }
}

TEST(ResizeKeepingCentre, KeepsTheCentreAndStaysOnTheMonitor) {
    const WindowGeometry compact{QPoint(1678, 816), QSize(208, 220)};
    const auto bigger = resizeKeepingCentre(compact, compactSize(2), 1.0, std::nullopt);
    EXPECT_EQ(bigger.size, QSize(324, 336));
    EXPECT_EQ(bigger.position, QPoint(1620, 758));

    // Growing in the corner pushes the window back inside the monitor.
    const WindowGeometry corner{QPoint(1712, 860), QSize(208, 220)};
    const auto clamped = resizeKeepingCentre(corner, compactSize(2), 1.0, kFullHd);
    EXPECT_EQ(clamped.position, QPoint(1920 - 324, 1080 - 336));

    const auto hiDpi = resizeKeepingCentre({QPoint(2000, 100), QSize(312, 330)}, QSize(150, 162), 1.5, kRightHiDpi);
    EXPECT_EQ(hiDpi.size, QSize(225, 243));
    EXPECT_EQ(hiDpi.position, QPoint(2044, 144));
}

TEST(FitAndCentre, CapsToTheMonitorLessAMargin) {
    const auto fit = fitAndCentre(QSize(980, 700), kFullHd);
    EXPECT_EQ(fit.logicalSize, QSize(980, 700));
    EXPECT_EQ(*fit.position, QPoint(470, 190));

    const Monitor small{QRect(0, 0, 800, 600), 1.0};
    EXPECT_EQ(fitAndCentre(QSize(980, 700), small).logicalSize, QSize(776, 576));
    const Monitor tiny{QRect(0, 0, 320, 240), 1.0};
    EXPECT_EQ(fitAndCentre(QSize(980, 700), tiny).logicalSize, QSize(360, 280));

    const auto unknown = fitAndCentre(QSize(980, 700), std::nullopt);
    EXPECT_EQ(unknown.logicalSize, QSize(980, 700));
    EXPECT_FALSE(unknown.position);
}

TEST(StoredValues, UnusableTextsAreIgnored) {
    EXPECT_EQ(parseStoredPosition(std::string(R"({"x":12,"y":-40})")), QPoint(12, -40));
    for (const char* bad : {"", "{", "null", R"({"x":12})", R"({"x":"12","y":3})", R"({"x":1e400,"y":0})", "[1,2]"})
        EXPECT_FALSE(parseStoredPosition(std::string(bad))) << bad;
    EXPECT_FALSE(parseStoredPosition(std::nullopt));

    struct Case {
        const char* text;
        QSize size;
    };
    for (const Case& c : {Case{R"({"width":1200,"height":800})", {1200, 800}},
                          Case{R"({"width":360,"height":280})", {360, 280}},
                          Case{R"({"width":1600,"height":1100})", {1600, 1100}},
                          Case{R"({"width":2000,"height":900})", {980, 700}},
                          Case{R"({"width":359,"height":900})", {980, 700}},
                          Case{R"({"width":800,"height":1101})", {980, 700}},
                          Case{"not json", {980, 700}}})
        EXPECT_EQ(parseStoredExpandedSize(std::string(c.text)), c.size) << c.text;

    EXPECT_EQ(parseStoredPosition(storedPositionText(QPoint(-1920, 5))), QPoint(-1920, 5));
    EXPECT_EQ(parseStoredExpandedSize(storedSizeText(QSize(700, 500))), QSize(700, 500));
}

}  // namespace
}  // namespace drovix::pet
