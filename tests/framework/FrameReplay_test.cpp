// The frame record that lets a still screen go undrawn: whatever a frame
// changes from the last one, the gated surface ends the frame with the pixels
// of the same frame drawn whole on a plain surface, and a screen told only
// what the surface reports (nothing for an unchanged frame, the redrawn and
// drawn areas for a kept one, else everything) shows exactly that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "framework/Blit.h"
#include "framework/FrameReplay.h"

namespace selvira {
namespace {

constexpr int32_t kW = 96, kH = 64;
constexpr uint32_t kKey = 0x000000;

// A picture with a key-coloured lattice, so keyed draws leave holes.
struct TPicture {
  TSurface Pixels;
  TKeyRuns Runs;
  TPicture(int32_t w, int32_t h, uint8_t tint) : Pixels(w, h) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        Pixels.SetPixel(x, y, (x + 2 * y) % 5 == 0 ? kKey : RGB(uint8_t(tint + 7 * x), uint8_t(40 + 9 * y), tint));
    Note();
  }
  void Note() { Runs = TKeyRuns(Pixels, kKey, 1); }
};

enum TOpKind { kCopy, kKeyed, kRuns, kBlend, kTurn, kText };
struct TOp {
  TOpKind Kind;
  int32_t Picture, X, Y;
  friend bool operator==(const TOp&, const TOp&) = default;
};

struct TScene {
  uint32_t Clear = 0;
  int32_t SkyX = 0;  // the base: the sky picture, then a keyed hill over it
  std::vector<TOp> Ops;
};

class TPictures {
 public:
  TPictures() {
    Sky = std::make_unique<TPicture>(kW, 40, 20);  // leaves the bottom rows to the clear
    for (uint8_t i = 0; i < 3; ++i) Sprites.push_back(std::make_unique<TPicture>(14 + 4 * i, 10 + 3 * i, uint8_t(60 + 50 * i)));
  }
  std::unique_ptr<TPicture> Sky;
  std::vector<std::unique_ptr<TPicture>> Sprites;
};

// Text is written straight into the pixels it announces, and blends with
// what is there: drawn twice, it shows.
void DrawText(TSurface& s, int32_t x, int32_t y) {
  const TRect area{std::max(x, 0), std::max(y, 0), std::min(x + 12, kW), std::min(y + 6, kH)};
  if (area.Empty()) return;
  uint32_t* p = s.PrepareArea(area, false);
  for (int32_t row = area.Top; row < area.Bottom; ++row)
    for (int32_t col = area.Left; col < area.Right; ++col) {
      uint32_t& px = p[size_t(row) * size_t(kW) + size_t(col)];
      px = ((px >> 1) & 0x7F7F7Fu) + 0x302010u;
    }
}

void DrawOp(TSurface& s, const TPictures& pics, const TOp& op) {
  const TPicture& pic = *pics.Sprites[size_t(op.Picture)];
  const TSurface& src = pic.Pixels;
  switch (op.Kind) {
    case kCopy: BlitCopy(s, op.X, op.Y, src, src.Bounds(), {}); break;
    case kKeyed: BlitCopy(s, op.X, op.Y, src, src.Bounds(), {true, kKey}); break;
    case kRuns: BlitCopyRuns(s, op.X, op.Y, src, src.Bounds(), pic.Runs); break;
    case kBlend: BlitScaled(s, {op.X, op.Y, op.X + 20, op.Y + 12}, src, src.Bounds(), 140, {true, kKey}); break;
    case kTurn: BlitRotated(s, op.X, op.Y, src.Width(), src.Height(), src, src.Bounds(), 0.5, 0.5, 30, {true, kKey}); break;
    case kText: DrawText(s, op.X, op.Y); break;
  }
}

void DrawBase(TSurface& s, const TPictures& pics, int32_t skyX) {
  const TSurface& sky = pics.Sky->Pixels;
  BlitCopy(s, skyX, 0, sky, sky.Bounds(), {});
  BlitCopy(s, skyX + kW, 0, sky, sky.Bounds(), {});
  BlitCopyRuns(s, 5, 30, pics.Sprites[2]->Pixels, pics.Sprites[2]->Pixels.Bounds(), pics.Sprites[2]->Runs);
}

// One frame as the program draws it: the clear, the base (gated when the
// surface has a gate), the rest.
void DrawFrame(TSurface& s, const TPictures& pics, const TScene& scene) {
  s.Fill(scene.Clear);
  IDrawGate* gate = s.Gate();
  if (gate && s.Untouched()) gate->BeginBase();
  DrawBase(s, pics, scene.SkyX);
  if (gate) gate->EndBase();
  for (const TOp& op : scene.Ops) DrawOp(s, pics, op);
}

bool SamePixels(const TSurface& a, const TSurface& b) {
  return std::memcmp(a.Data(), b.Data(), size_t(kW) * size_t(kH) * sizeof(uint32_t)) == 0;
}

class FrameReplay : public ::testing::Test {
 protected:
  FrameReplay() : Gated(kW, kH), Replay(Gated), Screen(kW, kH) {}

