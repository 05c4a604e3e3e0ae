// Every frame the program presents, pinned. The autopilot plays a fixed-seed
// game from the real data (pictures, fonts) on the headless machine: the main
// menu, the options, the high scores, the help pages, the quit window, then a
// game with a pause and the leave window, to game over, the name entry and the
// high-score table. Each presented back surface is hashed; the frames of each
// part of the run fold into one value, compared with the table below. Any
// change to what is drawn where (blitters, clipping, keying, rounding, text,
// drawing order) changes a value; a faster way of drawing must keep them all.
//
// A part that differs names itself; with SELVIRA_GOLDEN_DUMP naming a folder,
// every presented frame is written there as PNG (part-N.png) for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Autopilot.h"
#include "platform/Headless.h"
#include "platform/HeadlessAudio.h"
#include "platform/HeadlessHttp.h"
#include "platform/HeadlessShell.h"
#include "platform/SdlFonts.h"
#include "shell/MForm.h"
#include "support/ScratchGameDir.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

// A 64-bit hash of a whole surface: four independent multiply-xor lanes over
// pairs of pixels (fast enough for thousands of 800 x 600 frames under the sanitizers).
uint64_t HashSurface(const TSurface& s) {
  uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
  constexpr uint64_t kMul = 0xFF51AFD7ED558CCDull;
  const uint32_t* p = s.Data();
  const size_t n = size_t(s.Width()) * size_t(s.Height());
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (int l = 0; l < 4; ++l) {
      const uint64_t w = uint64_t(p[i + 2 * l]) | (uint64_t(p[i + 2 * l + 1]) << 32);
      lane[l] = (lane[l] ^ w) * kMul;
      lane[l] ^= lane[l] >> 29;
    }
  uint64_t h = uint64_t(s.Width()) << 32 | uint64_t(s.Height());
  for (; i < n; ++i) h = (h ^ p[i]) * kMul;
  for (uint64_t v : lane) h = ((h ^ v) * kMul) ^ (h >> 31);
  return h;
}

uint64_t Fold(uint64_t h, uint64_t v) { return ((h ^ v) * 0x100000001B3ull) ^ (h >> 33); }

struct TPart {
  std::string Name;
  int32_t Frames = 0;
  uint64_t Hash = 0xCBF29CE484222325ull;
  // The window told only what changed: frames presented that way, and frames
  // after which it showed anything else than the frame (the first of them).
  int32_t ChangedFrames = 0;
  // Frames that changed nothing at all, so nothing was sent.
  int32_t QuietFrames = 0;
  int32_t ScreenWrong = 0;
  int32_t FirstScreenWrong = 0;
};

bool SamePixels(const TSurface& a, const TSurface& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Data(), b.Data(), size_t(a.Width()) * size_t(a.Height()) * sizeof(uint32_t)) == 0;
}

class TGoldenRun {
 public:
  TGoldenRun() : Fonts(fs::path(SELVIRA_GAME_DIR) / "fonts.conf") {
    Headless.Video.Refresh = 60;
    Headless.Video.Lend = true;  // drawn in the window's pixels, as in a real window
    Headless.Platform.Fonts = &Fonts;
    Headless.Platform.Audio = &Audio;
    Headless.Platform.Http = &Http;
    Headless.Platform.Shell = &Shell;
    Form = std::make_unique<TMForm>(Headless.Platform, 20261213u);
    Form->FormCreate();
  }

  void Begin(std::string name) { Parts.push_back({std::move(name)}); }

  // One frame of 16 or 17 ms (60 Hz on average); a presented frame is hashed into the part.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      const int before = Headless.Video.PresentCount;
      const int changedBefore = Headless.Video.ChangedPresentCount;
      const int64_t pixelsBefore = Headless.Video.ChangedPixels;
      Headless.Clock.Advance(Frames_ % 3 == 2 ? 16 : 17);
      Form->PumpFrame();
      ++Frames_;
      if (Headless.Video.PresentCount == before) continue;
      TPart& part = Parts.back();
      const uint64_t h = HashSurface(Headless.Video.Presented);
      part.Hash = Fold(part.Hash, h);
      ++part.Frames;
      part.ChangedFrames += Headless.Video.ChangedPresentCount - changedBefore;
      part.QuietFrames += Headless.Video.ChangedPresentCount > changedBefore && Headless.Video.ChangedPixels == pixelsBefore;
      if (!SamePixels(Headless.Video.Screen, Headless.Video.Presented) && part.ScreenWrong++ == 0)
        part.FirstScreenWrong = part.Frames;
      if (const char* dir = std::getenv("SELVIRA_GOLDEN_DUMP"))
        WritePng(Headless.Video.Presented, std::string(dir) + "/" + part.Name + "-" + std::to_string(part.Frames) + ".png");
    }
  }
  void Tap(int key) {
    Headless.PressKey(key);
    Frame();
    Headless.ReleaseKey(key);
    Frame();
  }
  void Hold(const TPilotControls& c) {
    Headless.HoldOnly(PilotKeys(c));
  }
  // Moves the main menu's selection to `button` and clicks it.
  void MainMenuClick(int32_t button) {
    while (Form->Screen.SelectedButton != button) Tap(vk::Down);
    Tap(vk::Return);
  }

  THeadlessPlatform Headless;
  TSdlFonts Fonts;
  HeadlessAudio Audio;
  HeadlessHttp Http;
  HeadlessShell Shell;
  std::unique_ptr<TMForm> Form;
  std::vector<TPart> Parts;

 private:
  int64_t Frames_ = 0;
};

struct TExpected {
  const char* Part;
  int32_t Frames;
  uint64_t Hash;
};

