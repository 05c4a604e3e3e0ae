// The display device: notification order and the codes a listener is told when
// it registers, the effective option sets, BitCount validation, and what
// drawing and presenting do while the display is down.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/Display.h"
#include "platform/Headless.h"

namespace selvira {
namespace {

// Records (listener, code) in the order the display sends them.
struct NotifyLog {
  // Each entry keeps only the first letter of the listener's name, so the listeners in one log
  // must have names with different first letters.
  std::vector<std::pair<char, int>> Entries;
  void Listen(TDXDraw& draw, const char* name) {
    // The name pointer serves as both the registration key and the label; registering can send
    // codes at once, which is why tests clear Entries after Listen.
    draw.RegisterNotification(name, [this, name](int code) { Entries.push_back({name[0], code}); });
  }
  // Gives one listener's codes as a digit string, one character per code, so it reads correctly
  // only for codes 0 to 9.
  std::string Codes(char who) const {
    std::string s;
    for (auto [w, c] : Entries)
      if (w == who) s += char('0' + c);
    return s;
  }
  std::string Order() const {
    std::string s;
    // Lists every send across all listeners in arrival order, e.g. "C1 B1 " when code 1 went to C
    // and then B.
    for (auto [w, c] : Entries) s += std::string(1, w) + char('0' + c) + " ";
    return s;
  }
};

// A broad option set that later tests narrow through the window and full-screen rules.
const TDXDrawOptions kGameOptions{doAllowReboot, doFlip,       doDirectX7Mode, doHardware,    doCenter,
                                  doSelectDriver, doStretch,   doWaitVBlank,   doRetainedMode};

struct DisplayFixture : ::testing::Test {
  NotifyLog log;  // outlives the display, which still notifies when destroyed
  THeadlessVideo video;
  // Declared after video, so the display is destroyed before the video it uses.
  TDXDraw draw{&video};
  // The fixed 800x600 32-bit mode is what later tests check the surface size and failure messages
  // against.
  void SetUp() override {
    draw.Display.SetWidth(800);
    draw.Display.SetHeight(600);
    draw.Display.SetBitCount(32);
  }
};

TEST_F(DisplayFixture, NotificationsGoLastRegisteredFirst) {
  log.Listen(draw, "A");
  log.Listen(draw, "B");
  log.Listen(draw, "C");
  // Entries are cleared after registering because each Listen on a finalized display already logs
  // a 7 for that listener.
  log.Entries.clear();
  draw.Initialize();
  // Initialize sends codes 1, 7, 2, 3, 6 in that order, each one to every listener, newest first.
  EXPECT_EQ(log.Order(), "C1 B1 A1 C7 B7 A7 C2 B2 A2 C3 B3 A3 C6 B6 A6 ");
  log.Entries.clear();
  draw.Finalize();
  EXPECT_EQ(log.Order(), "C5 B5 A5 C4 B4 A4 ");
}

TEST_F(DisplayFixture, RegistrationTellsTheNewListenerWhatItMissed) {
  struct Case {
    const char* when;
    bool initialized;
    const char* codes;
  };
  // Registering on a finalized display reports only 7; on an initialized one it replays 7, 2, 3,
  // 6.
  for (const Case c : {Case{"finalized", false, "7"}, Case{"initialized", true, "7236"}}) {
    NotifyLog other, fresh;
    THeadlessVideo v;
    TDXDraw d(&v);
    other.Listen(d, "O");
    if (c.initialized) d.Initialize();
    // The codes other got from its own registration and from Initialize are dropped, so only what
    // fresh's registration sends is checked.
    other.Entries.clear();
    fresh.Listen(d, "N");
    EXPECT_EQ(fresh.Codes('N'), c.codes) << c.when;
    EXPECT_TRUE(other.Entries.empty()) << c.when << ": only the new listener is told";
  }
}

TEST_F(DisplayFixture, RegisteringDuringInitializeIsNotToldRestoredTwice) {
  NotifyLog late;
  bool added = false;
  // Keyed by the fixture pointer, the same key that is unregistered at the end.
  draw.RegisterNotification(this, [&](int code) {
    if (code == TDXDraw::ntInitialize && !added) {
      added = true;
      late.Listen(draw, "L");
    }
  });
  draw.Initialize();
  // At registration (inside Initialize, surface not yet made): 7 and 2; then the rest of
  // Initialize reaches it as a normal listener: 3 and 6.
  EXPECT_EQ(late.Codes('L'), "7236");
  draw.UnregisterNotification("L");  // the listeners here die before the fixture's display
  draw.UnregisterNotification(this);
}

TEST_F(DisplayFixture, UnregisteringTellsOnlyThatListenerOfTheFinalization) {
  log.Listen(draw, "A");
  log.Listen(draw, "B");
  draw.Initialize();
  log.Entries.clear();
  draw.UnregisterNotification("B");
  // Unregistering while initialized tells only the leaving listener 5 then 4, as Finalize would.
  EXPECT_EQ(log.Order(), "B5 B4 ");
  log.Entries.clear();
  draw.Finalize();
  EXPECT_EQ(log.Order(), "A5 A4 ");
  log.Entries.clear();
  draw.UnregisterNotification("A");  // finalized: nothing to tell
  EXPECT_TRUE(log.Entries.empty());
}

TEST_F(DisplayFixture, ListenerLeavingDuringANotificationIsNotCalledAgain) {
  std::vector<int> aCodes;
  draw.RegisterNotification("A", [&](int code) { aCodes.push_back(code); });
  // B (called first) unregisters A when the display goes down.
  draw.RegisterNotification("B", [&](int code) {
    if (code == TDXDraw::ntFinalizeSurface) draw.UnregisterNotification("A");
  });
  draw.Initialize();
  // Initialize's codes are dropped, so aCodes holds only what the display sends while going down.
  aCodes.clear();
  draw.Finalize();
  // A was told 5 and 4 by its unregistration, then nothing from Finalize's own sends.
  EXPECT_EQ(aCodes, (std::vector<int>{5, 4}));
}

TEST_F(DisplayFixture, DestroyingSendsZeroLast) {
  std::vector<int> codes;
  {
    THeadlessVideo v;
    TDXDraw d(&v);
    d.Initialize();
    d.RegisterNotification("A", [&](int code) { codes.push_back(code); });
    // Cleared so only the destructor's sends remain; codes lives outside the block, so the
    // listener can still write into it while d is destroyed.
    codes.clear();
  }
  EXPECT_EQ(codes, (std::vector<int>{5, 4, 0}));
}

TEST_F(DisplayFixture, EffectiveOptionsForWindowAndFullScreen) {
  draw.SetOptions(kGameOptions);
  // In a window, only doWaitVBlank, doCenter and doStretch of kGameOptions take effect.
  EXPECT_EQ(draw.NowOptions(), (TDXDrawOptions{doWaitVBlank, doCenter, doStretch}));
  draw.SetOptions(kGameOptions + doFullScreen);
  // Full screen adds doFullScreen, doAllowReboot and doFlip to those three.
  EXPECT_EQ(draw.NowOptions(),
            (TDXDrawOptions{doFullScreen, doAllowReboot, doWaitVBlank, doCenter, doStretch, doFlip}));
  // The remaining rules, one at a time.
  draw.SetOptions({doFullScreen, doFlip, doSystemMemory});
  // doSystemMemory removes doFlip even in full screen.
  EXPECT_FALSE(draw.NowOptions().Contains(doFlip));
  draw.SetOptions({do3D, doDirectX7Mode, doRetainedMode, doHardware, doZBuffer});
  // doRetainedMode and doHardware drop out of this set, while do3D, doDirectX7Mode and doZBuffer
  // stay.
  EXPECT_EQ(draw.NowOptions(), (TDXDrawOptions{do3D, doDirectX7Mode, doZBuffer}));
}

TEST_F(DisplayFixture, WhileInitializedOnlyVBlankStretchAndCenterTakeEffectAtOnce) {
  draw.SetOptions(kGameOptions);
  draw.Initialize();
  draw.SetOptions((kGameOptions + doFullScreen) - doStretch);
  // doStretch is gone at once, but doFullScreen, doAllowReboot and doFlip are not yet in effect.
  EXPECT_EQ(draw.NowOptions(), (TDXDrawOptions{doWaitVBlank, doCenter}));
  draw.Initialize();  // the rest takes effect with the next Initialize
  EXPECT_EQ(draw.NowOptions(), (TDXDrawOptions{doFullScreen, doAllowReboot, doWaitVBlank, doCenter, doFlip}));
  EXPECT_TRUE(video.FullScreen);
}

TEST_F(DisplayFixture, BitCountRefusesOtherValuesAndKeepsTheOldOne) {
  for (int bits : {8, 16, 24, 32}) {
    draw.Display.SetBitCount(bits);
    EXPECT_EQ(draw.Display.BitCount(), bits);
  }
  draw.Display.SetBitCount(16);
  // Each refused value throws, and the check after the catch shows 16 survives every refusal.
  for (int bad : {15, 0, -32, 64}) {
    try {
      draw.Display.SetBitCount(bad);
      ADD_FAILURE() << bad << " accepted";
    } catch (const EDXDrawError& e) {
      EXPECT_STREQ(e.what(), "Display requires 8, 16, 24 or 32 bits");
    }
    EXPECT_EQ(draw.Display.BitCount(), 16);
  }
}

TEST_F(DisplayFixture, NothingDrawsOrPresentsWhileFinalized) {
  EXPECT_FALSE(draw.ReadyToDraw());
  EXPECT_EQ(draw.Surface(), nullptr);
  // Flip on a finalized display presents nothing rather than failing.
  draw.Flip();
  EXPECT_EQ(video.PresentCount, 0);

  draw.Initialize();
  ASSERT_TRUE(draw.ReadyToDraw());
  ASSERT_NE(draw.Surface(), nullptr);
  EXPECT_EQ(draw.Surface()->Width(), 800);
  EXPECT_EQ(draw.Surface()->Height(), 600);
  draw.Surface()->SetPixel(3, 2, 0x123456);
  draw.Flip();
  EXPECT_EQ(video.PresentCount, 1);
  // The present carries the back surface's pixels, so the pixel written before Flip appears in
  // video.Presented.
  EXPECT_EQ(video.Presented.Pixel(3, 2), 0x123456u);

  draw.Finalize();
  EXPECT_FALSE(draw.ReadyToDraw());
  EXPECT_EQ(draw.Surface(), nullptr);
  draw.Flip();
  EXPECT_EQ(video.PresentCount, 1);
}

TEST_F(DisplayFixture, WindowCopiesEvenWithFlipAskedForAndFullScreenPresentsOnlyWhenActive) {
  draw.SetOptions({doFlip, doWaitVBlank});
  draw.Initialize();
  EXPECT_FALSE(video.FullScreen);
  // Focused stays false into the full-screen part below as well.
  video.Focused = false;
  draw.Flip();  // a window presents even in the background
  EXPECT_EQ(video.PresentCount, 1);

  draw.SetOptions({doFlip, doFullScreen});
  draw.Initialize();
  EXPECT_TRUE(video.FullScreen);
  // In full screen and unfocused, Flip skips the present, so the count stays at 1 until Focused is
  // set.
  draw.Flip();
  EXPECT_EQ(video.PresentCount, 1);
  video.Focused = true;
  draw.Flip();
  EXPECT_EQ(video.PresentCount, 2);
}

TEST_F(DisplayFixture, FailedInitializeRaisesAndLeavesTheDisplayFinalized) {
  struct Case {
    TDXDrawOptions options;
    bool failOpen;
    int32_t bits;
    const char* message;
  };
  for (const Case c : {Case{{}, true, 32, "Primary Surface cannot be made"},
                       Case{{doFullScreen, doFlip}, true, 32, "Display mode cannot be changed (800x600 32bit)"}}) {
    THeadlessVideo v;
    TDXDraw d(&v);
    d.Display.SetWidth(800);
    d.Display.SetHeight(600);
    d.Display.SetBitCount(c.bits);
    d.SetOptions(c.options);
    // The first Initialize succeeds; only the re-Initialize fails, and afterwards the display is
    // not initialized, so the running state is not kept.
    d.Initialize();
    v.FailOpen = c.failOpen;
    try {
      d.Initialize();
      ADD_FAILURE() << "no error";
    } catch (const EDXDrawError& e) {
      // The window case and the mode-change case carry different messages, the latter naming the
      // 800x600 32-bit mode.
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_FALSE(d.Initialized());
    EXPECT_FALSE(d.ReadyToDraw());
    v.FailOpen = false;
    d.Initialize();  // and it recovers
    EXPECT_TRUE(d.ReadyToDraw());
  }
  // A display constructed without a video throws on Initialize.
  TDXDraw noWindow;
  EXPECT_THROW(noWindow.Initialize(), EDXDrawError);
}

TEST_F(DisplayFixture, LostSurfacesAreRestoredBeforeDrawing) {
  log.Listen(draw, "A");
  draw.Initialize();
  log.Entries.clear();
  draw.MarkSurfacesLost();
  // ReadyToDraw restores the lost surfaces and sends 6 while doing so.
  EXPECT_TRUE(draw.ReadyToDraw());
  EXPECT_EQ(log.Codes('A'), "6");
  EXPECT_TRUE(draw.ReadyToDraw());
  EXPECT_EQ(log.Codes('A'), "6");  // once
}

TEST_F(DisplayFixture, ListenerThrowingDuringInitializeDoesNotLeaveTheDisplayHalfway) {
  bool failOnce = true;
  draw.RegisterNotification("T", [&](int code) {
    if (code == TDXDraw::ntInitialize && failOnce) {
      failOnce = false;
      throw std::runtime_error("cannot cut a picture");
    }
  });
  EXPECT_THROW(draw.Initialize(), std::runtime_error);
  // A listener registering afterwards is told "restored" again: Initialize is over.
  log.Listen(draw, "N");
  EXPECT_EQ(log.Codes('N'), "726");
  draw.Initialize();  // a retry builds it whole
  // N's entries from the retry are dropped, so only what M's registration sends is checked.
  log.Entries.clear();
  log.Listen(draw, "M");
  EXPECT_EQ(log.Codes('M'), "7236");
  // T's lambda refers to the local failOnce, and the fixture's display notifies when it is
  // destroyed after this body ends, so T is removed first.
  draw.UnregisterNotification("T");
}

TEST_F(DisplayFixture, FormLoadedInitializesUnlessAlreadyRequested) {
  log.Listen(draw, "A");
  log.Entries.clear();
  draw.FormLoaded();
  EXPECT_TRUE(draw.Initialized());
  // FormLoaded sends a 7, then the whole Initialize sequence 1, 7, 2, 3, 6.
  EXPECT_EQ(log.Codes('A'), "717236");
  THeadlessVideo v;
  TDXDraw d(&v);
  d.Initialize();
  d.Finalize();
  d.FormLoaded();  // an Initialize was already requested: the owner manages it
  // d was already initialized and finalized by direct calls, so FormLoaded leaves it down.
  EXPECT_FALSE(d.Initialized());
}

}  // namespace
}  // namespace selvira
