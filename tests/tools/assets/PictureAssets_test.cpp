// Checks the generated picture archives, read back through the game's own
// picture list, against the geometry the game places them with: names and
// pattern grids, sizes, button hover boxes, turret pivots, attach points of
// flames and shots, seamless tiles and the black colour key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/PictureList.h"

namespace selvira {
namespace {

// Loads the game's two picture archives once for the whole suite and checks every picture the game
// looks up against the places and uses the game gives it. The fixture keeps both lists in statics
// and turns a failed load into a failure of each test. Pic finds a picture by 1-based list number
// and name. Opaque, NearOpaque and Centroid read one pattern cell by comparing pixels with the
// picture's transparent colour. The tests then compare names, cell grids, sizes, screen boxes,
// pivots, attach points, seams, keying and animation against fixed numbers.
const std::string kGameDir = SELVIRA_GAME_DIR;

// Static state is shared by every test, so the archives are read from disk only once per suite
// run.
class PictureArchives : public ::testing::Test {
 protected:
  // Res1.dxg goes to Lists[0] and Res2.dxg to Lists[1]; the i + 1 maps the array index to the file
  // number.
  static void SetUpTestSuite() {
    // Cleared first so an error left by an earlier run of the suite, as under repeated runs,
    // cannot fail a later run that loads cleanly.
    LoadError.clear();
    try {
      for (int i = 0; i < 2; ++i) {
        Lists[i] = std::make_unique<TDXImageList>();
        Lists[i]->LoadArchive(kGameDir + "/Data/Res/Res" + std::to_string(i + 1) + ".dxg");
      }
    } catch (const std::exception& e) {
      // The exception is kept as text instead of escaping, so each test can report why the
      // archives are unusable.
      LoadError = std::string(e.what()) + " (the build's game_data target writes the archives)";
    }
  }
  // Frees both lists after the last test of the suite.
  static void TearDownTestSuite() {
    for (auto& l : Lists) l.reset();
  }
  // A load error fails every test here, and the test body does not run after this fatal failure in
  // SetUp.
  void SetUp() override {
    if (!LoadError.empty()) GTEST_FAIL() << LoadError;
  }
  // List numbers are 1-based, matching the List field of kNames, hence the index list - 1.
  static TPictureCollectionItem& Pic(int list, const std::string& name) {
    return Lists[list - 1]->Lookup(name);
  }
  // Pattern cells sit side by side in one row, so pixel (x, y) of pattern p lies at column p * w +
  // x; for a 64-wide cell, pattern 2 at x 5 is column 133. Points outside the cell count as
  // transparent, so callers may probe past the edges without their own bounds checks.
  static bool Opaque(const TPictureCollectionItem& item, int pattern, int x, int y) {
    const int w = item.ItemWidth(), h = item.ItemHeight();
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    return item.Picture.Pixel(pattern * w + x, y) != item.TransparentColor;
  }
  // Tests a disc in pattern 0, not a square; with radius 3 the offset (3, 0) is inside (9 <= 9)
  // but (2, 3) is not (13 > 9). It returns at the first opaque pixel found.
  static bool NearOpaque(const TPictureCollectionItem& item, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius && Opaque(item, 0, x + dx, y + dy)) return true;
    return false;
  }
  // Mean position of a cell's opaque pixels in cell coordinates; Count is also the cell's opaque
  // area.
  struct TCentroid {
    double X = 0, Y = 0;
    int Count = 0;
  };
  // For a cell with no opaque pixel the result stays at (0, 0) with Count 0, so callers check
  // Count before trusting X and Y.
  static TCentroid Centroid(const TPictureCollectionItem& item, int pattern) {
    TCentroid c;
    for (int y = 0; y < item.ItemHeight(); ++y)
      for (int x = 0; x < item.ItemWidth(); ++x)
        if (Opaque(item, pattern, x, y)) {
          c.X += x;
          c.Y += y;
          ++c.Count;
        }
    // The guard avoids dividing by a zero count.
    if (c.Count) {
      c.X /= c.Count;
      c.Y /= c.Count;
    }
    return c;
  }
  static std::unique_ptr<TDXImageList> Lists[2];
  static std::string LoadError;
};
std::unique_ptr<TDXImageList> PictureArchives::Lists[2];
std::string PictureArchives::LoadError;

// One expected picture: its list (1 or 2), its name, and the number of pattern cells it must have.
struct TNamed {
  int List;
  const char* Name;
  int Patterns;
};

// Every name the game looks up, in its list, with its pattern count.
const TNamed kNames[] = {
    {1, "UpLogo", 1},          {1, "DownLogo", 1},      {1, "Plasma", 1},        {1, "MM_1_A", 1},
    {1, "MM_1_I", 1},          {1, "MM_2_A", 1},        {1, "MM_2_I", 1},        {1, "MM_3_A", 1},
    {1, "MM_3_I", 1},          {1, "MM_4_A", 1},        {1, "MM_4_I", 1},        {1, "MM_5_A", 1},
    {1, "MM_5_I", 1},          {1, "MM_6_A", 1},        {1, "MM_6_I", 1},        {1, "Window", 1},
    {1, "Yes", 2},             {1, "No", 2},            {1, "Cursor", 1},        {1, "Opt_Bg", 1},
    {1, "OptB_A", 1},          {1, "OptB_I", 1},        {1, "Opt_1_1", 1},       {1, "Opt_1_2", 1},
    {1, "Opt_2_1", 1},         {1, "Opt_2_2", 1},       {1, "Opt_3_1", 1},       {1, "Opt_3_2", 1},
    {1, "Back_A", 1},          {1, "Back_I", 1},        {1, "HS_Bg", 1},         {1, "Clear_HS_A", 1},
    {1, "Clear_HS_I", 1},      {1, "Visit_WHS_A", 1},   {1, "Visit_WHS_I", 1},   {1, "Help1", 1},
    {1, "Help2", 1},           {1, "Help3", 1},         {1, "Prev_A", 1},        {1, "Prev_I", 1},
    {1, "Next_A", 1},          {1, "Next_I", 1},
    {2, "SkyTile", 1},         {2, "Hills1", 1},        {2, "Hills2", 1},        {2, "Hills3", 1},
    {2, "Player", 3},          {2, "EngineFire", 4},    {2, "LaserFire", 4},     {2, "PlasmaFire", 4},
    {2, "PlayerShield", 1},    {2, "Panels", 1},        {2, "PanelLife", 1},     {2, "Null", 1},
    {2, "BonusLaserGun", 1},   {2, "BonusPlasmaGun", 1}, {2, "BonusRocketGun", 1}, {2, "BonusRailGun", 1},
    {2, "BonusShield", 1},     {2, "BonusMegaBomb", 1}, {2, "BonusLife", 1},     {2, "BonusLaserGun_2x", 1},
    {2, "BonusPlasmaGun_3x", 1}, {2, "BonusRocketGun_2x", 1}, {2, "CosmoStorm", 1}, {2, "UFO", 1},
    {2, "Rocketer", 1},        {2, "Truck", 1},         {2, "Destroyer", 1},     {2, "Mega", 1},
    {2, "EngineFireR", 4},     {2, "LaserFireR", 4},    {2, "PlasmaFireR", 4},   {2, "LaserBullet", 1},
    {2, "PlasmaBullet", 6},    {2, "RocketBullet", 1},  {2, "RailBullet", 1},    {2, "RailBulletR", 1},
    {2, "RailBulletBody", 1},  {2, "Explosion", 8},     {2, "PlasmaExplosion", 6}, {2, "GroundGunBase", 1},
    {2, "GroundGunTrunk", 1},  {2, "GroundRocketBase", 1}, {2, "GroundRocketTrunk", 1},
};

// The cast to unsigned char keeps std::tolower defined for bytes above 127; names are lowered so
// that comparisons ignore case.
std::string Lower(std::string s) {
  for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Set equality catches missing and extra names, and the insert check catches names repeated in one
// list, even when they differ only in case.
TEST_F(PictureArchives, EachListHoldsExactlyItsNamesOnceEach) {
  for (int list = 1; list <= 2; ++list) {
    std::set<std::string> expected, found;
    for (const TNamed& n : kNames)
      if (n.List == list) expected.insert(Lower(n.Name));
    const TPictureCollection& items = Lists[list - 1]->Items;
    for (int i = 0; i < items.Count(); ++i) {
      const std::string name = Lower(items[i].Name());
      // insert().second is false when the lowered name was already present.
      EXPECT_TRUE(found.insert(name).second) << "duplicate " << name << " in list " << list;
    }
    EXPECT_EQ(found, expected) << "list " << list;
  }
}

// Each picture must be a single row of equal cells with no gaps between them and black (0) as its
// key colour.
TEST_F(PictureArchives, PatternsFormOneRowOfEqualCells) {
  for (const TNamed& n : kNames) {
    SCOPED_TRACE(n.Name);
    const TPictureCollectionItem& item = Pic(n.List, n.Name);
    EXPECT_EQ(item.PatternTotal(), n.Patterns);
    // For example, Explosion has 8 patterns, so its picture must be 8 cell widths wide.
    EXPECT_EQ(item.Picture.Width(), n.Patterns * item.ItemWidth());
    EXPECT_EQ(item.Picture.Height(), item.ItemHeight());
    EXPECT_EQ(item.SkipWidth, 0);
    EXPECT_EQ(item.SkipHeight, 0);
    EXPECT_EQ(item.TransparentColor, 0u);
  }
}

// Each group holds pictures that are drawn in the same place or swapped for one another; every
// member is measured against the first.
TEST_F(PictureArchives, PicturesThatStandInForEachOtherShareTheirSize) {
  const std::vector<std::vector<std::pair<int, std::string>>> groups = {
      {{1, "MM_1_A"}, {1, "MM_1_I"}, {1, "MM_2_A"}, {1, "MM_2_I"}, {1, "MM_3_A"}, {1, "MM_3_I"},
       {1, "MM_4_A"}, {1, "MM_4_I"}, {1, "MM_5_A"}, {1, "MM_5_I"}, {1, "MM_6_A"}, {1, "MM_6_I"}},
      {{1, "OptB_A"}, {1, "OptB_I"}},
      {{1, "Back_A"}, {1, "Back_I"}},
      {{1, "Clear_HS_A"}, {1, "Clear_HS_I"}},
      {{1, "Visit_WHS_A"}, {1, "Visit_WHS_I"}},
      {{1, "Prev_A"}, {1, "Prev_I"}},
      {{1, "Next_A"}, {1, "Next_I"}},
      {{1, "Yes"}, {1, "No"}},
      {{1, "Help1"}, {1, "Help2"}, {1, "Help3"}},
      {{2, "Null"}, {2, "BonusLaserGun"}, {2, "BonusPlasmaGun"}, {2, "BonusRocketGun"}, {2, "BonusRailGun"},
       {2, "BonusShield"}, {2, "BonusMegaBomb"}, {2, "BonusLife"}, {2, "BonusLaserGun_2x"},
       {2, "BonusPlasmaGun_3x"}, {2, "BonusRocketGun_2x"}},
      {{2, "LaserFire"}, {2, "PlasmaFire"}, {2, "LaserFireR"}, {2, "PlasmaFireR"}},
      {{2, "EngineFire"}, {2, "EngineFireR"}},
      {{2, "RailBullet"}, {2, "RailBulletR"}},
      {{2, "GroundGunBase"}, {2, "GroundGunTrunk"}},
      {{2, "GroundRocketBase"}, {2, "GroundRocketTrunk"}},
      {{2, "PlasmaBullet"}, {2, "PlasmaExplosion"}, {1, "Plasma"}},
  };
  for (const auto& group : groups) {
    const TPictureCollectionItem& first = Pic(group[0].first, group[0].second);
    for (const auto& [list, name] : group) {
      const TPictureCollectionItem& item = Pic(list, name);
      EXPECT_EQ(item.ItemWidth(), first.ItemWidth()) << name << " vs " << group[0].second;
      EXPECT_EQ(item.ItemHeight(), first.ItemHeight()) << name << " vs " << group[0].second;
    }
  }
  // RailBullet and its body only need to share a height; their widths are checked separately.
  EXPECT_EQ(Pic(2, "RailBullet").ItemHeight(), Pic(2, "RailBulletBody").ItemHeight());
}

// Ranges with equal bounds pin an exact size, for example Panels at 800 x 75 and EngineFire at 64
// x 64.
TEST_F(PictureArchives, PatternSizesFitWhereTheGamePlacesThem) {
  struct TLimit {
    int List;
    const char* Name;
    int MinW, MaxW, MinH, MaxH;
  };
  const TLimit limits[] = {
      {2, "SkyTile", 134, 800, 600, 600},   {2, "Hills1", 800, 4000, 115, 200},
      {2, "Hills2", 800, 4000, 105, 200},   {2, "Hills3", 800, 4000, 102, 200},
      {2, "Panels", 800, 800, 75, 75},      {1, "Window", 380, 380, 190, 200},
      {1, "Yes", 69, 69, 1, 47},            {2, "PanelLife", 1, 36, 1, 34},
      {2, "Null", 1, 48, 1, 48},            {1, "UpLogo", 1, 790, 1, 88},
      {1, "DownLogo", 1, 227, 1, 70},       {1, "MM_1_A", 1, 285, 1, 45},
      {1, "OptB_A", 555, 780, 1, 65},       {1, "Clear_HS_A", 1, 253, 1, 28},
      {1, "Prev_A", 1, 420, 1, 44},         {1, "Next_A", 1, 361, 1, 44},
      {1, "Back_A", 1, 194, 1, 54},         {1, "Visit_WHS_A", 1, 359, 1, 69},
      {1, "Opt_Bg", 555, 780, 350, 387},    {1, "Cursor", 1, 40, 1, 6},
      {1, "Plasma", 1, 127, 1, 200},        {2, "CosmoStorm", 1, 800, 1, 201},
      {2, "Mega", 1, 800, 1, 281},          {2, "GroundGunBase", 38, 800, 64, 110},
      {2, "GroundRocketBase", 31, 800, 79, 110}, {2, "RailBulletBody", 39, 40, 1, 100},
      {2, "RailBullet", 39, 800, 1, 100},   {2, "EngineFire", 64, 64, 64, 64},
      {2, "RocketBullet", 46, 46, 14, 14},  {2, "PlasmaBullet", 64, 64, 64, 64},
      {2, "Player", 100, 115, 40, 52},
  };
  for (const TLimit& l : limits) {
    const TPictureCollectionItem& item = Pic(l.List, l.Name);
    EXPECT_GE(item.ItemWidth(), l.MinW) << l.Name;
    EXPECT_LE(item.ItemWidth(), l.MaxW) << l.Name;
    EXPECT_GE(item.ItemHeight(), l.MinH) << l.Name;
    EXPECT_LE(item.ItemHeight(), l.MaxH) << l.Name;
  }
  // The rail shot's head must be at least as wide as its body piece.
  EXPECT_GE(Pic(2, "RailBullet").ItemWidth(), Pic(2, "RailBulletBody").ItemWidth());
}

// Hover boxes are inclusive: a box spans x .. x + width and y .. y + height.
TEST_F(PictureArchives, ButtonsOnOneScreenNeitherOverlapNorTouch) {
  // Top-left screen position of one button on one screen.
  struct TPlaced {
    const char* Name;
    int X, Y;
  };
  // Each inner list is one screen, and buttons are compared only with others on the same screen.
  const std::vector<std::vector<TPlaced>> screens = {
      {{"DownLogo", 573, 530}, {"MM_1_A", 205, 156}, {"MM_2_A", 205, 205}, {"MM_3_A", 205, 260},
       {"MM_4_A", 205, 311}, {"MM_5_A", 205, 358}, {"MM_6_A", 205, 404}},
      {{"OptB_A", 20, 224}, {"OptB_A", 20, 290}, {"OptB_A", 20, 361}, {"OptB_A", 20, 429}, {"Back_A", 18, 546}},
      {{"Clear_HS_A", 320, 502}, {"Visit_WHS_A", 213, 531}, {"Back_A", 18, 546}},
      {{"Prev_A", 18, 501}, {"Next_A", 439, 501}, {"Back_A", 18, 546}},
      {{"Yes", 304, 353}, {"No", 427, 353}},
  };
  for (const auto& screen : screens) {
    std::vector<TRect> boxes;
    for (const TPlaced& p : screen) {
      const TPictureCollectionItem& item = Pic(1, p.Name);
      // Right and Bottom are one pixel past the picture, so with the <= tests below, two boxes
      // that share an edge count as touching; a box ending at 100 and one starting at 100 fail.
      const TRect box{p.X, p.Y, p.X + item.ItemWidth(), p.Y + item.ItemHeight()};
      // Every box must lie within the 800 x 600 screen.
      EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= 800 && box.Bottom <= 600) << p.Name;
      // boxes is filled in screen order, so boxes[i] belongs to screen[i] and names the right
      // partner in a failure.
      for (size_t i = 0; i < boxes.size(); ++i) {
        const TRect& o = boxes[i];
        const bool touch = box.Left <= o.Right && o.Left <= box.Right && box.Top <= o.Bottom && o.Top <= box.Bottom;
        EXPECT_FALSE(touch) << p.Name << " meets " << screen[i].Name;
      }
      boxes.push_back(box);
    }
  }
  // Yes and No sit inside the window, symmetric about its centre line x 400.
  const TPictureCollectionItem& window = Pic(1, "Window");
  const int yesW = Pic(1, "Yes").ItemWidth(), h = Pic(1, "Yes").ItemHeight();
  // Yes's left edge and No's right edge mirror about x 400; with a 69-wide Yes, 304 + 427 + 69 =
  // 800.
  EXPECT_EQ(304 + 427 + yesW, 800);
  // The buttons' bottom edge may not pass the bottom of the window, whose top is at y 200.
  EXPECT_LE(353 + h, 200 + window.ItemHeight());
  // The window starts at x 210, so a 380-wide window centres at 210 + 190 = 400.
  EXPECT_EQ(210 + window.ItemWidth() / 2, 400);
}

// Row tops 224, 290 and 361 are the y positions of the OptB_A rows on the options screen above,
// and the rows start at x 20.
TEST_F(PictureArchives, OptionIndicatorsLieInsideTheirRowsApart) {
  struct TIndicator {
    const char* Name;
    int X, Y, RowY;
  };
  const TIndicator indicators[] = {{"Opt_1_1", 191, 228, 224}, {"Opt_1_2", 323, 228, 224},
                                   {"Opt_2_1", 194, 296, 290}, {"Opt_2_2", 282, 296, 290},
                                   {"Opt_3_1", 194, 366, 361}, {"Opt_3_2", 281, 366, 361}};
  const TPictureCollectionItem& row = Pic(1, "OptB_A");
  std::vector<TRect> boxes;
  for (const TIndicator& ind : indicators) {
    const TPictureCollectionItem& item = Pic(1, ind.Name);
    const TRect box{ind.X, ind.Y, ind.X + item.ItemWidth(), ind.Y + item.ItemHeight()};
    EXPECT_GE(box.Left, 20) << ind.Name;
    EXPECT_LE(box.Right, 20 + row.ItemWidth()) << ind.Name;
    EXPECT_GE(box.Top, ind.RowY) << ind.Name;
    EXPECT_LE(box.Bottom, ind.RowY + row.ItemHeight()) << ind.Name;
    // No two indicators may overlap, as OverlapRect judges it.
    for (const TRect& o : boxes) EXPECT_FALSE(OverlapRect(box, o)) << ind.Name;
    boxes.push_back(box);
  }
}

// The pivot point must be opaque both in the barrel and in the base it turns on.
TEST_F(PictureArchives, TurretBarrelsTurnAboutTheBasePivot) {
  struct TTurret {
    const char* Base;
    const char* Trunk;
    int PivotX, PivotY;
  };
  for (const TTurret& t : {TTurret{"GroundGunBase", "GroundGunTrunk", 37, 63},
                           TTurret{"GroundRocketBase", "GroundRocketTrunk", 30, 78}}) {
    const TPictureCollectionItem& base = Pic(2, t.Base);
    const TPictureCollectionItem& trunk = Pic(2, t.Trunk);
    EXPECT_TRUE(Opaque(trunk, 0, t.PivotX, t.PivotY)) << t.Trunk;
    EXPECT_TRUE(Opaque(base, 0, t.PivotX, t.PivotY)) << t.Base;
    // The barrel reaches up to the top of its picture, toward the muzzle.
    int top = trunk.ItemHeight();
    // Scans the nine columns around the pivot; the break only leaves the row loop, so top ends at
    // the highest barrel pixel found in any of them. It stays at the picture height when none is
    // found, which fails the check below.
    for (int x = t.PivotX - 4; x <= t.PivotX + 4; ++x)
      for (int y = 0; y < trunk.ItemHeight(); ++y)
        if (Opaque(trunk, 0, x, y)) {
          top = std::min(top, y);
          break;
        }
    EXPECT_LE(top, 10) << t.Trunk;
    // The base leaves the sky above it free for the swinging barrel.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < base.ItemWidth(); ++x) ASSERT_FALSE(Opaque(base, 0, x, y)) << t.Base << " " << x << "," << y;
  }
}

// The first two checks use 64-wide flame cells and the 46 x 14 rocket: 0.78125 * 64 = 50 and 50 -
// 23 - 27 = 0, then 0.515625 * 64 = 33 and 33 - 7 - 26 = 0, each within the tolerance of one
// pixel.
TEST_F(PictureArchives, FlamesStayBehindTheirNozzleOnRow33) {
  const TPictureCollectionItem& fire = Pic(2, "EngineFire");
  const TPictureCollectionItem& rocket = Pic(2, "RocketBullet");
  // The rocket's flame is placed both unrotated and rotated about one picture point.
  EXPECT_LE(std::abs(0.78125 * fire.ItemWidth() - rocket.ItemWidth() / 2.0 - 27), 1.0);
  EXPECT_LE(std::abs(0.515625 * fire.ItemHeight() - rocket.ItemHeight() / 2.0 - 26), 1.0);
  struct TCase {
    const char* Name;
    int FirstForbiddenX, LastForbiddenX;
  };
  // The forbidden columns mirror each other in a 64-wide cell: 30..63 for EngineFire and 0..33 for
  // EngineFireR, since 63 - 30 = 33.
  for (const TCase& c : {TCase{"EngineFire", 30, 63}, TCase{"EngineFireR", 0, 33}}) {
    const TPictureCollectionItem& item = Pic(2, c.Name);
    for (int p = 0; p < item.PatternTotal(); ++p) {
      for (int y = 0; y < item.ItemHeight(); ++y)
        for (int x = c.FirstForbiddenX; x <= c.LastForbiddenX; ++x)
          ASSERT_FALSE(Opaque(item, p, x, y)) << c.Name << " pattern " << p << " at " << x << "," << y;
      const TCentroid ct = Centroid(item, p);
      // A flame must hold more than 20 opaque pixels, and its centroid must sit within 2 rows of
      // row 33.
      EXPECT_GT(ct.Count, 20) << c.Name << " pattern " << p;
      EXPECT_NEAR(ct.Y, 33, 2.0) << c.Name << " pattern " << p;
    }
  }
}

// The flash's centroid must fall in a set column range and in rows 28..36 of pattern 0; the R
// variants use a range further left.
TEST_F(PictureArchives, MuzzleFlashesCentreOnTheGunAxis) {
  struct TCase {
    const char* Name;
    double MinX, MaxX;
  };
  for (const TCase& c : {TCase{"LaserFire", 30, 40}, TCase{"PlasmaFire", 30, 40}, TCase{"LaserFireR", 23, 33},
                         TCase{"PlasmaFireR", 23, 33}}) {
    const TCentroid ct = Centroid(Pic(2, c.Name), 0);
    EXPECT_GT(ct.Count, 0) << c.Name;
    EXPECT_GE(ct.X, c.MinX) << c.Name;
    EXPECT_LE(ct.X, c.MaxX) << c.Name;
    EXPECT_GE(ct.Y, 28) << c.Name;
    EXPECT_LE(ct.Y, 36) << c.Name;
  }
}

// All three player patterns must be opaque at the gun muzzle (106, 22) and somewhere within 2
// pixels of x 9 on the nozzle rows 8 and 19.
TEST_F(PictureArchives, FlamesAndShotsLeaveFromTheHulls) {
  const TPictureCollectionItem& player = Pic(2, "Player");
  for (int p = 0; p < 3; ++p) {
    EXPECT_TRUE(Opaque(player, p, 106, 22)) << "gun muzzle, pattern " << p;
    for (int y : {8, 19}) {
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx) found = Opaque(player, p, 9 + dx, y + dy);
      EXPECT_TRUE(found) << "nozzle row " << y << ", pattern " << p;
    }
  }
  struct TPoint {
    const char* Craft;
    int X, Y;
  };
  // Attach points on enemy craft, each checked in pattern 0 with a disc of radius 3.
  const TPoint points[] = {
      {"CosmoStorm", 83, 19}, {"CosmoStorm", 0, 20},  {"UFO", 0, 32},        {"Rocketer", 102, 19},
      {"Rocketer", 102, 35},  {"Truck", 152, 6},      {"Truck", 152, 18},    {"Truck", 172, 23},
      {"Truck", 170, 37},     {"Truck", 172, 52},     {"Destroyer", 40, 10}, {"Mega", 163, 36},
      {"Mega", 163, 72},      {"Mega", 50, 37},       {"Mega", 52, 68},      {"Mega", 0, 50},
  };
  for (const TPoint& pt : points)
    EXPECT_TRUE(NearOpaque(Pic(2, pt.Craft), pt.X, pt.Y, 3)) << pt.Craft << " at " << pt.X << "," << pt.Y;
}