// The stored run. When a change of the pictures is meant (new art, a drawing
// rule changed on purpose), look at the frames (SELVIRA_GOLDEN_DUMP) and store
// the values the failure prints.
constexpr TExpected kExpected[] = {
    {"menu", 104, 0xfa9d94e97141c316ull},
    {"options", 58, 0x8ade11101058ff8full},
    {"high scores", 46, 0x25c4b52e6cba87bfull},
    {"help", 62, 0xeeed3141ea37743dull},
    {"quit window", 38, 0x88c41419681289a5ull},
    {"play", 612, 0xa6170f3b37b630baull},
    {"pause and leave windows", 53, 0xf0680f737b1f808full},
    {"play to game over", 3899, 0x5e7a9ce8599c280dull},
    {"name entry and table", 84, 0x326a25e29169014bull},
};

TEST(GoldenFrames, EveryPresentedFrameOfAScriptedRunIsUnchanged) {
  ASSERT_TRUE(fs::exists(fs::path(SELVIRA_GAME_DIR) / "Data" / "Res" / "Res2.dxg"))
      << "the game data is not built (target game_data)";
  TScratchGameDir dir("selvira-golden", SELVIRA_GAME_DIR);
  TGoldenRun run;
  TMForm& f = *run.Form;

  run.Begin("menu");
  run.Frame(90);  // the intro fade and the menu standing
  run.Tap(vk::Down);
  run.Tap(vk::Up);
  run.Frame(10);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::MainMenu);

  run.Begin("options");
  run.MainMenuClick(2);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::Options);
  run.Frame(30);
  run.Tap(vk::Up);
  run.Frame(10);
  run.Tap(vk::Escape);
  run.Frame(10);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::MainMenu);

  run.Begin("high scores");
  run.MainMenuClick(3);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::HighScores);
  run.Frame(30);
  run.Tap(vk::Escape);
  run.Frame(10);

  run.Begin("help");
  run.MainMenuClick(4);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::Help);
  run.Frame(20);
  run.Tap(vk::Up);  // "previous" selected, then the next page
  run.Tap(vk::Right);
  run.Tap(vk::Return);
  run.Frame(20);
  run.Tap(vk::Escape);
  run.Frame(10);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::MainMenu);

  run.Begin("quit window");
  run.MainMenuClick(6);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::QuitProgram);
  run.Frame(20);
  run.Tap(vk::Letter('N'));
  run.Frame(10);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::None);

  run.Begin("play");
  while (f.Screen.SelectedButton != 1) run.Tap(vk::Up);
  run.Tap(vk::Return);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::Game);
  TAutopilot pilot;
  pilot.LookAheadFrames = 3;  // a hasty pilot, so that the game ends soon
  auto play = [&](int32_t frames) {
    for (int32_t i = 0; i < frames && f.Screen.DialogKind != TDialogKind::GameOver; ++i) {
      if (f.Screen.DialogKind == TDialogKind::None) run.Hold(pilot.Decide(f));
      run.Frame();
    }
    run.Hold({});
  };
  play(600);

  run.Begin("pause and leave windows");
  run.Tap(vk::Letter('P'));
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::Pause);
  run.Frame(20);
  run.Tap(vk::Letter('P'));
  run.Frame(5);
  run.Tap(vk::Escape);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::LeaveGame);
  run.Frame(20);
  run.Tap(vk::Letter('N'));
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::None);

  run.Begin("play to game over");
  play(40000);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::GameOver) << "no game over";
  for (int i = 0; i < 400 && f.Screen.DialogKind == TDialogKind::GameOver; ++i) run.Frame();

  run.Begin("name entry and table");
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::NameEntry);
  run.Headless.TypeText("Golden");
  run.Frame(10);
  run.Tap(vk::Return);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::OfferToSend);
  run.Frame(10);
  run.Tap(vk::Letter('N'));
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::HighScores);
  run.Frame(60);

  ASSERT_EQ(run.Parts.size(), std::size(kExpected));
  std::string table;
  for (size_t i = 0; i < run.Parts.size(); ++i) {
    const TPart& p = run.Parts[i];
    char line[160];
    std::snprintf(line, sizeof line, "    {\"%s\", %d, 0x%016llxull},\n", p.Name.c_str(), int(p.Frames),
                  static_cast<unsigned long long>(p.Hash));
    table += line;
  }
  for (size_t i = 0; i < run.Parts.size(); ++i) {
    const TPart& p = run.Parts[i];
    EXPECT_EQ(p.Name, kExpected[i].Part);
    EXPECT_EQ(p.Frames, kExpected[i].Frames) << "part \"" << p.Name << "\" presented another number of frames";
    EXPECT_EQ(p.Hash, kExpected[i].Hash) << "the frames of part \"" << p.Name << "\" changed";
    EXPECT_EQ(p.ScreenWrong, 0) << "told only the changed rectangles, the window showed something else than "
                                << p.ScreenWrong << " frames of part \"" << p.Name << "\", the first frame "
                                << p.FirstScreenWrong;
  }
  // The still screens go out as their changes, not as whole frames.
  for (const char* still : {"menu", "options", "high scores", "help", "quit window"}) {
    const auto part = std::find_if(run.Parts.begin(), run.Parts.end(), [&](const TPart& p) { return p.Name == still; });
    ASSERT_NE(part, run.Parts.end());
    EXPECT_GT(part->ChangedFrames, part->Frames / 2) << still;
    // Screens without text repeat their last frame, and are neither drawn nor sent again.
    if (std::string_view(still) == "menu" || std::string_view(still) == "help") {
      EXPECT_GT(part->QuietFrames, part->Frames * 3 / 4) << still;
    }
  }
  if (::testing::Test::HasFailure()) std::printf("this run:\n%s", table.c_str());
}

}  // namespace
}  // namespace selvira
