#pragma once
// Every picture of the game, each drawn by one function into an RGBA canvas.
// The help pages reuse the gameplay pictures, so the functions are shared here.
#include <functional>
#include <string>
#include <vector>

#include "Painter.h"

namespace selvira::assets {

// Scenery (SceneryArt.cpp)
TCanvas DrawSkyTile();             // 200 x 600, tiles seamlessly left-right
TCanvas DrawHills(int layer);      // 1 near ground 800x115, 2 mid 800x105, 3 far 800x102
TCanvas DrawPanels();              // the HUD bar, 800 x 75

// Ships and ground turrets (CraftArt.cpp)
TCanvas DrawPlayer(int pattern);   // 108 x 46: 0 level, 1 nose down, 2 nose up
TCanvas DrawPanelLife();           // 32 x 28
TCanvas DrawCosmoStorm();          // 84 x 38
TCanvas DrawUfo();                 // 96 x 64
TCanvas DrawRocketer();            // 102 x 60
TCanvas DrawTruck();               // 172 x 80
TCanvas DrawDestroyer();           // 40 x 20
TCanvas DrawMega();                // 164 x 100
TCanvas DrawTurretBase(bool rocket);   // gun 74 x 100 (pivot 37,63), launcher 60 x 105 (30,78)
TCanvas DrawTurretTrunk(bool rocket);

// Shots, flames and bursts (EffectArt.cpp)
TCanvas DrawEngineFire(int frame);               // 64 x 64, jet to the left from x 28, row 33
TCanvas DrawMuzzleFlash(bool plasma, int frame); // 64 x 64, core at (34, 32), rays to the right
TCanvas DrawPlayerShield();                      // 40 x 58
TCanvas DrawLaserBullet();                       // 25 x 5
TCanvas DrawPlasmaBall(int frame);               // 64 x 64, ball at (32, 32)
TCanvas DrawRocket();                            // 46 x 14, nose right
TCanvas DrawRailHead();                          // 40 x 8, tip right
TCanvas DrawRailBody();                          // 40 x 8, tiles left-right
TCanvas DrawExplosion(int frame);                // 80 x 80, frames 0..7
TCanvas DrawPlasmaExplosion(int frame);          // 64 x 64, frames 0..5
TCanvas DrawBonus(int kind);                     // 40 x 40, kinds 0..9 in pick-up order

// Menus (MenuArt.cpp) and help pages (HelpArt.cpp)
TCanvas DrawUpLogo();
TCanvas DrawDownLogo();
// A menu button plate with its caption, lit (active) or dim.
// arrow: -1 a left arrow before the caption, 1 a right arrow after it.
TCanvas DrawButton(int width, int height, const std::string& caption, bool lit, int arrow = 0);
TCanvas DrawWindow();
TCanvas DrawYesNo(const std::string& caption);   // both patterns side by side
TCanvas DrawCursor();
TCanvas DrawOptionsPanel();
TCanvas DrawOptionsRow(bool lit);
TCanvas DrawStateWord(int width, const std::string& word, bool lit);  // 32 tall
TCanvas DrawScoresPanel();
TCanvas DrawHelpPage(int page);                  // 1..3
// Frame of a 560 x 380 menu panel with a title; shared by options, scores and help.
TCanvas DrawPanelFrame(const std::string& title);

// Places `count` equal-size frames, frame(0) .. frame(count - 1), in one row.
TCanvas Strip(int count, const std::function<TCanvas(int)>& frame);

}  // namespace selvira::assets