  // Draws the scene as the next frame; checks the surface and the screen
  // against the scene drawn whole. Returns whether the frame was unchanged.
  bool Frame(const TScene& scene) {
    DrawFrame(Gated, Pics, scene);
    Replay.EndFrame();
    TSurface whole(kW, kH);
    DrawFrame(whole, Pics, scene);
    EXPECT_TRUE(SamePixels(Gated, whole)) << "the surface after frame " << Frames;
    Show();
    EXPECT_TRUE(SamePixels(Screen, whole)) << "the screen after frame " << Frames;
    ++Frames;
    return Replay.Unchanged();
  }
  void Show() {
    if (Replay.Unchanged()) return;
    if (!Gated.ChangesKnown()) {
      Screen = Gated;
      return;
    }
    std::vector<TRect> areas = Gated.KeptRestored();
    areas.insert(areas.end(), Gated.WrittenAreas().begin(), Gated.WrittenAreas().end());
    for (const TRect& r : areas)
      for (int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, kH); ++y)
        for (int32_t x = std::max(r.Left, 0); x < std::min(r.Right, kW); ++x) Screen.SetPixel(x, y, Gated.Pixel(x, y));
  }

  TPictures Pics;
  TSurface Gated;
  TFrameReplay Replay;
  TSurface Screen;
  int Frames = 0;
};

TScene Still() {
  TScene s;
  s.Clear = 0x101010;
  s.Ops = {{kKeyed, 0, 10, 8}, {kRuns, 1, 40, 20}, {kBlend, 2, 60, 30}, {kText, 0, 20, 50}, {kTurn, 0, 70, 5},
           {kCopy, 1, 30, 44}};
  return s;
}

