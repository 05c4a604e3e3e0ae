#pragma once
// A whole form on the headless machine: menu pictures built in memory at the
// sizes of the game's art, the gameplay pictures of the world fixture, every
// sound the game names, the real font layer, a fresh working directory for the
// save files, and frames of 15 ms driven one at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/Archive.h"
#include "platform/Headless.h"
#include "platform/HeadlessAudio.h"
#include "platform/HeadlessHttp.h"
#include "platform/HeadlessShell.h"
#include "platform/SdlFonts.h"
#include "shell/MForm.h"
#include "support/WorldFixture.h"

namespace selvira::testing {

// Menu pictures: name, size, pattern width (0: one pattern).
inline std::vector<TArchivePicture> MenuPictures() {
  struct TSize {
    const char* Name;
    int32_t W, H, PatternW;
  };
  std::vector<TSize> sizes = {
      {"UpLogo", 520, 85, 0}, {"DownLogo", 220, 64, 0},  {"Plasma", 64, 64, 0},   {"Window", 380, 200, 0},
      {"Yes", 138, 36, 69},   {"No", 138, 36, 69},       {"Cursor", 16, 5, 0},    {"Opt_Bg", 560, 380, 0},
      {"OptB_A", 560, 44, 0}, {"OptB_I", 560, 44, 0},    {"Opt_1_1", 120, 32, 0}, {"Opt_1_2", 150, 32, 0},
      {"Opt_2_1", 80, 32, 0}, {"Opt_2_2", 90, 32, 0},    {"Opt_3_1", 80, 32, 0},  {"Opt_3_2", 90, 32, 0},
      {"Back_A", 140, 40, 0}, {"Back_I", 140, 40, 0},    {"HS_Bg", 560, 380, 0},  {"Clear_HS_A", 200, 28, 0},
      {"Clear_HS_I", 200, 28, 0}, {"Visit_WHS_A", 300, 40, 0}, {"Visit_WHS_I", 300, 40, 0},
      {"Help1", 560, 380, 0}, {"Help2", 560, 380, 0},    {"Help3", 560, 380, 0},  {"Prev_A", 140, 40, 0},
      {"Prev_I", 140, 40, 0}, {"Next_A", 140, 40, 0},    {"Next_I", 140, 40, 0},
  };
  for (int i = 1; i <= 6; ++i) {
    static std::string names[12];
    names[2 * (i - 1)] = "MM_" + std::to_string(i) + "_A";
    names[2 * (i - 1) + 1] = "MM_" + std::to_string(i) + "_I";
    sizes.push_back({names[2 * (i - 1)].c_str(), 280, 44, 0});
    sizes.push_back({names[2 * (i - 1) + 1].c_str(), 280, 44, 0});
  }
  std::vector<TArchivePicture> items;
  uint32_t shade = 0x101010;
  for (const TSize& s : sizes) {
    TArchivePicture p;
    p.Name = s.Name;
    p.PatternWidth = s.PatternW;
    p.PatternHeight = s.PatternW > 0 ? s.H : 0;
    p.Picture.Resize(s.W, s.H);
    p.Picture.Fill(shade);
    shade += 0x030201;
    items.push_back(std::move(p));
  }
  return items;
}

// Every sound the program plays.
inline const std::vector<std::string>& SoundNames() {
  static const std::vector<std::string> names = {"Button", "Bonus",      "Laser",      "Laser2", "Plasma", "Rail",
                                                 "Rocket", "Explosion1", "Explosion2", "Reborn", "GameOver"};
  return names;
}

// The program's start-up sequence with the pictures and sounds made in memory:
// picture lists, silent waves for every sound, the save files of the working
// directory (the default table when there are none), the display and the main menu.
inline void StartInMemory(TMForm& f) {
  f.MDXImageList1.LoadItems(MenuPictures());
  f.MDXImageList2.LoadItems(GamePictures());
  f.MDXSound.InitializeAtLoad();
  for (const std::string& name : SoundNames()) {
    auto& item = f.MDXWaveList.Items().Add();
    item.Name = name;
    item.Wave.Format = {1, 1, 22050, 44100, 2, 16, {}};
    item.Wave.Data.assign(64, 0);
    item.Initialize();
  }
  f.LoadSaveFiles();
  f.ApplyDisplayMode();
  f.Screen.CurrentScreen = TScreen::None;
  f.CreateMenuBackground();
  f.ShowMainMenu(1, 1, true);
  f.MDXTimer.Loaded();
}

// Fonts of fixed metrics that record what is drawn: every character is 10
// pixels wide, every line 20 high.
class TRecordingFonts : public IFonts {
 public:
  struct TDraw {
    TFontSpec Font;
    int X, Y;
    uint32_t Rgb;
    std::string Text;
  };
  int TextWidth(const TFontSpec&, std::string_view t) override { return int(t.size()) * 10; }
  int TextHeight(const TFontSpec&, std::string_view) override { return 20; }
  void DrawText(TSurface&, const TFontSpec& f, int x, int y, uint32_t rgb, std::string_view t) override {
    Draws.push_back({f, x, y, rgb, std::string(t)});
  }
  const TDraw* Find(std::string_view text) const {
    for (const TDraw& d : Draws)
      if (d.Text == text) return &d;
    return nullptr;
  }
  std::vector<TDraw> Draws;
};

// Runs the test in a fresh working directory (save files land there).
class TScratchDir {
 public:
  TScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Path_ = std::filesystem::temp_directory_path() /
            ("selvira-shell-" + std::string(info ? info->name() : "x") + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Path_);
    std::filesystem::create_directories(Path_);
    Old_ = std::filesystem::current_path();
    std::filesystem::current_path(Path_);
  }
  ~TScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(Old_, ec);
    std::filesystem::remove_all(Path_, ec);
  }
  const std::filesystem::path& Path() const { return Path_; }

 private:
  std::filesystem::path Path_, Old_;
};

class ShellTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kFrameMs = 15;

  ShellTest() {
    // 64 Hz: the form steps timers by 1000 / 64 = 15 ms, and the measured rate of
    // 15-ms frames (66 or 67) also gives 15.
    Headless.Video.Refresh = 64;
    Headless.Platform.Fonts = &Fonts;
    Headless.Platform.Audio = &Audio;
    Headless.Platform.Http = &Http;
    Headless.Platform.Shell = &Shell;
    // The music modules only need to exist for the recording audio to "play" them.
    std::filesystem::create_directories("Data/Music");
    for (const char* module : {"Data/Music/Menu.xm", "Data/Music/Race.xm"}) std::ofstream(module) << "xm";
    Form = std::make_unique<TMForm>(Headless.Platform, 20261212u);
    Start();
  }

  // The start-up sequence with the pictures and sounds made in memory.
  void Start() { StartInMemory(*Form); }

  // One frame after 15 ms; pending events are handled first.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Headless.Clock.Advance(kFrameMs);
      Form->PumpFrame();
    }
  }
  // A key pressed for one frame and released (its edge is seen in that frame).
  void Tap(int key, uint8_t shift = 0) {
    Headless.PressKey(key, shift);
    Frame();
    Headless.ReleaseKey(key, shift);
    Frame();
  }
  void Type(std::string_view cp1251) {
    Headless.TypeText(cp1251);
    Frame();
  }
  // Past the start-up intro frame.
  void SkipIntro() { Frame(); }

  // Times the "Button" sound was started.
  int ClickCount() const {
    const std::string prefix = "play " + std::to_string(ButtonHandle()) + " ";
    int n = 0;
    for (const std::string& line : Audio.Log) n += line.rfind(prefix, 0) == 0;
    return n;
  }
  static int ButtonHandle() { return 0; }  // the first wave loaded

  TScreenState& S() { return Form->Screen; }

  TScratchDir Dir;
  THeadlessPlatform Headless;
  TSdlFonts Fonts{SELVIRA_SOURCE_DIR "/src/platform/fonts.conf"};
  HeadlessAudio Audio;
  HeadlessHttp Http;
  HeadlessShell Shell;
  std::unique_ptr<TMForm> Form;
};

}  // namespace selvira::testing
