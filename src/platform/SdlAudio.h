#pragma once
// IAudio on SDL2_mixer: every wave becomes a chunk converted to the device's
// format, played on mixer channels; XM music is rendered by libxmp inside
// SDL2_mixer's music hook, so effects and music mix together. Without an
// audio device (or without audio at all) everything is silent and nothing fails.
#include <map>
#include <mutex>
#include <vector>

#include "platform/Platform.h"

struct Mix_Chunk;

namespace selvira {

class SdlAudio final : public IAudio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Available() const override { return Open_; }
  int LoadWave(const uint8_t* riff, size_t size) override;
  void FreeWave(int handle) override;
  int Play(int handle, bool looped) override;
  void Stop(int instance) override;
  bool IsPlaying(int instance) override;
  int MusicLoad(const std::string& path) override;
  void MusicPlay(int handle) override;
  void MusicFree(int handle) override;
  void SetVolumes(int musicPercent, int effectsPercent) override;

 private:
  static void MusicHook(void* self, uint8_t* stream, int len);

  bool Open_ = false;
  int Frequency_ = 44100;
  std::vector<Mix_Chunk*> Chunks_;     // by wave handle; null once freed
  std::vector<int> ChannelSerial_;     // per channel: serial of the instance started last
  std::map<int, char*> Modules_;       // music handle -> libxmp context
  int NextModule_ = 1;
  // The hook runs on the audio thread: the context it renders is swapped
  // under this lock, and a context is ended or freed only once it is out.
  std::mutex Lock_;
  char* Playing_ = nullptr;
  int MusicVolume_ = 100;  // percent; read by the hook under Lock_
};

}  // namespace selvira
