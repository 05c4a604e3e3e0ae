// The sprite tree: draw order, move pass, collision query, dead marking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Sprite.h"

using namespace selvira;

namespace {

// Records what the passes do to it into a shared log.
class Probe : public TSprite {
 public:
  // Each probe's constructor hands the parent to TSprite, and the probe then shows up in that
  // parent's passes and counts. The 10 x 10 box means probes left at the default position overlap
  // one another.
  Probe(TSprite* parent, std::string name, std::vector<std::string>* log)
      : TSprite(parent), Name(std::move(name)), Log(log) {
    Width = Height = 10;
  }
  void Render() override { Log->push_back("draw " + Name); }
  // The step logs the move count it was given. A spawn happens at most once because the flag is
  // cleared straight after.
  void Step(int32_t n) override {
    Log->push_back("step " + Name + " " + std::to_string(n));
    // The new probe joins the engine's tree while the move pass is still running. The spawn test
    // checks that it is not stepped until the following pass.
    if (SpawnOnStep) new Probe(Engine(), Name + "'", Log);
    SpawnOnStep = false;
  }
  void Collided(TSprite& other, bool&) override {
    // The static_cast holds only because every sprite these tests build is a Probe.
    Log->push_back("hit " + static_cast<Probe&>(other).Name);
    // Switching collision off from inside the callback lets a test check that Collide still
    // finishes its pass.
    if (DisableOnHit) CollisionEnabled = false;
  }
  std::string Name;
  std::vector<std::string>* Log;
  bool SpawnOnStep = false;
  bool DisableOnHit = false;
};

struct TreeFixture : ::testing::Test {
  // The 100 x 100 surface gives DrawAll bounds to clip against. The edge and offscreen cases
  // depend on it.
  TreeFixture() : surface(100, 100) { engine.AttachSurface(&surface); }
  // Without an explicit parent, the probe hangs off the engine. ChangeZ is called even for 0, the
  // same path as any later Z change.
  Probe* Make(const std::string& name, int z = 0, TSprite* parent = nullptr) {
    auto* p = new Probe(parent ? parent : &engine, name, &log);
    p->ChangeZ(z);
    return p;
  }
  std::vector<std::string> Drawn() {
    // The log is cleared first, so the result holds only this pass's draw order.
    log.clear();
    engine.DrawAll();
    return log;
  }
  TSurface surface;
  TSpriteEngine engine;
  std::vector<std::string> log;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(TreeFixture, EqualZSiblingsDrawNewestUnderneath) {
  auto* a = Make("A");
  Make("B");
  Make("C");
  EXPECT_EQ(Drawn(), (Names{"draw C", "draw B", "draw A"}));
  a->ChangeZ(0);  // same Z: keeps its place
  EXPECT_EQ(Drawn(), (Names{"draw C", "draw B", "draw A"}));
  a->ChangeZ(1);
  // Moving to Z 1 and back re-inserts A ahead of its equal-Z siblings. A setter call with an
  // unchanged Z does not.
  a->ChangeZ(0);  // re-inserted in front of its equals
  EXPECT_EQ(Drawn(), (Names{"draw A", "draw C", "draw B"}));
}

TEST_F(TreeFixture, DrawOrderFollowsZ) {
  Make("one", 1);
  Make("three", 3);
  Make("two", 2);
  EXPECT_EQ(Drawn(), (Names{"draw one", "draw two", "draw three"}));
}

TEST_F(TreeFixture, VisibilityAndSurfaceBoundsGovernDrawing) {
  auto* hidden = Make("hidden");
  Make("child-of-hidden", 0, hidden);
  hidden->Visible = false;
  auto* offscreen = Make("offscreen");
  offscreen->X = -500;
  auto* kid = Make("child-of-offscreen", 0, offscreen);
  // The parent is at -500 and the child at 510, so the child's absolute x is -500 + 510 = 10. An
  // offscreen parent does not stop its child being drawn.
  kid->X = 510;  // absolute x 10: on the surface
  auto* edge = Make("edge");
  edge->X = -10;  // box Right = 0 only touches the surface
  // The hidden parent hides its child too. The edge box spans -10 to 0, so it never enters the 0
  // to 100 surface.
  EXPECT_EQ(Drawn(), (Names{"draw child-of-offscreen"}));
  EXPECT_EQ(engine.DrawnCount, 1);
}

TEST_F(TreeFixture, SpritesCreatedDuringMoveWaitForTheNextPass) {
  auto* a = Make("A");
  a->SpawnOnStep = true;
  engine.Move(7);
  EXPECT_EQ(log, (Names{"step A 7"}));
  // A' already counts as a sprite here, even though only A was stepped.
  EXPECT_EQ(engine.SpriteCount, 2);
  log.clear();
  engine.Move(3);
  EXPECT_EQ(log, (Names{"step A 3", "step A' 3"}));
  EXPECT_EQ(Drawn(), (Names{"draw A'", "draw A"}));
}

TEST_F(TreeFixture, MoveDisabledSkipsTheSubtree) {
  auto* a = Make("A");
  Make("kid", 0, a);
  a->MoveEnabled = false;
  engine.Move(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(TreeFixture, CollisionKeepsCountingAfterTheColliderDisablesItself) {
  auto* c = Make("C");
  c->DisableOnHit = true;
  Make("T1");
  Make("T2");
  auto* off = Make("off");
  off->CollisionEnabled = false;
  auto* far = Make("far");
  // Boxes 0 to 10 and 10 to 20 share only the line x = 10, which is not a hit. So C is hit by T1
  // and T2, while off is excluded by its flag.
  far->X = 10;  // touches C's box only along an edge
  EXPECT_EQ(c->Collide(), 2);
  EXPECT_EQ(log, (Names{"hit T1", "hit T2"}));
  EXPECT_EQ(c->Collide(), 0);  // disabled collider
}

TEST_F(TreeFixture, DeadColliderFindsNothingButStaysATarget) {
  auto* a = Make("A");
  auto* b = Make("B");
  a->MarkDead();
  EXPECT_EQ(a->Collide(), 0);
  EXPECT_EQ(b->Collide(), 1);
}

TEST_F(TreeFixture, PurgeFreesInReverseMarkingOrderOnce) {
  auto* a = Make("A");
  auto* b = Make("B");
  Make("C");
  a->MarkDead();
  // Marking a sprite a second time does not add a second entry, so the list holds 2.
  a->MarkDead();
  b->MarkDead();
  EXPECT_EQ(engine.PendingDeaths().size(), 2u);
  engine.PurgeDead();
  EXPECT_EQ(engine.SpriteCount, 1);
  EXPECT_TRUE(engine.PendingDeaths().empty());
  engine.PurgeDead();  // empty list: nothing happens
  EXPECT_EQ(engine.SpriteCount, 1);
}

TEST_F(TreeFixture, MarkedChildDestroyedWithItsParentLeavesTheDeadList) {
  auto* parent = Make("P");
  auto* kid = Make("K", 0, parent);
  kid->MarkDead();
  parent->MarkDead();
  // Destroying P removes K as well, and K's entry goes with it. PurgeDead therefore never reaches
  // an already freed sprite.
  engine.PurgeDead();  // parent first (last marked); its destruction removes the kid too
  EXPECT_EQ(engine.SpriteCount, 0);
  EXPECT_TRUE(engine.PendingDeaths().empty());
}

TEST_F(TreeFixture, ChildIndexErrors) {
  auto* leaf = Make("leaf");
  EXPECT_THROW(
      {
        try {
          leaf->Child(0);
        } catch (const ESpriteError& e) {
          EXPECT_STREQ(e.what(), "Index of the list exceeds the range. (0)");
          throw;
        }
      },
      ESpriteError);
  // The engine has one child, the leaf, so index 5 is out of range.
  EXPECT_THROW(engine.Child(5), ESpriteError);
}

TEST(RoundHalfEven, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  // -0.5 lies halfway between -1 and 0, and 0 is the even one. 84.6 is not a half, so it rounds to
  // the nearest value, 85.
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(84.6), 85);
}
