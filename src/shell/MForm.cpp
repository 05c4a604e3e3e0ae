#include "shell/MForm.h"

#include <chrono>

namespace selvira {

namespace {
// The game's display options (the window flips nothing; see TDXDraw::SetOptions).
const TDXDrawOptions kFormDisplayOptions{doAllowReboot, doFlip,        doDirectX7Mode,
                                         doHardware,    doCenter,      doSelectDriver,
                                         doStretch,     doWaitVBlank,  doRetainedMode};
constexpr int32_t kFallbackRefreshRate = 60;  // when the display does not report its refresh
}  // namespace

TMForm::TMForm(TPlatform& platform, std::optional<uint32_t> seed)
    : Platform(platform),
      MDXDraw(platform.Video),
      MDXInput(platform.Input, platform.Video),
      MDXTimer(*platform.Clock),
      Seed_(seed),
      Rng_(seed.value_or(0)) {
  // The stored form definition.
  MDXDraw.Display.SetWidth(800);
  MDXDraw.Display.SetHeight(600);
  MDXDraw.Display.SetBitCount(16);
  MDXDraw.Display.FixedBitCount = true;
  MDXDraw.Display.FixedRatio = true;
  MDXDraw.Display.FixedSize = false;
  MDXDraw.SetOptions(kFormDisplayOptions);
  MDXDraw.CaptionUtf8 = "Selvira";
  MDXImageList1.SetDXDraw(&MDXDraw);
  MDXImageList2.SetDXDraw(&MDXDraw);
  MDXInput.SetActiveOnly(true);
  MDXSpriteEngine.SetDXDraw(&MDXDraw);
  MDXSpriteEngine.Engine().Host = this;
  MDXTimer.SetActiveOnly(true);
  MDXTimer.SetInterval(0);
  MDXTimer.SetEnabled(true);
  MDXTimer.OnTimer = [this](TDXTimer&, int32_t lag) { MDXTimerTimer(lag); };
}

TMForm::~TMForm() {
  MDXTimer.OnTimer = nullptr;
  // Sprites go first (they may refer to the lists), then the lists leave the display.
  MDXSpriteEngine.Engine().Clear();
  MDXSpriteEngine.SetDXDraw(nullptr);
  MDXImageList1.SetDXDraw(nullptr);
  MDXImageList2.SetDXDraw(nullptr);
  MDXDraw.Finalize();
}

void TMForm::UseFrameRate(int32_t n) {
  if (n <= 0) n = kFallbackRefreshRate;
  SpeedFactor_ = 85.0 / double(n);
  FrameStepMs_ = 1000 / n;
}

int32_t TMForm::Random(int32_t n) {
  if (n <= 0) return 0;
  return int32_t((uint64_t(Rng_()) * uint64_t(n)) >> 32);
}

double TMForm::RandomFloat() { return double(Rng_()) / 4294967296.0; }

void TMForm::FormCreate() {
  // 1. Seed the random numbers from the clock (a fixed seed stays fixed).
  if (!Seed_) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Rng_.seed(uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
  }
  // 2. The display context is the platform's video; nothing to create.
  // 3. The archives.
  LoadArchives();
  LoadSoundArchive();
  // 4, 5. High scores, options, and the default table when the checksum does not match.
  LoadSaveFiles();
  // 6. The display.
  ApplyDisplayMode();
  // 7. No screen yet.
  Screen.CurrentScreen = TScreen::None;
  // 8. The shared sky.
  CreateMenuBackground();
  // 9. The main menu, first-start form: intro on, the first button, logos and music.
  ShowMainMenu(1, mmNewGame, true);
  // The form has loaded: the timer starts running.
  MDXTimer.Loaded();
}

void TMForm::ApplyDisplayMode() {
  MDXDraw.Display.SetBitCount(32);
  if (Saved.FullScreen)
    EnterFullScreen();
  else
    EnterWindowed();
  RefreshRate = QueryRefreshRate();
}

void TMForm::EnterFullScreen() {
  MDXDraw.Finalize();
  SaveWindowPlacement();
  BorderStyle = TFormBorderStyle::None;
  MDXDraw.SetOptions(MDXDraw.Options() + doFullScreen);
  MDXDraw.Initialize();
}

void TMForm::EnterWindowed() {
  MDXDraw.Finalize();
  RestoreWindowPlacement();
  BorderStyle = TFormBorderStyle::Single;  // the platform centres the window when it leaves full screen
  MDXDraw.SetOptions(MDXDraw.Options() - doFullScreen);
  MDXDraw.Initialize();
}

int32_t TMForm::QueryRefreshRate() {
  const int hz = Platform.Video ? Platform.Video->RefreshRate() : 0;
  // Some displays report no rate; the speed formulas divide by it.
  return hz > 0 ? hz : kFallbackRefreshRate;
}

// The pointer is visible on menus and in Yes/No message windows and hidden
// during play; whether it is captured is UpdatePointerCapture's business.
void TMForm::ShowMouseCursor() {
  if (Platform.Video) Platform.Video->SetCursorVisible(true);
}

void TMForm::HideMouseCursor() {
  if (Platform.Video) Platform.Video->SetCursorVisible(false);
}

void TMForm::UpdatePointerCapture() {
  const bool steering = PlayRunning();
  if (steering == PointerCaptured_) return;
  PointerCaptured_ = steering;
  if (Platform.Video) Platform.Video->SetRelativeMouse(steering);
  // Motion made while the pointer was free never steers.
  Game.MouseRelX = Game.MouseRelY = 0;
}

void TMForm::MDXTimerTimer(int32_t lagCount) {
  ++FrameCount_;
  // 1. The selection before the frame.
  const int32_t selectedBefore = Screen.SelectedButton;
  // 2. Clear the back surface.
  if (TSurface* surface = MDXDraw.Surface()) surface->Fill(0);
  // 3. Nothing moves and nothing is presented while the display cannot draw.
  if (!MDXDraw.ReadyToDraw()) return;
  // 4. The sprites as the previous frame left them.
  MDXSpriteEngine.Draw();
  // 5. Input states and their edges.
  PollInput();
  // 6. The open window's frame, or the current screen's.
  ScreenFrame(lagCount);
  // Windows opened or closed by this frame free or capture the pointer.
  UpdatePointerCapture();
  // 7. A click when the selection changed during the frame.
  if (Screen.SelectedButton != selectedBefore) PlaySound("Button");
  // 8. Free the sprites that died in this frame.
  MDXSpriteEngine.PurgeDead();
  // 9. Speed adaptation: the refresh rate unless the measured rate is more than
  // 3 below it or 1 or 2 above it.
  TimerFps = MDXTimer.FramesPerSecond();
  const int32_t f = TimerFps;
  const int32_t r = RefreshRate;
  int32_t use = r;
  if (f > 0) use = f;
  if (r - 3 <= f && f <= r) use = r;
  if (f > r + 2) use = r;
  UseFrameRate(use);
  // 10. Text is drawn straight into the back surface: there is no canvas to release.
  // 11. Present.
  MDXDraw.Flip();
}

void TMForm::FormCloseQuery(bool& canClose) {
  ShowDialog(Screen.CurrentScreen == TScreen::Game ? TDialogKind::LeaveGame : TDialogKind::QuitProgram);
  canClose = false;
}

void TMForm::FormClose() { SaveAndExit(); }

void TMForm::SaveAndExit() {
  MDXSpriteEngine.PurgeDead();
  SaveOptionsFile();
  SaveHighScoreFile();
  Terminated_ = true;
}

void TMForm::Dispatch(const TEvent& e) {
  switch (e.Kind) {
    case TEventKind::CloseRequested: {
      bool canClose = true;
      FormCloseQuery(canClose);
      if (canClose) FormClose();
      break;
    }
    case TEventKind::Terminate:
      if (!Terminated_) SaveAndExit();
      break;
    case TEventKind::FocusGained: MDXTimer.ApplicationActivated(); break;
    case TEventKind::FocusLost: MDXTimer.ApplicationDeactivated(); break;
    case TEventKind::KeyDown: FormKeyDown(e.Key, e.Shift); break;
    case TEventKind::KeyUp: FormKeyUp(e.Key, e.Shift); break;
    case TEventKind::Char:
      if (e.Char != 0) FormKeyPress(e.Char);
      break;
    case TEventKind::MouseMove:
      if (PointerCaptured_) {
        Game.MouseRelX += e.RelX;
        Game.MouseRelY += e.RelY;
      }
      MDXDrawMouseMove(e.Shift, e.X, e.Y);
      break;
    case TEventKind::MouseDown:
      if (e.Button == TMouseButton::Left) LeftDownOnDisplay_ = true;
      MDXDrawMouseDown(e.Button, e.Shift, e.X, e.Y);
      break;
    case TEventKind::MouseUp:
      // A left press and release on the display is a click, reported before the release.
      if (e.Button == TMouseButton::Left && LeftDownOnDisplay_) {
        LeftDownOnDisplay_ = false;
        MDXDrawClick();
      }
      MDXDrawMouseUp(e.Button, e.Shift, e.X, e.Y);
      break;
    case TEventKind::PadButtonDown: FormPadDown(e.PadButton); break;
    case TEventKind::PadButtonUp: FormPadUp(e.PadButton); break;
  }
  // Windows opened or closed by the event free or capture the pointer, once
  // the event has settled (a Yes that ends a game never captures it on the way).
  if (!Terminated_) UpdatePointerCapture();
}

bool TMForm::PumpFrame() {
  TEvent e;
  while (!Terminated_ && Platform.Events && Platform.Events->PollEvent(e)) Dispatch(e);
  if (Terminated_) return false;
  const int64_t before = FrameCount_;
  MDXTimer.Idle();
  return FrameCount_ != before;
}

void TMForm::Run() {
  while (!Terminated_) {
    TEvent e;
    while (!Terminated_ && Platform.Events && Platform.Events->PollEvent(e)) Dispatch(e);
    if (Terminated_) break;
    const int64_t framesBefore = FrameCount_;
    const int32_t flipsBefore = MDXDraw.FlipCount();
    MDXTimer.Idle();
    // Presenting paces the loop. Without a presented frame (window in the background,
    // display not ready) wait a little instead of spinning a core.
    if (FrameCount_ == framesBefore || MDXDraw.FlipCount() == flipsBefore) Platform.Clock->Sleep(10);
  }
}

}  // namespace selvira
