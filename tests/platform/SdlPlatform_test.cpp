// The SDL machine on SDL's dummy video driver: how SDL's events become the
// game's events (keys and the characters they type, text in Windows-1251,
// mouse positions in surface pixels in both display modes, close and
// terminate requests), and that presenting works without a GPU.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "core/Surface.h"
#include "platform/SdlPlatform.h"

namespace selvira {
namespace {

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Start so SDL chooses its dummy video driver and no display is needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(sdl.Start()) << sdl.Error();
    ASSERT_TRUE(sdl.Open(false, "Selvira")) << sdl.Error();
    // Discards whatever opening the window queued, so each test sees only the events it pushes.
    Drain();
  }
  std::vector<TEvent> Drain() {
    std::vector<TEvent> out;
    TEvent e;
    while (sdl.PollEvent(e)) out.push_back(e);
    return out;
  }
  // Builds a minimal key event; state must agree with type; SDL_PushEvent queues it for
  // TSdlPlatform::PollEvent to translate.
  static void PushKey(SDL_Keycode sym, SDL_Scancode scan, uint16_t mod = 0, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void PushMotion(int x, int y, int relX = 0, int relY = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = relX;
    e.motion.yrel = relY;
    SDL_PushEvent(&e);
  }
  // The zero-initialised event carries no window id; only the event kind is set.
  static void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  TSdlPlatform sdl;
};

TEST_F(SdlPlatformTest, KeysGiveVirtualKeyCodesAndTheControlCharactersTheyType) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scan;
    uint16_t mod;
    int key;
    char typed;  // 0: no Char event follows
  };
  const Case cases[] = {
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, vk::Return, 13},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, vk::Return, 13},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, vk::Return, 0},  // Alt+Enter switches modes, types nothing
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, vk::Back, 8},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, vk::Escape, 27},
      {SDLK_p, SDL_SCANCODE_P, 0, 'P', 0},
      {SDLK_5, SDL_SCANCODE_5, 0, '5', 0},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, vk::Control, 0},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, vk::Shift, 0},
      {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, vk::Menu, 0},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, vk::Delete, 0},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, vk::Left, 0},
      {SDL_Keycode(0x0444), SDL_SCANCODE_A, 0, 'A', 0},  // a Cyrillic layout's key at A's place
  };
  for (const Case c : cases) {
    PushKey(c.sym, c.scan, c.mod);
    const std::vector<TEvent> got = Drain();
    ASSERT_GE(got.size(), 1u) << c.key;
    EXPECT_EQ(got[0].Kind, TEventKind::KeyDown);
    EXPECT_EQ(got[0].Key, c.key);
    if (c.mod & KMOD_ALT) {
      EXPECT_TRUE(got[0].Shift & ssAlt);
    }
    if (c.typed) {
      // Control keys such as Return, Backspace and Escape add a Char after their KeyDown; letters
      // and digits do not.
      ASSERT_EQ(got.size(), 2u) << c.key;
      EXPECT_EQ(got[1].Kind, TEventKind::Char);
      EXPECT_EQ(got[1].Char, c.typed);
    } else {
      EXPECT_EQ(got.size(), 1u) << c.key;
    }
  }
  PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, 0, false);
  const std::vector<TEvent> up = Drain();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Kind, TEventKind::KeyUp);
  EXPECT_EQ(up[0].Key, vk::Space);
}

// A press and release that both happen before KeyDown is read still read as held exactly once,
// then not held.
TEST_F(SdlPlatformTest, AKeyTappedBetweenTwoReadsReadsAsHeldOnce) {
  PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, false);
  Drain();  // pressed and released before the frame polls the keys
  EXPECT_TRUE(sdl.KeyDown(vk::Escape));
  EXPECT_FALSE(sdl.KeyDown(vk::Escape));  // one frame only
  EXPECT_FALSE(sdl.KeyDown(vk::Space));
}

TEST_F(SdlPlatformTest, TypedTextArrivesInWindows1251AndOtherCharactersAreRefused) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // "a", Cyrillic Zhe, the euro sign, an emoji, Cyrillic yo.
  SDL_strlcpy(e.text.text, "a\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80\xD1\x91", sizeof e.text.text);
  SDL_PushEvent(&e);
  std::vector<unsigned char> chars;
  for (const TEvent& t : Drain()) {
    ASSERT_EQ(t.Kind, TEventKind::Char);
    chars.push_back(static_cast<unsigned char>(t.Char));
  }
  // Four characters go in and four bytes come out, and the emoji has no byte among them.
  EXPECT_EQ(chars, (std::vector<unsigned char>{'a', 0xC6, 0x88, 0xB8}));
}