// Mean colour difference between two columns (x wraps), summed over channels.
double ColumnDiff(const TSurface& s, int a, int b) {
  // The channel shifts 0, 8 and 16 take the three colour bytes, so each row adds 0..765 and the
  // result is that sum averaged over the rows. Wrapping comes from the caller passing the last
  // column and column 0.
  double sum = 0;
  for (int y = 0; y < s.Height(); ++y) {
    const uint32_t p = s.Pixel(a, y), q = s.Pixel(b, y);
    for (int sh : {0, 8, 16}) sum += std::abs(int((p >> sh) & 0xFF) - int((q >> sh) & 0xFF));
  }
  return sum / s.Height();
}

// The seam from the last column back to the first may differ at most twice as much as the average
// pair of neighbouring columns; the 1e-9 lets a perfectly even tile pass with a seam of 0.
TEST_F(PictureArchives, TilesJoinWithoutASeam) {
  for (const char* name : {"SkyTile", "Hills1", "Hills2", "Hills3", "RailBulletBody"}) {
    const TSurface& s = Pic(2, name).Picture;
    double neighbours = 0;
    for (int x = 0; x + 1 < s.Width(); ++x) neighbours += ColumnDiff(s, x, x + 1);
    neighbours /= s.Width() - 1;
    EXPECT_LE(ColumnDiff(s, s.Width() - 1, 0), 2 * neighbours + 1e-9) << name;
  }
}

