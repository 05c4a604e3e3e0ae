// Sound effects and music on the recording audio device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveWriter.h"
#include "framework/Sound.h"
#include "framework/Wave.h"
#include "music/Music.h"
#include "platform/Headless.h"
#include "platform/HeadlessAudio.h"
#include "shell/MForm.h"
#include "support/WorkDirTest.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

// Builds a PCM wave with 1 channel, 22050 samples per second, 2-byte blocks and 16 bits per
// sample. The default of 220 samples gives 440 data bytes.
std::vector<uint8_t> SmallRiff(size_t samples = 220) {
  TWave w;
  w.Format = {1, 1, 22050, 44100, 2, 16, {}};
  w.Data.assign(samples * 2, 0);
  // i steps by 2, so i / 2 is the sample index. Only the second byte of each little-endian sample
  // is set, to the index mod 50, giving a nonzero ramp.
  for (size_t i = 0; i < w.Data.size(); i += 2) w.Data[i + 1] = static_cast<uint8_t>((i / 2) % 50);
  return WriteWaveFile(w);
}

// Five items in a fixed order: name, wave bytes, looped flag, and maximum playing count, where 0
// means unlimited. Multi allows 2, and Hum is the only looped item. HandleOf and the indexes
// passed to audio.Sounding depend on this order.
std::vector<TWaveItemDesc> GameSounds() {
  std::vector<TWaveItemDesc> items;
  for (const char* name : {"Button", "Laser", "Explosion2"}) items.push_back({name, SmallRiff(), false, 0});
  items.push_back({"Multi", SmallRiff(), false, 2});
  items.push_back({"Hum", SmallRiff(), true, 0});
  return items;
}

// Each test runs in its own working directory holding Data/Res/Sounds.dxw.
class SoundDir : public WorkDirTest {
 protected:
  SoundDir() : WorkDirTest("selvira-sound") {}
  // If the base setup failed fatally, the archive is not written. The relative path relies on the
  // working directory the base class provides.
  void SetUp() override {
    WorkDirTest::SetUp();
    if (HasFatalFailure()) return;
    SaveBytes("Data/Res/Sounds.dxw", WriteWaveArchive(GameSounds()));
  }
  HeadlessAudio audio;
};

// The main form on the headless platform with the recording audio.
class FormSound : public SoundDir {
 protected:
  // The base setup writes the archive first, and the recording audio is assigned to the platform
  // before the form is created.
  void SetUp() override {
    SoundDir::SetUp();
    hp.Platform.Audio = &audio;
    form = std::make_unique<TMForm>(hp.Platform, 7u);
  }
  // The form is destroyed before the base teardown runs.
  void TearDown() override {
    form.reset();
    SoundDir::TearDown();
  }
  // Maps a name to its archive position, which is its wave handle. Names must match case exactly
  // here, and an unknown name gives 5.
  int HandleOf(const std::string& name) {
    // Items are loaded in archive order, one wave handle each.
    const std::vector<std::string> order = {"Button", "Laser", "Explosion2", "Multi", "Hum"};
    return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin());
  }
  THeadlessPlatform hp;
  std::unique_ptr<TMForm> form;
};

TEST_F(FormSound, SameEffectTwiceInOneFrameLeavesOneRestartedInstance) {
  form->LoadSoundArchive();
  ASSERT_TRUE(form->MDXSound.Initialized());
  // Two calls in a row: Instances records both starts, and the first instance is stopped by the
  // second.
  form->PlaySound("Laser");
  form->PlaySound("Laser");
  EXPECT_EQ(audio.Sounding(HandleOf("Laser")), 1);
  // The second call stopped the first instance and started a new one from the start.
  ASSERT_EQ(audio.Instances.size(), 2u);
  EXPECT_FALSE(audio.Instances[0].Playing);
  EXPECT_TRUE(audio.Instances[1].Playing);

  form->PlaySound("explosion2");  // any case; different effects overlap
  EXPECT_EQ(audio.Sounding(HandleOf("Laser")), 1);
  EXPECT_EQ(audio.Sounding(HandleOf("Explosion2")), 1);
}

