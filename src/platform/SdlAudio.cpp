#include "platform/SdlAudio.h"

#include "platform/DataFile.h"

#include <SDL.h>
#include <xmp.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace selvira {

namespace {

constexpr int kChannels = 32;
// An instance id is serial * kChannels + channel: a channel reused by a later
// play gets a new id, so an old id can neither stop nor report the newcomer.
constexpr int kSerialLimit = (1 << 30) / kChannels;

xmp_context Ctx(char* c) { return reinterpret_cast<xmp_context>(c); }

}  // namespace

namespace {

// Sound libraries below SDL (ALSA's configuration code in particular) print
// their own complaints to stderr when a machine has no sound card. A missing
// device is an ordinary case here, so stderr is closed while the device opens.
class TQuietStderr {
 public:
  TQuietStderr() {
    std::fflush(stderr);
    Saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (Saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~TQuietStderr() {
    if (Saved_ < 0) return;
    ::dup2(Saved_, STDERR_FILENO);
    ::close(Saved_);
  }

 private:
  int Saved_ = -1;
};

// The device's lock for the main thread's changes to what the callback mixes.
class TDeviceLock {
 public:
  explicit TDeviceLock(SDL_AudioDeviceID device) : Device_(device) { SDL_LockAudioDevice(Device_); }
  ~TDeviceLock() { SDL_UnlockAudioDevice(Device_); }
  TDeviceLock(const TDeviceLock&) = delete;
  TDeviceLock& operator=(const TDeviceLock&) = delete;

 private:
  SDL_AudioDeviceID Device_;
};

}  // namespace

SdlAudio::SdlAudio() {
  TQuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  // A fixed format (SDL converts for the hardware): frequency and channels
  // must not change under libxmp.
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  Device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (Device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Frequency_ = have.freq;
  Format_ = have.format;
  Channels_ = have.channels;
  Mixing_.assign(kChannels, {});
  ChannelSerial_.assign(kChannels, 0);
  Open_ = true;
  SDL_PauseAudioDevice(Device_, 0);
}

SdlAudio::~SdlAudio() {
  if (!Open_) return;
  SDL_CloseAudioDevice(Device_);  // the callback is no longer running
  Playing_ = nullptr;
  for (auto& [handle, ctx] : Modules_) {
    xmp_end_player(Ctx(ctx));
    xmp_release_module(Ctx(ctx));
    xmp_free_context(Ctx(ctx));
  }
  Modules_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  std::memset(stream, 0, size_t(len));  // silence in signed 16-bit
  audio->RenderMusic(stream, len);
  audio->MixChannels(stream, len);  // the effects on top of the music
}

void SdlAudio::RenderMusic(uint8_t* stream, int len) {
  std::lock_guard lock(Lock_);
  if (Playing_ == nullptr) return;
  xmp_play_buffer(Ctx(Playing_), stream, len, 0);
  // The music's own loudness, before the effects are mixed on top.
  if (MusicVolume_ < 100) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) samples[i] = int16_t(samples[i] * MusicVolume_ / 100);
  }
}

void SdlAudio::MixChannels(uint8_t* stream, int len) {
  // Runs with the device locked (SDL holds the lock around the callback).
  const size_t wanted = size_t(len) / sizeof(int16_t);
  for (TChannel& channel : Mixing_) {
    size_t done = 0;
    while (channel.Wave && done < wanted) {
      const TSamples& wave = *channel.Wave;
      const size_t n = std::min(wanted - done, wave.size() - channel.Position);
      SDL_MixAudioFormat(stream + done * sizeof(int16_t),
                         reinterpret_cast<const Uint8*>(wave.data() + channel.Position), Format_,
                         Uint32(n * sizeof(int16_t)), EffectsVolume_);
      done += n;
      channel.Position += n;
      if (channel.Position < wave.size()) continue;
      channel.Position = 0;
      if (!channel.Looped) channel.Wave.reset();  // ended: the channel is free
    }
  }
}

void SdlAudio::SetVolumes(int musicPercent, int effectsPercent) {
  if (!Open_) return;
  musicPercent = std::clamp(musicPercent, 0, 100);
  effectsPercent = std::clamp(effectsPercent, 0, 100);
  {
    const TDeviceLock lock(Device_);
    EffectsVolume_ = effectsPercent * SDL_MIX_MAXVOLUME / 100;  // every channel, playing and later
  }
  std::lock_guard lock(Lock_);
  MusicVolume_ = musicPercent;
}

std::shared_ptr<const SdlAudio::TSamples> SdlAudio::Convert(const uint8_t* riff, size_t size) const {
  SDL_RWops* rw = SDL_RWFromConstMem(riff, static_cast<int>(size));
  if (rw == nullptr) return nullptr;
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV_RW(rw, 1, &wav, &data, &bytes) == nullptr) return nullptr;
  std::shared_ptr<const TSamples> result;
  SDL_AudioCVT cvt{};
  // With nothing to convert, SDL_ConvertAudio leaves the bytes as they are.
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, Format_, Channels_, Frequency_) >= 0 &&
      cvt.len_mult > 0 && bytes <= 0x7FFFFFFFu / Uint32(cvt.len_mult)) {
    std::vector<Uint8> work(size_t(bytes) * size_t(cvt.len_mult));
    if (bytes > 0) std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    cvt.len = int(bytes);
    if (SDL_ConvertAudio(&cvt) == 0) {
      // Whole frames of the device's format only.
      const size_t frame = size_t(Channels_) * sizeof(int16_t);
      auto samples = std::make_shared<TSamples>((size_t(cvt.len_cvt) / frame) * Channels_);
      std::memcpy(samples->data(), work.data(), samples->size() * sizeof(int16_t));
      result = std::move(samples);
    }
  }
  SDL_FreeWAV(data);
  return result;
}

