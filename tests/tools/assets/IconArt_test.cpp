// Checks the application icons the asset generator draws for the desktop:
// every size is there with the right dimensions and a transparent outside,
// and the smallest still shows a bright fighter, wider than tall, on a dark tile.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace selvira {
namespace {

const std::string kIconDir = std::string(SELVIRA_GAME_DIR) + "/../icons/hicolor";
constexpr const char* kIconName = "org.selvira.Selvira";
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

struct TIcon {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
  uint8_t At(int x, int y, int channel) const { return Rgba[(size_t(y) * Width + x) * 4 + channel]; }
  double Luma(int x, int y) const { return 0.3 * At(x, y, 0) + 0.59 * At(x, y, 1) + 0.11 * At(x, y, 2); }
};

// Reads a PNG as 8-bit RGBA; an empty icon when it cannot be read.
TIcon ReadIcon(int size) {
  const std::string px = std::to_string(size);
  const std::string path = kIconDir + "/" + px + "x" + px + "/apps/" + kIconName + ".png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TIcon icon;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return icon;
  image.format = PNG_FORMAT_RGBA;
  icon.Rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, icon.Rgba.data(), 0, nullptr)) return {};
  icon.Width = int(image.width);
  icon.Height = int(image.height);
  return icon;
}

TEST(AppIcons, EverySizeIsASquareWithTransparentCorners) {
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    const TIcon icon = ReadIcon(size);
    ASSERT_EQ(icon.Width, size) << "missing or unreadable (the build's app_icons target draws them)";
    ASSERT_EQ(icon.Height, size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(icon.At(x, y, 3), 0) << "corner " << x << "," << y;
    int opaque = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) opaque += icon.At(x, y, 3) == 255;
    // The rounded tile covers most of the square.
    EXPECT_GT(opaque, size * size * 7 / 10);
  }
}

// Readable at the smallest sizes: a bright shape on a dark tile, clearly
// wider than tall (a fighter flying right), neither a speck nor a blot.
TEST(AppIcons, SmallSizesShowABrightFighterOnADarkTile) {
  for (int size : {16, 22, 24, 32}) {
    SCOPED_TRACE(size);
    const TIcon icon = ReadIcon(size);
    ASSERT_EQ(icon.Width, size);
    int bright = 0, dark = 0, left = size, right = -1, top = size, bottom = -1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        if (icon.At(x, y, 3) < 255) continue;
        const double l = icon.Luma(x, y);
        if (l >= 150) {
          ++bright;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        } else if (l < 60) {
          ++dark;
        }
      }
    const int area = size * size;
    EXPECT_GT(bright, area / 8) << "the fighter is too small or too dim";
    EXPECT_LT(bright, area / 2) << "the fighter fills the tile";
    EXPECT_GT(dark, area / 4) << "the tile is not dark enough for contrast";
    const int w = right - left + 1, h = bottom - top + 1;
    EXPECT_GE(w, size * 6 / 10);
    EXPECT_GT(w * 10, h * 12) << "the bright shape is " << w << " x " << h;
  }
}

}  // namespace
}  // namespace selvira
