// Every message-window kind as the player sees it: its texts with their font
// presets and centres, its background picture, its Yes/No buttons and the
// name-entry cursor, each on its layer.
#include <string>
#include <vector>

#include "support/ShellFixture.h"
#include "platform/Cp1251.h"
#include "shell/MenuSprites.h"
#include "shell/Text.h"

namespace selvira::testing {
namespace {

// Fixture that sets up every window kind on the main menu with level 3, score 1234 and the name
// "Ivo" already in place, so the expected texts below ("Уровень 3", "Ваш результат 1234", "Ivo")
// can be written out literally.
class WindowKindsTest : public ShellTest {
 protected:
  WindowKindsTest() {
    // Rec is a member, so it already exists when the body runs; pointing the fonts at it before
    // SkipIntro sends every text drawn from then on through the recorder.
    Headless.Platform.Fonts = &Rec;
    SkipIntro();
    Form->Game.Level = 3;
    Form->Game.Score = 1234;
    S().EntryName = "Ivo";
  }
  // The window of `kind` opened on the main menu and drawn once.
  void OpenAndDraw(TDialogKind kind) {
    Form->ShowDialog(kind);
    ASSERT_EQ(S().DialogKind, kind);
    // Clearing here leaves only the texts of the window's first frame; the second assertion makes
    // sure no timed banner has already closed in that frame.
    Rec.Draws.clear();
    Frame();
    ASSERT_EQ(S().DialogKind, kind) << "still open after its first frame";
  }
  TRecordingFonts Rec;
};

// One expected text line: Preset selects the font preset by number, and CentreY is the line's
// vertical centre, so the recorded top is 10 above it.
struct TLine {
  const char* Text;  // UTF-8 here; drawn in Windows-1251
  int32_t Preset;
  int32_t CentreY;
};

// All texts are centred on x 400; the recording fonts make every character 10
// pixels wide and every line 20 high.
TEST_F(WindowKindsTest, EachKindDrawsItsTextsInItsPresetsAtTheirCentres) {
  const struct {
    TDialogKind Kind;
    std::vector<TLine> Lines;
  } kinds[] = {
      {TDialogKind::QuitProgram, {{"Выйти из игры?", 1, 280}}},
      {TDialogKind::LeaveGame, {{"Выйти в меню?", 1, 280}}},
      {TDialogKind::ClearScores, {{"Очистить рекорды?", 3, 280}}},
      {TDialogKind::Pause, {{"Пауза", 5, 300}}},
      {TDialogKind::LevelBanner, {{"Уровень 3", 5, 300}}},
      {TDialogKind::GameOver, {{"Конец Игры", 5, 300}}},
      {TDialogKind::NameEntry, {{"Ваш результат 1234", 9, 260}, {"Введите свое имя:", 9, 310}, {"Ivo", 10, 360}}},
      {TDialogKind::OfferToSend,
       {{"Отправить результат", 11, 250}, {"на страницу мировых", 11, 290}, {"рекордов?", 11, 330}}},
      {TDialogKind::Sending, {{"Отправка результата...", 11, 300}}},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(k.Kind));
    OpenAndDraw(k.Kind);
    // The window's texts must be the only ones drawn in that frame, in the listed order, so any
    // extra or missing line fails here.
    ASSERT_EQ(Rec.Draws.size(), k.Lines.size());
    for (size_t i = 0; i < k.Lines.size(); ++i) {
      const TLine& want = k.Lines[i];
      const auto& got = Rec.Draws[i];
      const std::string text = Cp1251(want.Text);
      SCOPED_TRACE(want.Text);
      EXPECT_EQ(got.Text, text);
      // Cp1251 gives one byte per character, so size() is the character count; for "Пауза", X =
      // 400 - 5 * 10 / 2 = 375, and Y = 300 - 10 = 290.
      EXPECT_EQ(got.X, 400 - int(text.size()) * 10 / 2);
      EXPECT_EQ(got.Y, want.CentreY - 10);
      const TFontPreset* p = FontPreset(want.Preset);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(got.Font.Family, p->Face);
      EXPECT_EQ(got.Font.SizePt, p->SizePt);
      EXPECT_EQ(got.Font.Bold, p->Bold);
      EXPECT_EQ(got.Rgb, RGB(p->R, p->G, p->B));
    }
    // Each kind is closed and one frame is run before the next kind opens, so ShowDialog never
    // finds a window already open.
    Form->CloseDialog();
    Frame();
  }
}

// The window picture stands at (210, 200) on layer 14; Yes at (304, 353) and
// No at (427, 353) on layer 15, active pattern 0 and inactive 1; the name
// entry's cursor at (220, 374) on layer 15, blinking every 500 ms.
TEST_F(WindowKindsTest, PictureButtonsAndCursorStandOnTheirLayers) {
  const struct {
    TDialogKind Kind;
    bool Picture, YesNo;
    int32_t Selected;  // 0: the screen's selection is kept
    bool Cursor;
  } kinds[] = {
      {TDialogKind::QuitProgram, true, true, 12, false}, {TDialogKind::LeaveGame, true, true, 12, false},
      {TDialogKind::ClearScores, true, true, 12, false}, {TDialogKind::Pause, false, false, 0, false},
      {TDialogKind::LevelBanner, false, false, 0, false}, {TDialogKind::GameOver, false, false, 0, false},
      {TDialogKind::NameEntry, true, false, 0, true},     {TDialogKind::OfferToSend, true, true, 11, false},
      {TDialogKind::Sending, true, false, 0, false},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(k.Kind));
    // The selection is set to 2 before opening, so kinds without buttons can be seen to keep it
    // and CloseDialog can be seen to restore it; the first/last range is saved for the same check.
    S().SelectedButton = 2;
    const int32_t first = S().FirstButton, last = S().LastButton;
    Form->ShowDialog(k.Kind);

    TMyImageSprite* window = S().DialogWindow;
    EXPECT_EQ(window != nullptr, k.Picture);
    if (window) {
      ASSERT_NE(window->ImageItem, nullptr);
      EXPECT_EQ(window->ImageItem->Name(), "Window");
      EXPECT_EQ(window->ImageListIndex, 1);
      EXPECT_EQ(window->X, 210);
      EXPECT_EQ(window->Y, 200);
      EXPECT_EQ(window->Z(), 14);
    }

    // Yes/No kinds narrow the selectable range to slots 11 and 12. QuitProgram, LeaveGame and
    // ClearScores preselect No (12); OfferToSend preselects Yes (11).
    if (k.YesNo) {
      EXPECT_EQ(S().FirstButton, 11);
      EXPECT_EQ(S().LastButton, 12);
      EXPECT_EQ(S().SelectedButton, k.Selected);
      const struct {
        int32_t Index;
        const char* Picture;
        int32_t X;
      } buttons[] = {{11, "Yes", 304}, {12, "No", 427}};
      for (const auto& b : buttons) {
        // The cast yields nullptr if the slot is empty or holds a sprite that is not a
        // TMenuButton, so the assertion catches both.
        auto* button = dynamic_cast<TMenuButton*>(S().MenuButtons[size_t(b.Index)]);
        ASSERT_NE(button, nullptr) << b.Picture;
        EXPECT_EQ(button->ActivePicture, b.Picture);
        // Each button uses the same picture in both states; only the frame differs, 0 when active
        // and 1 when inactive.
        EXPECT_EQ(button->InactivePicture, b.Picture);
        EXPECT_EQ(button->ActiveFrame, 0);
        EXPECT_EQ(button->InactiveFrame, 1);
        EXPECT_EQ(button->X, b.X);
        EXPECT_EQ(button->Y, 353);
        EXPECT_EQ(button->Z(), 15);
      }
    } else {
      // Without buttons, the range and the selection stay as the screen had them, and slots 11 and
      // 12 stay empty.
      EXPECT_EQ(S().FirstButton, first);
      EXPECT_EQ(S().LastButton, last);
      EXPECT_EQ(S().SelectedButton, 2);
      EXPECT_EQ(S().MenuButtons[11], nullptr);
      EXPECT_EQ(S().MenuButtons[12], nullptr);
    }

    TMyCursor* cursor = S().TextCursor;
    EXPECT_EQ(cursor != nullptr, k.Cursor);
    if (cursor) {
      ASSERT_NE(cursor->ImageItem, nullptr);
      EXPECT_EQ(cursor->ImageItem->Name(), "Cursor");
      EXPECT_EQ(cursor->ImageListIndex, 1);
      EXPECT_EQ(cursor->X, 220);
      EXPECT_EQ(cursor->Y, 374);
      EXPECT_EQ(cursor->Z(), 15);
      EXPECT_EQ(cursor->BlinkPeriod, 500);
      EXPECT_TRUE(cursor->Blinking);
    }

    // CloseDialog clears the picture and cursor pointers at once, before any frame runs, and puts
    // the screen's selection back.
    Form->CloseDialog();
    EXPECT_EQ(S().DialogWindow, nullptr);
    EXPECT_EQ(S().TextCursor, nullptr);
    EXPECT_EQ(S().SelectedButton, 2) << "the screen's selection comes back";
    Frame();
  }
}

}  // namespace
}  // namespace selvira::testing
