/*
 * Checks that boxes sharing only an edge do not count as overlapping.
 */
#include <gtest/gtest.h>
#include "core/Surface.h"
using namespace selvira;
TEST(Rect, EdgeTouchingBoxesDoNotOverlap) {
  EXPECT_FALSE(OverlapRect({0, 0, 10, 10}, {10, 0, 20, 10}));
  EXPECT_TRUE(OverlapRect({0, 0, 10, 10}, {9, 9, 20, 20}));
}
