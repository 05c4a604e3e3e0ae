// The message window through a whole form: the Yes/No windows, the timed
// banners, pause, the name entry and the send question, and the ways out.
#include <fstream>
#include <sstream>

#include "support/ShellFixture.h"
#include "platform/Cp1251.h"

namespace selvira::testing {
namespace {

class DialogTest : public ShellTest {
 protected:
  // From the main menu into a game, through the whole level banner.
  void StartGameAndSkipBanner() {
    SkipIntro();
    ASSERT_EQ(S().SelectedButton, 1);
    Tap(vk::Return);
    ASSERT_EQ(S().CurrentScreen, TScreen::Game);
    for (int i = 0; i < 300 && S().DialogKind == TDialogKind::LevelBanner; ++i) Frame();
    ASSERT_EQ(S().DialogKind, TDialogKind::None);
  }
  // In play: Esc, then Yes in the exit window.
  void LeaveGameWithScore(int32_t score) {
    Form->Game.Score = score;
    Tap(vk::Escape);
    ASSERT_EQ(S().DialogKind, TDialogKind::LeaveGame);
    Tap(vk::Letter('Y'));
  }
  std::string FileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  int WindowSprites() {
    int n = 0;
    TSpriteEngine& e = Form->MDXSpriteEngine.Engine();
    for (int32_t i = 0; i < e.ChildCount(); ++i) {
      auto* img = dynamic_cast<TImageSprite*>(e.Child(i));
      n += img && !img->DeadMarked() && img->ImageItem && img->ImageItem->Name() == "Window";
    }
    return n;
  }
};

TEST_F(DialogTest, TheQuitWindowOpensWithNoSelectedAndEnterClosesIt) {
  SkipIntro();
  Tap(vk::Down);
  Tap(vk::Escape);
  ASSERT_EQ(S().DialogKind, TDialogKind::QuitProgram);
  EXPECT_EQ(S().SelectedButton, 12);
  EXPECT_EQ(S().FirstButton, 11);
  EXPECT_EQ(S().LastButton, 12);
  EXPECT_EQ(Form->Button(11)->Z(), 15);
  EXPECT_EQ(WindowSprites(), 1);
  // Next frame the selected No shows its lit pattern 0, Yes its dim pattern 1.
  EXPECT_EQ(Form->Button(12)->AnimFrame, 0);
  EXPECT_EQ(Form->Button(11)->AnimFrame, 1);
  // Left and Right move between Yes and No without wrapping.
  struct TStep {
    int Key, Want;
  } steps[] = {{vk::Right, 12}, {vk::Left, 11}, {vk::Left, 11}, {vk::Right, 12}};
  for (TStep step : steps) {
    Tap(step.Key);
    EXPECT_EQ(S().SelectedButton, step.Want);
  }
  // The menu behind is frozen: Up and Down do not reach it.
  Tap(vk::Up);
  Tap(vk::Return);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_FALSE(Form->Terminated());
  EXPECT_EQ(S().SelectedButton, 2);  // the menu's selection as it was
  EXPECT_EQ(S().FirstButton, 1);
  EXPECT_EQ(S().LastButton, 6);
  EXPECT_EQ(WindowSprites(), 0);
}

TEST_F(DialogTest, YesInTheQuitWindowSavesTheOptionsAndTheTableAndEnds) {
  SkipIntro();
  Form->Saved.OptionsText = "Pilot7";
  Form->Saved.HighScores[0] = {"Ace", 9000};
  Tap(vk::Escape);
  Headless.PressKey(vk::Letter('Y'));
  Frame();
  EXPECT_TRUE(Form->Terminated());
  EXPECT_NE(FileText("Data/Save/options").find("Pilot7"), std::string::npos);
  EXPECT_NE(FileText("Data/Save/hs").find("Ace"), std::string::npos);
}

TEST_F(DialogTest, TheWindowCloseButtonAsksFirst) {
  SkipIntro();
  Headless.RequestClose();
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::QuitProgram);
  EXPECT_FALSE(Form->Terminated());
  // A second close request while the window is open does not stack another.
  Headless.RequestClose();
  Frame();
  EXPECT_EQ(WindowSprites(), 1);
  Tap(vk::Letter('N'));
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
}

TEST_F(DialogTest, DuringPlayTheCloseButtonOpensTheExitWindowAndTheCursorShowsOnlyWithIt) {
  EXPECT_TRUE(Headless.Video.CursorVisible);
  StartGameAndSkipBanner();
  EXPECT_FALSE(Headless.Video.CursorVisible);
  Headless.RequestClose();
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  EXPECT_TRUE(Headless.Video.CursorVisible);
  Tap(vk::Letter('N'));
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::Game);
  EXPECT_FALSE(Headless.Video.CursorVisible);
  // During play nothing is selectable, and Enter does nothing, not even click.
  EXPECT_EQ(S().SelectedButton, 0);
  EXPECT_GT(S().FirstButton, S().LastButton);
  const int clicks = ClickCount();
  Tap(vk::Return);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::Game);
  EXPECT_EQ(ClickCount(), clicks);
}

