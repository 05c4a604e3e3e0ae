// The menu screens driven through a whole form: keyboard navigation, mouse
// hover and click, the options text field, the help pages.
#include "support/ShellFixture.h"

#include <functional>

#include "platform/Cp1251.h"

namespace selvira::testing {
namespace {

using MenuTest = ShellTest;

TEST_F(MenuTest, StartsOnTheMainMenuWithTheFirstButtonAndOpaqueAfterTheIntroFrame) {
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);
  EXPECT_EQ(S().SelectedButton, 1);
  EXPECT_EQ(S().IntroPhase, 1);
  EXPECT_EQ(S().UpperLogo->Alpha, 0);
  // Keys are ignored in the intro frame.
  Headless.PressKey(vk::Down);
  Frame();
  EXPECT_EQ(S().IntroPhase, 0);
  EXPECT_EQ(S().SelectedButton, 1);
  EXPECT_EQ(S().UpperLogo->Alpha, 255);
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(S().MenuButtons[size_t(i)]->Alpha, 255) << i;
  // The held key gives no second edge.
  Frame();
  EXPECT_EQ(S().SelectedButton, 1);
}

// Opens a screen from the main menu with the keyboard: Down to its button, Enter.
void OpenFromMainMenu(TScreenState& s, int button, const std::function<void(int)>& tap) {
  while (s.SelectedButton != button) tap(vk::Down);
  tap(vk::Return);
}

TEST_F(MenuTest, KeyboardNavigationWrapsOnlyOnTheMainMenu) {
  SkipIntro();
  auto tap = [this](int key) { Tap(key); };
  struct TStep {
    int Key;
    int Want;
  };
  // Main menu: Up on 1 gives 6, Down on 6 gives 1.
  for (TStep step : {TStep{vk::Up, 6}, {vk::Up, 5}, {vk::Down, 6}, {vk::Down, 1}, {vk::Down, 2}}) {
    Tap(step.Key);
    EXPECT_EQ(S().SelectedButton, step.Want) << "main menu";
  }
  // Options (Back selected): Down on the last does nothing, nor Up on the first.
  OpenFromMainMenu(S(), 2, tap);
  ASSERT_EQ(S().CurrentScreen, TScreen::Options);
  EXPECT_EQ(S().SelectedButton, 5);
  for (TStep step : {TStep{vk::Down, 5}, {vk::Up, 4}, {vk::Up, 3}, {vk::Up, 2}, {vk::Up, 1}, {vk::Up, 1},
                     {vk::Down, 2}}) {
    Tap(step.Key);
    EXPECT_EQ(S().SelectedButton, step.Want) << "options";
  }
  Tap(vk::Escape);
  ASSERT_EQ(S().CurrentScreen, TScreen::MainMenu);
  EXPECT_EQ(S().SelectedButton, 2);  // back with the options button selected
  // High scores likewise.
  OpenFromMainMenu(S(), 3, tap);
  ASSERT_EQ(S().CurrentScreen, TScreen::HighScores);
  EXPECT_EQ(S().SelectedButton, 3);
  for (TStep step : {TStep{vk::Down, 3}, {vk::Up, 2}, {vk::Up, 1}, {vk::Up, 1}, {vk::Down, 2}}) {
    Tap(step.Key);
    EXPECT_EQ(S().SelectedButton, step.Want) << "high scores";
  }
  Tap(vk::Escape);
  ASSERT_EQ(S().CurrentScreen, TScreen::MainMenu);
  EXPECT_EQ(S().SelectedButton, 3);
}

TEST_F(MenuTest, HelpNavigationSelectsBeforeItTurnsPages) {
  SkipIntro();
  OpenFromMainMenu(S(), 4, [this](int key) { Tap(key); });
  ASSERT_EQ(S().CurrentScreen, TScreen::Help);
  struct TStep {
    int Key;
    int WantSelected, WantPage;
    const char* Note;
  } steps[] = {
      {vk::Up, 1, 1, "Up from Back selects Prev"},
      {vk::Right, 2, 1, "Right from Prev selects Next without turning"},
      {vk::Right, 2, 2, "Right on Next turns forward"},
      {vk::Right, 2, 3, ""},
      {vk::Right, 2, 1, "pages wrap 3 -> 1"},
      {vk::Left, 1, 1, "Left from Next selects Prev without turning"},
      {vk::Left, 1, 3, "Left on Prev turns back, wrapping 1 -> 3"},
      {vk::Left, 1, 2, ""},
      {vk::Up, 1, 2, "Up from Prev stays"},
      {vk::Down, 3, 2, "Down selects Back"},
      {vk::Down, 3, 2, ""},
  };
  for (const TStep& step : steps) {
    Tap(step.Key);
    EXPECT_EQ(S().SelectedButton, step.WantSelected) << step.Note;
    EXPECT_EQ(S().HelpPage, step.WantPage) << step.Note;
  }
  // The panel shows the page's picture.
  EXPECT_EQ(S().ScreenPanel->ImageItem->Name(), "Help2");
  Tap(vk::Escape);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);
  EXPECT_EQ(S().SelectedButton, 4);
}