// Every column must contain an opaque pixel, and from the first one down there may be no
// transparent pixel.
TEST_F(PictureArchives, HillsAreSolidFromTheirContourDown) {
  for (const char* name : {"Hills1", "Hills2", "Hills3"}) {
    const TPictureCollectionItem& item = Pic(2, name);
    for (int x = 0; x < item.ItemWidth(); ++x) {
      int y = 0;
      while (y < item.ItemHeight() && !Opaque(item, 0, x, y)) ++y;
      ASSERT_LT(y, item.ItemHeight()) << name << " column " << x << " is empty";
      for (; y < item.ItemHeight(); ++y) ASSERT_TRUE(Opaque(item, 0, x, y)) << name << " hole at " << x << "," << y;
    }
  }
  // The near ground mostly lies where shots burst and the ship stops (screen y 545..555).
  const TPictureCollectionItem& ground = Pic(2, "Hills1");
  int onSurface = 0;
  for (int x = 0; x < ground.ItemWidth(); ++x) {
    int y = 0;
    while (!Opaque(ground, 0, x, y)) ++y;
    // Counts the columns whose contour lies in picture rows 55..72; at least 70% of the columns
    // must.
    if (y >= 55 && y <= 72) ++onSurface;
  }
  EXPECT_GE(onSurface, ground.ItemWidth() * 7 / 10);
}

