#pragma once
// Every gameplay picture the game code names, at the size of the game's own
// art, as an in-memory picture list (one grey pattern each): enough for sprites
// to take their sizes and patterns without the generated archives.
#include <cstdint>
#include <vector>

#include "framework/Archive.h"

namespace selvira::testing {

struct TPictureSize {
  const char* Name;
  int32_t Width, Height;  // whole picture
  int32_t PatternWidth;   // 0: one pattern
};

// Every gameplay picture the world code names, at the size of the game's own art.
inline const std::vector<TPictureSize>& GamePictureSizes() {
  static const std::vector<TPictureSize> sizes = {
      {"CosmoStorm", 84, 38, 0},      {"UFO", 96, 64, 0},
      {"Rocketer", 102, 60, 0},       {"Truck", 172, 80, 0},
      {"Destroyer", 40, 20, 0},       {"Mega", 164, 100, 0},
      {"EngineFireR", 256, 64, 64},   {"LaserFireR", 256, 64, 64},
      {"PlasmaFireR", 256, 64, 64},   {"EngineFire", 256, 64, 64},
      {"LaserFire", 256, 64, 64},     {"PlasmaFire", 256, 64, 64},
      {"GroundGunBase", 74, 100, 0},  {"GroundGunTrunk", 74, 100, 0},
      {"GroundRocketBase", 60, 105, 0}, {"GroundRocketTrunk", 60, 105, 0},
      {"Explosion", 640, 80, 80},     {"PlasmaExplosion", 384, 64, 64},
      {"LaserBullet", 25, 5, 0},      {"PlasmaBullet", 384, 64, 64},
      {"RocketBullet", 46, 14, 0},    {"RailBullet", 40, 8, 0},
      {"RailBulletR", 40, 8, 0},      {"RailBulletBody", 40, 8, 0},
      {"Player", 324, 46, 108},       {"PlayerShield", 40, 58, 0},
      {"Panels", 800, 75, 0},         {"PanelLife", 32, 28, 0},
      {"Null", 40, 40, 0},            {"BonusLaserGun", 40, 40, 0},
      {"BonusPlasmaGun", 40, 40, 0},  {"BonusRocketGun", 40, 40, 0},
      {"BonusRailGun", 40, 40, 0},    {"BonusShield", 40, 40, 0},
      {"BonusMegaBomb", 40, 40, 0},   {"BonusLife", 40, 40, 0},
      {"BonusLaserGun_2x", 40, 40, 0}, {"BonusPlasmaGun_3x", 40, 40, 0},
      {"BonusRocketGun_2x", 40, 40, 0}, {"Hills1", 800, 115, 0},
      {"Hills2", 800, 105, 0},        {"Hills3", 800, 102, 0},
      {"SkyTile", 200, 600, 0},
  };
  return sizes;
}

inline std::vector<TArchivePicture> GamePictures() {
  std::vector<TArchivePicture> items;
  for (const TPictureSize& s : GamePictureSizes()) {
    TArchivePicture p;
    p.Name = s.Name;
    p.PatternWidth = s.PatternWidth;
    p.PatternHeight = s.PatternWidth > 0 ? s.Height : 0;
    p.Transparent = true;
    p.TransparentColor = 0;
    p.Picture.Resize(s.Width, s.Height);
    p.Picture.Fill(0x808080);
    items.push_back(std::move(p));
  }
  return items;
}

}  // namespace selvira::testing
