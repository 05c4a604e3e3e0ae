// Playing with a gamepad alone, the pointer captured only while it steers,
// and selvira.conf's settings reaching the form, all on the headless machine.
#include <array>
#include <functional>

#include "support/ShellFixture.h"
#include "game/Player.h"
#include "persist/Settings.h"
#include "platform/KeyNames.h"

namespace selvira::testing {
namespace {

class ControlsTest : public ShellTest {
 protected:
  ControlsTest() { Headless.Input.PadState.Present = true; }

  void TapPad(TPadButton b) {
    Headless.PressPad(b);
    Frame();
    Headless.ReleasePad(b);
    Frame();
  }
  void WaitWhileWindow(TDialogKind kind) {
    for (int i = 0; i < 400 && S().DialogKind == kind; ++i) Frame();
  }
  int LiveBullets() {
    int n = 0;
    for (int32_t s = 1; s <= Form->Game.Bullets.Size; ++s) n += Form->Game.Bullets.At(s) != nullptr;
    return n;
  }
  TPlayer& Ship() { return *Form->Game.Player; }
};

// Main menu to the high-score table and back without a key: Start activates,
// the D-pad selects, the stick steers, A fires, Start pauses and resumes, B
// asks to leave, X answers yes, Start takes the name as typed, Y answers no.
TEST_F(ControlsTest, APadAlonePlaysFromTheMenuThroughAGameToTheHighScores) {
  SkipIntro();
  TapPad(TPadButton::DPadDown);
  EXPECT_EQ(S().SelectedButton, 2);
  TapPad(TPadButton::Start);
  ASSERT_EQ(S().CurrentScreen, TScreen::Options) << "options";
  TapPad(TPadButton::B);
  ASSERT_EQ(S().CurrentScreen, TScreen::MainMenu);
  TapPad(TPadButton::DPadUp);
  ASSERT_EQ(S().SelectedButton, 1);

  TapPad(TPadButton::Start);
  ASSERT_EQ(S().CurrentScreen, TScreen::Game);
  EXPECT_EQ(S().DialogKind, TDialogKind::LevelBanner) << "Start on the menu is Enter, never a pause";
  WaitWhileWindow(TDialogKind::LevelBanner);
  ASSERT_EQ(S().DialogKind, TDialogKind::None);
  for (int i = 0; i < 100 && Ship().State != 1; ++i) Frame();

  const double x0 = Ship().X, y0 = Ship().Y;
  Headless.Input.PadState.LeftX = 32767;
  Headless.Input.PadState.LeftY = -20000;  // past half way up
  Frame(10);
  Headless.Input.PadState.LeftX = Headless.Input.PadState.LeftY = 0;
  EXPECT_GT(Ship().X, x0);
  EXPECT_LT(Ship().Y, y0);
  // The stick counts once pushed more than half way, as a joystick does.
  Headless.Input.PadState.LeftY = 16000;
  Frame();
  EXPECT_FALSE(Form->MDXInput.InputStates[isDown]);
  Headless.Input.PadState.LeftY = 16500;
  Frame();
  EXPECT_TRUE(Form->MDXInput.InputStates[isDown]);
  Headless.Input.PadState.LeftY = 0;

  EXPECT_EQ(LiveBullets(), 0);
  Headless.PressPad(TPadButton::A);
  Frame(5);
  EXPECT_GT(LiveBullets(), 0);
  Headless.ReleasePad(TPadButton::A);
  Frame();
  EXPECT_FALSE(Ship().FireHeld);

  TapPad(TPadButton::Start);
  ASSERT_EQ(S().DialogKind, TDialogKind::Pause);
  const double xPaused = Ship().X;
  TapPad(TPadButton::Start);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(Ship().X, xPaused);

  Form->Game.Score = 5000;
  TapPad(TPadButton::B);
  ASSERT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  EXPECT_EQ(S().SelectedButton, 12);
  TapPad(TPadButton::DPadLeft);
  EXPECT_EQ(S().SelectedButton, 11);
  TapPad(TPadButton::X);
  ASSERT_EQ(S().DialogKind, TDialogKind::NameEntry) << "the score makes the table";
  S().EntryName = "Pad";
  TapPad(TPadButton::Start);
  ASSERT_EQ(S().DialogKind, TDialogKind::OfferToSend);
  EXPECT_EQ(Form->Saved.HighScores[0].Name, "Pad");
  EXPECT_EQ(Form->Saved.HighScores[0].Score, 5000);
  TapPad(TPadButton::Y);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::HighScores) << "the high-score table";
  TapPad(TPadButton::B);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);
}

