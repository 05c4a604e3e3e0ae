// Assembles the two picture lists from the drawing functions and writes the archives.
#include "PictureAssets.h"

#include <functional>
#include <string>

#include "Art.h"

namespace selvira::assets {

namespace {

// Chooses whether a canvas is converted with Keyed, which gives transparency, or with Opaque.
enum class TKeying { Keyed, Opaque };

// Packs one canvas as an archive entry. With patterns above 1, the canvas is treated as a row of
// equal frames: a 240-wide canvas with 3 patterns gets 80-wide patterns at full height. With 1,
// the pattern fields are left at their defaults.
TPictureItemDesc Item(const std::string& name, const TCanvas& canvas, int patterns = 1,
                      TKeying keying = TKeying::Keyed) {
  TPictureItemDesc item;
  item.Name = name;
  if (patterns > 1) {
    item.PatternWidth = canvas.Width() / patterns;
    item.PatternHeight = canvas.Height();
  }
  // The Transparent flag and the conversion both follow keying, so keyed pictures always carry the
  // flag.
  item.Transparent = keying == TKeying::Keyed;
  item.Picture = keying == TKeying::Keyed ? canvas.Keyed() : canvas.Opaque();
  return item;
}

// Adds two entries per button, stem_A drawn with the flag true and stem_I with it false, at the
// same size and with the same caption. arrow is passed through to DrawButton.
void AddButton(std::vector<TPictureItemDesc>& list, const std::string& stem, int w, int h,
               const std::string& caption, int arrow = 0) {
  list.push_back(Item(stem + "_A", DrawButton(w, h, caption, true, arrow)));
  list.push_back(Item(stem + "_I", DrawButton(w, h, caption, false, arrow)));
}

// Entries are appended in a fixed order, and that order is the order handed to
// WritePictureArchive.
std::vector<TPictureItemDesc> MenuList() {
  std::vector<TPictureItemDesc> list;
  list.push_back(Item("UpLogo", DrawUpLogo()));
  list.push_back(Item("DownLogo", DrawDownLogo()));
  list.push_back(Item("Plasma", DrawPlasmaBall(0)));
  const char* mainCaptions[] = {"НОВАЯ ИГРА", "НАСТРОЙКИ", "РЕКОРДЫ", "ПОМОЩЬ", "ДРУГИЕ ИГРЫ", "ВЫХОД"};
  // The six captions yield MM_1 to MM_6, each 280 by 44.
  for (int i = 0; i < 6; ++i) AddButton(list, "MM_" + std::to_string(i + 1), 280, 44, mainCaptions[i]);
  list.push_back(Item("Window", DrawWindow()));
  // Yes and No are each split into two patterns side by side.
  list.push_back(Item("Yes", DrawYesNo("ДА"), 2));
  list.push_back(Item("No", DrawYesNo("НЕТ"), 2));
  list.push_back(Item("Cursor", DrawCursor()));
  list.push_back(Item("Opt_Bg", DrawOptionsPanel()));
  list.push_back(Item("OptB_A", DrawOptionsRow(true)));
  list.push_back(Item("OptB_I", DrawOptionsRow(false)));
  const struct {
    const char* Name;
    int Width;
    const char* Word;
  } states[] = {{"Opt_1_1", 120, "ОКНО"}, {"Opt_1_2", 150, "ПОЛНЫЙ"}, {"Opt_2_1", 80, "ВКЛ"},
                {"Opt_2_2", 90, "ВЫКЛ"},  {"Opt_3_1", 80, "ВКЛ"},     {"Opt_3_2", 90, "ВЫКЛ"}};
  // Every state word is drawn with the flag true, each at its own width.
  for (const auto& s : states) list.push_back(Item(s.Name, DrawStateWord(s.Width, s.Word, true)));
  AddButton(list, "Back", 140, 40, "В МЕНЮ");
  list.push_back(Item("HS_Bg", DrawScoresPanel()));
  AddButton(list, "Clear_HS", 200, 28, "ОЧИСТИТЬ");
  AddButton(list, "Visit_WHS", 300, 40, "МИРОВЫЕ РЕКОРДЫ");
  for (int page = 1; page <= 3; ++page)
    list.push_back(Item("Help" + std::to_string(page), DrawHelpPage(page)));
  // Prev gets arrow −1 and Next gets arrow 1, with the same 140 by 40 size.
  AddButton(list, "Prev", 140, 40, "НАЗАД", -1);
  AddButton(list, "Next", 140, 40, "ДАЛЕЕ", 1);
  return list;
}

std::vector<TPictureItemDesc> GameList() {
  std::vector<TPictureItemDesc> list;
  // SkyTile and Panels use Opaque, so their transparent pixels become the matte colour; every
  // other game picture is keyed.
  list.push_back(Item("SkyTile", DrawSkyTile(), 1, TKeying::Opaque));
  for (int layer = 1; layer <= 3; ++layer)
    list.push_back(Item("Hills" + std::to_string(layer), DrawHills(layer)));
  // Each Strip call gets the same frame count that Item receives as patterns, so the strip's width
  // is split into that many patterns.
  list.push_back(Item("Player", Strip(3, DrawPlayer), 3));
  list.push_back(Item("EngineFire", Strip(4, DrawEngineFire), 4));
  list.push_back(Item("LaserFire", Strip(4, [](int i) { return DrawMuzzleFlash(false, i); }), 4));
  list.push_back(Item("PlasmaFire", Strip(4, [](int i) { return DrawMuzzleFlash(true, i); }), 4));
  list.push_back(Item("PlayerShield", DrawPlayerShield()));
  list.push_back(Item("Panels", DrawPanels(), 1, TKeying::Opaque));
  list.push_back(Item("PanelLife", DrawPanelLife()));
  // A freshly created 40 by 40 canvas is fully transparent, so Keyed skips every pixel of it.
  list.push_back(Item("Null", TCanvas(40, 40)));
  const char* bonusNames[] = {"BonusLaserGun",  "BonusPlasmaGun", "BonusRocketGun",   "BonusRailGun",
                              "BonusShield",    "BonusMegaBomb",  "BonusLife",        "BonusLaserGun_2x",
                              "BonusPlasmaGun_3x", "BonusRocketGun_2x"};
  // The loop bound 10 matches the ten names, and kind indexes the names and selects the DrawBonus
  // picture alike.
  for (int kind = 0; kind < 10; ++kind) list.push_back(Item(bonusNames[kind], DrawBonus(kind)));
  list.push_back(Item("CosmoStorm", DrawCosmoStorm()));
  list.push_back(Item("UFO", DrawUfo()));
  list.push_back(Item("Rocketer", DrawRocketer()));
  list.push_back(Item("Truck", DrawTruck()));
  list.push_back(Item("Destroyer", DrawDestroyer()));
  list.push_back(Item("Mega", DrawMega()));
  // The enemy versions of the flames and flashes are the player's, mirrored.
  list.push_back(Item("EngineFireR", Strip(4, [](int i) { return DrawEngineFire(i).Mirrored(true); }), 4));
  // Each frame is mirrored before the strip is assembled, so the frames keep their order and are
  // only flipped.
  list.push_back(Item("LaserFireR", Strip(4, [](int i) { return DrawMuzzleFlash(false, i).Mirrored(true); }), 4));
  list.push_back(Item("PlasmaFireR", Strip(4, [](int i) { return DrawMuzzleFlash(true, i).Mirrored(true); }), 4));
  list.push_back(Item("LaserBullet", DrawLaserBullet()));
  list.push_back(Item("PlasmaBullet", Strip(6, DrawPlasmaBall), 6));
  list.push_back(Item("RocketBullet", DrawRocket()));
  list.push_back(Item("RailBullet", DrawRailHead()));
  // RailBulletR is the rail head flipped horizontally.
  list.push_back(Item("RailBulletR", DrawRailHead().Mirrored(true)));
  list.push_back(Item("RailBulletBody", DrawRailBody()));
  list.push_back(Item("Explosion", Strip(8, DrawExplosion), 8));
  list.push_back(Item("PlasmaExplosion", Strip(6, DrawPlasmaExplosion), 6));
  list.push_back(Item("GroundGunBase", DrawTurretBase(false)));
  list.push_back(Item("GroundGunTrunk", DrawTurretTrunk(false)));
  list.push_back(Item("GroundRocketBase", DrawTurretBase(true)));
  list.push_back(Item("GroundRocketTrunk", DrawTurretTrunk(true)));
  return list;
}

}  // namespace

// 1 selects the menu list; any other value selects the game list.
std::vector<TPictureItemDesc> BuildPictureList(int list) { return list == 1 ? MenuList() : GameList(); }

// Writes list 1 to Res1.dxg and list 2 to Res2.dxg, both under Data/Res in gameDir.
void GeneratePictures(const std::filesystem::path& gameDir) {
  SaveBytes(gameDir / "Data" / "Res" / "Res1.dxg", WritePictureArchive(BuildPictureList(1)));
  SaveBytes(gameDir / "Data" / "Res" / "Res2.dxg", WritePictureArchive(BuildPictureList(2)));
}

}  // namespace selvira::assets
