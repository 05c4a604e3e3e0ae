#pragma once
// A headless form with a small in-memory gameplay picture list (the sizes the
// game's pictures have), a fixed seed and frames stepped by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ScrollBackground.h"
#include "platform/Headless.h"
#include "shell/MForm.h"
#include "support/GamePictures.h"

namespace selvira::testing {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr int32_t kStepMs = 15;

  WorldTest() : Form(Headless.Platform, 20261212u) {
    Form.MDXImageList2.LoadItems(GamePictures());
    Form.SetSpeed(1.0, kStepMs);
  }

  // One move pass of the whole tree and the purge, as a game frame does.
  void StepFrames(int32_t n, int32_t lagMs = kStepMs) {
    for (int32_t i = 0; i < n; ++i) {
      Form.MDXSpriteEngine.Move(lagMs);
      Form.MDXSpriteEngine.PurgeDead();
    }
  }

  // The ground layer the turrets and pick-ups ride (SpeedX -4), as a game has it.
  void MakeGround() {
    for (int32_t i = 0; i < 3; ++i) {
      auto* layer = new TScrollBackground(Form.MDXSpriteEngine.Engine(), 2, kHillLayers[i].Picture, 2, 1);
      layer->Y = kHillLayers[i].Y;
      layer->ChangeZ(kHillLayers[i].Z);
      layer->SpeedX = kHillLayers[i].SpeedX;
      Form.Game.HillLayers[size_t(i)] = layer;
    }
  }

  // A seed whose first Random(range) gives `value` (the form draws from one generator).
  uint32_t SeedForFirstDraw(int32_t range, int32_t value) {
    for (uint32_t seed = 1; seed < 50'000'000u; ++seed) {
      Form.Randomize(seed);
      if (Form.Random(range) == value) {
        Form.Randomize(seed);
        return seed;
      }
    }
    ADD_FAILURE() << "no seed gives " << value << " from Random(" << range << ")";
    return 0;
  }

  THeadlessPlatform Headless;
  TMForm Form;
};

}  // namespace selvira::testing
