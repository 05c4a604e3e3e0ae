// The message-window table through a whole form: every kind answers each of
// the keys a player may press as its row says, numbers that are no kind open
// nothing, and the kinds and screens keep the numbers the determinism hash
// folds in.
#include <ostream>
#include <string>

#include "support/ShellFixture.h"
#include "shell/MessageWindow.h"

namespace selvira::testing {
namespace {

// Where the window is opened.
enum class TWhere { MainMenu, HighScores, Game };

// What else must hold after the key.
enum class TAlso { Nothing, ProgramEnded, TableCleared, TableKept, NameStored };

struct TKeyCase {
  const char* Name;
  TDialogKind Kind;
  TWhere Where;
  int Key;  // pressed for one frame (Enter also types its character)
  TDialogKind WindowAfter;
  TScreen ScreenAfter;
  TAlso Also = TAlso::Nothing;
};

void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }

using K = TDialogKind;
using Scr = TScreen;
constexpr int kY = vk::Letter('Y'), kN = vk::Letter('N'), kP = vk::Letter('P');

const TKeyCase kKeyCases[] = {
    // The questions: Y and N answer, Enter answers with the selection (No, or
    // Yes for the offer to send), Esc and P are no answer.
    {"QuitYes", K::QuitProgram, TWhere::MainMenu, kY, K::None, Scr::None, TAlso::ProgramEnded},
    {"QuitNo", K::QuitProgram, TWhere::MainMenu, kN, K::None, Scr::MainMenu},
    {"QuitEnter", K::QuitProgram, TWhere::MainMenu, vk::Return, K::None, Scr::MainMenu},
    {"QuitEsc", K::QuitProgram, TWhere::MainMenu, vk::Escape, K::QuitProgram, Scr::MainMenu},
    {"LeaveYes", K::LeaveGame, TWhere::Game, kY, K::None, Scr::MainMenu},
    {"LeaveNo", K::LeaveGame, TWhere::Game, kN, K::None, Scr::Game},
    {"LeaveEnter", K::LeaveGame, TWhere::Game, vk::Return, K::None, Scr::Game},
    {"LeaveEsc", K::LeaveGame, TWhere::Game, vk::Escape, K::LeaveGame, Scr::Game},
    {"LeaveP", K::LeaveGame, TWhere::Game, kP, K::LeaveGame, Scr::Game},
    {"ClearYes", K::ClearScores, TWhere::HighScores, kY, K::None, Scr::HighScores, TAlso::TableCleared},
    {"ClearNo", K::ClearScores, TWhere::HighScores, kN, K::None, Scr::HighScores, TAlso::TableKept},
    {"ClearEnter", K::ClearScores, TWhere::HighScores, vk::Return, K::None, Scr::HighScores, TAlso::TableKept},
    {"ClearEsc", K::ClearScores, TWhere::HighScores, vk::Escape, K::ClearScores, Scr::HighScores, TAlso::TableKept},
    {"SendYes", K::OfferToSend, TWhere::Game, kY, K::Sending, Scr::Game},
    {"SendNo", K::OfferToSend, TWhere::Game, kN, K::None, Scr::HighScores},
    {"SendEnter", K::OfferToSend, TWhere::Game, vk::Return, K::Sending, Scr::Game},
    {"SendEsc", K::OfferToSend, TWhere::Game, vk::Escape, K::OfferToSend, Scr::Game},
    // The pause ends by P or Esc only.
    {"PauseP", K::Pause, TWhere::Game, kP, K::None, Scr::Game},
    {"PauseEsc", K::Pause, TWhere::Game, vk::Escape, K::None, Scr::Game},
    {"PauseY", K::Pause, TWhere::Game, kY, K::Pause, Scr::Game},
    {"PauseEnter", K::Pause, TWhere::Game, vk::Return, K::Pause, Scr::Game},
    // The banners run their course whatever is pressed.
    {"BannerEsc", K::LevelBanner, TWhere::Game, vk::Escape, K::LevelBanner, Scr::Game},
    {"BannerEnter", K::LevelBanner, TWhere::Game, vk::Return, K::LevelBanner, Scr::Game},
    {"BannerP", K::LevelBanner, TWhere::Game, kP, K::LevelBanner, Scr::Game},
    {"GameOverY", K::GameOver, TWhere::Game, kY, K::GameOver, Scr::Game},
    {"GameOverEnter", K::GameOver, TWhere::Game, vk::Return, K::GameOver, Scr::Game},
    {"GameOverEsc", K::GameOver, TWhere::Game, vk::Escape, K::GameOver, Scr::Game},
    // The name entry takes Enter (and a click), whatever is selected; Y and N are letters.
    {"NameEnter", K::NameEntry, TWhere::Game, vk::Return, K::OfferToSend, Scr::Game, TAlso::NameStored},
    {"NameEsc", K::NameEntry, TWhere::Game, vk::Escape, K::NameEntry, Scr::Game},
    {"NameY", K::NameEntry, TWhere::Game, kY, K::NameEntry, Scr::Game},
    {"NameN", K::NameEntry, TWhere::Game, kN, K::NameEntry, Scr::Game},
};

class WindowKeyTest : public ShellTest, public ::testing::WithParamInterface<TKeyCase> {
 protected:
  void GoTo(TWhere where) {
    SkipIntro();
    if (where == TWhere::HighScores) {
      Form->ClickButton(mmHighScores);
      ASSERT_EQ(S().CurrentScreen, TScreen::HighScores);
    } else if (where == TWhere::Game) {
      Form->ClickButton(mmNewGame);
      ASSERT_EQ(S().CurrentScreen, TScreen::Game);
      if (GetParam().Kind == TDialogKind::LevelBanner) return;  // the first level's banner is open
      for (int i = 0; i < 300 && S().DialogKind == TDialogKind::LevelBanner; ++i) Frame();
      ASSERT_EQ(S().DialogKind, TDialogKind::None);
    }
  }
};

TEST_P(WindowKeyTest, TheKeyActsAsTheKindsRowSays) {
  const TKeyCase& c = GetParam();
  GoTo(c.Where);
  Form->Saved.HighScores[0] = {"Zed", 99999};
  Form->Game.Score = 0;  // makes no table: leaving the game goes to the menu
  if (c.Kind == TDialogKind::NameEntry) {
    Form->Game.Score = 100000;
    S().EntryName = "Ace";
  }
  if (S().DialogKind != c.Kind) Form->ShowDialog(c.Kind);
  ASSERT_EQ(S().DialogKind, c.Kind);
  Frame();  // drawn once before the key
  ASSERT_EQ(S().DialogKind, c.Kind);

  Headless.PressKey(c.Key);
  Frame();
  EXPECT_EQ(S().DialogKind, c.WindowAfter);
  EXPECT_EQ(S().CurrentScreen, c.ScreenAfter);
  EXPECT_EQ(Form->Terminated(), c.Also == TAlso::ProgramEnded);
  switch (c.Also) {
    case TAlso::TableCleared: EXPECT_EQ(Form->Saved.HighScores[0], (THighScoreEntry{"Rida", 3000})); break;
    case TAlso::TableKept: EXPECT_EQ(Form->Saved.HighScores[0].Name, "Zed"); break;
    case TAlso::NameStored: EXPECT_EQ(Form->Saved.HighScores[0], (THighScoreEntry{"Ace", 100000})); break;
    case TAlso::ProgramEnded:
    case TAlso::Nothing: break;
  }
  if (c.Kind == TDialogKind::NameEntry && c.WindowAfter == TDialogKind::NameEntry) {
    EXPECT_EQ(S().EntryName, "Ace") << "the key typed nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WindowKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class WindowTableTest : public ShellTest {};

// Only the kinds of the table open a window. A number that is none (3 was
// never used) used to open a window with no way out; it now opens nothing and
// leaves the selection as it was.
TEST_F(WindowTableTest, NumbersThatAreNoKindOpenNothing) {
  SkipIntro();
  Tap(vk::Down);
  const TSavedSelection saved = S().SavedSelection;
  for (int number : {0, 3, 11, 255}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(WindowKindRow(TDialogKind(number)), nullptr);
    Form->ShowDialog(TDialogKind(number));
    EXPECT_EQ(S().DialogKind, TDialogKind::None);
    EXPECT_EQ(S().SelectedButton, 2);
    EXPECT_EQ(S().FirstButton, mmNewGame);
    EXPECT_EQ(S().LastButton, mmQuit);
    EXPECT_EQ(S().SavedSelection.Selected, saved.Selected);
    EXPECT_EQ(S().DialogWindow, nullptr);
    Frame();
    Tap(vk::Down);  // the menu still answers its keys
    EXPECT_EQ(S().SelectedButton, 3);
    Tap(vk::Up);
  }
}

// Each row is found under its own kind, and every window that waits for an
// answer can be answered: a Yes/No kind or one that Enter answers whatever
// the selection; the others end by themselves.
TEST_F(WindowTableTest, EveryKindHasItsRowAndAWayOut) {
  for (int number = 1; number <= 10; ++number) {
    if (number == 3) continue;
    SCOPED_TRACE(number);
    const TWindowKindRow* row = WindowKindRow(TDialogKind(number));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(int(row->Kind), number);
    if (row->EndsBy == TWindowEnd::Answered) {
      EXPECT_TRUE(row->YesNo || row->OnOther != TWindowAction::None);
      if (row->YesNo) {
        EXPECT_NE(row->OnYes, TWindowAction::None);
        EXPECT_NE(row->OnNo, TWindowAction::None);
        EXPECT_TRUE(row->DefaultButton == kYesButton || row->DefaultButton == kNoButton);
      }
    } else {
      EXPECT_NE(row->OnEnd, TWindowAction::None);
      EXPECT_EQ(row->CountdownMs > 0, row->EndsBy == TWindowEnd::Countdown);
    }
  }
}

// The determinism hash and the hashes pinned beside it fold in the screen and
// the window kind as numbers: the names keep them.
TEST(ShellNumbers, KeepTheirValues) {
  const struct {
    int Got, Want;
  } screens[] = {{int(TScreen::None), 0},       {int(TScreen::MainMenu), 1}, {int(TScreen::Options), 2},
                 {int(TScreen::HighScores), 3}, {int(TScreen::Help), 4},     {int(TScreen::Game), 5}},
    kinds[] = {{int(TDialogKind::None), 0},        {int(TDialogKind::QuitProgram), 1},
               {int(TDialogKind::LeaveGame), 2},   {int(TDialogKind::ClearScores), 4},
               {int(TDialogKind::Pause), 5},       {int(TDialogKind::LevelBanner), 6},
               {int(TDialogKind::GameOver), 7},    {int(TDialogKind::NameEntry), 8},
               {int(TDialogKind::OfferToSend), 9}, {int(TDialogKind::Sending), 10}};
  for (const auto& s : screens) EXPECT_EQ(s.Got, s.Want);
  for (const auto& k : kinds) EXPECT_EQ(k.Got, k.Want);
}

}  // namespace
}  // namespace selvira::testing