// Classes of keying: opaque pictures, opaque panels with keyed rounded corners, keyed sprites.
const std::set<std::string> kOpaque = {"SkyTile", "Panels"};
// Panel pictures, all in list 1, whose key may appear only in their rounded corners.
const std::set<std::string> kPanels = {"Window", "Opt_Bg", "HS_Bg", "Help1", "Help2", "Help3"};

// A picture must be keyed exactly when it is not in kOpaque. Null must be keyed throughout, OptB_I
// is exempt from the key count check, and each other keyed picture needs both keyed and drawn
// pixels.
TEST_F(PictureArchives, BlackKeyIsNeverADrawnColour) {
  for (const TNamed& n : kNames) {
    SCOPED_TRACE(n.Name);
    const TPictureCollectionItem& item = Pic(n.List, n.Name);
    const TSurface& s = item.Picture;
    EXPECT_EQ(item.Transparent, kOpaque.count(n.Name) == 0);
    if (!item.Transparent) continue;
    int keyed = 0, dark = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        const uint32_t p = s.Pixel(x, y);
        if (p == 0) {
          ++keyed;
          continue;
        }
        // A drawn pixel with all three colour bytes under 8 but not exactly 0 is counted as too
        // dark.
        if (((p >> 16) & 0xFF) < 8 && ((p >> 8) & 0xFF) < 8 && (p & 0xFF) < 8) ++dark;
      }
    EXPECT_EQ(dark, 0) << "near-black drawn pixels would vanish in 16-bit modes";
    const int total = s.Width() * s.Height();
    if (std::string(n.Name) == "Null") EXPECT_EQ(keyed, total);
    else if (std::string(n.Name) != "OptB_I") {
      EXPECT_GT(keyed, 0);
      EXPECT_LT(keyed, total);
    }
  }
}

