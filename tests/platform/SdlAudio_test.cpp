// The SDL + libxmp audio on SDL's file-writing audio driver (no sound
// card needed), and on a driver that does not exist (no device: silence).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/stat.h>

#include "framework/Wave.h"
#include "music/Music.h"
#include "platform/SdlAudio.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ToneRiff(size_t frames) {
  TWave w;
  w.Format = {1, 1, 22050, 44100, 2, 16, {}};
  w.Data.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    int16_t v = (i / 20) % 2 ? 8000 : -8000;
    w.Data[2 * i] = static_cast<uint8_t>(v & 0xFF);
    w.Data[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  return WriteWaveFile(w);
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// The smallest useful XM: two channels, one four-row pattern starting a note
// of one instrument whose sample is a looped 8-bit square wave.
std::vector<uint8_t> TinyModule() {
  std::vector<uint8_t> m(336, 0);
  const std::string id = "Extended Module: ";
  std::copy(id.begin(), id.end(), m.begin());
  m[37] = 0x1A;
  const std::string tracker = "selvira test";
  std::copy(tracker.begin(), tracker.end(), m.begin() + 38);
  Put16(m, 58, 0x0104);
  Put32(m, 60, 276);
  Put16(m, 64, 1);    // song length
  Put16(m, 68, 2);    // channels
  Put16(m, 70, 1);    // patterns
  Put16(m, 72, 1);    // instruments
  Put16(m, 74, 1);    // linear frequencies
  Put16(m, 76, 6);    // speed
  Put16(m, 78, 125);  // BPM
  // Pattern: header, then row 0 = note 49 with instrument 1 | empty, rows 1..3 empty.
  std::vector<uint8_t> p(9, 0);
  Put32(p, 0, 9);
  Put16(p, 5, 4);
  std::vector<uint8_t> cells = {49, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  Put16(p, 7, static_cast<uint16_t>(cells.size()));
  m.insert(m.end(), p.begin(), p.end());
  m.insert(m.end(), cells.begin(), cells.end());
  // Instrument with one sample.
  std::vector<uint8_t> ins(263, 0);
  Put32(ins, 0, 263);
  Put16(ins, 27, 1);
  Put32(ins, 29, 40);
  std::vector<uint8_t> smp(40, 0);
  Put32(smp, 0, 32);   // length in bytes
  Put32(smp, 8, 32);   // loop length
  smp[12] = 64;        // volume
  smp[14] = 1;         // forward loop, 8-bit
  smp[15] = 128;       // centre
  std::vector<uint8_t> data(32, 0);
  data[0] = 100;       // deltas of +100 x16, -100 x16
  data[16] = static_cast<uint8_t>(-200 & 0xFF);
  m.insert(m.end(), ins.begin(), ins.end());
  m.insert(m.end(), smp.begin(), smp.end());
  m.insert(m.end(), data.begin(), data.end());
  return m;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/selvira-sdlaudio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    out_ = (dir_ / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(dir_);
  }
  // Bytes written by the device that are not silence.
  size_t LoudBytes() {
    std::ifstream in(out_, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    return static_cast<size_t>(std::count_if(b.begin(), b.end(), [](char c) { return c != 0; }));
  }
  static void WaitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  fs::path dir_;
  std::string out_;
};

TEST_F(SdlAudioTest, EffectsPlayStopAndEnd) {
  SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  std::vector<uint8_t> riff = ToneRiff(22050);  // one second
  int wave = audio.LoadWave(riff.data(), riff.size());
  ASSERT_GE(wave, 0);
  EXPECT_EQ(audio.LoadWave(reinterpret_cast<const uint8_t*>("RIFFjunk"), 8), -1);

  int a = audio.Play(wave, false);
  ASSERT_GE(a, 0);
  EXPECT_TRUE(audio.IsPlaying(a));
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  // The next play may take the same mixer channel; the old id must not reach it.
  int b = audio.Play(wave, false);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  audio.Stop(a);
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_FALSE(audio.IsPlaying(a));
  int c = audio.Play(wave, true);
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_TRUE(audio.IsPlaying(c));

  std::vector<uint8_t> shortRiff = ToneRiff(441);  // 20 ms
  int blip = audio.LoadWave(shortRiff.data(), shortRiff.size());
  int d = audio.Play(blip, false);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (audio.IsPlaying(d) && std::chrono::steady_clock::now() < deadline) WaitMs(10);
  EXPECT_FALSE(audio.IsPlaying(d)) << "a one-shot ends by itself";
  EXPECT_TRUE(audio.IsPlaying(c)) << "a loop does not";

  audio.FreeWave(wave);
  EXPECT_FALSE(audio.IsPlaying(b));
  EXPECT_FALSE(audio.IsPlaying(c));
  EXPECT_EQ(audio.Play(wave, false), -1);
}

// A wave is converted to the device's format once (22.05 kHz mono to 44.1 kHz
// stereo: a second of it is a second of output), and 32 channels play at once:
// the next play waits for a free one.
TEST_F(SdlAudioTest, WavesLastTheirLengthAndChannelsRunOut) {
  SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  const std::vector<uint8_t> riff = ToneRiff(22050);
  const int wave = audio.LoadWave(riff.data(), riff.size());
  ASSERT_GE(wave, 0);
  const int once = audio.Play(wave, false);
  ASSERT_GE(once, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio.IsPlaying(once) && std::chrono::steady_clock::now() < deadline) WaitMs(20);
  ASSERT_FALSE(audio.IsPlaying(once));
  WaitMs(100);  // the device's last buffer reaches the file
  const size_t second = 44100 * 2 * sizeof(int16_t);
  EXPECT_NEAR(double(LoudBytes()), double(second), second * 0.03) << "one second of sound";

  std::vector<int> playing;
  for (int i = 0; i < 32; ++i) playing.push_back(audio.Play(wave, true));
  EXPECT_TRUE(std::all_of(playing.begin(), playing.end(), [](int id) { return id >= 0; }));
  EXPECT_EQ(audio.Play(wave, false), -1) << "every channel busy";
  audio.Stop(playing[7]);
  const int again = audio.Play(wave, false);
  EXPECT_GE(again, 0);
  EXPECT_EQ(again % 32, playing[7] % 32) << "the freed channel is taken";
}

// The settings' volumes reach the mixer: at 0 neither a looping effect nor
// the music is heard; raised again, both are.
TEST_F(SdlAudioTest, VolumesReachTheMixer) {
  const std::string module = (dir_ / "tiny.xm").string();
  const std::vector<uint8_t> bytes = TinyModule();
  std::ofstream(module, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  const std::vector<uint8_t> riff = ToneRiff(2205);
  const int wave = audio.LoadWave(riff.data(), riff.size());
  const int song = audio.MusicLoad(module);
  ASSERT_GE(wave, 0);
  ASSERT_GT(song, 0);

  audio.SetVolumes(0, 0);
  audio.Play(wave, true);
  audio.MusicPlay(song);
  WaitMs(300);
  EXPECT_EQ(LoudBytes(), 0u) << "both at volume 0";

  // Each raised alone; the device's last buffers of the step before are let out first.
  for (const auto& [music, effects, what] : {std::tuple{100, 0, "the music"}, std::tuple{0, 100, "the effect"}}) {
    audio.SetVolumes(music, effects);
    WaitMs(100);
    const size_t before = LoudBytes();
    WaitMs(300);
    EXPECT_GT(LoudBytes(), before + 1000u) << what << " at full volume";
  }
  audio.SetVolumes(0, 0);
  WaitMs(100);
  const size_t quiet = LoudBytes();
  WaitMs(300);
  EXPECT_EQ(LoudBytes(), quiet) << "both at volume 0 again";
}

TEST_F(SdlAudioTest, ModuleLoadsPlaysAndIsHeard) {
  const std::string module = (dir_ / "tiny.xm").string();
  std::vector<uint8_t> bytes = TinyModule();
  std::ofstream(module, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir_ / "bad.xm") << "not a module";

  SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  EXPECT_EQ(audio.MusicLoad((dir_ / "missing.xm").string()), 0);
  EXPECT_EQ(audio.MusicLoad((dir_ / "bad.xm").string()), 0);
  WaitMs(200);
  EXPECT_EQ(LoudBytes(), 0u) << "nothing plays yet";

  int song = audio.MusicLoad(module);
  ASSERT_GT(song, 0);
  audio.MusicPlay(song);
  WaitMs(400);
  EXPECT_GT(LoudBytes(), 1000u) << "the module is mixed into the output";
  audio.MusicFree(song);
  audio.MusicFree(song);  // twice: nothing happens
  audio.MusicPlay(song);
}

// What cannot be a module is refused at once, without a sound: the bytes the
// player gets are the ones the checked reader read, so a pipe in the file's
// place cannot block the load.
TEST_F(SdlAudioTest, WhatIsNoModuleIsRefusedWithoutBlocking) {
  std::vector<uint8_t> cut = TinyModule();
  cut.resize(100);  // the header claims patterns and instruments that are not there
  std::vector<uint8_t> garbled = TinyModule();
  std::fill(garbled.begin(), garbled.begin() + 17, uint8_t{'#'});  // no module signature
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"cut.xm", cut}, {"garbled.xm", garbled}, {"empty.xm", {}}};
  for (const auto& [name, bytes] : files)
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_EQ(::mkfifo((dir_ / "pipe.xm").c_str(), 0644), 0);  // no writer: an open for reading would wait
  fs::create_directory(dir_ / "folder.xm");

  SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  for (const char* name : {"cut.xm", "garbled.xm", "empty.xm", "pipe.xm", "folder.xm", "missing.xm"})
    EXPECT_EQ(audio.MusicLoad((dir_ / name).string()), 0) << name;
  WaitMs(200);
  EXPECT_EQ(LoudBytes(), 0u) << "nothing plays";
}

// The game's music on the real player: a damaged module stays silent and is
// named once on stderr; a good one after it plays.
TEST_F(SdlAudioTest, DamagedModuleIsNamedOnceAndTheNextOnePlays) {
  std::vector<uint8_t> cut = TinyModule();
  cut.resize(100);
  const std::vector<uint8_t> good = TinyModule();
  const std::string damaged = (dir_ / "Menu.xm").string(), fine = (dir_ / "Race.xm").string();
  std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 100);
  std::ofstream(fine, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));

  SdlAudio audio;
  ASSERT_TRUE(audio.Available());
  TMusic music(&audio);
  ::testing::internal::CaptureStderr();
  music.PlayMusic(damaged, true);
  music.PlayMusic(damaged, true);  // shown again: no second warning
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(music.MusicHandle(), 0);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find(damaged + " cannot be loaded"), std::string::npos) << warnings;
  WaitMs(200);
  EXPECT_EQ(LoudBytes(), 0u) << "the damaged module is silent";

  music.PlayMusic(fine, true);
  EXPECT_NE(music.MusicHandle(), 0);
  WaitMs(400);
  EXPECT_GT(LoudBytes(), 1000u) << "the good module is heard";
  music.StopMusic();
}

TEST_F(SdlAudioTest, OpeningTheDeviceWritesNothingToStderr) {
  // The file-writing driver announces itself on stderr; so do the sound
  // libraries on a machine without a card. The game stays quiet either way.
  const std::string log = (dir_ / "stderr.txt").string();
  std::fflush(stderr);
  int saved = ::dup(STDERR_FILENO);
  int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  {
    SdlAudio audio;
    EXPECT_TRUE(audio.Available());
  }
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  EXPECT_EQ(fs::file_size(log), 0u);
}

TEST(SdlAudioNoDevice, EverythingIsSilentAndHarmless) {
  setenv("SDL_AUDIODRIVER", "selvira-no-such-driver", 1);
  {
    SdlAudio audio;
    EXPECT_FALSE(audio.Available());
    std::vector<uint8_t> riff = ToneRiff(100);
    EXPECT_EQ(audio.LoadWave(riff.data(), riff.size()), -1);
    EXPECT_EQ(audio.Play(0, false), -1);
    audio.Stop(0);
    EXPECT_FALSE(audio.IsPlaying(0));
    EXPECT_EQ(audio.MusicLoad("Data/Music/Menu.xm"), 0);
    audio.MusicPlay(1);
    audio.MusicFree(1);
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace selvira
