// Cost of one game frame while the autopilot plays, on the headless machine
// with the game's own picture archives: the gameplay logic alone (move,
// spawn, HUD, sweep) and the whole frame (drawing and presenting included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/Autopilot.h"
#include "platform/Headless.h"
#include "shell/MForm.h"

namespace selvira {
namespace {

class TBenchGame {
 public:
  TBenchGame() {
    Headless.Video.Refresh = 85;
    Form = std::make_unique<TMForm>(Headless.Platform, 85u);
    Form->Saved.SoundOn = false;  // no sound list is loaded
    Form->Saved.MusicOn = false;
    const std::filesystem::path res = std::filesystem::path(SELVIRA_GAME_DIR) / "Data" / "Res";
    Form->MDXImageList1.LoadArchive(res / "Res1.dxg");
    Form->MDXImageList2.LoadArchive(res / "Res2.dxg");
    Form->ApplyDisplayMode();
    Form->CreateMenuBackground();
    Form->MDXTimer.Loaded();
    Restart();
  }

  // A fresh game with its level banner closed.
  void Restart() {
    if (Form->Screen.DialogKind != TDialogKind::None) Form->CloseDialog();
    if (Form->Screen.CurrentScreen == TScreen::Game) Form->LeaveGame();
    Form->StartGame();
    Form->CloseDialog();
    ++Games;
  }

  // Keeps play going: banners are closed at once, a lost game starts over.
  void KeepPlaying() {
    if (Form->Screen.DialogKind == TDialogKind::LevelBanner) Form->CloseDialog();
    if (Form->Screen.DialogKind != TDialogKind::None || Form->Screen.CurrentScreen != TScreen::Game) Restart();
    MaxLevel = std::max(MaxLevel, Form->Game.Level);
    const TPilotControls c = Pilot.Decide(*Form);
    Headless.HoldOnly(PilotKeys(c));
  }

  THeadlessPlatform Headless;
  std::unique_ptr<TMForm> Form;
  TAutopilot Pilot;
  int64_t Games = 0;
  int32_t MaxLevel = 0;
};

bool HaveArchives(benchmark::State& state) {
  if (std::filesystem::exists(std::filesystem::path(SELVIRA_GAME_DIR) / "Data" / "Res" / "Res2.dxg")) return true;
  state.SkipWithError("the game data is not built (target game_data)");
  return false;
}

// PollInput, GameFrame and the purge: what a game frame costs besides drawing.
void BM_GameFrameLogic(benchmark::State& state) {
  if (!HaveArchives(state)) return;
  TBenchGame game;
  TMForm& f = *game.Form;
  for (auto _ : state) {
    game.KeepPlaying();
    TEvent e;
    while (game.Headless.Events.PollEvent(e)) f.Dispatch(e);
    f.PollInput();
    f.GameFrame(12);
    f.MDXSpriteEngine.PurgeDead();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = double(game.Games);
  state.counters["level"] = game.MaxLevel;
}
BENCHMARK(BM_GameFrameLogic);

// The whole frame through the timer: clear, draw, logic, HUD, present.
void BM_GameFrameFull(benchmark::State& state) {
  if (!HaveArchives(state)) return;
  TBenchGame game;
  TMForm& f = *game.Form;
  for (auto _ : state) {
    game.KeepPlaying();
    game.Headless.Clock.Advance(12);
    f.PumpFrame();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["games"] = double(game.Games);
  state.counters["level"] = game.MaxLevel;
}
BENCHMARK(BM_GameFrameFull);

}  // namespace
}  // namespace selvira

BENCHMARK_MAIN();