// A key pixel is allowed only within 12 pixels of both a side and the top or bottom; (5, 100) in a
// 190-tall window is near a side but not near the top or bottom, so it fails.
TEST_F(PictureArchives, PanelsAreKeyedOnlyInTheirCorners) {
  for (const std::string& name : kPanels) {
    const TSurface& s = Pic(1, name).Picture;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        if (s.Pixel(x, y) != 0) continue;
        const bool corner = (x < 12 || x >= s.Width() - 12) && (y < 12 || y >= s.Height() - 12);
        ASSERT_TRUE(corner) << name << " key at " << x << "," << y;
      }
  }
}

// Areas the program writes text into must be free of key and dark enough for light text.
TEST_F(PictureArchives, TextAreasArePlainAndDark) {
  struct TArea {
    int List;
    const char* Name;
    // Rectangles of picture pixels where the game writes text.
    int L, T, R, B;  // inclusive, picture coordinates
  };
  const TArea areas[] = {
      {2, "Panels", 70, 20, 142, 66},   {2, "Panels", 150, 29, 290, 63}, {2, "Panels", 330, 36, 452, 74},
      {2, "Panels", 495, 33, 536, 59},  {2, "Panels", 543, 15, 591, 63}, {1, "Window", 20, 25, 360, 195},
      {1, "Opt_Bg", 271, 309, 555, 349}, {1, "HS_Bg", 10, 112, 540, 372},
  };
  for (const TArea& a : areas) {
    const TSurface& s = Pic(a.List, a.Name).Picture;
    double luma = 0;
    int bright = 0;
    for (int y = a.T; y <= a.B; ++y)
      for (int x = a.L; x <= a.R; ++x) {
        const uint32_t p = s.Pixel(x, y);
        ASSERT_NE(p, 0u) << a.Name << " key at " << x << "," << y;
        // Luma weights red 0.3, green 0.59 and blue 0.11, with red in bits 16..23.
        const double l = 0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
        luma += l;
        if (l > 140) ++bright;
      }
    // The bounds are inclusive, so Panels 70..142 by 20..66 holds 73 * 47 = 3431 pixels.
    const int n = (a.R - a.L + 1) * (a.B - a.T + 1);
    // The mean luma must stay under 70, and no single pixel may be brighter than 140.
    EXPECT_LT(luma / n, 70) << a.Name << " area at " << a.L << "," << a.T;
    EXPECT_EQ(bright, 0) << a.Name << " area at " << a.L << "," << a.T;
  }
}

