// A long scripted game with a fixed seed: the registries stay consistent
// frame after frame, levels advance, and the same script gives the same game.
#include "support/GameplayFixture.h"

namespace selvira::testing {
namespace {

struct TRunResult {
  int32_t Score = 0;
  int32_t Level = 0;
  int32_t Kills = 0;  // level changes seen
  double ShipY = 0;
};

class LongRunTest : public GameplayTest {
 public:
  // Holds fire and sweeps the ship up and down; lives are topped up so the
  // game never ends. Level banners run their course through the window frame.
  TRunResult Run(int32_t frames) {
    StartPlaying();
    TRunResult r;
    int32_t lastLevel = Form.Game.Level;
    Form.Screen.SpaceHeld = true;
    for (int32_t f = 0; f < frames; ++f) {
      const bool down = (f / 90) % 2 == 0;
      Headless.Input.Keys[vk::Down] = down;
      Headless.Input.Keys[vk::Up] = !down;
      Form.Game.Lives = 3;
      Form.PollInput();
      if (Form.Screen.DialogKind != TDialogKind::None)
        Form.DialogFrame(kStepMs);
      else
        Form.GameFrame(kStepMs);
      Form.MDXSpriteEngine.PurgeDead();
      CheckRegistries(f);
      if (HasFailure()) return r;
      EXPECT_GE(Form.Game.Score, r.Score) << "frame " << f;
      r.Score = Form.Game.Score;
      if (Form.Game.Level != lastLevel) ++r.Kills;
      lastLevel = Form.Game.Level;
    }
    r.Level = Form.Game.Level;
    r.ShipY = Player().Y;
    return r;
  }

  // Every registered object is alive, knows its slot and is still in the tree.
  template <class T, int32_t N>
  void CheckRegistry(const TRegistry<T, N>& reg, int32_t frame, const char* name) {
    for (int32_t s = 1; s <= N; ++s) {
      T* object = reg.At(s);
      if (!object) continue;
      ASSERT_EQ(object->Slot, s) << name << " frame " << frame;
      ASSERT_FALSE(object->DeadMarked()) << name << " slot " << s << " frame " << frame;
    }
  }
  void CheckRegistries(int32_t frame) {
    CheckRegistry(Form.Game.Bullets, frame, "bullets");
    CheckRegistry(Form.Game.Turrets, frame, "turrets");
    CheckRegistry(Form.Game.Monsters, frame, "craft");
    CheckRegistry(Form.Game.Pickups, frame, "pick-ups");
    bool carrier = false, kind5 = false;
    for (int32_t s = 1; s <= 10; ++s)
      if (TMonster* m = Form.Game.Monsters.At(s)) {
        carrier |= m->Kind == 3;
        kind5 |= m->Kind == 5;
      }
    ASSERT_EQ(Form.Game.CarrierPresent, carrier) << "frame " << frame;
    ASSERT_EQ(Form.Game.Kind5Present, kind5) << "frame " << frame;
  }
};

TEST_F(LongRunTest, RegistriesStayConsistentAndLevelsAdvance) {
  const TRunResult r = Run(40000);
  EXPECT_GT(r.Score, 0);
  EXPECT_GE(r.Level, 3);
}

TEST(LongRunDeterminism, SameSeedSameGame) {
  struct TOnce : LongRunTest {
    void TestBody() override {}
  };
  TRunResult a, b;
  {
    TOnce t;
    a = t.Run(6000);
  }
  {
    TOnce t;
    b = t.Run(6000);
  }
  EXPECT_EQ(a.Score, b.Score);
  EXPECT_EQ(a.Level, b.Level);
  EXPECT_DOUBLE_EQ(a.ShipY, b.ShipY);
}

}  // namespace
}  // namespace selvira::testing
