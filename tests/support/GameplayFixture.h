#pragma once
// A headless form running the game at 85 frames per second (speed factor 1,
// 11 ms per frame) with a fixed seed, the gameplay pictures in memory and a
// recording sound device, driven frame by frame as the frame handler does.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Sound.h"
#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/GameFlow.h"
#include "game/GameState.h"
#include "game/Pickups.h"
#include "game/Player.h"
#include "game/Turrets.h"
#include "game/Weapons.h"
#include "platform/Headless.h"
#include "platform/HeadlessAudio.h"
#include "shell/MForm.h"
#include "support/WorldFixture.h"

namespace selvira::testing {

// Every sound the gameplay plays.
inline const std::vector<std::string>& GameSoundNames() {
  static const std::vector<std::string> names = {
      "Laser", "Laser2", "Plasma", "Rocket", "Rail", "Bonus", "Explosion1", "Explosion2",
      "Reborn", "GameOver"};
  return names;
}

class GameplayTest : public ::testing::Test {
 protected:
  static constexpr int32_t kStepMs = 11;  // 85 frames per second

  GameplayTest() {
    Form.MDXImageList2.LoadItems(GamePictures());
    Form.UseFrameRate(85);
    // The sound device with one short wave per gameplay sound.
    Form.MDXSound.Initialize();
    for (const std::string& name : GameSoundNames()) {
      TWaveCollectionItem& item = Form.MDXWaveList.Items().Add();
      item.Name = name;
      item.Wave.Format.FormatTag = 1;
      item.Wave.Format.Channels = 1;
      item.Wave.Format.SamplesPerSec = 8000;
      item.Wave.Format.AvgBytesPerSec = 8000;
      item.Wave.Format.BlockAlign = 1;
      item.Wave.Format.BitsPerSample = 8;
      item.Wave.Data.assign(16, 128);
      item.Initialize();
      SoundHandles.push_back(name);
    }
    Audio.Log.clear();
  }

  // The pictures of the Yes/No message windows (menu list).
  void LoadWindowPictures() {
    std::vector<TArchivePicture> items;
    for (const char* name : {"Window", "Yes", "No", "Cursor"}) {
      TArchivePicture p;
      p.Name = name;
      p.Picture.Resize(40, 20);
      items.push_back(std::move(p));
    }
    Form.MDXImageList1.LoadItems(std::move(items));
  }

  // Starts a game and closes the level banner, as if its 2000 ms had run out.
  void StartPlaying() {
    Form.StartGame();
    Form.CloseDialog();
    Form.UpdatePointerCapture();
  }

  // One frame as the frame handler runs it on the game screen.
  void Frame() {
    Form.PollInput();
    if (Form.Screen.DialogKind == TDialogKind::None && Form.Screen.CurrentScreen == TScreen::Game) Form.GameFrame(kStepMs);
    Form.UpdatePointerCapture();
    Form.MDXSpriteEngine.PurgeDead();
  }
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Frame();
  }

  // One move pass and the purge, without the game frame's other steps.
  void Steps(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      Form.MDXSpriteEngine.Move(kStepMs);
      Form.MDXSpriteEngine.PurgeDead();
    }
  }

  // Frames until the ship has faded in and is active.
  void UntilActive() {
    for (int32_t i = 0; i < 100 && Player().State != 1; ++i) Frame();
    ASSERT_EQ(Player().State, 1);
  }

  // Names of the sounds started since the log was last cleared, in order.
  std::vector<std::string> PlayedSounds() const {
    std::vector<std::string> played;
    for (const std::string& line : Audio.Log) {
      if (line.rfind("play ", 0) != 0) continue;
      const size_t handle = std::stoul(line.substr(5));
      played.push_back(handle < SoundHandles.size() ? SoundHandles[handle] : "?");
    }
    return played;
  }
  int32_t CountPlayed(const std::string& name) const {
    int32_t n = 0;
    for (const std::string& s : PlayedSounds()) n += s == name ? 1 : 0;
    return n;
  }

  TPlayer& Player() { return *Form.Game.Player; }
  TMonster& Craft(int32_t slot) { return *Form.Game.Monsters.At(slot); }
  TBullet& Bullet(int32_t slot) { return *Form.Game.Bullets.At(slot); }

  // Adds a craft and puts it at (x, y) with no speed of its own.
  TMonster& PlaceCraft(uint8_t kind, double x, double y) {
    const int32_t slot = Form.Game.Monsters.FirstFree();
    AddMonster(Form, 900, 0, 6, kind);
    TMonster& craft = Craft(slot);
    craft.X = x;
    craft.Y = y;
    craft.SpeedX = craft.SpeedY = 0;
    craft.Ammo = 0;
    return craft;
  }

  TPlatform& WithAudio() {
    Headless.Platform.Audio = &Audio;
    return Headless.Platform;
  }

  THeadlessPlatform Headless;
  HeadlessAudio Audio;
  std::vector<std::string> SoundHandles;  // sound name by device handle
  TMForm Form{WithAudio(), 20261212u};
};

}  // namespace selvira::testing
