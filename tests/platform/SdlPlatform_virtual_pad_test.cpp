// A gamepad through SDL's own game-controller layer: a virtual pad attached
// on the dummy video driver, read by the real SDL machine, plays the form
// (the clock and the picture stay headless, so frames are exact).
#include <SDL.h>

#include "support/ShellFixture.h"
#include "game/Player.h"
#include "platform/SdlPlatform.h"

namespace selvira::testing {
namespace {

// A virtual device: a pad SDL knows the layout of, or a plain joystick.
class TVirtualDevice {
 public:
  explicit TVirtualDevice(bool pad) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = pad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = pad ? "Selvira test pad" : "Selvira test stick";
    Index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (Index_ >= 0) Stick_ = SDL_JoystickOpen(Index_);
  }
  ~TVirtualDevice() { Detach(); }
  bool Ok() const { return Stick_ != nullptr; }
  void Detach() {
    if (!Stick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(Stick_);
    SDL_JoystickClose(Stick_);
    Stick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  // For a pad, the button and axis numbers are SDL's controller ones.
  void Button(int b, bool down) { SDL_JoystickSetVirtualButton(Stick_, b, down ? 1 : 0); }
  void Axis(int a, int16_t v) { SDL_JoystickSetVirtualAxis(Stick_, a, v); }

 private:
  int Index_ = -1;
  SDL_Joystick* Stick_ = nullptr;
};

class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(Sdl.Start()) << Sdl.Error();
    Headless.Video.Refresh = 64;
    Platform = Headless.Platform;
    Platform.Events = &Sdl;
    Platform.Input = &Sdl;
    Platform.Fonts = &Fonts;
    Platform.Audio = &Audio;
    Platform.Http = &Http;
    Platform.Shell = &Shell;
    Form = std::make_unique<TMForm>(Platform, 20261212u);
    StartInMemory(*Form);
    Frame();  // the intro frame
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Headless.Clock.Advance(15);
      Form->PumpFrame();
    }
  }
  void Press(TVirtualDevice& d, int b) {
    d.Button(b, true);
    Frame();
    d.Button(b, false);
    Frame();
  }
  void WaitWhileWindow(TDialogKind kind) {
    for (int i = 0; i < 400 && S().DialogKind == kind; ++i) Frame();
  }
  TScreenState& S() { return Form->Screen; }

  TScratchDir Dir;
  TSdlPlatform Sdl;
  THeadlessPlatform Headless;
  TPlatform Platform;
  TSdlFonts Fonts{SELVIRA_SOURCE_DIR "/src/platform/fonts.conf"};
  HeadlessAudio Audio;
  HeadlessHttp Http;
  HeadlessShell Shell;
  std::unique_ptr<TMForm> Form;
};

TEST_F(VirtualPadTest, PlaysFromTheMenuThroughAGameToTheHighScoreTable) {
  TVirtualDevice pad(true);
  ASSERT_TRUE(pad.Ok()) << SDL_GetError();
  Frame();  // the device arrives
  ASSERT_TRUE(Sdl.Pad().Present);
  EXPECT_FALSE(Sdl.Joystick().Present);

  Press(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_EQ(S().CurrentScreen, TScreen::Game);
  WaitWhileWindow(TDialogKind::LevelBanner);
  for (int i = 0; i < 100 && Form->Game.Player->State != 1; ++i) Frame();
  TPlayer& ship = *Form->Game.Player;

  const double x = ship.X, y = ship.Y;
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame(8);
  EXPECT_GT(ship.X, x);
  EXPECT_GT(ship.Y, y);
  EXPECT_TRUE(ship.FireHeld);
  int bullets = 0;
  for (int32_t s = 1; s <= Form->Game.Bullets.Size; ++s) bullets += Form->Game.Bullets.At(s) != nullptr;
  EXPECT_GT(bullets, 0);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();
  EXPECT_FALSE(ship.FireHeld);

  Press(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(S().DialogKind, TDialogKind::Pause);
  Press(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);

  // Leaving with a score for the table: yes, the name as it stands, no sending.
  Form->Game.Score = 5000;
  Press(pad, SDL_CONTROLLER_BUTTON_B);
  ASSERT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  Press(pad, SDL_CONTROLLER_BUTTON_X);
  ASSERT_EQ(S().DialogKind, TDialogKind::NameEntry);
  Press(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_EQ(S().DialogKind, TDialogKind::OfferToSend);
  Press(pad, SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
  EXPECT_EQ(S().CurrentScreen, TScreen::HighScores) << "the high-score table";
  EXPECT_EQ(Form->Saved.HighScores[0].Score, 5000);
  Press(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(S().CurrentScreen, TScreen::MainMenu);

  // Unplugged and plugged in again while the game runs.
  pad.Detach();
  Frame();
  EXPECT_FALSE(Sdl.Pad().Present);
  TVirtualDevice again(true);
  Frame();
  EXPECT_TRUE(Sdl.Pad().Present);
}

TEST_F(VirtualPadTest, ADeviceWithoutALayoutKeepsTheJoystickRules) {
  TVirtualDevice stick(false);
  ASSERT_TRUE(stick.Ok()) << SDL_GetError();
  Frame();
  EXPECT_FALSE(Sdl.Pad().Present);
  ASSERT_TRUE(Sdl.Joystick().Present);
  // Button 9 (index 8) is Esc's state: the quit window on the main menu.
  Press(stick, 8);
  EXPECT_EQ(S().DialogKind, TDialogKind::QuitProgram);
  // Button 8 (index 7) is N's: No.
  Press(stick, 7);
  EXPECT_EQ(S().DialogKind, TDialogKind::None);
}

// A layout from a gamecontrollerdb.txt file makes a plain joystick a gamepad,
// even one already in use.
TEST_F(VirtualPadTest, ALayoutFileTurnsAJoystickIntoAGamepad) {
  TVirtualDevice stick(false);
  ASSERT_TRUE(stick.Ok()) << SDL_GetError();
  Frame();
  ASSERT_TRUE(Sdl.Joystick().Present);
  char guid[64];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(SDL_NumJoysticks() - 1), guid, sizeof guid);
  std::fill(guid + 4, guid + 8, '0');  // mapping databases leave the name's checksum out
  std::ofstream(Dir.Path() / "gamecontrollerdb.txt")
      << "# a layout for the test stick\n"
      << guid << ",Selvira test stick,a:b0,b:b1,x:b2,y:b3,back:b4,start:b6,leftx:a0,lefty:a1,platform:Linux,\n";
  EXPECT_FALSE(Sdl.AddPadMappings((Dir.Path() / "missing.txt").string()));
  ASSERT_TRUE(Sdl.AddPadMappings((Dir.Path() / "gamecontrollerdb.txt").string()));
  EXPECT_TRUE(Sdl.Pad().Present);
  EXPECT_FALSE(Sdl.Joystick().Present);
  Press(stick, 1);  // b1 is B: Esc's state, the quit window
  EXPECT_EQ(S().DialogKind, TDialogKind::QuitProgram);
}

}  // namespace
}  // namespace selvira::testing