TEST_F(MenuTest, TheOptionsTextFieldTakesTypingUntilEscOrTheMouseEndsIt) {
  SkipIntro();
  OpenFromMainMenu(S(), 2, [this](int key) { Tap(key); });
  ASSERT_EQ(S().CurrentScreen, TScreen::Options);
  Tap(vk::Up);
  ASSERT_EQ(S().SelectedButton, 4);
  Type("x");  // typing before editing changes nothing
  EXPECT_EQ(Form->Saved.OptionsText, "_______");
  Tap(vk::Return);
  ASSERT_TRUE(S().NameEditing);
  EXPECT_TRUE(S().TextCursor->Blinking);

  Type(std::string(7, '\b'));
  Type(Cp1251("Ж-.1 z"));
  EXPECT_EQ(Form->Saved.OptionsText, Cp1251("Ж1 z"));
  // The cursor follows the text, measured in the field's bold font.
  EXPECT_EQ(S().TextCursor->X, 291 + Fonts.TextWidth({"Arial", 24, true}, Form->Saved.OptionsText));

  // While editing the arrows do not move the selection, and Esc ends editing only.
  Tap(vk::Up);
  Tap(vk::Down);
  EXPECT_EQ(S().SelectedButton, 4);
  Tap(vk::Escape);
  EXPECT_FALSE(S().NameEditing);
  EXPECT_FALSE(S().TextCursor->Blinking);
  EXPECT_EQ(S().CurrentScreen, TScreen::Options);

  // Editing again, then the pointer moves onto Back: the selection moves and,
  // in the next frame, editing ends.
  Tap(vk::Return);
  ASSERT_TRUE(S().NameEditing);
  Headless.MoveMouse(60, 560);
  Frame();
  EXPECT_EQ(S().SelectedButton, 5);
  EXPECT_FALSE(S().NameEditing);
  Type("q");
  EXPECT_EQ(Form->Saved.OptionsText, Cp1251("Ж1 z"));
  // Enter on the text field while editing ends it too.
  Headless.MoveMouse(60, 440);
  Frame();
  Tap(vk::Return);
  ASSERT_TRUE(S().NameEditing);
  Tap(vk::Return);
  EXPECT_FALSE(S().NameEditing);
}

TEST_F(MenuTest, OptionButtonsToggleTheOptionsAndTheMusic) {
  SkipIntro();
  OpenFromMainMenu(S(), 2, [this](int key) { Tap(key); });
  const bool sound = Form->Saved.SoundOn, full = Form->Saved.FullScreen;
  ASSERT_TRUE(Form->Saved.MusicOn);
  Form->ClickButton(3);
  EXPECT_NE(Form->Saved.SoundOn, sound);
  Form->ClickButton(1);
  EXPECT_NE(Form->Saved.FullScreen, full);
  EXPECT_EQ(Headless.Video.FullScreen, Form->Saved.FullScreen);
  // Music off stops the module at once; on again restarts the menu module from
  // its beginning (a fresh load); leaving the screen does not restart it.
  ASSERT_EQ(Audio.MusicPlaying, "Data/Music/Menu.xm");
  Form->ClickButton(2);
  EXPECT_FALSE(Form->Saved.MusicOn);
  EXPECT_EQ(Audio.MusicPlaying, "");
  const size_t loads = Audio.MusicLoaded.size();
  Form->ClickButton(2);
  EXPECT_TRUE(Form->Saved.MusicOn);
  EXPECT_EQ(Audio.MusicLoaded.size(), loads + 1);
  EXPECT_EQ(Audio.MusicPlaying, "Data/Music/Menu.xm");
  Form->ClickButton(5);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);
  EXPECT_EQ(Audio.MusicLoaded.size(), loads + 1);
}

