/*
 * Checks TSavedState, which holds the game's options and high-score table and stores them as two
 * CRLF text files: options holds three flags, an options text and a checksum of the table, and hs
 * holds a name line and a score line per entry. Loading reads both; a missing or damaged file, or
 * a table that doesn't match the stored checksum, leaves the default table, while options read
 * successfully stay in force. Saving writes each image under a ".new" or ".tmp" name first, and
 * the tests expect a failed save to leave both old files untouched. Each fixture test works in its
 * own folder from mkdtemp.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persist/SaveFiles.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

// Builds a string from byte values, so tests can give non-ASCII names and checksum bytes by
// number.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// A fresh folder per test holding the two save files.
class SaveFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/selvira-persist-XXXXXX";
    // mkdtemp replaces the X's with a unique name and creates the folder; if it fails, the
    // assertion stops the test before any path is used.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    options_ = (dir_ / "Save" / "options").string();
    hs_ = (dir_ / "Save" / "hs").string();
    fs::create_directories(dir_ / "Save");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A table that differs from the default one, saved as a matching pair.
  TSavedState SaveCustomPair() {
    // Pilot 5000 takes the top slot and music is off, so a later load shows whether each file was
    // really read.
    TSavedState s;
    s.InsertResult("Pilot", 5000);
    s.MusicOn = false;
    EXPECT_TRUE(s.SaveAll(options_, hs_));
    return s;
  }
  TSavedState LoadFresh() {
    TSavedState s;
    s.LoadAll(options_, hs_);
    return s;
  }

  fs::path dir_;
  std::string options_, hs_;
};

// The cases fit (a + b) mod 224 + 32: 200 + 23 = 223 gives 255, while 200 + 24 = 224 wraps to 0
// and gives 32.
TEST(FoldChar, WrapsIntoPrintableRange) {
  struct Case { int a, b, want; };
  for (Case c : {Case{0, 0, 32}, Case{32, 32, 96}, Case{200, 23, 255}, Case{200, 24, 32},
                 Case{255, 255, 94}, Case{32, 'R', 146}}) {
    EXPECT_EQ(FoldChar(static_cast<uint8_t>(c.a), static_cast<uint8_t>(c.b)), c.want)
        << c.a << " + " << c.b;
  }
}

// Fixed bytes, so any change to the default table or to the checksum makes this fail.
TEST(Checksum, DefaultTable) {
  TSavedState s;
  EXPECT_EQ(s.ComputeChecksum(), Bytes({210, 213, 136, 90}));
}

// Changing the fifth digit of 12345 leaves the checksum unchanged, while changing the fourth does
// not; the default table's checksum is four bytes.
TEST(Checksum, DigitsBeyondLongestNameDoNotCount) {
  TSavedState a, b, c;
  a.HighScores[0].Score = b.HighScores[0].Score = c.HighScores[0].Score = 0;
  a.HighScores[0].Score = 12345;
  b.HighScores[0].Score = 12349;  // only the fifth digit differs
  c.HighScores[0].Score = 12355;  // the fourth digit differs
  EXPECT_EQ(a.ComputeChecksum(), b.ComputeChecksum());
  EXPECT_NE(a.ComputeChecksum(), c.ComputeChecksum());
  EXPECT_EQ(a.ComputeChecksum().size(), 4u);
}

// With every name cleared the checksum is empty, while the default table's isn't, so a fresh
// object's empty stored checksum never matches it until options are loaded.
TEST(Checksum, EmptyNamesGiveEmptyChecksumThatNoDefaultTableMatches) {
  TSavedState s;
  for (int i = 0; i < TSavedState::kShown; ++i) s.HighScores[i].Name.clear();
  EXPECT_EQ(s.ComputeChecksum(), "");
  TSavedState fresh;  // stored checksum empty: the default table never matches
  EXPECT_FALSE(fresh.ChecksumMatches());
}

// The new 2700 ranks below the existing 2700, entries below it shift down one, and the lowest,
// 300, falls into kInsertSlot beyond the shown rows.
TEST(HighScores, InsertingTieRanksBelowAndLowestDropsOut) {
  TSavedState s;
  ASSERT_TRUE(s.ScoreQualifies(2700));
  s.InsertResult("New", 2700);
  EXPECT_EQ(s.HighScores[1], (THighScoreEntry{"Rida", 2700}));
  EXPECT_EQ(s.HighScores[2], (THighScoreEntry{"New", 2700}));
  EXPECT_EQ(s.HighScores[3].Score, 2400);
  EXPECT_EQ(s.HighScores[9].Score, 600);
  EXPECT_EQ(s.HighScores[TSavedState::kInsertSlot].Score, 300);
}

// A score must exceed the lowest shown entry, 300, to enter; equalling it is not enough.
TEST(HighScores, QualifyingNeedsToBeatAnEntry) {
  TSavedState s;
  EXPECT_FALSE(s.ScoreQualifies(300));
  EXPECT_TRUE(s.ScoreQualifies(301));
  EXPECT_FALSE(s.ScoreQualifies(0));
}

TEST_F(SaveFilesTest, FileImagesAreCrLfLinesInOrder) {
  TSavedState s;
  s.FullScreen = true;
  s.SoundOn = false;
  s.HighScores[9] = {Bytes({0xC8, 0xE2, 0xE0, 0xED}), -5};  // "Иван" in Windows-1251
  ASSERT_TRUE(s.SaveAll(options_, hs_));
  // Lines are the full screen, music and sound flags, the options text ("_______" by default) and
  // the checksum.
  EXPECT_EQ(Read(options_), "1\r\n1\r\n0\r\n_______\r\n" + s.ComputeChecksum() + "\r\n");
  std::string hs = Read(hs_);
  EXPECT_EQ(hs.substr(0, 24), "Rida\r\n3000\r\nRida\r\n2700\r\n");
  // The last ten bytes are the four name bytes, CRLF, "-5" and CRLF.
  EXPECT_EQ(hs.substr(hs.size() - 10), Bytes({0xC8, 0xE2, 0xE0, 0xED}) + "\r\n-5\r\n");
  // A successful save leaves no temporary file behind.
  EXPECT_FALSE(fs::exists(options_ + ".tmp"));
  EXPECT_FALSE(fs::exists(hs_ + ".tmp"));

  TSavedState back = LoadFresh();
  EXPECT_TRUE(back.FullScreen);
  EXPECT_FALSE(back.SoundOn);
  EXPECT_EQ(back.HighScores, s.HighScores);
}

TEST_F(SaveFilesTest, OptionFlagTwoMeansOnAndIsWrittenBackAsOne) {
  TSavedState ref;
  // The options file carries the default table's checksum and the hs file the default table, so
  // the pair matches; the flags 2 and -7 both read as on, and words after a number are ignored.
  Write(options_, "2\r\n0\r\n-7 trailing words\r\nabc\r\n" + ref.ComputeChecksum() + "\r\n");
  Write(hs_, ref.HighScoreFileText());
  TSavedState s = LoadFresh();
  EXPECT_TRUE(s.FullScreen);
  EXPECT_FALSE(s.MusicOn);
  EXPECT_TRUE(s.SoundOn);
  EXPECT_EQ(s.OptionsText, "abc");
  EXPECT_TRUE(s.ChecksumMatches());
  ASSERT_TRUE(s.SaveOptions(options_));
  // Flags are written back as 0 or 1, whatever value was read.
  EXPECT_EQ(Read(options_).substr(0, 9), "1\r\n0\r\n1\r\n");
}

TEST_F(SaveFilesTest, MatchingPairLoadsAndHandEditedDigitResetsTable) {
  TSavedState saved = SaveCustomPair();
  TSavedState same = LoadFresh();
  EXPECT_EQ(same.HighScores[0], (THighScoreEntry{"Pilot", 5000}));
  EXPECT_FALSE(same.MusicOn);

  std::string hs = Read(hs_);
  size_t at = hs.find("2700");
  ASSERT_NE(at, std::string::npos);
  // The fourth digit changes, which DigitsBeyondLongestNameDoNotCount shows the checksum sees, so
  // the table no longer matches and is reset.
  hs[at + 3] = '1';  // 2700 -> 2701
  Write(hs_, hs);
  TSavedState edited = LoadFresh();
  TSavedState defaults;
  EXPECT_EQ(edited.HighScores, defaults.HighScores);
  EXPECT_FALSE(edited.MusicOn) << "the options read from the file stay in force";
}

TEST_F(SaveFilesTest, MissingOptionsFileResetsOptionsAndTable) {
  SaveCustomPair();
  fs::remove(options_);
  TSavedState s = LoadFresh();
  TSavedState defaults;
  EXPECT_EQ(s.HighScores, defaults.HighScores);
  EXPECT_TRUE(s.MusicOn);
  EXPECT_EQ(s.OptionsText, "_______");
}

TEST_F(SaveFilesTest, MalformedOrTruncatedFilesCountAsMissing) {
  TSavedState good;
  good.InsertResult("Pilot", 5000);
  good.OptionsText = "ABC";
  const std::string goodOptions = good.OptionsFileText();
  const std::string goodHs = good.HighScoreFileText();
  // Cutting at the CRLF before the last line drops the final line; the options file is cut the
  // same way to lose its checksum.
  std::string hsNoLastLine = goodHs.substr(0, goodHs.rfind("\r\n", goodHs.size() - 3) + 2);
  std::string optNoChecksum = goodOptions.substr(0, goodOptions.rfind("\r\n", goodOptions.size() - 3) + 2);
  std::string hsBadScore = goodHs;
  hsBadScore.replace(hsBadScore.find("5000"), 4, "5x00");
  std::string hsHuge = goodHs;
  hsHuge.replace(hsHuge.find("5000"), 4, "99999999999");

  struct Case { const char* what; std::string options, hs; bool optionsOk, hsOk; };
  const std::vector<Case> cases = {
      {"hs cut after 19 lines", goodOptions, hsNoLastLine, true, false},
      {"hs empty", goodOptions, "", true, false},
      {"hs score not a number", goodOptions, hsBadScore, true, false},
      {"hs score beyond int32", goodOptions, hsHuge, true, false},
      {"hs binary junk", goodOptions, std::string("\0\xff\x01\r\n", 5), true, false},
      {"options without checksum line", optNoChecksum, goodHs, false, true},
      {"options flag not a number", "yes\r\n1\r\n1\r\nx\r\n" + good.ComputeChecksum() + "\r\n", goodHs, false, true},
      {"options flag blank line", "\r\n1\r\n1\r\nx\r\n" + good.ComputeChecksum() + "\r\n", goodHs, false, true},
      {"options empty", "", goodHs, false, true},
  };
  // Each case is loaded twice: file by file, to see which load fails and that a failed load keeps
  // the defaults, then through LoadFresh, which must end with the default table whichever file is
  // bad.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(options_, c.options);
    Write(hs_, c.hs);
    TSavedState s;
    EXPECT_EQ(s.LoadOptions(options_), c.optionsOk);
    EXPECT_EQ(s.OptionsText, c.optionsOk ? "ABC" : "_______");
    EXPECT_EQ(s.LoadHighScores(hs_), c.hsOk);
    EXPECT_EQ(s.HighScores[0].Name, c.hsOk ? "Pilot" : "Rida");
    // Any damage to either file ends with the default table, never a crash.
    TSavedState all = LoadFresh();
    EXPECT_EQ(all.HighScores, TSavedState().HighScores);
  }
}

TEST_F(SaveFilesTest, LineFeedOnlyFilesAreAccepted) {
  TSavedState good;
  good.InsertResult("Pilot", 5000);
  // Strips every '\r', so each line ends with '\n' alone.
  auto lfOnly = [](std::string t) {
    std::string out;
    for (char c : t)
      if (c != '\r') out.push_back(c);
    return out;
  };
  Write(options_, lfOnly(good.OptionsFileText()));
  Write(hs_, lfOnly(good.HighScoreFileText()));
  EXPECT_EQ(LoadFresh().HighScores[0].Name, "Pilot");
}

TEST_F(SaveFilesTest, FailedSaveKeepsOldFiles) {
  SaveCustomPair();
  const std::string oldOptions = Read(options_), oldHs = Read(hs_);
  TSavedState changed;
  changed.InsertResult("Other", 9000);
  changed.FullScreen = true;

  // A file cannot be written (a folder stands at its new image's name, and
  // at the single-file writer's temporary name): neither file may change.
  for (const std::string& blocked : {options_, hs_}) {
    SCOPED_TRACE(blocked);
    // A folder holding one entry stands at each of the writer's temporary names, so writing the
    // blocked file fails; blocking either file alone must leave both files and the loaded table as
    // they were.
    for (const char* tail : {".new", ".tmp"}) fs::create_directories(blocked + tail + "/block");
    EXPECT_FALSE(changed.SaveAll(options_, hs_));
    EXPECT_FALSE(blocked == options_ ? changed.SaveOptions(options_) : changed.SaveHighScores(hs_));
    EXPECT_EQ(Read(options_), oldOptions);
    EXPECT_EQ(Read(hs_), oldHs);
    EXPECT_EQ(LoadFresh().HighScores[0].Name, "Pilot");
    for (const char* tail : {".new", ".tmp"}) fs::remove_all(blocked + tail);
  }
}

// SaveAll with no paths creates Data/Save in the working directory; the expectations do not abort,
// so the working directory is restored before the test ends.
TEST_F(SaveFilesTest, DefaultPathsCreateSaveFolderInWorkingDirectory) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  TSavedState s;
  s.InsertResult("Here", 4000);
  EXPECT_FALSE(fs::exists("Data"));
  EXPECT_TRUE(s.SaveAll());
  EXPECT_TRUE(fs::is_regular_file("Data/Save/options"));
  EXPECT_TRUE(fs::is_regular_file("Data/Save/hs"));
  TSavedState back;
  back.LoadAll();
  fs::current_path(old);
  EXPECT_EQ(back.HighScores[0].Name, "Here");
}

}  // namespace
}  // namespace selvira