TEST_F(DialogTest, TimedBannersLastTheirMillisecondsOfFrameSteps) {
  // The level banner opens with the game: 2000 ms at 15 ms a frame is drawn in
  // 134 frames (133 steps leave 5 ms, less than one step) and closes in the last.
  SkipIntro();
  Headless.PressKey(vk::Return);
  int frames = 0;
  do {
    Frame();
    ++frames;
    ASSERT_EQ(Form->FrameStepMs(), 15);
  } while (S().DialogKind == TDialogKind::LevelBanner && frames < 1000);
  EXPECT_EQ(frames, 134);
  EXPECT_EQ(S().CurrentScreen, TScreen::Game);
  Headless.ReleaseKey(vk::Return);

  // Game over: 3000 ms is exactly 200 steps; it closes in the 201st frame and,
  // with a score that does not qualify, the main menu follows with the
  // high-score button selected.
  Form->Game.Score = 300;  // equals the lowest entry: not enough
  Form->ShowDialog(TDialogKind::GameOver);
  frames = 0;
  do {
    Frame();
    ++frames;
  } while (S().DialogKind == TDialogKind::GameOver && frames < 1000);
  EXPECT_EQ(frames, 201);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);
  EXPECT_EQ(S().SelectedButton, 3);
  EXPECT_NE(S().UpperLogo, nullptr);
  EXPECT_EQ(Audio.MusicPlaying, "Data/Music/Menu.xm");
}

TEST_F(DialogTest, EscAndPInOneFrameOpenOnlyTheExitWindow) {
  StartGameAndSkipBanner();
  Headless.PressKey(vk::Escape);
  Headless.PressKey(vk::Letter('P'));
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  EXPECT_EQ(WindowSprites(), 1);
  Headless.ReleaseKey(vk::Escape);
  Headless.ReleaseKey(vk::Letter('P'));
  Frame();
}

TEST_F(DialogTest, PauseAndAltEnter) {
  // On a menu Alt+Enter only switches the display mode.
  SkipIntro();
  Tap(vk::Return, ssAlt);
  EXPECT_TRUE(Form->Saved.FullScreen);
  EXPECT_TRUE(Headless.Video.FullScreen);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);  // Enter under Alt activates nothing
  Tap(vk::Return, ssAlt);
  EXPECT_FALSE(Headless.Video.FullScreen);

  StartGameAndSkipBanner();
  // During play it switches the mode and pauses.
  Tap(vk::Return, ssAlt);
  EXPECT_TRUE(Headless.Video.FullScreen);
  EXPECT_EQ(S().DialogKind, TDialogKind::Pause);
  Tap(vk::Letter('P'));
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  Tap(vk::Letter('P'));
  EXPECT_EQ(S().DialogKind, TDialogKind::Pause);
  Tap(vk::Escape);  // Esc leaves the pause too, without opening the exit window
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
}

