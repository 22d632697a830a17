// Where the compact popover opens beside the pet, across monitors and scales.
#include "pet/popover_placement.h"

#include <gtest/gtest.h>

namespace drovix::pet {
namespace {

struct PlacementCase {
    const char* name;
    PopoverMode mode;
    WindowGeometry pet;
    double scale;
    std::optional<Monitor> monitor;
    QSize logical;
    QPoint expected;
};

const Monitor kFullHd{QRect(0, 0, 1920, 1080), 1};

TEST(PopoverPlacement, BesideThePetOnItsMonitor) {
    const PlacementCase cases[] = {
        {"left of the pet with a gap", PopoverMode::Positions, {{1000, 500}, {208, 220}}, 1, kFullHd, {188, 130},
         {1000 - 188 - 8, 508}},
        {"at the left edge opens on the right", PopoverMode::Positions, {{50, 300}, {208, 220}}, 1, kFullHd,
         {188, 130}, {50 + 208 + 8, 308}},
        {"exactly fitting on the left stays left", PopoverMode::Positions, {{196, 300}, {208, 220}}, 1, kFullHd,
         {188, 130}, {0, 308}},
        {"right side held inside a narrow monitor", PopoverMode::Positions, {{100, 0}, {208, 220}}, 1,
         Monitor{QRect(0, 0, 400, 800), 1}, {188, 130}, {400 - 188, 8}},
        {"near the bottom the popover's bottom stays on screen", PopoverMode::News, {{1000, 1000}, {208, 220}}, 1,
         kFullHd, {278, 322}, {1000 - 278 - 8, 1080 - 322}},
        {"taller than the monitor keeps its top", PopoverMode::News, {{1000, 100}, {208, 220}}, 1,
         Monitor{QRect(0, 50, 1920, 200), 1}, {278, 322}, {1000 - 278 - 8, 50}},
        {"second monitor's left edge", PopoverMode::Positions, {{1930, 100}, {208, 220}}, 1,
         Monitor{QRect(1920, 0, 1920, 1080), 1}, {188, 130}, {1930 + 208 + 8, 108}},
        {"scale 2 in physical pixels", PopoverMode::News, {{2000, 400}, {416, 440}}, 2,
         Monitor{QRect(0, 0, 3840, 2160), 2}, {278, 322}, {2000 - 556 - 16, 416}},
        {"scale 1.25 rounds size and gap", PopoverMode::Positions, {{1000, 400}, {260, 275}}, 1.25,
         Monitor{QRect(0, 0, 2400, 1350), 1.25}, {188, 130}, {1000 - 235 - 10, 410}},
        {"unknown monitor: right side without limit, top at 0", PopoverMode::Positions, {{100, 700}, {208, 220}}, 1,
         std::nullopt, {188, 130}, {100 + 208 + 8, 0}},
        {"unknown monitor: left when x stays at or above 0", PopoverMode::Positions, {{5000, 700}, {208, 220}}, 1,
         std::nullopt, {188, 130}, {5000 - 188 - 8, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PopoverGeometry got = placePopover(c.mode, c.pet, c.scale, c.monitor);
        EXPECT_EQ(got.logicalSize, c.logical);
        EXPECT_EQ(got.position, c.expected);
    }
}

TEST(PopoverPlacement, ModesByName) {
    EXPECT_EQ(popoverModeNamed("positions"), PopoverMode::Positions);
    EXPECT_EQ(popoverModeNamed("news"), PopoverMode::News);
    EXPECT_EQ(popoverModeNamed("News"), std::nullopt);
    EXPECT_EQ(popoverModeNamed(""), std::nullopt);
    EXPECT_STREQ(popoverModeName(PopoverMode::News), "news");
}

}  // namespace
}  // namespace drovix::pet
