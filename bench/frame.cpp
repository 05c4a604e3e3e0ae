// Cost of one busy game frame, split into its parts: level 7 with every
// registry full (ten craft of all kinds, five turrets, five pick-ups, fifty
// shots, half of them enemy rockets drawn rotated), the ship respawning and
// fading in and out, explosions, and the HUD text drawn with the real fonts.
//
// Each part is timed inside the same frames and reported in microseconds
// (counters *_us) and as a share of the frame (*_pct); frame_us is the sum of
// the parts and budget_pct is that sum against one frame at 60 Hz. collide_us
// is the part of the move pass spent in the overlap queries the ship and the
// shots make (measured with a probe that asks the same questions), so it is
// already inside move_us.
//
// The back surface is drawn in pixels lent by the (headless) window, as in a
// real window, so presenting copies nothing. The floor each part is held
// against is memcpy_us: one copy of a whole 800 x 600 x 32 frame (1.9 MB)
// between two buffers, timed in the same frames; *_x_memcpy are the ratios.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstring>
#include <vector>
#include <filesystem>
#include <memory>

#include "framework/Sprite.h"
#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/GameFlow.h"
#include "game/GameState.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "game/Spawner.h"
#include "platform/Headless.h"
#include "platform/SdlFonts.h"
#include "shell/MForm.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;
// The frame budget is CPU time: the parts are timed on this thread's CPU clock.
struct TClock {
  using time_point = std::chrono::nanoseconds;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::nanoseconds(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec);
  }
};

// Asks the engine the question a colliding sprite asks, for a given box,
// without acting on the answer.
class TProbe final : public TSprite {
 public:
  explicit TProbe(TSprite* root) : TSprite(root) {
    Visible = false;
    MoveEnabled = false;
    CollisionEnabled = false;
  }
  TRect Box;
  TRect GetBounds() override { return Box; }
  void Collided(TSprite&, bool&) override {}
};

class TBusyScene {
 public:
  static constexpr int32_t kFrameMs = 16;

  TBusyScene() : Fonts(fs::path(SELVIRA_GAME_DIR) / "fonts.conf") {
    Headless.Video.Refresh = 60;
    Headless.Video.Lend = true;
    Headless.Video.KeepPresented = false;
    Headless.Platform.Fonts = &Fonts;
    Form = std::make_unique<TMForm>(Headless.Platform, 7u);
    TMForm& f = *Form;
    f.Saved.SoundOn = false;
    f.Saved.MusicOn = false;
    const fs::path res = fs::path(SELVIRA_GAME_DIR) / "Data" / "Res";
    f.MDXImageList1.LoadArchive(res / "Res1.dxg");
    f.MDXImageList2.LoadArchive(res / "Res2.dxg");
    f.ApplyDisplayMode();
    f.CreateMenuBackground();
    f.MDXTimer.Loaded();
    f.UseFrameRate(60);
    f.StartGame();
    f.CloseDialog();
    StartLevel(f, 7);
    f.CloseDialog();
    Probe = new TProbe(&f.MDXSpriteEngine.Engine());
    for (int i = 0; i < 200; ++i) {  // let the scene fill up
      TopUp();
      Frame(nullptr);
    }
  }

  // Every registry full again; the level never ends, the game never ends.
  void TopUp() {
    TMForm& f = *Form;
    TGameState& g = f.Game;
    g.Lives = 3;
    g.KillsLeft = 1000;
    static const uint8_t kinds[] = {0, 1, 2, 3, 5, 0, 1, 2, 0, 1};
    for (int32_t s = 1; s <= g.Monsters.Size; ++s)
      if (!g.Monsters.Used(s)) {
        AddMonster(f, 820 + f.Random(200), 0, 6, kinds[size_t(f.Random(10))]);
        if (TMonster* m = g.Monsters.At(s)) m->X = 300 + f.Random(450);
      }
    for (int32_t s = 1; s <= g.Turrets.Size; ++s)
      if (!g.Turrets.Used(s)) AddTurret(f, 100 + f.Random(650), 490, 6, uint8_t(f.Random(2)));
    for (int32_t s = 1; s <= g.Pickups.Size; ++s)
      if (!g.Pickups.Used(s)) AddPickup(f, 200 + f.Random(550), 100 + f.Random(370), 9, PickupSlotToKind(1 + f.Random(10)));
    for (int32_t s = 1; s <= g.Bullets.Size; ++s)
      if (!g.Bullets.Used(s)) {
        const int32_t x = 150 + f.Random(600), y = 90 + f.Random(400);
        switch (f.Random(4)) {
          case 0:
          case 1:  // an enemy rocket, drawn rotated
            AddBullet(f, x, y, 7, 4, 96 + f.Random(64), 3, 1, 0);
            break;
          case 2:
            AddBullet(f, x, y, 9, 18, 0, 0, 0, 0);
            break;
          default:
            AddBullet(f, x, y, 7, 6, 128, 1, 1, 0);
            break;
        }
      }
  }

  struct TSplit {
    double Draw = 0, Move = 0, Logic = 0, Text = 0, Present = 0, Collide = 0, Memcpy = 0;
  };

