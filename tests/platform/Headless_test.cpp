// The headless machine the other suites drive forms with: scripted keys send
// what the real platform sends, and the presented picture survives a PNG
// round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "platform/Headless.h"

namespace selvira {
namespace {

// Polls the headless event queue until it reports empty and returns the events in arrival order,
// so each later call sees only what was scripted after the previous drain.
std::vector<TEvent> Drain(THeadlessPlatform& hp) {
  std::vector<TEvent> out;
  TEvent e;
  while (hp.Events.PollEvent(e)) out.push_back(e);
  return out;
}

TEST(Headless, ScriptedKeysSendEventsAndKeepTheKeyStateInStep) {
  THeadlessPlatform hp;
  hp.PressKey(vk::Return);
  // The second press arrives while Return is still held, so it must come out as a repeat KeyDown
  // carrying the Alt shift state and with no Char after it.
  hp.PressKey(vk::Return, ssAlt);  // held: a repeat, and Alt+Enter types nothing
  hp.ReleaseKey(vk::Return);
  hp.PressKey('P');
  const std::vector<TEvent> got = Drain(hp);
  // The five events are KeyDown and Char 13 for the first Return, then the Alt repeat, then KeyUp,
  // then KeyDown 'P'; a letter key sends no Char of its own here.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].Kind, TEventKind::KeyDown);
  EXPECT_FALSE(got[0].Repeat);
  EXPECT_EQ(got[1].Kind, TEventKind::Char);
  EXPECT_EQ(got[1].Char, 13);
  EXPECT_EQ(got[2].Kind, TEventKind::KeyDown);
  EXPECT_TRUE(got[2].Repeat);
  EXPECT_EQ(got[2].Shift, ssAlt);
  EXPECT_EQ(got[3].Kind, TEventKind::KeyUp);
  EXPECT_EQ(got[4].Key, 'P');
  EXPECT_FALSE(hp.Input.KeyDown(vk::Return));
  EXPECT_TRUE(hp.Input.KeyDown('P'));
  // Key codes outside 0..255 read as not held.
  EXPECT_FALSE(hp.Input.KeyDown(-1));
  EXPECT_FALSE(hp.Input.KeyDown(256));
}

TEST(Headless, PngRoundTripKeepsEveryPixel) {
  const auto dir = std::filesystem::temp_directory_path() / ("selvira-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TSurface s(3, 2);
  const uint32_t colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                              RGB(1, 2, 3),   RGB(255, 255, 255), 0};
  // Pixel i goes to column i % 3 and row i / 3, so i = 4 lands at (1, 1); the near-black RGB(1, 2,
  // 3) and the 0 pixel test that low values and black come back exactly.
  for (int i = 0; i < 6; ++i) s.SetPixel(i % 3, i / 3, colours[i]);
  ASSERT_TRUE(WritePng(s, (dir / "a.png").string()));
  TSurface back;
  ASSERT_TRUE(ReadPng((dir / "a.png").string(), back));
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.Pixel(i % 3, i / 3), colours[i]) << i;

  // Failures leave the target alone and say so.
  std::ofstream((dir / "bad.png").string()) << "not a png";
  TSurface untouched(1, 1);
  EXPECT_FALSE(ReadPng((dir / "bad.png").string(), untouched));
  EXPECT_FALSE(ReadPng((dir / "missing.png").string(), untouched));
  // A width still of 1 shows that the failed reads did not resize or replace the target.
  EXPECT_EQ(untouched.Width(), 1);
  // A default surface has no pixels and is refused; the next write fails because its parent
  // directories do not exist.
  EXPECT_FALSE(WritePng(TSurface(), (dir / "empty.png").string()));
  EXPECT_FALSE(WritePng(s, (dir / "no/such/dir/x.png").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace selvira