TEST_F(ControlsTest, StartHeldIntoAGameIsNoPauseAndQuestionsDuringPlayTakeItAsEnter) {
  SkipIntro();
  Headless.PressPad(TPadButton::Start);  // held from the menu into the game
  Frame();
  ASSERT_EQ(S().CurrentScreen, TScreen::Game);
  WaitWhileWindow(TDialogKind::LevelBanner);
  Frame(3);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  Headless.ReleasePad(TPadButton::Start);
  Frame();

  // Start on the exit window is Enter (No is selected): back to play, no pause.
  TapPad(TPadButton::B);
  ASSERT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  TapPad(TPadButton::Start);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::Game);

  // A pad without a known layout plays no part; a removed pad's A no longer fires.
  Headless.PressPad(TPadButton::A);
  Frame();
  EXPECT_TRUE(Form->FireInputHeld());
  Headless.Input.PadState.Present = false;
  Frame();
  EXPECT_FALSE(Form->FireInputHeld());
}

// Captured exactly while the game frame steers: not on menus, during the level
// banner, the pause, the exit window, the game-over banner or the name entry;
// hidden wherever it was hidden before (pause and banners), shown in questions.
TEST_F(ControlsTest, ThePointerIsCapturedOnlyWhileItSteers) {
  struct TStep {
    const char* What;
    std::function<void()> Do;
    bool Captured;
    bool Visible;
  };
  const TStep steps[] = {
      {"main menu", [&] { SkipIntro(); }, false, true},
      {"level banner", [&] { Tap(vk::Return); }, false, false},
      {"play", [&] { WaitWhileWindow(TDialogKind::LevelBanner); }, true, false},
      {"pause", [&] { Tap(vk::Letter('P')); }, false, false},
      {"resumed", [&] { Tap(vk::Letter('P')); }, true, false},
      {"exit question", [&] { Tap(vk::Escape); }, false, true},
      {"answered no", [&] { Tap(vk::Letter('N')); }, true, false},
      {"game over banner", [&] {
         Form->Game.Score = 5000;
         Form->Game.Lives = 1;
         Ship().Destroy();
         for (int i = 0; i < 2000 && S().DialogKind != TDialogKind::GameOver; ++i) Frame();
       }, false, false},
      {"name entry", [&] { WaitWhileWindow(TDialogKind::GameOver); }, false, false},
      {"send question", [&] { Tap(vk::Return); }, false, true},
      {"high scores", [&] { Tap(vk::Letter('N')); }, false, true},
  };
  for (const TStep& step : steps) {
    step.Do();
    SCOPED_TRACE(step.What);
    EXPECT_EQ(Headless.Video.RelativeMouse, step.Captured);
    EXPECT_EQ(Form->PointerCaptured(), step.Captured);
    EXPECT_EQ(Headless.Video.CursorVisible, step.Visible);
  }
}

TEST_F(ControlsTest, PointerMotionWhilePausedDoesNotSteerAfterwards) {
  SkipIntro();
  Tap(vk::Return);
  WaitWhileWindow(TDialogKind::LevelBanner);
  for (int i = 0; i < 100 && Ship().State != 1; ++i) Frame();
  Tap(vk::Letter('P'));
  ASSERT_EQ(S().DialogKind, TDialogKind::Pause);
  Headless.MoveMouse(400, 300, 0, 200);  // the free pointer wanders off
  Frame();
  const double y = Ship().Y;
  Tap(vk::Letter('P'));
  Frame(3);
  EXPECT_EQ(Ship().Y, y);
  Headless.MoveMouse(400, 300, 0, 10);  // captured again: this steers
  Frame(2);
  EXPECT_GT(Ship().Y, y);
}

