#pragma once
// IAudio on SDL's audio device: every wave is converted once to the device's
// format (44.1 kHz, 16-bit stereo) and played on one of 32 channels; the
// device's callback renders the XM music with libxmp and adds the playing
// channels on top, each at the effects volume. Without an audio device (or
// without audio at all) everything is silent and nothing fails.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Platform.h"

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
  using TSamples = std::vector<int16_t>;  // interleaved, in the device's format
  struct TChannel {
    std::shared_ptr<const TSamples> Wave;  // null: free
    size_t Position = 0;                   // in samples
    bool Looped = false;
  };
  static void Callback(void* self, uint8_t* stream, int len);
  void RenderMusic(uint8_t* stream, int len);
  void MixChannels(uint8_t* stream, int len);
  std::shared_ptr<const TSamples> Convert(const uint8_t* riff, size_t size) const;

  bool Open_ = false;
  uint32_t Device_ = 0;
  int Frequency_ = 44100;
  uint16_t Format_ = 0;
  uint8_t Channels_ = 2;
  std::vector<std::shared_ptr<const TSamples>> Waves_;  // by wave handle; null once freed
  std::vector<int> ChannelSerial_;                      // per channel: serial of the instance started last
  // Touched by the callback: changed only with the device locked.
  std::vector<TChannel> Mixing_;
  int EffectsVolume_ = 128;  // of 128
  std::map<int, char*> Modules_;       // music handle -> libxmp context
  int NextModule_ = 1;
  // The callback runs on the audio thread: the context it renders is swapped
  // under this lock, and a context is ended or freed only once it is out.
  std::mutex Lock_;
  char* Playing_ = nullptr;
  int MusicVolume_ = 100;  // percent; read by the callback under Lock_
};

}  // namespace selvira
