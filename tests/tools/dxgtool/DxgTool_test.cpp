// dxgtool end to end: extract then pack gives the same archive back, list
// shows what the game reads, and bad input fails with a message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "framework/Archive.h"
#include "framework/ArchiveWriter.h"
#include "framework/Wave.h"
#include "platform/Headless.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

// The tool binary is looked up in a "tools" directory beside the game directory, and each fixture
// test is skipped when it has not been built there.
const fs::path kTool = fs::path(SELVIRA_GAME_DIR).parent_path() / "tools" / "dxgtool";

// Code stays -1 when popen fails or the tool ends without a normal exit, so any test expecting 0,
// 1 or 2 fails in those cases.
struct TResult {
  int Code = -1;
  std::string Output;  // stdout and stderr
};

// Runs the tool through the shell with its path single-quoted. The arguments are pasted in as
// given, so callers quote paths with Q. "2>&1" folds stderr into the pipe, which lets tests look
// for error messages in Output.
TResult RunTool(const std::string& args) {
  TResult r;
  FILE* p = popen(("'" + kTool.string() + "' " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.Output.append(buf, n);
  // pclose waits for the tool and returns the raw wait status, which WIFEXITED and WEXITSTATUS
  // reduce to the exit code.
  const int status = pclose(p);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Gives each pixel a distinct 24-bit colour from x, y and the salt, so a swapped or shifted item
// shows up in comparisons. For example, x 1, y 0 and salt 0x100000 give 0x1A0301.
TSurface Gradient(int w, int h, uint32_t salt) {
  TSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, (salt + uint32_t(x * 0x0A0301 + y * 0x010B07)) & 0xFFFFFF);
  return s;
}

// Each test gets its own temporary directory named after the test. It is wiped before and after
// the test, so files left by an earlier run cannot satisfy a check.
struct TDxgTool : ::testing::Test {
  fs::path Dir;
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << "dxgtool is not built: " << kTool;
    Dir = fs::temp_directory_path() / ("selvira-dxgtool-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  // Dir is still empty when SetUp skipped before setting it, and the check keeps remove_all away
  // from an empty path.
  void TearDown() override {
    if (!Dir.empty()) fs::remove_all(Dir);
  }
  // Wraps a path in single quotes so paths with spaces reach the tool as one argument.
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
};

// The items cover a keyed transparent pixel, two names that match ignoring case, an item without a
// picture, and an all-default item. Comparing whole archives proves that pack restores every
// field, not only what a PNG can hold.
TEST_F(TDxgTool, PictureArchiveSurvivesExtractAndPackByteForByte) {
  std::vector<TPictureItemDesc> items(4);
  items[0].Name = "Shot";
  items[0].Picture = Gradient(12, 2, 0x100000);
  items[0].PatternWidth = 3;
  items[0].PatternHeight = 2;
  items[0].TransparentColor = 0xFF00FF;
  items[0].Picture.SetPixel(0, 0, 0xFF00FF);
  items[1].Name = "SHOT";  // same name ignoring case: the item the game finds, under its own name
  items[1].Picture = Gradient(11, 7, 0x200000);
  items[1].PatternWidth = 3;
  items[1].SkipWidth = 1;
  items[1].SkipHeight = 2;
  items[1].Transparent = false;
  items[1].SystemMemory = true;
  items[2].Name = "Null/Empty";  // no picture, and a name unfit for a file
  items[3].Name = "Panels";
  items[3].Picture = Gradient(5, 3, 0x300000);
  const std::vector<uint8_t> original = WritePictureArchive(items);
  SaveBytes(Dir / "in.dxg", original);

  // Extract writes one file per picture plus manifest.txt, which pack reads back below.
  const TResult ex = RunTool("extract " + Q(Dir / "in.dxg") + " " + Q(Dir / "out"));
  ASSERT_EQ(ex.Code, 0) << ex.Output;
  // "Shot" gets the "~1" suffix because the later "SHOT" is the item the game finds and so keeps
  // the plain file name.
  EXPECT_TRUE(fs::exists(Dir / "out" / "Shot~1.png"));
  EXPECT_TRUE(fs::exists(Dir / "out" / "SHOT.png"));
  const TResult pack = RunTool("pack " + Q(Dir / "out" / "manifest.txt") + " " + Q(Dir / "again.dxg"));
  ASSERT_EQ(pack.Code, 0) << pack.Output;
  EXPECT_EQ(ReadFileBytes(Dir / "again.dxg"), original);

  const TResult list = RunTool("list " + Q(Dir / "in.dxg"));
  ASSERT_EQ(list.Code, 0) << list.Output;
  // name, picture size, pattern size and count, skips, transparency and key
  EXPECT_NE(list.Output.find("Shot"), std::string::npos);
  EXPECT_NE(list.Output.find("12x2"), std::string::npos);
  // A 12-wide picture cut into 3-wide patterns gives 12 / 3 = 4 patterns.
  EXPECT_NE(list.Output.find("pattern 3x2 x4"), std::string::npos);
  EXPECT_NE(list.Output.find("transparent key FF00FF"), std::string::npos);
  // With skip 1, (11 + 1) / (3 + 1) = 3 patterns. The height is 7 because no pattern height was
  // set and the whole picture height is used.
  EXPECT_NE(list.Output.find("pattern 3x7 x3"), std::string::npos) << "(11 + 1) div 4 columns";
  EXPECT_NE(list.Output.find("skip 1x2  opaque"), std::string::npos);
  EXPECT_LT(list.Output.find("SHOT"), list.Output.find("Panels")) << "file order";
}

// The game finds the last item of a name; that one gets the plain file name,
// the earlier ones their occurrence number, and the manifest keeps the order.
TEST_F(TDxgTool, RepeatedNamesGiveThePlainFileToTheItemTheGameFinds) {
  std::vector<TPictureItemDesc> items(4);
  const char* names[] = {"Shot", "Other", "shot", "SHOT"};
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].Name = names[i];
    // The widths 4..7 differ per item, so reading a file's width below shows which item was
    // written to it.
    items[i].Picture = Gradient(4 + int(i), 3, 0x100000 * uint32_t(i + 1));
  }
  const std::vector<uint8_t> original = WritePictureArchive(items);
  SaveBytes(Dir / "in.dxg", original);
  ASSERT_EQ(RunTool("extract " + Q(Dir / "in.dxg") + " " + Q(Dir / "out")).Code, 0);

  // Maps each file to the index of the item it must hold.
  const std::pair<const char*, size_t> expected[] = {{"SHOT.png", 3}, {"Shot~1.png", 0}, {"shot~2.png", 2}, {"Other.png", 1}};
  for (const auto& [file, item] : expected) {
    SCOPED_TRACE(file);
    TSurface read;
    ASSERT_TRUE(ReadPng((Dir / "out" / file).string(), read));
    EXPECT_EQ(read.Width(), items[item].Picture.Width());
  }
  // Exactly five entries means no item was written twice or under an extra name.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "out"), fs::directory_iterator{}), 5) << "four pictures and the manifest";

  std::ifstream manifest(Dir / "out" / "manifest.txt");
  const std::string text((std::istreambuf_iterator<char>(manifest)), std::istreambuf_iterator<char>());
  // Manifest lines read "name file" and must follow archive order, which pack relies on to rebuild
  // identical bytes.
  EXPECT_LT(text.find("Shot Shot~1.png"), text.find("Other Other.png"));
  EXPECT_LT(text.find("Other Other.png"), text.find("shot shot~2.png"));
  EXPECT_LT(text.find("shot shot~2.png"), text.find("SHOT SHOT.png"));

  ASSERT_EQ(RunTool("pack " + Q(Dir / "out" / "manifest.txt") + " " + Q(Dir / "again.dxg")).Code, 0);
  EXPECT_EQ(ReadFileBytes(Dir / "again.dxg"), original);
}

TEST_F(TDxgTool, SoundArchiveSurvivesExtractAndPack) {
  TWave w;
  // PCM format tag 1, mono, 22050 Hz, byte rate 22050 × 2 = 44100, block align 2, 16 bits.
  w.Format = {1, 1, 22050, 44100, 2, 16, {}};
  // Eight data bytes, which the list output below reports as "data 8 bytes".
  w.Data = {1, 0, 2, 0, 3, 0, 4, 0};
  // Judging by the list output checked below, the last two fields show up as "looped" and "max 2"
  // for Engine.
  std::vector<TWaveItemDesc> items = {{"Explosion1", WriteWaveFile(w), false, 0},
                                      {"Engine", WriteWaveFile(w), true, 2}};
  const std::vector<uint8_t> original = WriteWaveArchive(items);
  SaveBytes(Dir / "Sounds.dxw", original);
  ASSERT_EQ(RunTool("extract " + Q(Dir / "Sounds.dxw") + " " + Q(Dir / "s")).Code, 0);
  EXPECT_EQ(ParseWave(ReadFileBytes(Dir / "s" / "Engine.wav")).Data, w.Data);
  const TResult pack = RunTool("pack " + Q(Dir / "s" / "manifest.txt") + " " + Q(Dir / "again.dxw"));
  ASSERT_EQ(pack.Code, 0) << pack.Output;
  EXPECT_EQ(ReadFileBytes(Dir / "again.dxw"), original);
  const TResult list = RunTool("list " + Q(Dir / "Sounds.dxw"));
  EXPECT_NE(list.Output.find("PCM 1ch 22050 Hz 16 bit  data 8 bytes  looped  max 2"), std::string::npos)
      << list.Output;
}

TEST_F(TDxgTool, PacksBitmapFilesAndMakesASheet) {
  // A 2 x 1 24-bit bitmap file, bottom-up.
  const std::vector<uint8_t> bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40, 0, 0, 0, 2, 0, 0, 0, 1, 0,
                                    0,   0,   1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0,   0,   0, 0, 0,  0, 0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0};
  SaveBytes(Dir / "pic.bmp", bmp);
  std::ofstream(Dir / "m.txt") << "# two items\npicture Left pic.bmp key=102030\npicture Right pic.bmp pattern=1x1 transparent=0\n";
  const TResult pack = RunTool("pack " + Q(Dir / "m.txt") + " " + Q(Dir / "p.dxg"));
  ASSERT_EQ(pack.Code, 0) << pack.Output;
  const auto items = LoadPictureArchive(Dir / "p.dxg");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].TransparentColor, 0x102030u);
  EXPECT_EQ(items[0].Picture.Pixel(1, 0), 0x405060u);
  EXPECT_FALSE(items[1].Transparent);
  EXPECT_EQ(items[1].PatternWidth, 1);

  const TResult sheet = RunTool("sheet " + Q(Dir / "p.dxg") + " " + Q(Dir / "sheet.png"));
  ASSERT_EQ(sheet.Code, 0) << sheet.Output;
  const std::vector<uint8_t> png = ReadFileBytes(Dir / "sheet.png");
  ASSERT_GT(png.size(), 24u);
  // The PNG signature starts with one non-ASCII byte followed by "PNG", so bytes 1..3 are
  // compared.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

TEST_F(TDxgTool, BadInputFailsWithAMessage) {
  std::ofstream(Dir / "mixed.txt") << "picture A a.png\nsound B b.wav\n";
  std::ofstream(Dir / "option.txt") << "\npicture A a.png colour=red\n";
  std::ofstream(Dir / "broken.dxg") << "not an archive";
  struct TCase {
    std::string Args;
    int Code;
    std::string Message;
  } cases[] = {
      {"pack " + Q(Dir / "mixed.txt") + " " + Q(Dir / "x.dxg"), 1, "cannot share an archive"},
      {"pack " + Q(Dir / "option.txt") + " " + Q(Dir / "x.dxg"), 1, "option.txt:2: unknown option 'colour'"},
      {"list " + Q(Dir / "broken.dxg"), 1, "Invalid stream format"},
      {"list " + Q(Dir / "missing.dxg"), 1, "Cannot open file"},
      {"frobnicate", 2, "usage"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TResult r = RunTool(c.Args);
    EXPECT_EQ(r.Code, c.Code);
    EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
  }
  // Both failing packs target x.dxg, so a rejected manifest must leave no partial archive behind.
  EXPECT_FALSE(fs::exists(Dir / "x.dxg"));
}

}  // namespace
}  // namespace selvira