TSettings SettingsFrom(std::string_view text) {
  return ParseSettings(text, "selvira.conf", VirtualKeyFromName).Settings;
}

TEST_F(ControlsTest, SettingsReachTheMixerThePresentationAndTheKeys) {
  Form->ApplySettings(SettingsFrom("music_volume = 30\neffects_volume = 0\nscale = integer\nvsync = off\n"
                                   "fire = F, Keypad 0\npause = Pause, Keypad 5\nup = W\n"));
  EXPECT_EQ(Audio.MusicVolume, 30);
  EXPECT_EQ(Audio.EffectsVolume, 0);
  EXPECT_EQ(Headless.Video.Presentation, (TPresentation{TScaleMode::Integer, false}));

  SkipIntro();
  Tap(vk::Return);
  WaitWhileWindow(TDialogKind::LevelBanner);
  for (int i = 0; i < 100 && Ship().State != 1; ++i) Frame();

  Headless.PressKey(vk::Space);  // no longer a fire key
  Frame(5);
  EXPECT_EQ(LiveBullets(), 0);
  Headless.ReleasePad(TPadButton::A);
  Headless.ReleaseKey(vk::Space);
  Headless.PressKey(vk::Letter('F'));
  Frame(5);
  EXPECT_GT(LiveBullets(), 0) << "the rebound fire key fires";
  Headless.ReleaseKey(vk::Letter('F'));

  const double y = Ship().Y;
  Headless.PressKey(vk::Letter('W'));
  Frame(5);
  Headless.ReleaseKey(vk::Letter('W'));
  EXPECT_LT(Ship().Y, y);

  Tap(vk::Letter('P'));
  EXPECT_EQ(S().DialogKind, TDialogKind::None) << "P is not the pause key any more";
  Tap(0x65);  // Keypad 5
  EXPECT_EQ(S().DialogKind, TDialogKind::Pause);
}

// A letter bound to fire and still held when the name entry opens types
// nothing by its auto-repeat; once released, typing works as ever.
TEST_F(ControlsTest, ALetterFireKeyHeldIntoTheNameEntryTypesNothing) {
  Form->ApplySettings(SettingsFrom("fire = F\n"));
  SkipIntro();
  Tap(vk::Return);
  WaitWhileWindow(TDialogKind::LevelBanner);
  Headless.PressKey(vk::Letter('F'));
  Frame();
  Form->Game.Score = 5000;
  Tap(vk::Escape);
  Tap(vk::Letter('Y'));
  ASSERT_EQ(S().DialogKind, TDialogKind::NameEntry);
  S().EntryName = "Ace";
  Type("fff");
  EXPECT_EQ(S().EntryName, "Ace");
  Headless.TypeText("\b");
  Frame();
  EXPECT_EQ(S().EntryName, "Ac") << "Backspace still works";
  Headless.ReleaseKey(vk::Letter('F'));
  Type("ef");
  EXPECT_EQ(S().EntryName, "Acef");
}

TEST_F(ControlsTest, UsualSettingsChangeNothing) {
  const std::array<std::array<int32_t, 3>, kInputStateCount> before = Form->MDXInput.Keyboard.Assigns;
  Form->ApplySettings(SettingsFrom("# nothing set\n"));
  EXPECT_EQ(Form->MDXInput.Keyboard.Assigns, before);
  EXPECT_EQ(Form->FireKeys, (std::vector<int>{vk::Space, vk::Control}));
  EXPECT_EQ(Audio.MusicVolume, 100);
  EXPECT_EQ(Audio.EffectsVolume, 100);
  EXPECT_EQ(Headless.Video.Presentation, TPresentation{});
}

}  // namespace
}  // namespace selvira::testing