TEST_F(DialogTest, AQualifyingScoreIsNamedSortedOfferedAndEndsOnTheHighScores) {
  std::filesystem::create_directories("Data");
  std::ofstream("Data/online.conf") << "host = 127.0.0.1:9\n";
  for (bool send : {false, true}) {
    SCOPED_TRACE(send ? "send" : "do not send");
    Form.reset();
    Http.Requests.clear();
    Form = std::make_unique<TMForm>(Headless.Platform, 7u);
    Start();
    StartGameAndSkipBanner();
    LeaveGameWithScore(2800);
    ASSERT_EQ(S().DialogKind, TDialogKind::NameEntry);
    EXPECT_TRUE(S().TextCursor->Blinking);
    EXPECT_EQ(S().EntryName, "");
    Type(Cp1251("Ян-."));
    Type("123456789012345");
    EXPECT_EQ(S().EntryName, Cp1251("Ян1234567890"));  // 12 characters at most, no "-" or "."
    Tap(vk::Back);
    Tap(vk::Return);
    // Entered below 3000 and above 2700; the lowest entry drops out.
    ASSERT_EQ(S().DialogKind, TDialogKind::OfferToSend);
    EXPECT_EQ(S().SelectedButton, 11);
    EXPECT_EQ(Form->Saved.HighScores[1], (THighScoreEntry{Cp1251("Ян123456789"), 2800}));
    EXPECT_EQ(Form->Saved.HighScores[2].Score, 2700);
    EXPECT_EQ(Form->Saved.HighScores[9].Score, 600);
    Tap(send ? vk::Letter('Y') : vk::Letter('N'));
    EXPECT_EQ(Http.Requests.size(), send ? 1u : 0u);
    EXPECT_EQ(S().DialogKind, TDialogKind::None);
    EXPECT_EQ(S().CurrentScreen, TScreen::HighScores);
    EXPECT_EQ(S().SelectedButton, 3);
    EXPECT_NE(S().UpperLogo, nullptr);
    EXPECT_EQ(Form->Game.Player, nullptr);  // the game is gone
    EXPECT_TRUE(Headless.Video.CursorVisible);
  }
}

TEST_F(DialogTest, TheSendingWindowIsDrawnOnceBeforeTheWait) {
  std::filesystem::create_directories("Data");
  std::ofstream("Data/online.conf") << "host = 127.0.0.1:9\n";
  StartGameAndSkipBanner();
  LeaveGameWithScore(5000);
  Tap(vk::Return);  // an empty name
  ASSERT_EQ(S().DialogKind, TDialogKind::OfferToSend);
  Headless.PressKey(vk::Return);
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::Sending);
  EXPECT_TRUE(Http.Requests.empty());
  Frame();
  EXPECT_EQ(Http.Requests.size(), 1u);
  EXPECT_EQ(S().CurrentScreen, TScreen::HighScores);
}

TEST_F(DialogTest, NameEntryStoresAnEmptyNameAndTiesRankBelow) {
  struct TCase {
    int32_t Score;
    const char* Typed;
    int RowOfNew;
  } cases[] = {
      {5000, "", 0},      // Enter at once: an empty name
      {3000, "Bob", 1},   // a tie with the top entry ranks below it
      {2699, "Cy", 2},  // between 2700 and 2400
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    Form.reset();
    Form = std::make_unique<TMForm>(Headless.Platform, 7u);
    Start();
    StartGameAndSkipBanner();
    LeaveGameWithScore(c.Score);
    ASSERT_EQ(S().DialogKind, TDialogKind::NameEntry);
    Type(c.Typed);
    Tap(vk::Return);
    ASSERT_EQ(S().DialogKind, TDialogKind::OfferToSend);
    EXPECT_EQ(Form->Saved.HighScores[size_t(c.RowOfNew)], (THighScoreEntry{c.Typed, c.Score}));
    if (c.RowOfNew > 0) {
      EXPECT_EQ(Form->Saved.HighScores[size_t(c.RowOfNew - 1)].Name, "Rida");
    }
  }
}

TEST_F(DialogTest, FireHeldIntoTheNameEntryTypesNoSpacesUntilReleased) {
  StartGameAndSkipBanner();
  Headless.PressKey(vk::Space);  // the player is firing when the game ends
  Frame();
  LeaveGameWithScore(5000);
  ASSERT_EQ(S().DialogKind, TDialogKind::NameEntry);
  // The held key's auto-repeat delivers spaces.
  for (int i = 0; i < 20; ++i) {
    Headless.PressKey(vk::Space);
    Headless.TypeText(" ");
    Frame();
  }
  Type("Al");
  EXPECT_EQ(S().EntryName, "Al");
  Headless.ReleaseKey(vk::Space);
  Frame();
  Type(" B");  // a space typed on purpose counts
  EXPECT_EQ(S().EntryName, "Al B");
}

TEST_F(DialogTest, TheTypedNameIsKeptForTheNextGame) {
  StartGameAndSkipBanner();
  LeaveGameWithScore(4000);
  Type("Kit");
  Tap(vk::Return);
  Tap(vk::Letter('N'));
  ASSERT_EQ(S().CurrentScreen, TScreen::HighScores);
  Tap(vk::Escape);
  ASSERT_EQ(S().CurrentScreen, TScreen::MainMenu);
  Tap(vk::Up);
  Tap(vk::Up);
  ASSERT_EQ(S().SelectedButton, 1);
  Tap(vk::Return);
  for (int i = 0; i < 300 && S().DialogKind == TDialogKind::LevelBanner; ++i) Frame();
  LeaveGameWithScore(4500);
  ASSERT_EQ(S().DialogKind, TDialogKind::NameEntry);
  EXPECT_EQ(S().EntryName, "Kit");
}