TEST_F(SdlPlatformTest, MousePositionsAreSurfacePixelsInTheWindowAndInFullScreen) {
  PushMotion(100, 50, 3, -4);
  std::vector<TEvent> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Kind, TEventKind::MouseMove);
  EXPECT_EQ(got[0].X, 100);
  EXPECT_EQ(got[0].Y, 50);
  EXPECT_EQ(got[0].RelX, 3);
  EXPECT_EQ(got[0].RelY, -4);

  // Full screen on the desktop's mode: the picture is scaled into a 4:3 box.
  ASSERT_TRUE(sdl.Open(true, "Selvira")) << sdl.Error();
  Drain();
  int w = 0, h = 0;
  // The window is looked up by id 1, so the test relies on reopening the platform reusing that
  // window.
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  SDL_GetWindowSize(window, &w, &h);
  ASSERT_GT(w, 0);
  // For a 1920x1080 desktop, boxW = min(1920, 1440) = 1440 and boxH = 1080, so left = 240 and top
  // = 0; the box centre (960, 540) then maps to about (400, 300).
  const int boxW = std::min(w, h * 4 / 3), boxH = boxW * 3 / 4;
  const int left = (w - boxW) / 2, top = (h - boxH) / 2;
  PushMotion(left + boxW / 2, top + boxH / 2);
  PushMotion(left, top);
  got = Drain();
  ASSERT_EQ(got.size(), 2u);
  // Allows one pixel of rounding at the centre; the box's top-left corner must map to (0, 0)
  // exactly.
  EXPECT_NEAR(got[0].X, 400, 1);
  EXPECT_NEAR(got[0].Y, 300, 1);
  EXPECT_EQ(got[1].X, 0);
  EXPECT_EQ(got[1].Y, 0);

  // Back in the window, positions map one to one up to the last pixel (799, 599).
  ASSERT_TRUE(sdl.Open(false, "Selvira"));
  Drain();
  PushMotion(799, 599);
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].X, 799);
  EXPECT_EQ(got[0].Y, 599);
}

TEST_F(SdlPlatformTest, CloseQuitFocusAndSignalsBecomeTheirEvents) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Two focus losses in a row produce one FocusLost, and SDL_QUIT arrives as Terminate in queue
  // order.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // told once
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::vector<TEventKind> kinds;
  for (const TEvent& e : Drain()) kinds.push_back(e.Kind);
  EXPECT_EQ(kinds, (std::vector<TEventKind>{TEventKind::CloseRequested, TEventKind::FocusLost,
                                            TEventKind::FocusGained, TEventKind::Terminate}));

  for (int sig : {SIGTERM, SIGINT}) {
    // Each signal yields exactly one Terminate on the next poll, so the record is cleared once it
    // has been reported.
    std::raise(sig);  // the platform's handler only records it
    const std::vector<TEvent> got = Drain();
    ASSERT_EQ(got.size(), 1u) << sig;
    EXPECT_EQ(got[0].Kind, TEventKind::Terminate);
  }
}

TEST_F(SdlPlatformTest, PresentsWithoutAGpuAndPacesToTheRefreshRate) {
  TSurface surface(800, 600);
  surface.Fill(RGB(10, 20, 30));
  // Under the dummy driver the platform presents through the plain window surface.
  EXPECT_EQ(sdl.PresenterName(), "window surface");
  const uint32_t start = sdl.Milliseconds();
  for (int i = 0; i < 12; ++i) sdl.Present(surface);
  // Twelve frames at 60 Hz take about 200 ms; the bounds of 150 to 1000 ms allow for scheduling
  // jitter.
  const uint32_t elapsed = sdl.Milliseconds() - start;
  // Twelve frames at 60 Hz (the dummy display reports none) take about 200 ms, not 0.
  EXPECT_GE(elapsed, 150u);
  EXPECT_LT(elapsed, 1000u);
  TSurface wrongSize(10, 10);
  // A surface whose size differs from 800x600 is not presented.
  sdl.Present(wrongSize);  // ignored, no crash
}

}  // namespace
}  // namespace selvira
