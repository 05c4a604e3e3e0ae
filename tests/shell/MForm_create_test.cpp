// FormCreate itself, on the game's built data: the archives, the saved display
// mode applied at start, and the main menu in its first-start form (the intro
// frame, the logos, the sky and the menu music).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Headless.h"
#include "platform/HeadlessAudio.h"
#include "shell/MForm.h"
#include "support/ShellFixture.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;
using selvira::testing::TRecordingFonts;
using selvira::testing::TScratchDir;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FormCreate, AppliesTheSavedDisplayModeAndShowsTheFirstStartMenu) {
  const struct {
    const char* Saved;  // "": no save files
    bool FullScreen;
  } cases[] = {{"", false}, {"windowed", false}, {"full screen", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Saved[0] ? c.Saved : "no save files");
    TScratchDir dir;
    if (c.Saved[0]) {
      TSavedState saved;
      saved.FullScreen = c.FullScreen;
      WriteText("Data/Save/options", saved.OptionsFileText());
      WriteText("Data/Save/hs", saved.HighScoreFileText());
    }
    THeadlessPlatform hp;
    hp.Video.Refresh = 64;
    TRecordingFonts fonts;
    HeadlessAudio audio;
    hp.Platform.Fonts = &fonts;
    hp.Platform.Audio = &audio;
    TMForm form(hp.Platform, 7u);
    form.Paths.DataRoot = SELVIRA_GAME_DIR;
    form.FormCreate();

    // The saved display mode is in force from the start.
    EXPECT_EQ(form.Saved.FullScreen, c.FullScreen);
    EXPECT_EQ(hp.Video.FullScreen, c.FullScreen);
    EXPECT_EQ(form.BorderStyle, c.FullScreen ? TFormBorderStyle::None : TFormBorderStyle::Single);
    EXPECT_EQ(form.RefreshRate, 64);
    EXPECT_GT(form.MDXImageList1.Items.Count(), 0);
    EXPECT_GT(form.MDXImageList2.Items.Count(), 0);

    // The main menu, first-start form: button 1, logos and buttons transparent.
    TScreenState& s = form.Screen;
    EXPECT_EQ(s.CurrentScreen, TScreen::MainMenu);
    EXPECT_EQ(s.DialogKind, TDialogKind::None);
    EXPECT_EQ(s.SelectedButton, 1);
    EXPECT_EQ(s.FirstButton, 1);
    EXPECT_EQ(s.LastButton, 6);
    EXPECT_EQ(s.IntroPhase, 1);
    ASSERT_NE(s.UpperLogo, nullptr);
    std::vector<TMyImageSprite*> intro = {s.UpperLogo};
    for (int i = 0; i <= 6; ++i) intro.push_back(s.MenuButtons[size_t(i)]);
    for (TMyImageSprite* sprite : intro) {
      ASSERT_NE(sprite, nullptr);
      EXPECT_TRUE(sprite->AlphaEnabled);
      EXPECT_EQ(sprite->Alpha, 0);
    }
    ASSERT_NE(form.MenuBackground, nullptr);
    ASSERT_NE(form.MenuBackground->TileImage, nullptr);
    EXPECT_EQ(form.MenuBackground->TileImage->Name(), "SkyTile");
    EXPECT_EQ(form.MenuBackground->MapColumns(), 7);
    EXPECT_EQ(form.MenuBackground->MapRows(), 1);
    EXPECT_TRUE(EndsWith(audio.MusicPlaying, "Data/Music/Menu.xm")) << audio.MusicPlaying;

    // The intro frame: drawn once transparent, opaque from the next frame on.
    hp.Clock.Advance(15);
    ASSERT_TRUE(form.PumpFrame());
    EXPECT_EQ(s.IntroPhase, 0);
    for (TMyImageSprite* sprite : intro) EXPECT_EQ(sprite->Alpha, 255);
  }
}

}  // namespace
}  // namespace selvira
