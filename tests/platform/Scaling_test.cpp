// Where the picture lands on a screen, and keys by name.
#include <gtest/gtest.h>

#include "platform/KeyNames.h"
#include "platform/Scaling.h"

namespace selvira {
namespace {

// DestinationRect places the 800x600 picture on a WxH screen and centres it. Integer mode takes
// the largest whole k with 800k <= W and 600k <= H; for 2560x1440 that is k = 2, giving 1600x1200
// at ((2560-1600)/2, (1440-1200)/2) = (480, 120). Fit scales to the tighter side, so 1920x1080
// gives 1440x1080 at x = 240.
TEST(ScalingTest, IntegerScaleTakesTheLargestWholeMultipleAndFitFillsTheScreen) {
  struct TCase {
    int W, H;
    TScaleMode Mode;
    TDestination Want;
  } cases[] = {
      {2560, 1440, TScaleMode::Integer, {480, 120, 1600, 1200}},  // 2x
      {1920, 1080, TScaleMode::Integer, {560, 240, 800, 600}},    // 1x: 2x would be 1200 high
      {1600, 1200, TScaleMode::Integer, {0, 0, 1600, 1200}},
      {3840, 2160, TScaleMode::Integer, {720, 180, 2400, 1800}},  // 3x: 4x would be 2400 high
      {800, 600, TScaleMode::Integer, {0, 0, 800, 600}},
      {640, 480, TScaleMode::Integer, {0, 0, 640, 480}},          // smaller than the picture: fitted
      {1920, 1080, TScaleMode::Fit, {240, 0, 1440, 1080}},        // pillar-boxed
      {1280, 1024, TScaleMode::Fit, {0, 32, 1280, 960}},          // letter-boxed
      {800, 600, TScaleMode::Fit, {0, 0, 800, 600}},
      {0, 0, TScaleMode::Integer, {0, 0, 800, 600}},
  };
  // A 0x0 screen yields the picture unscaled at the origin.
  for (const TCase& c : cases) {
    // Labels any failure with the screen size of the case being checked.
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    const TDestination d = DestinationRect(c.W, c.H, c.Mode);
    EXPECT_EQ(d, c.Want) << d.X << "," << d.Y << " " << d.W << "x" << d.H;
  }
}

// Name lookup ignores letter case ("down", "w"), maps several names to one code (Enter and Keypad
// Enter to Return, both Ctrl keys to Control), and returns 0 for unknown, empty or unmapped names
// such as "Left Gui".
TEST(KeyNamesTest, SdlNamesGiveTheGameKeyCodes) {
  struct TCase {
    const char* Name;
    int Key;
  } cases[] = {
      {"Up", vk::Up},           {"down", vk::Down},        {"Space", vk::Space},     {"Return", vk::Return},
      {"Enter", vk::Return},    {"Keypad Enter", vk::Return}, {"Escape", vk::Escape}, {"Esc", vk::Escape},
      {"Left Ctrl", vk::Control}, {"Right Ctrl", vk::Control}, {"Ctrl", vk::Control}, {"Left Shift", vk::Shift},
      {"P", 'P'},               {"w", 'W'},                {"5", '5'},               {"Keypad 8", 0x68},
      {"F12", vk::F1 + 11},     {"PageUp", 0x21},          {";", 0xBA},              {"Hyperspace", 0},
      {"", 0},                  {"Left Gui", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(VirtualKeyFromName(c.Name), c.Key) << c.Name;
}

}  // namespace
}  // namespace selvira