TEST_F(FormSound, SoundOptionOffLooksUpNothing) {
  form->LoadSoundArchive();
  // With sound off, PlaySound returns before any lookup, so even an unknown name raises nothing
  // and nothing sounds.
  form->Saved.SoundOn = false;
  EXPECT_NO_THROW(form->PlaySound("NoSuchSound"));
  form->PlaySound("Laser");
  EXPECT_EQ(audio.SoundingTotal(), 0);

  form->Saved.SoundOn = true;
  try {
    form->PlaySound("NoSuchSound");
    FAIL() << "an unknown name must raise";
  } catch (const EWaveCollectionError& e) {
    EXPECT_STREQ(e.what(), "Wave 'NoSuchSound' not found");
  }
}

TEST_F(FormSound, NoSoundDeviceGivesSilentGame) {
  // With no device, the archive still loads all five items but gets no buffers. Play calls log
  // nothing, and an explicit Initialize raises EDXSoundError.
  audio.Device = false;
  EXPECT_NO_THROW(form->LoadSoundArchive());
  EXPECT_FALSE(form->MDXSound.Initialized());
  EXPECT_EQ(form->MDXWaveList.Items().Count(), 5);
  EXPECT_NO_THROW(form->PlaySound("Laser"));
  EXPECT_NO_THROW(form->PlaySound("Hum"));
  EXPECT_TRUE(audio.Log.empty());

  EXPECT_THROW(form->MDXSound.Initialize(), EDXSoundError);
  EXPECT_FALSE(form->MDXSound.Initialized());
}

TEST_F(FormSound, MusicFollowsOptionAndScreen) {
  fs::create_directories("Data/Music");
  std::ofstream("Data/Music/Menu.xm") << "module";
  std::ofstream("Data/Music/Race.xm") << "module";

  // With music off, no module is loaded and the handle stays 0.
  form->Saved.MusicOn = false;
  form->PlayScreenMusic();
  EXPECT_EQ(form->Music.MusicHandle(), 0);
  EXPECT_TRUE(audio.Log.empty()) << "music off: no module is loaded";

  form->Saved.MusicOn = true;
  form->Screen.CurrentScreen = TScreen::Options;
  form->StopMusic();
  form->PlayScreenMusic();
  EXPECT_EQ(audio.MusicPlaying, "Data/Music/Menu.xm");

  form->Screen.CurrentScreen = TScreen::Game;
  form->PlayScreenMusic();  // the menu module is freed before the race module loads
  EXPECT_EQ(audio.MusicPlaying, "Data/Music/Race.xm");
  // The last three log entries fix the order: the old module is freed, then the new one is loaded,
  // then it plays.
  EXPECT_EQ(std::vector<std::string>(audio.Log.end() - 3, audio.Log.end()),
            (std::vector<std::string>{"music free Data/Music/Menu.xm", "music load Data/Music/Race.xm",
                                      "music play Data/Music/Race.xm"}));

  form->Saved.MusicOn = false;
  form->Screen.CurrentScreen = TScreen::MainMenu;
  // Turning music off does not stop the module already playing; only StopMusic does, which clears
  // the handle and the playing name.
  form->PlayScreenMusic();  // off: the module already playing keeps playing
  EXPECT_EQ(audio.MusicPlaying, "Data/Music/Race.xm");
  form->StopMusic();
  EXPECT_EQ(audio.MusicPlaying, "");
  EXPECT_EQ(form->Music.MusicHandle(), 0);
}