// Each pair of neighbouring patterns must differ in more than 1% of the cell's pixels, using
// integer division; a 64 x 64 cell needs more than 40.
TEST_F(PictureArchives, AnimationsChangeFromFrameToFrame) {
  for (const TNamed& n : kNames) {
    if (n.Patterns < 2) continue;
    const TPictureCollectionItem& item = Pic(n.List, n.Name);
    const int w = item.ItemWidth(), h = item.ItemHeight();
    for (int p = 1; p < n.Patterns; ++p) {
      int differing = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differing += item.Picture.Pixel((p - 1) * w + x, y) != item.Picture.Pixel(p * w + x, y);
      EXPECT_GT(differing, w * h / 100) << n.Name << " patterns " << p - 1 << " and " << p;
    }
  }
  // The explosion grows, then thins out into smoke.
  const TPictureCollectionItem& boom = Pic(2, "Explosion");
  std::vector<int> area;
  // Centroid counts give the opaque area of each explosion pattern; Explosion has 8 patterns, so
  // index 4 exists.
  for (int p = 0; p < boom.PatternTotal(); ++p) area.push_back(Centroid(boom, p).Count);
  EXPECT_LT(area.front(), area[4]);
  // The last frame must be under half the area of pattern 4 yet not empty.
  EXPECT_LT(area.back(), area[4] / 2);
  EXPECT_GT(area.back(), 0);
}

}  // namespace
}  // namespace selvira
