#pragma once
// The drawing layers: the Z every sprite of the menus, the game and the
// message window is given. Larger is drawn later, on top. Several layers share
// a value on purpose (the far hills and the menu panels are both 3): the menus
// and the game never show those sprites together.
#include <cstdint>

namespace selvira {

enum TLayer : int32_t {
  zSky = 2,            // the shared scrolling sky
  zFarHills = 3,       // hill layers, far to near
  zMiddleHills = 4,
  zGroundHills = 5,    // the ground; turrets and pick-ups move with it
  zMenuPanel = 3,      // options, high-score and help panels
  zMenuButtons = 4,    // menu logos and buttons
  zMenuCursor = 5,     // the options text field's cursor
  zCraft = 6,          // enemy craft, their flames, ground turrets and turret flashes
  zHeavyShots = 7,     // the heavy craft's flashes and shots
  zPlayerShots = 9,    // player bullets, pick-ups and the HUD frame
  zShip = 10,          // the ship, its engine flames, life and weapon icons
  zShipFlash = 11,     // the ship's muzzle flash and shield
  zExplosions = 13,    // exploding plasma balls and rockets
  zWindow = 14,        // the message window's picture
  zWindowButtons = 15  // its Yes and No, and the name entry's cursor
};

}  // namespace selvira