TEST_F(SoundDir, MissingOrBadModuleIsSilent) {
  TMusic music(&audio);
  music.PlayMusic("Data/Music/None.xm", true);
  EXPECT_EQ(music.MusicHandle(), 0);
  EXPECT_EQ(audio.MusicPlaying, "");
  fs::create_directories("Data/Music");
  std::ofstream("Data/Music/Menu.xm") << "module";
  // The file exists but is listed as missing, so loading it fails and the handle stays 0. A TMusic
  // made with a null device also stays at 0.
  audio.MissingMusic = {"Data/Music/Menu.xm"};  // present but not a module
  music.PlayMusic("Data/Music/Menu.xm", true);
  EXPECT_EQ(music.MusicHandle(), 0);
  music.StopMusic();  // nothing to free
  EXPECT_EQ(audio.MusicPlaying, "");

  TMusic none(nullptr);  // no audio at all
  none.PlayMusic("Data/Music/Menu.xm", true);
  EXPECT_EQ(none.MusicHandle(), 0);
}

// Multi is item 3 and may sound twice at once. PlayingBuffers lists instances oldest first, so
// after the third play the old second instance moves to index 0.
TEST_F(SoundDir, MaxPlayingCountReusesOldestInstance) {
  TDXSound sound(&audio);
  sound.Initialize();
  TDXWaveList list(&sound);
  list.LoadArchive("Data/Res/Sounds.dxw");
  TWaveCollectionItem& multi = list.Items().Lookup("MULTI");
  ASSERT_EQ(multi.MaxPlayingCount(), 2);

  multi.Play();
  multi.Play();
  std::vector<int> firstTwo = multi.PlayingBuffers();
  multi.Play();  // both still sounding: the oldest is cut off and restarted
  ASSERT_EQ(multi.PlayingBuffers().size(), 2u);
  EXPECT_FALSE(audio.IsPlaying(firstTwo[0]));
  EXPECT_EQ(multi.PlayingBuffers()[0], firstTwo[1]);
  EXPECT_TRUE(audio.IsPlaying(multi.PlayingBuffers()[1]));
  EXPECT_EQ(audio.Sounding(3), 2);

  // Ended instances are reused before the list grows; unlimited items grow.
  audio.FinishOneShots();
  multi.Play();
  EXPECT_EQ(multi.PlayingBuffers().size(), 2u);
  TWaveCollectionItem& laser = list.Items().Lookup("Laser");
  for (int i = 0; i < 3; ++i) laser.Play();
  EXPECT_EQ(laser.PlayingBuffers().size(), 3u);
  EXPECT_EQ(audio.Sounding(1), 3);

  laser.Stop();
  multi.Stop();
  EXPECT_EQ(audio.SoundingTotal(), 0);
}

// Hum is looped, so a second Play restarts the one instance instead of adding another, and its
// PlayingBuffers list stays empty.
TEST_F(SoundDir, LoopedEffectPlaysFromBaseAndRestarts) {
  TDXSound sound(&audio);
  sound.Initialize();
  TDXWaveList list(&sound);
  list.LoadArchive("Data/Res/Sounds.dxw");
  TWaveCollectionItem& hum = list.Items().Lookup("Hum");
  hum.Play();
  hum.Play();
  EXPECT_EQ(audio.Sounding(4), 1);
  EXPECT_TRUE(audio.Instances.back().Looped);
  EXPECT_TRUE(hum.PlayingBuffers().empty());
  audio.FinishOneShots();  // a loop does not run out
  EXPECT_EQ(audio.Sounding(4), 1);
  hum.Stop();
  EXPECT_EQ(audio.Sounding(4), 0);
}

