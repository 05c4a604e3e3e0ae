// selvira.conf read as a table of lines: good values, bad values (the usual
// value and a message), unknown keys (one message each), repeated keys (the
// later wins, with a message), and where the file is looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "persist/Settings.h"
#include "platform/KeyNames.h"
#include "platform/Platform.h"

namespace selvira {
namespace {

// Every case parses under the file name selvira.conf, so messages begin with
// "selvira.conf:<line>:" as the expected texts show, and key names become key codes through
// VirtualKeyFromName.
TSettingsRead Parse(std::string_view text) { return ParseSettings(text, "selvira.conf", VirtualKeyFromName); }

// Each case is one config text. Holds checks the parsed settings, and Message must appear inside
// the only message the parse gave. The failing cases show that a bad value falls back to the usual
// value named in its message: 100 for volumes, fit for scale and on for vsync.
TEST(SettingsTest, LinesGiveValuesOrTheUsualValueWithAMessage) {
  struct TCase {
    const char* Text;
    std::function<bool(const TSettings&)> Holds;
    const char* Message;  // "" for none
  } cases[] = {
      {"music_volume = 40", [](const TSettings& s) { return s.MusicVolume == 40; }, ""},
      {"  Effects_Volume=0  # quiet", [](const TSettings& s) { return s.EffectsVolume == 0; }, ""},
      {"effects_volume = 5#0", [](const TSettings& s) { return s.EffectsVolume == 100; },
       "selvira.conf:1: effects_volume: '5#0' is not a whole number from 0 to 100; using 100"},
      {"effects_volume = 0\r", [](const TSettings& s) { return s.EffectsVolume == 0; }, ""},
      {"music_volume = 101", [](const TSettings& s) { return s.MusicVolume == 100; }, "using 100"},
      {"music_volume = -1", [](const TSettings& s) { return s.MusicVolume == 100; }, "using 100"},
      {"music_volume = 50%", [](const TSettings& s) { return s.MusicVolume == 100; }, "using 100"},
      {"music_volume =", [](const TSettings& s) { return s.MusicVolume == 100; }, "'' is not a whole number"},
      {"scale = Integer", [](const TSettings& s) { return s.IntegerScale; }, ""},
      {"scale = fit", [](const TSettings& s) { return !s.IntegerScale; }, ""},
      {"scale = 2x", [](const TSettings& s) { return !s.IntegerScale; }, "scale: '2x' is not fit or integer; using fit"},
      {"vsync = off", [](const TSettings& s) { return !s.VSync; }, ""},
      {"vsync = maybe", [](const TSettings& s) { return s.VSync; }, "is not on or off; using on"},
      {"fire = Left Ctrl, f, keypad 0",
       [](const TSettings& s) { return s.KeysOf(TAction::Fire) == std::vector<int>{vk::Control, 'F', 0x60}; }, ""},
      {"up = W, Up, Keypad 8, I",
       [](const TSettings& s) { return s.KeysOf(TAction::Up) == std::vector<int>{'W', vk::Up, 0x68}; },
       "at most 3 keys for up; 'I' left out"},
      {"pause = Hyperspace, P",
       [](const TSettings& s) { return s.KeysOf(TAction::Pause) == std::vector<int>{'P'}; },
       "unknown key 'Hyperspace' for pause (left out)"},
      {"escape = ,", [](const TSettings& s) { return s.KeysOf(TAction::Escape).empty(); },
       "escape: no key the game knows; the usual keys stay"},
      {"yes = Enter, Esc, Ctrl",
       [](const TSettings& s) { return s.KeysOf(TAction::Yes) == std::vector<int>{vk::Return, vk::Escape, vk::Control}; },
       ""},
      {"volume = 3", [](const TSettings& s) { return s.MusicVolume == 100; }, "unknown setting 'volume' (ignored)"},
      {"just words", [](const TSettings&) { return true; }, "'just words' is not a 'key = value' line (ignored)"},
      {"# music_volume = 0\n\n", [](const TSettings& s) { return s.MusicVolume == 100; }, ""},
      {"\xEF\xBB\xBFmusic_volume = 7", [](const TSettings& s) { return s.MusicVolume == 7; }, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TSettingsRead r = Parse(c.Text);
    EXPECT_TRUE(c.Holds(r.Settings));
    if (*c.Message == 0) {
      // The streamed front() is only evaluated when the check fails, which is when Messages is not
      // empty.
      EXPECT_TRUE(r.Messages.empty()) << r.Messages.front();
    } else {
      // ASSERT stops the whole test on a wrong count, so Messages[0] is never read from an empty
      // list, and the remaining cases do not run.
      ASSERT_EQ(r.Messages.size(), 1u);
      EXPECT_NE(r.Messages[0].find(c.Message), std::string::npos) << r.Messages[0];
    }
  }
}

TEST(SettingsTest, UnknownKeysAreReportedOnceAndRepeatedKeysTakeTheLaterValue) {
  const TSettingsRead r = Parse(
      "colour = red\n"
      "music_volume = 20\n"
      "COLOUR = blue\n"
      "music_volume = 70\n"
      "fire = F\n"
      "fire = G\n");
  EXPECT_EQ(r.Settings.MusicVolume, 70);
  // The later fire line replaces the key list rather than adding to it, so F is gone.
  EXPECT_EQ(r.Settings.KeysOf(TAction::Fire), std::vector<int>{'G'});
  ASSERT_EQ(r.Messages.size(), 3u);
  EXPECT_EQ(r.Messages[0], "selvira.conf:1: unknown setting 'colour' (ignored)");
  EXPECT_EQ(r.Messages[1], "selvira.conf:4: music_volume is set again (first on line 2); the later value is used");
  EXPECT_EQ(r.Messages[2], "selvira.conf:6: fire is set again (first on line 5); the later value is used");
}

// LoadSettings takes folders in priority order and reports in File which file it read, or leaves
// File empty when none was found.
TEST(SettingsTest, TheFirstFolderHoldingTheFileIsReadAndAnUnreadableFileIsReported) {
  namespace fs = std::filesystem;
  // The process id keeps concurrent runs apart, and removing first clears whatever an earlier run
  // left behind.
  const fs::path root = fs::temp_directory_path() / ("selvira-settings-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "game" / "Data");
  fs::create_directories(root / "config" / "selvira");
  std::ofstream(root / "config" / "selvira" / "selvira.conf") << "music_volume = 10\n";

  // The first folder holding the file is read: the game folder's own before the user's.
  const std::vector<std::string> folders = {(root / "game").string(), (root / "config" / "selvira").string()};
  // Only the second folder has the file here, so a result of 10 shows that a folder without the
  // file is passed over.
  EXPECT_EQ(LoadSettings(folders, VirtualKeyFromName).Settings.MusicVolume, 10) << "no file in the game folder";
  std::ofstream(root / "game" / "selvira.conf") << "music_volume = 90\n";
  // Now both folders hold the file, and the game folder, listed first, wins with 90.
  const TSettingsRead portable = LoadSettings(folders, VirtualKeyFromName);
  EXPECT_EQ(portable.Settings.MusicVolume, 90);
  EXPECT_EQ(portable.File, (root / "game" / "selvira.conf").string());

  // A folder where the file should be is not a file: reported, usual settings.
  fs::remove(root / "game" / "selvira.conf");
  // A folder with the file's name is found but cannot be read, which gives exactly one message
  // while the volume stays at its usual 100.
  fs::create_directories(root / "game" / "selvira.conf");
  const TSettingsRead odd = LoadSettings({(root / "game").string()}, VirtualKeyFromName);
  EXPECT_EQ(odd.Settings.MusicVolume, 100);
  ASSERT_EQ(odd.Messages.size(), 1u);
  EXPECT_NE(odd.Messages[0].find("cannot be read as a settings file"), std::string::npos);

  // A folder that does not exist holds no file, so nothing is read and File stays empty.
  EXPECT_TRUE(LoadSettings({(root / "empty").string()}, VirtualKeyFromName).File.empty());
  fs::remove_all(root);
}

}  // namespace
}  // namespace selvira
