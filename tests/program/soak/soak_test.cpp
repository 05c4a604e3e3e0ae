// A long unattended run of the whole program on the headless machine: the
// autopilot plays game after game from the real data (pictures, sounds, fonts),
// through the menus, the pause window, game over or leaving with Esc and Yes
// (a game lasts at most 15000 frames), the name entry, the offer to send and
// the high-score screen, for SELVIRA_SOAK_FRAMES frames (200000 by
// default). Meant for the sanitizer build: any memory or undefined-behaviour
// error stops it. Along the way the sprite tree stays under a fixed ceiling and
// the resident memory stays flat once the first game is over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>

#include <malloc.h>

#include "game/Autopilot.h"
#include "platform/Headless.h"
#include "platform/HeadlessHttp.h"
#include "platform/HeadlessShell.h"
#include "platform/SdlFonts.h"
#include "shell/MForm.h"
#include "support/ScratchGameDir.h"

// Under AddressSanitizer keep the freed-memory quarantine small: it fills over
// the first games and reads as resident growth until it is full.
constexpr size_t kQuarantineMiB = 8;
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
// fontconfig keeps its configuration and caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace selvira {
namespace {

namespace fs = std::filesystem;

// A sound device that accepts everything and keeps nothing beyond the sounds
// playing now: the recording test device would grow for ever in a long run.
class TQuietAudio final : public IAudio {
 public:
  bool Available() const override { return true; }
  int LoadWave(const uint8_t*, size_t size) override { return size > 0 ? NextWave_++ : -1; }
  void FreeWave(int) override {}
  int Play(int handle, bool) override {
    if (handle < 0) return -1;
    if (Playing_.size() > 32) Playing_.clear();  // short effects end
    Playing_.insert(NextInstance_);
    ++Plays;
    return NextInstance_++;
  }
  void Stop(int instance) override { Playing_.erase(instance); }
  bool IsPlaying(int instance) override { return Playing_.count(instance) != 0; }
  int MusicLoad(const std::string& path) override { return fs::exists(path) ? ++NextMusic_ : 0; }
  void MusicPlay(int) override {}
  void MusicFree(int) override {}
  int64_t Plays = 0;

 private:
  int NextWave_ = 0, NextInstance_ = 0, NextMusic_ = 0;
  std::unordered_set<int> Playing_;
};

// Bytes the program holds on the heap now (freed blocks waiting in the
// sanitizer's quarantine not counted).
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t total = 0, resident = 0;
  statm >> total >> resident;
  return resident * size_t(sysconf(_SC_PAGESIZE));
}

int64_t FramesWanted() {
  const char* s = std::getenv("SELVIRA_SOAK_FRAMES");
  const long long n = s ? std::atoll(s) : 0;
  return n > 0 ? n : 200000;
}

class TSoak {
 public:
  TSoak() : Fonts(fs::path(SELVIRA_GAME_DIR) / "fonts.conf") {
    Headless.Video.Refresh = 60;
    Headless.Platform.Fonts = &Fonts;
    Headless.Platform.Audio = &Audio;
    Headless.Platform.Http = &Http;
    Headless.Platform.Shell = &Shell;
    Form = std::make_unique<TMForm>(Headless.Platform, 20261212u);
    Form->FormCreate();  // the program's own start-up
    TMForm& f = *Form;
    // The text cache keeps the last 512 rendered strings. Fill it with strings
    // like the game's (numbers in every font preset), so that its filling up
    // over the first games does not read as growth.
    for (int i = 0; i < 1200; ++i) {
      f.SetFont(1 + i % 11);
      f.DrawText(std::to_string(100000 + 37 * i), 10, 10);
    }
  }

  // One frame of 16 or 17 ms (60 Hz on average), the way the message loop runs it.
  void Frame() {
    Headless.Clock.Advance(Frames % 3 == 2 ? 16 : 17);
    Form->PumpFrame();
    ++Frames;
    if (Quiet_ > 0) --Quiet_;
    if (Tapped_ != 0) {
      Headless.ReleaseKey(Tapped_);
      Tapped_ = 0;
      Quiet_ = 1;  // a frame with the key up, so the next press is a new edge
    }
  }
  // A key held for one frame: the frame's input poll sees it go down.
  void Tap(int key) {
    Headless.PressKey(key);
    Tapped_ = key;
  }
  void HoldOnly(const TPilotControls& c) {
    Headless.HoldOnly(PilotKeys(c));
  }

  // What a player does next on whatever is on screen.
  void Drive() {
    const TScreenState& s = Form->Screen;
    if (s.CurrentScreen == TScreen::Game && s.DialogKind == TDialogKind::None) {
      HoldOnly(Pilot.Decide(*Form));
      ++PlayFrames_;
      if (PlayFrames_ >= kLongestGame) {
        // The pilot survives for a long time: leave the game, Esc and Yes.
        Tap(vk::Escape);
        Leaving_ = true;
      } else if (PlayFrames_ % 4000 == 0) {
        // Now and then a pause of half a second.
        Tap(vk::Letter('P'));
        PauseLeft_ = 30;
      }
      return;
    }
    if (s.CurrentScreen != TScreen::Game) PlayFrames_ = 0;
    HoldOnly({});
    if (Tapped_ != 0 || Quiet_ > 0) return;  // one key at a time
    switch (s.DialogKind) {
      case TDialogKind::LeaveGame:
        Tap(Leaving_ ? vk::Letter('Y') : vk::Letter('N'));
        Leaving_ = false;
        return;
      case TDialogKind::Pause:
        if (--PauseLeft_ <= 0) Tap(vk::Letter('P'));
        return;
      case TDialogKind::NameEntry:  // a fresh name each time
        if (!Typed_) {
          Headless.TypeText(std::string(12, '\b') + "Pilot" + std::to_string(Games % 1000));
          Typed_ = true;
        } else {
          Tap(vk::Return);
          Typed_ = false;
        }
        return;
      case TDialogKind::OfferToSend:  // send every third result
        Tap(Games % 3 == 0 ? vk::Letter('Y') : vk::Letter('N'));
        return;
      case TDialogKind::None:
        break;
      default:
        return;  // banners run out by themselves; sending ends by itself
    }
    if (s.CurrentScreen == TScreen::HighScores) {
      Tap(vk::Escape);
    } else if (s.CurrentScreen == TScreen::MainMenu && Form->FrameCount() > 2) {
      if (s.SelectedButton != 1)
        Tap(vk::Up);
      else
        Tap(vk::Return);
    }
  }

