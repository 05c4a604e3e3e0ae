// The heads-up display, brought up to date once per frame.
#include "game/Hud.h"

#include <algorithm>

#include "framework/GameSprite.h"
#include "game/Player.h"
#include "game/Slots.h"
#include "game/GameHost.h"
#include "game/GameState.h"

namespace selvira {

// Indexed by slot 0..8. Mega bomb and life have no entry, and HudIconSlot never returns them.
const char* const kPickupIconNames[9] = {
    "Null",         "BonusLaserGun",    "BonusPlasmaGun",    "BonusRocketGun",    "BonusRailGun",
    "BonusShield",  "BonusLaserGun_2x", "BonusPlasmaGun_3x", "BonusRocketGun_2x",
};

namespace {
// Weapon slots in the order the icon search visits them; the last active one wins.
constexpr int32_t kIconSearchOrder[6] = {slPlasma, slRocket, slRail, slTwinLaser, slTriplePlasma, slTwinRocket};
}  // namespace

int32_t HudIconSlot(const std::array<bool, 9>& slotActive) {
  int32_t b = 0;
  for (int32_t slot : kIconSearchOrder)
    if (slotActive[size_t(slot)]) b = slot;
  if (b == 0 && slotActive[slShield]) b = slShield;
  return b;
}

std::string HudSecondsText(int32_t ms) {
  // 9000 ms gives "0" + "9" = "09", and 25500 gives "25". At 100000 ms or more the first part
  // grows, so 123000 gives "123".
  return std::to_string(ms / 10000) + std::to_string((ms / 1000) % 10);
}

void DrawHud(IGameHost& host) {
  TGameState& g = host.GameState();
  host.SetFont(6);
  host.DrawText(std::to_string(g.Level), 106, 43, true, true);
  host.SetFont(7);
  host.DrawTextRight(std::to_string(g.Score), 282, 46);

  // Clamped so that a negative or too-large Lives count still maps onto the three icons.
  const int32_t lives = std::clamp(g.Lives, 0, 3);
  for (int32_t i = 1; i <= 3; ++i)
    if (TMyImageSprite* icon = g.LifeIcons[size_t(i)]) icon->Visible = i <= lives;

  const int32_t b = g.Player ? HudIconSlot(g.Player->SlotActive) : 0;
  if (g.WeaponIcon) g.WeaponIcon->SetPictureCentred(kPickupIconNames[b], 567, 39);
  host.SetFont(8);
  // No seconds are written when no slot is shown.
  if (b > 0) host.DrawText(HudSecondsText(g.Player->SlotTime[size_t(b)]), 515, 46, true, true);
}

}  // namespace selvira
