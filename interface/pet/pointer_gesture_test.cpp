#include "pet/pointer_gesture.h"

#include <gtest/gtest.h>

namespace drovix::pet {
namespace {

TEST(PointerGesture, ThreePixelsExpandFourPixelsDrag) {
    PointerGesture small;
    small.press({50, 50}, true, false);
    EXPECT_FALSE(small.move({53, 50}));
    EXPECT_TRUE(small.release(true, false));

    PointerGesture pulled;
    pulled.press({50, 50}, true, false);
    EXPECT_EQ(pulled.move({50, 54}), "runright");  // straight down counts as "at or right of"
    EXPECT_TRUE(pulled.dragging());
    EXPECT_FALSE(pulled.move({80, 54}));  // one drag start per press
    EXPECT_FALSE(pulled.release(true, false));

    PointerGesture diagonal;  // 3 px across and 3 px down is 4.24 px away
    diagonal.press({50, 50}, true, false);
    EXPECT_EQ(diagonal.move({47, 53}), "runleft");
}

TEST(PointerGesture, ButtonsAndOtherMouseButtonsNeitherDragNorExpand) {
    PointerGesture onButton;
    onButton.press({190, 20}, true, true);
    EXPECT_FALSE(onButton.move({150, 60}));
    EXPECT_FALSE(onButton.release(true, true));

    PointerGesture releasedOnButton;
    releasedOnButton.press({50, 50}, true, false);
    EXPECT_FALSE(releasedOnButton.release(true, true));

    PointerGesture secondary;
    secondary.press({50, 50}, false, false);
    EXPECT_FALSE(secondary.move({90, 50}));
    EXPECT_FALSE(secondary.release(false, false));

    PointerGesture noPress;
    EXPECT_FALSE(noPress.release(true, false));
}

TEST(PointerGesture, WindowMovesTurnTheRunOnlyWhileDragged) {
    PointerGesture gesture;
    EXPECT_FALSE(gesture.windowMoved(100));  // a move of our own: no run
    EXPECT_FALSE(gesture.windowMoved(300));

    gesture.press({50, 50}, true, false);
    ASSERT_TRUE(gesture.move({60, 50}));
    EXPECT_FALSE(gesture.windowMoved(500));  // first x seen
    EXPECT_FALSE(gesture.windowMoved(499));  // under 2 px
    EXPECT_EQ(gesture.windowMoved(498), "runleft");  // the small steps add up
    EXPECT_EQ(gesture.windowMoved(510), "runright");

    gesture.dragEnded();
    EXPECT_FALSE(gesture.dragging());
    EXPECT_FALSE(gesture.pressed());
    EXPECT_FALSE(gesture.windowMoved(600));
}

}  // namespace
}  // namespace drovix::pet