  // One game frame in the frame handler's order, with its parts timed.
  void Frame(TSplit* split) {
    TMForm& f = *Form;
    auto t0 = TClock::now();
    if (TSurface* s = f.MDXDraw.Surface()) s->Fill(0);
    f.MDXSpriteEngine.Draw();
    auto t1 = TClock::now();
    f.PollInput();
    f.MDXSpriteEngine.Move(kFrameMs);
    auto t2 = TClock::now();
    if (TPlayer* p = f.Game.Player) {
      p->FireHeld = true;
      p->MoveUp = (Frames_ / 60) % 2 == 0;
      p->MoveDown = !p->MoveUp;
    }
    SpawnTurrets(f);
    SpawnMonsters(f);
    SpawnPickups(f);
    auto t3 = TClock::now();
    DrawHud(f);
    auto t4 = TClock::now();
    SweepRegistries(f);
    f.MDXSpriteEngine.PurgeDead();
    auto t5 = TClock::now();
    f.MDXDraw.Flip();
    auto t6 = TClock::now();
    const double collide = ProbeCollisions();
    const double copy = CopyOneFrame();
    ++Frames_;
    if (!split) return;
    auto us = [](TClock::time_point a, TClock::time_point b) {
      return double((b - a).count()) / 1000.0;
    };
    split->Draw += us(t0, t1);
    split->Move += us(t1, t2);
    split->Logic += us(t2, t3) + us(t4, t5);
    split->Text += us(t3, t4);
    split->Present += us(t5, t6);
    split->Collide += collide;
    split->Memcpy += copy;
  }

  // The physical floor: one frame's bytes copied once, between buffers as large as the back surface.
  double CopyOneFrame() {
    auto t0 = TClock::now();
    std::memcpy(CopyTo_.data(), CopyFrom_.data(), CopyTo_.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
    auto t1 = TClock::now();
    CopyFrom_[size_t(Frames_) % CopyFrom_.size()] ^= 1;  // never the same bytes twice
    return double((t1 - t0).count()) / 1000.0;
  }

  // The overlap queries of the ship and of every shot, timed.
  double ProbeCollisions() {
    TGameState& g = Form->Game;
    Probe->CollisionEnabled = true;
    auto t0 = TClock::now();
    int32_t hits = 0;
    if (g.Player) {
      Probe->Box = g.Player->GetBounds();
      hits += Probe->Collide();
    }
    for (int32_t s = 1; s <= g.Bullets.Size; ++s)
      if (TBullet* b = g.Bullets.At(s)) {
        Probe->Box = b->GetBounds();
        hits += Probe->Collide();
      }
    auto t1 = TClock::now();
    Probe->CollisionEnabled = false;
    benchmark::DoNotOptimize(hits);
    return double((t1 - t0).count()) / 1000.0;
  }

  THeadlessPlatform Headless;
  TSdlFonts Fonts;
  std::unique_ptr<TMForm> Form;
  TProbe* Probe = nullptr;  // owned by the engine's root

 private:
  int64_t Frames_ = 0;
  std::vector<uint32_t> CopyFrom_ = std::vector<uint32_t>(800 * 600, 0x123456), CopyTo_ = std::vector<uint32_t>(800 * 600);
};

bool HaveData(benchmark::State& state) {
  if (fs::exists(fs::path(SELVIRA_GAME_DIR) / "Data" / "Res" / "Res2.dxg")) return true;
  state.SkipWithError("the game data is not built (target game_data)");
  return false;
}

void BM_BusyFrame(benchmark::State& state) {
  if (!HaveData(state)) return;
  TBusyScene scene;
  TBusyScene::TSplit split;
  int64_t sprites = 0, drawn = 0;
  for (auto _ : state) {
    scene.TopUp();
    scene.Frame(&split);
    sprites += scene.Form->MDXSpriteEngine.Engine().SpriteCount;
    drawn += scene.Form->MDXSpriteEngine.Engine().DrawnCount;
  }
  const double n = double(state.iterations());
  const double frame = (split.Draw + split.Move + split.Logic + split.Text + split.Present) / n;
  auto& c = state.counters;
  c["frame_us"] = frame;
  c["draw_us"] = split.Draw / n;
  c["move_us"] = split.Move / n;
  c["collide_us"] = split.Collide / n;
  c["text_us"] = split.Text / n;
  c["logic_us"] = split.Logic / n;
  c["present_us"] = split.Present / n;
  const double floor = split.Memcpy / n;
  c["memcpy_us"] = floor;
  c["frame_x_memcpy"] = frame / floor;
  c["draw_x_memcpy"] = split.Draw / n / floor;
  c["present_x_memcpy"] = split.Present / n / floor;
  c["draw_pct"] = 100.0 * split.Draw / n / frame;
  c["move_pct"] = 100.0 * split.Move / n / frame;
  c["collide_pct"] = 100.0 * split.Collide / n / frame;
  c["text_pct"] = 100.0 * split.Text / n / frame;
  c["budget_pct"] = 100.0 * frame / (1e6 / 60.0);
  c["sprites"] = double(sprites) / n;
  c["drawn"] = double(drawn) / n;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace selvira

BENCHMARK_MAIN();