TEST_F(MenuTest, PointerSelectsTheButtonUnderItAndAClickActivatesTheSelectionWhereverItIs) {
  SkipIntro();
  struct TPoint {
    int X, Y;
    int Want;  // selection afterwards
  } points[] = {
      {300, 270, 3},  // inside button 3 (205..485 x 260..304)
      {205, 156, 1},  // top-left corner, inclusive
      {700, 100, 1},  // off every button: the selection stays
      {485, 200, 1},  // bottom-right corner of button 1, inclusive
      {486, 205, 1},  // one pixel right of button 2
      {300, 202, 1},  // between buttons 1 and 2
      {300, 205, 2},
      {204, 420, 2},  // one pixel left of button 6
      {205, 448, 6},  // bottom edge of button 6
  };
  for (const TPoint& p : points) {
    Headless.MoveMouse(p.X, p.Y);
    Frame();
    EXPECT_EQ(S().SelectedButton, p.Want) << p.X << "," << p.Y;
  }
  // The button left behind shows its inactive picture again in the next frame.
  EXPECT_EQ(Form->Button(6)->ImageItem->Name(), "MM_6_A");
  EXPECT_EQ(Form->Button(2)->ImageItem->Name(), "MM_2_I");
  EXPECT_FALSE(Form->Button(2)->Highlighted);

  // The pointer leaves the buttons; the keyboard moves to high scores; a click
  // far from any button opens the high-score screen.
  Headless.MoveMouse(760, 20);
  Frame();
  Tap(vk::Up);
  Tap(vk::Up);
  Tap(vk::Up);
  ASSERT_EQ(S().SelectedButton, 3);
  Headless.Click(760, 20);
  Frame();
  EXPECT_EQ(S().CurrentScreen, TScreen::HighScores);
}

TEST_F(MenuTest, EverySelectionChangeClicksOnce) {
  SkipIntro();
  const int start = ClickCount();
  Tap(vk::Down);  // key: one click
  EXPECT_EQ(ClickCount(), start + 1);
  Headless.MoveMouse(300, 170);  // onto button 1: one click
  Frame();
  EXPECT_EQ(ClickCount(), start + 2);
  Headless.MoveMouse(310, 175);  // same button: none
  Headless.MoveMouse(700, 100);  // off the buttons: none
  Frame();
  EXPECT_EQ(ClickCount(), start + 2);
  Tap(vk::Up);  // 1 -> 6
  EXPECT_EQ(ClickCount(), start + 3);
  // Activating a button clicks too.
  Tap(vk::Return);
  EXPECT_EQ(ClickCount(), start + 4);
  EXPECT_EQ(S().DialogKind, TDialogKind::QuitProgram);
}

TEST_F(MenuTest, PointerMovesDuringTheIntroFrameAreSilent) {
  Headless.MoveMouse(300, 270);
  Frame();
  EXPECT_EQ(S().SelectedButton, 3);
  EXPECT_EQ(ClickCount(), 0);
}

