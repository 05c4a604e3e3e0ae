// The form's start-up load and exit save of the two files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Headless.h"
#include "shell/MForm.h"
#include "support/WorkDirTest.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

class FormSaves : public WorkDirTest {
 protected:
  FormSaves() : WorkDirTest("selvira-formsaves") {}
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  THeadlessPlatform hp;
};

TEST_F(FormSaves, ExitSavesWhatTheNextStartLoads) {
  {
    TMForm form(hp.Platform, 1u);
    form.LoadSaveFiles();  // no files yet: defaults
    EXPECT_EQ(form.Saved.HighScores[0], (THighScoreEntry{"Rida", 3000}));
    form.Saved.InsertResult("Ace", 9999);
    form.Saved.SoundOn = false;
    form.SaveAndExit();
    EXPECT_TRUE(form.Terminated());
  }
  TMForm next(hp.Platform, 2u);
  next.LoadSaveFiles();
  EXPECT_EQ(next.Saved.HighScores[0], (THighScoreEntry{"Ace", 9999}));
  EXPECT_FALSE(next.Saved.SoundOn);
}

TEST_F(FormSaves, ClearedTableIsWrittenWithItsChecksum) {
  TMForm form(hp.Platform, 1u);
  form.Saved.InsertResult("Ace", 9999);
  form.Saved.DefaultHighScores();  // the clear-scores window's Yes
  form.SaveAndExit();
  const std::string options = Read("Data/Save/options");
  EXPECT_EQ(options.substr(options.size() - 6), std::string("\xD2\xD5\x88\x5A\r\n"));
  EXPECT_EQ(Read("Data/Save/hs").substr(0, 12), "Rida\r\n3000\r\n");
}

// A display mode named on the command line is for this run only: the file
// keeps the mode it held, unless the player switched modes during the run.
TEST_F(FormSaves, CommandLineDisplayModeLeavesTheSavedModeAlone) {
  struct TCase {
    bool Stored, ThisRun, ToggledInPlay, WantSaved;
  };
  for (const TCase& c : {TCase{false, true, false, false}, TCase{true, false, false, true},
                         TCase{false, true, true, false}, TCase{true, true, false, true}}) {
    SCOPED_TRACE(std::to_string(c.Stored) + std::to_string(c.ThisRun) + std::to_string(c.ToggledInPlay));
    {
      TSavedState stored;
      stored.FullScreen = c.Stored;
      ASSERT_TRUE(stored.SaveAll());
    }
    TMForm form(hp.Platform, 1u);
    form.FullScreenThisRun = c.ThisRun;
    form.LoadSaveFiles();
    EXPECT_EQ(form.Saved.FullScreen, c.ThisRun);
    if (c.ToggledInPlay) form.Saved.FullScreen = !form.Saved.FullScreen;
    form.SaveAndExit();
    TSavedState after;
    after.LoadAll();
    EXPECT_EQ(after.FullScreen, c.WantSaved);
  }
}

// Saves go where the paths say, created on demand, and nothing else is written.
TEST_F(FormSaves, SavesGoToTheChosenFolder) {
  TMForm form(hp.Platform, 1u);
  form.Paths.SaveDir = (dir_ / "home/.local/share/selvira").string();
  form.LoadSaveFiles();
  form.Saved.InsertResult("Ace", 9999);
  form.SaveAndExit();
  EXPECT_EQ(Read(form.Paths.HighScoreFile()).substr(0, 11), "Ace\r\n9999\r\n");
  EXPECT_TRUE(fs::exists(form.Paths.OptionsFile()));
  EXPECT_FALSE(fs::exists("Data"));
}

// An exit save that cannot be written is not silent: the form holds the
// file and the reason for the program to report (and exit with status 1);
// once the folder is usable again the next exit saves as usual.
TEST_F(FormSaves, AFailedExitSaveIsKeptForTheReport) {
  std::ofstream("Data") << "a file where the folder should be";
  TMForm form(hp.Platform, 1u);
  form.LoadSaveFiles();
  form.Saved.InsertResult("Ace", 9999);
  form.SaveAndExit();
  EXPECT_TRUE(form.Terminated());
  EXPECT_EQ(form.SaveFailure().rfind("Data/Save: ", 0), 0u) << form.SaveFailure();

  fs::remove("Data");
  TMForm again(hp.Platform, 2u);
  again.Saved = form.Saved;
  again.SaveAndExit();
  EXPECT_EQ(again.SaveFailure(), "");
  EXPECT_EQ(Read("Data/Save/hs").substr(0, 11), "Ace\r\n9999\r\n");
}

}  // namespace
}  // namespace selvira