int SdlAudio::LoadWave(const uint8_t* riff, size_t size) {
  if (!Open_ || riff == nullptr || size == 0 || size > 0x7FFFFFFF) return -1;
  std::shared_ptr<const TSamples> wave = Convert(riff, size);  // converted to the device's format
  if (!wave) return -1;
  Waves_.push_back(std::move(wave));
  return static_cast<int>(Waves_.size()) - 1;
}

void SdlAudio::FreeWave(int handle) {
  if (handle < 0 || handle >= static_cast<int>(Waves_.size()) || Waves_[handle] == nullptr) return;
  {
    const TDeviceLock lock(Device_);  // halts the channels still playing it
    for (TChannel& channel : Mixing_)
      if (channel.Wave == Waves_[handle]) channel.Wave.reset();
  }
  Waves_[handle] = nullptr;
}

int SdlAudio::Play(int handle, bool looped) {
  if (!Open_ || handle < 0 || handle >= static_cast<int>(Waves_.size()) || Waves_[handle] == nullptr)
    return -1;
  if (Waves_[handle]->empty()) return -1;
  int channel = -1;
  {
    const TDeviceLock lock(Device_);
    // The first free channel; with all of them busy the sound is not played.
    for (int i = 0; i < kChannels && channel < 0; ++i)
      if (!Mixing_[size_t(i)].Wave) channel = i;
    if (channel < 0) return -1;
    Mixing_[size_t(channel)] = {Waves_[handle], 0, looped};
  }
  int serial = ChannelSerial_[channel] = (ChannelSerial_[channel] + 1) % kSerialLimit;
  return serial * kChannels + channel;
}

void SdlAudio::Stop(int instance) {
  if (!Open_ || instance < 0) return;
  int channel = instance % kChannels;
  if (ChannelSerial_[channel] != instance / kChannels) return;
  const TDeviceLock lock(Device_);
  Mixing_[size_t(channel)].Wave.reset();
}

bool SdlAudio::IsPlaying(int instance) {
  if (!Open_ || instance < 0) return false;
  int channel = instance % kChannels;
  if (ChannelSerial_[channel] != instance / kChannels) return false;
  const TDeviceLock lock(Device_);
  return Mixing_[size_t(channel)].Wave != nullptr;
}

int SdlAudio::MusicLoad(const std::string& path) {
  if (!Open_) return 0;
  // The module is read through the checked reader and handed to libxmp as
  // bytes: libxmp opening the path itself could meet a pipe put there after
  // the check, and block.
  const TDataFile file = ReadDataFile(path, kMaxModuleFileBytes);
  if (!file || file.Bytes.empty()) return 0;
  xmp_context ctx = xmp_create_context();
  if (ctx == nullptr) return 0;
  if (xmp_load_module_from_memory(ctx, file.Bytes.data(), static_cast<long>(file.Bytes.size())) != 0) {
    xmp_free_context(ctx);
    return 0;
  }
  int handle = NextModule_++;
  Modules_[handle] = reinterpret_cast<char*>(ctx);
  return handle;
}

void SdlAudio::MusicPlay(int handle) {
  auto it = Modules_.find(handle);
  if (it == Modules_.end()) return;
  char* ctx = it->second;
  if (ctx == Playing_) return;
  // Started outside the lock: the hook does not know this context yet.
  if (xmp_start_player(Ctx(ctx), Frequency_, 0) != 0) return;
  std::unique_lock lock(Lock_);
  char* old = Playing_;
  Playing_ = ctx;
  lock.unlock();
  if (old != nullptr) xmp_end_player(Ctx(old));
}

void SdlAudio::MusicFree(int handle) {
  auto it = Modules_.find(handle);
  if (it == Modules_.end()) return;
  char* ctx = it->second;
  Modules_.erase(it);
  bool wasPlaying = false;
  {
    std::lock_guard lock(Lock_);
    if (Playing_ == ctx) {
      Playing_ = nullptr;
      wasPlaying = true;
    }
  }
  if (wasPlaying) xmp_end_player(Ctx(ctx));
  xmp_release_module(Ctx(ctx));
  xmp_free_context(Ctx(ctx));
}

}  // namespace selvira
