#pragma once
// IAudio for tests: keeps a log of what was loaded, played and stopped, and
// lets an instance sound until it is stopped or the test ends it.
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace selvira {

class HeadlessAudio final : public IAudio {
 public:
  struct TInstance {
    int Handle = -1;
    bool Looped = false;
    bool Playing = true;
  };

  bool Available() const override { return Device; }
  int LoadWave(const uint8_t* riff, size_t size) override;
  void FreeWave(int handle) override;
  int Play(int handle, bool looped) override;
  void Stop(int instance) override;
  bool IsPlaying(int instance) override;
  int MusicLoad(const std::string& path) override;
  void MusicPlay(int handle) override;
  void MusicFree(int handle) override;
  void SetVolumes(int musicPercent, int effectsPercent) override {
    MusicVolume = musicPercent;
    EffectsVolume = effectsPercent;
  }

  // The instances of a wave that are sounding now.
  int Sounding(int handle) const;
  // Every instance of every wave sounding now.
  int SoundingTotal() const;
  // Lets every one-shot instance end, as if its sound had run out.
  void FinishOneShots();

  bool Device = true;                    // false: no sound device
  int MusicVolume = 100, EffectsVolume = 100;  // percent, as last set
  std::vector<std::vector<uint8_t>> Waves;  // loaded images by handle (emptied when freed)
  std::vector<bool> WaveLoaded;
  std::vector<TInstance> Instances;       // by instance id
  std::vector<std::string> Log;           // "load 0", "play 0 -> 3", "stop 3", "free 0", "music load Data/..."
  std::string MusicPlaying;               // path of the module sounding now, empty for none
  int MusicPlayingHandle = 0;
  std::vector<std::string> MusicLoaded;   // path by music handle - 1
  std::vector<std::string> MissingMusic;  // paths MusicLoad refuses (besides files that do not exist)
};

}  // namespace selvira