  THeadlessPlatform Headless;
  TSdlFonts Fonts;
  TQuietAudio Audio;
  HeadlessHttp Http;
  HeadlessShell Shell;
  std::unique_ptr<TMForm> Form;
  TAutopilot Pilot;
  int64_t Frames = 0;
  int64_t Games = 0;

 private:
  // Frames of play after which a game is left, so that a run holds many games.
  static constexpr int64_t kLongestGame = 15000;
  int Tapped_ = 0;
  int Quiet_ = 0;
  int64_t PlayFrames_ = 0;
  bool Leaving_ = false;
  int PauseLeft_ = 0;
  bool Typed_ = false;
};

TEST(Soak, AutopilotPlaysGameAfterGameWithinSpriteAndMemoryBounds) {
  ASSERT_TRUE(fs::exists(fs::path(SELVIRA_GAME_DIR) / "Data" / "Res" / "Res2.dxg"))
      << "the game data is not built (target game_data)";
  TScratchGameDir dir("selvira-soak", SELVIRA_GAME_DIR);
  TSoak soak;
  TMForm& f = *soak.Form;
  TSpriteEngine& engine = f.MDXSpriteEngine.Engine();

  // Registries of 50 + 5 + 10 + 5 objects, each with at most a few followers
  // (flames, flashes, a shield), the ship and its icons, the HUD, the sky and
  // hills, the menu or the message window: far below this, whatever happens.
  constexpr int32_t kSpriteCeiling = 300;
  // Growth allowed after the first game: of the heap in use (nothing may pile
  // up), and of the resident set (allocator noise, and the quarantine filling).
  constexpr size_t kHeapGrowthAllowed = size_t(2) << 20;
#if defined(__SANITIZE_ADDRESS__)
  constexpr size_t kGrowthAllowed = (size_t(6) + kQuarantineMiB) << 20;
#else
  constexpr size_t kGrowthAllowed = size_t(6) << 20;
#endif

  const int64_t wanted = FramesWanted();
  int32_t maxSprites = 0, maxLevel = 0;
  size_t baseline = 0, peak = 0, heapBaseline = 0, heapPeak = 0;
  bool inGame = false;
  while (soak.Frames < wanted) {
    soak.Drive();
    soak.Frame();
    ASSERT_FALSE(f.Terminated()) << "the program left at frame " << soak.Frames;
    maxSprites = std::max(maxSprites, engine.SpriteCount);
    ASSERT_LE(engine.SpriteCount, kSpriteCeiling) << "frame " << soak.Frames;
    maxLevel = std::max(maxLevel, f.Game.Level);
    const bool playing = f.Screen.CurrentScreen == TScreen::Game;
    if (inGame && !playing) {
      // A game is over and the menus are back.
      ++soak.Games;
      soak.Http.Requests.clear();
      const size_t rss = ResidentBytes(), heap = HeapInUse();
      if (baseline == 0) baseline = rss, heapBaseline = heap;
      peak = std::max(peak, rss);
      heapPeak = std::max(heapPeak, heap);
      ASSERT_LE(heap, heapBaseline + kHeapGrowthAllowed)
          << "the heap in use grew from " << heapBaseline / 1024 << " KiB after the first game to " << heap / 1024
          << " KiB after game " << soak.Games << " (frame " << soak.Frames << ")";
      ASSERT_LE(rss, baseline + kGrowthAllowed)
          << "resident memory grew from " << baseline / 1024 << " KiB after the first game to " << rss / 1024
          << " KiB after game " << soak.Games << " (frame " << soak.Frames << ")";
    }
    inGame = playing;
  }
  if (wanted >= 100000) {
    EXPECT_GE(soak.Games, 3) << "too few games were played to judge the memory";
  }
  EXPECT_GT(soak.Audio.Plays, 0);

  // The orderly exit still works after all that.
  f.SaveAndExit();
  EXPECT_TRUE(f.Terminated());
  EXPECT_TRUE(fs::exists("Data/Save/hs"));

  std::printf("soak: %lld frames, %lld games, highest level %d, at most %d sprites (ceiling %d), "
              "resident %zu KiB after the first game, at most %zu KiB later; heap in use %zu KiB, at most "
              "%zu KiB later\n",
              static_cast<long long>(soak.Frames), static_cast<long long>(soak.Games), maxLevel, maxSprites,
              kSpriteCeiling, baseline / 1024, peak / 1024, heapBaseline / 1024, heapPeak / 1024);
  RecordProperty("games", int(soak.Games));
  RecordProperty("max_sprites", maxSprites);
}

}  // namespace
}  // namespace selvira