// Two frames: a still scene, then the scene changed as named. The second
// frame is right whatever the change, and only an unchanged scene leaves
// calls out all the way to an unchanged frame.
TEST_F(FrameReplay, EveryChangeBetweenTwoFramesIsDrawn) {
  struct TCase {
    const char* Name;
    void (*Change)(TScene&, TPictures&);
  };
  const TCase cases[] = {
      {"nothing", [](TScene&, TPictures&) {}},
      {"a sprite moved", [](TScene& s, TPictures&) { s.Ops[1].X += 3; }},
      {"the first sprite moved", [](TScene& s, TPictures&) { s.Ops[0].Y -= 2; }},
      {"the last sprite gone", [](TScene& s, TPictures&) { s.Ops.pop_back(); }},
      {"a sprite added at the end", [](TScene& s, TPictures&) { s.Ops.push_back({kKeyed, 2, 50, 10}); }},
      {"two sprites swapped", [](TScene& s, TPictures&) { std::swap(s.Ops[0], s.Ops[1]); }},
      {"every sprite gone", [](TScene& s, TPictures&) { s.Ops.clear(); }},
      {"the clear's colour", [](TScene& s, TPictures&) { s.Clear = 0x203040; }},
      {"the base scrolled", [](TScene& s, TPictures&) { s.SkyX -= 1; }},
      {"a picture's pixels", [](TScene&, TPictures& p) { p.Sprites[1]->Pixels.SetPixel(3, 3, 0xFFFFFF); }},
      {"a picture's runs", [](TScene&, TPictures& p) { p.Sprites[1]->Note(); }},
      {"text drawn over it", [](TScene& s, TPictures&) { s.Ops.push_back({kText, 0, 30, 10}); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPictures pics;
    TSurface gated(kW, kH);
    TFrameReplay replay(gated);
    TScene scene = Still();
    // Text draws every frame, so a frame with text is never left out as a
    // whole; the rows without text show the calls left out.
    scene.Ops.erase(scene.Ops.begin() + 3);
    for (int frame = 0; frame < 3; ++frame) {
      if (frame == 2) c.Change(scene, pics);
      const int64_t leftOutBefore = replay.LeftOut();
      DrawFrame(gated, pics, scene);
      replay.EndFrame();
      TSurface whole(kW, kH);
      DrawFrame(whole, pics, scene);
      ASSERT_TRUE(SamePixels(gated, whole)) << "frame " << frame;
      if (frame == 0) {
        EXPECT_FALSE(replay.Unchanged());
      } else if (frame == 1) {
        EXPECT_TRUE(replay.Unchanged());
        EXPECT_EQ(replay.LeftOut() - leftOutBefore, int64_t(scene.Ops.size()) + 3);
      } else {
        EXPECT_EQ(replay.Unchanged(), std::string_view(c.Name) == "nothing");
      }
    }
  }
}

// A screen told what each frame reports stays equal to the frames, with text
// among the calls and every kind of change.
TEST_F(FrameReplay, ChangesReportedAreAllTheScreenNeeds) {
  std::mt19937 random(20261213u);
  auto chance = [&](int percent) { return int(random() % 100) < percent; };
  TScene scene = Still();
  int unchanged = 0;
  for (int frame = 0; frame < 600; ++frame) {
    if (chance(30) && !scene.Ops.empty()) {
      TOp& op = scene.Ops[random() % scene.Ops.size()];
      op.X += int32_t(random() % 9) - 4;
      op.Y += int32_t(random() % 7) - 3;
    }
    if (chance(8)) scene.Ops.push_back({TOpKind(random() % 6), int32_t(random() % 3), int32_t(random() % kW) - 10,
                                        int32_t(random() % kH) - 10});
    if (chance(8) && !scene.Ops.empty()) scene.Ops.erase(scene.Ops.begin() + ptrdiff_t(random() % scene.Ops.size()));
    if (chance(4)) scene.SkyX = -int32_t(random() % 20);
    if (chance(2)) scene.Clear = random() & 0xFFFFFFu;
    if (chance(2)) Pics.Sprites[random() % 3]->Pixels.SetPixel(1, 1, random() & 0xFFFFFFu);
    if (chance(3)) {
      Replay.Forget();  // the screen lost the picture: shown whole next
      Screen.Fill(0xFF00FF);
      (void)Screen.Data();
      Gated.Resize(kW, kH);
    }
    // Text is kept out of stretches of frames, so whole frames go unchanged too.
    if (frame % 100 == 50) std::erase_if(scene.Ops, [](const TOp& op) { return op.Kind == kText; });
    unchanged += Frame(scene);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(Replay.LeftOut(), 600) << "calls were left out";
  EXPECT_GT(unchanged, 20) << "still frames went unpresented";
}

// A surface that is not the frame's start (something drawn before the base)
// records nothing, and the next frame is drawn whole.
TEST_F(FrameReplay, AFrameWithoutABaseIsDrawnWhole) {
  const TScene scene = Still();
  Frame(scene);
  Frame(scene);
  Gated.Fill(scene.Clear);
  DrawText(Gated, 1, 1);  // before the base: the surface is touched
  EXPECT_FALSE(Gated.Untouched());
  DrawBase(Gated, Pics, scene.SkyX);
  for (const TOp& op : scene.Ops) DrawOp(Gated, Pics, op);
  Replay.EndFrame();
  EXPECT_FALSE(Replay.Unchanged());
  const int64_t leftOut = Replay.LeftOut();
  EXPECT_FALSE(Frame(scene)) << "the frame after one without a base is drawn whole";
  EXPECT_EQ(Replay.LeftOut(), leftOut);
}

}  // namespace
}  // namespace selvira