TEST_F(DialogTest, AScoreEqualToTheLowestEntryGoesStraightToTheMenu) {
  StartGameAndSkipBanner();
  const auto before = Form->Saved.HighScores;
  LeaveGameWithScore(300);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);
  EXPECT_EQ(S().SelectedButton, 3);
  EXPECT_EQ(Form->Saved.HighScores, before);
}

TEST_F(DialogTest, YesAndNoInOneFrameDoNotAlsoConfirmTheNameEntry) {
  StartGameAndSkipBanner();
  const auto before = Form->Saved.HighScores;
  Form->Game.Score = 5000;
  Tap(vk::Escape);
  ASSERT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  Headless.PressKey(vk::Letter('Y'));
  Headless.PressKey(vk::Letter('N'));
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::NameEntry);
  EXPECT_EQ(Form->Saved.HighScores, before);
}

TEST_F(DialogTest, LinkButtonsOpenTheShortcutAndTheWorldPage) {
  std::filesystem::create_directories("Data");
  std::ofstream("Data/online.conf") << "host = scores.example.org\n";
  std::ofstream("moregames.url") << "[InternetShortcut]\r\nURL=https://games.example.org/more\r\n";
  SkipIntro();
  Form->ClickButton(5);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);
  Form->ClickButton(3);
  ASSERT_EQ(S().CurrentScreen, TScreen::HighScores);
  Form->ClickButton(2);
  EXPECT_EQ(S().CurrentScreen, TScreen::HighScores);
  EXPECT_EQ(Shell.Opened, (std::vector<std::string>{"https://games.example.org/more",
                                                    "http://scores.example.org/cgi/version.pl?prg=Orvanta&show&type=0"}));
}

TEST_F(DialogTest, ClearingTheTableAsksAndRestoresTheDefaultTable) {
  SkipIntro();
  Form->Saved.HighScores[0] = {"Zed", 99999};
  Form->ClickButton(3);
  ASSERT_EQ(S().CurrentScreen, TScreen::HighScores);
  Form->ClickButton(1);
  ASSERT_EQ(S().DialogKind, TDialogKind::ClearScores);
  EXPECT_EQ(S().SelectedButton, 12);
  Tap(vk::Return);  // No
  EXPECT_EQ(Form->Saved.HighScores[0].Name, "Zed");
  EXPECT_EQ(S().SelectedButton, 1);  // the screen's selection is back
  Tap(vk::Return);
  ASSERT_EQ(S().DialogKind, TDialogKind::ClearScores);
  Tap(vk::Letter('Y'));
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(Form->Saved.HighScores[0], (THighScoreEntry{"Rida", 3000}));
}

TEST_F(DialogTest, WindowTextsAreCentredInTheirFonts) {
  TRecordingFonts rec;
  Headless.Platform.Fonts = &rec;
  StartGameAndSkipBanner();
  Form->Game.Score = 1234;
  Form->Saved.HighScores[9].Score = 100;
  Tap(vk::Escape);
  rec.Draws.clear();
  Frame();
  const auto* quit = rec.Find(Cp1251("Выйти в меню?"));
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->X, 400 - 65);  // 13 characters of 10 pixels
  EXPECT_EQ(quit->Y, 270);
  EXPECT_EQ(quit->Font.SizePt, 32);
  EXPECT_EQ(quit->Rgb, RGB(244, 9, 9));

  Tap(vk::Letter('Y'));
  Type("Ivo");
  rec.Draws.clear();
  Frame();
  const auto* score = rec.Find(Cp1251("Ваш результат 1234"));
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->X, 310);
  EXPECT_EQ(score->Y, 250);
  EXPECT_EQ(score->Font.SizePt, 24);
  const auto* name = rec.Find("Ivo");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->X, 385);
  EXPECT_EQ(name->Y, 350);
  EXPECT_EQ(name->Rgb, RGB(255, 255, 255));
  EXPECT_EQ(S().TextCursor->X, 415);  // 30 / 2 + 400
  EXPECT_EQ(S().TextCursor->Y, 374);
}

}  // namespace
}  // namespace selvira::testing