TEST_F(SoundDir, ItemsFollowTheDeviceLifeCycle) {
  TDXSound sound(&audio);
  TDXWaveList list(&sound);
  // Before the device opens, items have no buffers and Play does nothing. Initialize gives buffers
  // to the bound list's items; Finalize stops them and unloads every wave.
  list.LoadArchive("Data/Res/Sounds.dxw");  // device not open yet: no buffers
  EXPECT_FALSE(list.Items()[0].Initialized());
  list.Items()[1].Play();
  EXPECT_TRUE(audio.Log.empty());

  sound.Initialize();
  EXPECT_TRUE(list.Items()[1].Initialized());
  list.Items()[1].Play();
  EXPECT_EQ(audio.SoundingTotal(), 1);

  sound.Finalize();  // buffers stopped and released
  EXPECT_EQ(audio.SoundingTotal(), 0);
  EXPECT_FALSE(list.Items()[1].Initialized());
  EXPECT_EQ(std::count(audio.WaveLoaded.begin(), audio.WaveLoaded.end(), true), 0);

  sound.Initialize();
  TDXWaveList late;  // bound to an open device: its items get buffers at once
  late.LoadArchive("Data/Res/Sounds.dxw");
  late.SetDXSound(&sound);
  EXPECT_TRUE(late.Items()[0].Initialized());
}

// Across Initialize and Finalize, every code reaches the later-registered callback b before a. A
// callback registered while the device is open gets codes 2 and 4 straight away.
TEST_F(SoundDir, NotificationsGoLastRegisteredFirst) {
  TDXSound sound(&audio);
  std::vector<std::string> seen;
  int a = 0, b = 0;
  sound.RegisterNotification(&a, [&](int code) { seen.push_back("a" + std::to_string(code)); });
  sound.RegisterNotification(&b, [&](int code) { seen.push_back("b" + std::to_string(code)); });
  sound.Initialize();
  sound.Finalize();
  EXPECT_EQ(seen, (std::vector<std::string>{"b1", "a1", "b2", "a2", "b4", "a4", "b3", "a3"}));

  seen.clear();
  sound.Initialize();
  int c = 0;
  sound.RegisterNotification(&c, [&](int code) { seen.push_back("c" + std::to_string(code)); });
  EXPECT_EQ(std::vector<std::string>(seen.end() - 2, seen.end()), (std::vector<std::string>{"c2", "c4"}));
  sound.UnregisterNotification(&a);
  sound.UnregisterNotification(&b);
  sound.UnregisterNotification(&c);
}

TEST_F(SoundDir, BadWaveLeavesListAsItWas) {
  TDXSound sound(&audio);
  sound.Initialize();
  TDXWaveList list(&sound);
  list.LoadArchive("Data/Res/Sounds.dxw");
  // A RIFF chunk tagged JUNK instead of WAVE. The failed load raises "Wave is invalid" and keeps
  // the five earlier items without adding "Good", so a load either fully succeeds or changes
  // nothing.
  std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'J', 'U', 'N', 'K'};
  SaveBytes("Data/Res/Bad.dxw", WriteWaveArchive({{"Good", SmallRiff(), false, 0}, {"Broken", junk, false, 0}}));
  try {
    list.LoadArchive("Data/Res/Bad.dxw");
    FAIL() << "a wave without WAVE must raise";
  } catch (const EArchiveError& e) {
    EXPECT_EQ(e.Message(), "Wave is invalid");
  }
  EXPECT_EQ(list.Items().Count(), 5);
  EXPECT_NE(list.Items().Find("Laser"), nullptr);
  EXPECT_EQ(list.Items().Find("Good"), nullptr);
  EXPECT_THROW(list.LoadArchive("Data/Res/Missing.dxw"), EFOpenError);
}

// Lookup ignores case, and of two equal names the one added later wins. Find returns null for an
// absent name.
TEST(WaveCollection, LaterOfTwoEqualNamesWins) {
  TWaveCollection items;
  items.Add().Name = "Laser";
  items.Add().Name = "LASER";
  items.Add().Name = "Rail";
  EXPECT_EQ(&items.Lookup("laser"), &items[1]);
  EXPECT_EQ(&items.Lookup("rail"), &items[2]);
  EXPECT_EQ(items.Find("Rocket"), nullptr);
}

}  // namespace
}  // namespace selvira