TEST_F(MenuTest, VisitingTheScreensLeavesNoSpritesBehind) {
  SkipIntro();
  Frame();
  const int32_t baseline = Form->MDXSpriteEngine.Engine().ChildCount();
  auto tap = [this](int key) { Tap(key); };
  const struct {
    int32_t Button;
    TScreen Screen;
  } screens[] = {{mmOptions, TScreen::Options}, {mmHighScores, TScreen::HighScores}, {mmHelp, TScreen::Help}};
  for (const auto [button, screen] : screens) {
    OpenFromMainMenu(S(), button, tap);
    ASSERT_EQ(S().CurrentScreen, screen);
    EXPECT_NE(S().UpperLogo, nullptr);  // the logos stay on the other screens
    Tap(vk::Escape);
    ASSERT_EQ(S().CurrentScreen, TScreen::MainMenu);
    EXPECT_EQ(S().ScreenPanel, nullptr);
    EXPECT_EQ(Form->MDXSpriteEngine.Engine().ChildCount(), baseline) << "after screen " << int(screen);
  }
  // Opening and closing a window leaves none either.
  Tap(vk::Escape);
  Tap(vk::Return);
  EXPECT_EQ(Form->MDXSpriteEngine.Engine().ChildCount(), baseline);
}

TEST_F(MenuTest, ScreensDrawTheirTextsWhereTheLayoutPutsThem) {
  SkipIntro();
  TRecordingFonts rec;
  Headless.Platform.Fonts = &rec;
  OpenFromMainMenu(S(), 3, [this](int key) { Tap(key); });
  rec.Draws.clear();
  Frame();
  // Ten rows, centred on x 58 / 228 / 466 and y 212 + 26 n, in the table's font.
  ASSERT_EQ(rec.Draws.size(), 30u);
  const auto& first = rec.Draws[0];
  EXPECT_EQ(first.Text, "1");
  EXPECT_EQ(first.X, 53);
  EXPECT_EQ(first.Y, 228);
  EXPECT_EQ(first.Font.Family, "Arial");
  EXPECT_EQ(first.Font.SizePt, 15);
  EXPECT_EQ(first.Rgb, RGB(230, 218, 218));
  EXPECT_EQ(rec.Draws[1].Text, "Rida");
  EXPECT_EQ(rec.Draws[1].X, 208);
  EXPECT_EQ(rec.Draws[2].Text, "3000");
  EXPECT_EQ(rec.Draws[2].X, 446);
  EXPECT_EQ(rec.Draws[27].Text, "10");
  EXPECT_EQ(rec.Draws[27].Y, 472 - 10);
  EXPECT_EQ(rec.Draws[29].Text, "300");

  // The options text: left-aligned at (291, 425) in the bold orange font.
  Tap(vk::Escape);
  OpenFromMainMenu(S(), 2, [this](int key) { Tap(key); });
  rec.Draws.clear();
  Frame();
  const auto* text = rec.Find("_______");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->X, 291);
  EXPECT_EQ(text->Y, 425);
  EXPECT_TRUE(text->Font.Bold);
  EXPECT_EQ(text->Rgb, RGB(255, 153, 0));
  EXPECT_EQ(S().TextCursor->X, 291 + 70);
}

TEST_F(MenuTest, TheTextCursorShowsInItsFirstBlinkingStepThenTogglesEvery500Ms) {
  Form->SetSpeed(1.0, 15);
  auto* cursor = new TMyCursor(Form->MDXSpriteEngine.Engine(), 1, "Cursor", 10, 20, 5, 500);
  EXPECT_FALSE(cursor->Visible);
  cursor->Move(15);
  EXPECT_FALSE(cursor->Visible);  // not blinking: hidden
  cursor->Blinking = true;
  cursor->Move(15);
  EXPECT_TRUE(cursor->Visible);
  // 500 ms in 15-ms steps: 33 steps fit (5 ms left), the 34th toggles.
  std::vector<int> toggles;
  bool was = cursor->Visible;
  for (int frame = 1; frame <= 102; ++frame) {
    cursor->Move(15);
    if (cursor->Visible != was) toggles.push_back(frame);
    was = cursor->Visible;
  }
  EXPECT_EQ(toggles, (std::vector<int>{34, 68, 102}));
  cursor->Blinking = false;
  cursor->Move(15);
  EXPECT_FALSE(cursor->Visible);
  cursor->Kill();
}

}  // namespace
}  // namespace selvira::testing
