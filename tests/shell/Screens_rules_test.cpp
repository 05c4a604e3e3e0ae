// Rules of the menu screens the player sees: the options indicators for each
// state (also behind an open window), the logos leaving when a game starts,
// the sky standing still again whenever the main menu is shown, and the inputs
// that fire.
#include <functional>
#include <string>

#include "support/ShellFixture.h"
#include "game/GameState.h"
#include "game/Player.h"

namespace selvira::testing {
namespace {

// Each option shows one of its two pictures; for full screen the "_1" picture
// means off, for music and sound it means on.
struct TIndicator {
  const char* Picture;
  int32_t X, Y;
};
struct TOptionStates {
  bool FullScreen, MusicOn, SoundOn;
};
struct TIndicators {
  TIndicator Shown[3], Hidden[3];
};

TIndicators IndicatorsFor(const TOptionStates& s) {
  const TIndicator full[2] = {{"Opt_1_1", 191, 228}, {"Opt_1_2", 323, 228}};  // off, on
  const TIndicator music[2] = {{"Opt_2_1", 194, 296}, {"Opt_2_2", 282, 296}};  // on, off
  const TIndicator sound[2] = {{"Opt_3_1", 194, 366}, {"Opt_3_2", 281, 366}};  // on, off
  return {{full[s.FullScreen], music[!s.MusicOn], sound[!s.SoundOn]},
          {full[!s.FullScreen], music[s.MusicOn], sound[s.SoundOn]}};
}

class ScreenRulesTest : public ShellTest {
 protected:
  // The colour the in-memory menu picture `name` is filled with.
  static uint32_t Shade(const std::string& name) {
    for (const TArchivePicture& p : MenuPictures())
      if (p.Name == name) return p.Picture.Pixel(0, 0);
    ADD_FAILURE() << "no picture " << name;
    return 0;
  }
  uint32_t Shown(int32_t x, int32_t y) const { return Headless.Video.Presented.Pixel(x, y); }
  // The main menu's options, high-score and help buttons open those screens.
  void OpenFromMainMenu(TScreen screen) {
    const int32_t button = screen == TScreen::Options ? mmOptions : screen == TScreen::HighScores ? mmHighScores : mmHelp;
    while (S().SelectedButton != button) Tap(vk::Down);
    Tap(vk::Return);
    ASSERT_EQ(S().CurrentScreen, screen);
  }
  void StartGameAndWaitForTheShip() {
    SkipIntro();
    Tap(vk::Return);
    ASSERT_EQ(S().CurrentScreen, TScreen::Game);
    for (int i = 0; i < 300 && S().DialogKind == TDialogKind::LevelBanner; ++i) Frame();
    for (int i = 0; i < 200 && Form->Game.Player->State != 1; ++i) Frame();
    ASSERT_EQ(Form->Game.Player->State, 1);
  }
  void ExpectIndicators(const TOptionStates& s) {
    const TIndicators want = IndicatorsFor(s);
    for (const TIndicator& i : want.Shown)
      EXPECT_EQ(Shown(i.X + 2, i.Y + 2), Shade(i.Picture)) << i.Picture << " is shown";
    for (const TIndicator& i : want.Hidden)
      EXPECT_NE(Shown(i.X + 2, i.Y + 2), Shade(i.Picture)) << i.Picture << " is not shown";
  }
  int32_t LiveBullets() {
    int32_t n = 0;
    for (int32_t s = 1; s <= Form->Game.Bullets.Size; ++s) n += Form->Game.Bullets.At(s) != nullptr;
    return n;
  }
};

const TOptionStates kAllStates[] = {
    {false, false, false}, {false, false, true}, {false, true, false}, {false, true, true},
    {true, false, false},  {true, false, true},  {true, true, false},  {true, true, true},
};

TEST_F(ScreenRulesTest, OptionsIndicatorsShowEachState) {
  SkipIntro();
  OpenFromMainMenu(TScreen::Options);
  for (const TOptionStates& s : kAllStates) {
    SCOPED_TRACE(::testing::Message() << "full screen " << s.FullScreen << ", music " << s.MusicOn
                                      << ", sound " << s.SoundOn);
    Form->Saved.FullScreen = s.FullScreen;
    Form->Saved.MusicOn = s.MusicOn;
    Form->Saved.SoundOn = s.SoundOn;
    Frame();
    ExpectIndicators(s);
  }
}

// With a window open the options screen's own frame does not run, but its
// indicators are still drawn, over the window picture too, and follow a change.
TEST_F(ScreenRulesTest, OptionsIndicatorsAreDrawnWhileAWindowIsOpen) {
  SkipIntro();
  OpenFromMainMenu(TScreen::Options);
  Form->ShowDialog(TDialogKind::QuitProgram);
  ASSERT_EQ(S().DialogKind, TDialogKind::QuitProgram);
  for (const TOptionStates& s : kAllStates) {
    SCOPED_TRACE(::testing::Message() << "full screen " << s.FullScreen << ", music " << s.MusicOn
                                      << ", sound " << s.SoundOn);
    Form->Saved.FullScreen = s.FullScreen;
    Form->Saved.MusicOn = s.MusicOn;
    Form->Saved.SoundOn = s.SoundOn;
    Frame();
    ASSERT_EQ(S().DialogKind, TDialogKind::QuitProgram);
    ExpectIndicators(s);
  }
  // A point of the full-screen indicator inside the window picture (210..590, 200..400).
  Form->Saved.FullScreen = false;
  Frame();
  EXPECT_EQ(Shown(300, 240), Shade("Opt_1_1"));
}

TEST_F(ScreenRulesTest, TheLogosStayOnTheMenuScreensAndLeaveWhenAGameStarts) {
  auto logosOnScreen = [this] {
    int n = 0;
    TSpriteEngine& e = Form->MDXSpriteEngine.Engine();
    for (int32_t i = 0; i < e.ChildCount(); ++i) {
      auto* img = dynamic_cast<TImageSprite*>(e.Child(i));
      n += img && !img->DeadMarked() && img->ImageItem &&
           (img->ImageItem->Name() == "UpLogo" || img->ImageItem->Name() == "DownLogo");
    }
    return n;
  };
  SkipIntro();
  ASSERT_EQ(logosOnScreen(), 2);
  ASSERT_NE(S().UpperLogo, nullptr);
  EXPECT_EQ(S().UpperLogo->X, 10);
  EXPECT_EQ(S().UpperLogo->Y, 25);
  ASSERT_NE(S().MenuButtons[0], nullptr);
  EXPECT_EQ(S().MenuButtons[0]->X, 573);
  EXPECT_EQ(S().MenuButtons[0]->Y, 530);

  Tap(vk::Return);  // new game
  ASSERT_EQ(S().CurrentScreen, TScreen::Game);
  EXPECT_EQ(S().UpperLogo, nullptr);
  EXPECT_EQ(S().MenuButtons[0], nullptr);
  EXPECT_EQ(logosOnScreen(), 0);
}

// Whichever way the main menu is reached, the shared sky shows "SkyTile" of
// the gameplay pictures, standing still at (0, 0).
TEST_F(ScreenRulesTest, TheSkyIsResetWheneverTheMainMenuIsShown) {
  SkipIntro();
  const struct {
    const char* Way;
    TScreen Screen;  // the screen visited and left with Esc; the game is left with Esc, Y
  } ways[] = {{"from the options", TScreen::Options},
              {"from the high scores", TScreen::HighScores},
              {"from the help", TScreen::Help},
              {"after a game", TScreen::Game}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.Way);
    if (w.Screen == TScreen::Game) {
      while (S().SelectedButton != 1) Tap(vk::Up);
      Tap(vk::Return);
      ASSERT_EQ(S().CurrentScreen, TScreen::Game);
      Frame(300);  // the sky scrolls during play
      Form->Game.Score = 0;
    } else {
      OpenFromMainMenu(w.Screen);
    }
    ASSERT_NE(Form->MenuBackground, nullptr);
    Form->MenuBackground->SetPictureFrom("Window", 1);
    Form->MenuBackground->SpeedX = -3;
    Form->MenuBackground->X = -77;
    Form->MenuBackground->Y = 13;
    Tap(vk::Escape);
    if (w.Screen == TScreen::Game) Tap(vk::Letter('Y'));
    ASSERT_EQ(S().CurrentScreen, TScreen::MainMenu);
    TScrollBackground& sky = *Form->MenuBackground;
    ASSERT_NE(sky.TileImage, nullptr);
    EXPECT_EQ(sky.TileImage->Name(), "SkyTile");
    EXPECT_EQ(sky.ImageListIndex, 2);
    EXPECT_EQ(sky.SpeedX, 0);
    EXPECT_EQ(sky.X, 0);
    EXPECT_EQ(sky.Y, 0);
    Frame(3);
    EXPECT_EQ(sky.X, 0) << "and stays still";
  }
}

// Space, Ctrl and a mouse button held over the display fire; each alone.
TEST_F(ScreenRulesTest, SpaceCtrlAndAMouseButtonFire) {
  StartGameAndWaitForTheShip();
  const struct {
    const char* Input;
    std::function<void(bool)> Hold;
  } inputs[] = {
      {"Space", [this](bool down) { down ? Headless.PressKey(vk::Space) : Headless.ReleaseKey(vk::Space); }},
      {"Ctrl", [this](bool down) { down ? Headless.PressKey(vk::Control) : Headless.ReleaseKey(vk::Control); }},
      {"a mouse button",
       [this](bool down) {
         down ? Form->MDXDrawMouseDown(TMouseButton::Left, 0, 400, 300)
              : Form->MDXDrawMouseUp(TMouseButton::Left, 0, 400, 300);
       }},
  };
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.Input);
    RemoveAllBullets(*Form);
    Frame(60);  // the weapon's reload has passed
    EXPECT_FALSE(Form->FireInputHeld());
    in.Hold(true);
    Frame(5);
    EXPECT_TRUE(Form->FireInputHeld());
    EXPECT_GT(LiveBullets(), 0) << "fires";
    in.Hold(false);
    Frame();
    EXPECT_FALSE(Form->FireInputHeld());
  }
}

}  // namespace
}  // namespace selvira::testing
