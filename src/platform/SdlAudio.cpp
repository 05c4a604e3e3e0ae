#include "platform/SdlAudio.h"

#include "platform/DataFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <xmp.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

}  // namespace

SdlAudio::SdlAudio() {
  TQuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  // A fixed format: frequency and channels must not change under libxmp.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) != 0) Frequency_ = freq;
  Mix_AllocateChannels(kChannels);
  ChannelSerial_.assign(kChannels, 0);
  Mix_HookMusic(&SdlAudio::MusicHook, this);
  Open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!Open_) return;
  Mix_HookMusic(nullptr, nullptr);  // takes the audio lock: the hook is no longer running
  Playing_ = nullptr;
  for (auto& [handle, ctx] : Modules_) {
    xmp_end_player(Ctx(ctx));
    xmp_release_module(Ctx(ctx));
    xmp_free_context(Ctx(ctx));
  }
  Modules_.clear();
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : Chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::MusicHook(void* self, uint8_t* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  std::lock_guard lock(audio->Lock_);
  // The mixer has cleared the buffer to silence; effects are mixed on top afterwards.
  if (audio->Playing_ == nullptr) return;
  xmp_play_buffer(Ctx(audio->Playing_), stream, len, 0);
  // The music's own loudness, before the effects are mixed on top.
  if (audio->MusicVolume_ < 100) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) samples[i] = int16_t(samples[i] * audio->MusicVolume_ / 100);
  }
}

void SdlAudio::SetVolumes(int musicPercent, int effectsPercent) {
  if (!Open_) return;
  musicPercent = std::clamp(musicPercent, 0, 100);
  effectsPercent = std::clamp(effectsPercent, 0, 100);
  Mix_Volume(-1, effectsPercent * MIX_MAX_VOLUME / 100);  // every channel, for every later play
  std::lock_guard lock(Lock_);
  MusicVolume_ = musicPercent;
}

int SdlAudio::LoadWave(const uint8_t* riff, size_t size) {
  if (!Open_ || riff == nullptr || size == 0 || size > 0x7FFFFFFF) return -1;
  SDL_RWops* rw = SDL_RWFromConstMem(riff, static_cast<int>(size));
  if (rw == nullptr) return -1;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);  // converted to the device's format
  if (chunk == nullptr) return -1;
  Chunks_.push_back(chunk);
  return static_cast<int>(Chunks_.size()) - 1;
}

void SdlAudio::FreeWave(int handle) {
  if (handle < 0 || handle >= static_cast<int>(Chunks_.size()) || Chunks_[handle] == nullptr) return;
  Mix_FreeChunk(Chunks_[handle]);  // halts the channels still playing it
  Chunks_[handle] = nullptr;
}

int SdlAudio::Play(int handle, bool looped) {
  if (!Open_ || handle < 0 || handle >= static_cast<int>(Chunks_.size()) || Chunks_[handle] == nullptr)
    return -1;
  int channel = Mix_PlayChannel(-1, Chunks_[handle], looped ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return -1;
  int serial = ChannelSerial_[channel] = (ChannelSerial_[channel] + 1) % kSerialLimit;
  return serial * kChannels + channel;
}

void SdlAudio::Stop(int instance) {
  if (!Open_ || instance < 0) return;
  int channel = instance % kChannels;
  if (ChannelSerial_[channel] == instance / kChannels) Mix_HaltChannel(channel);
}

bool SdlAudio::IsPlaying(int instance) {
  if (!Open_ || instance < 0) return false;
  int channel = instance % kChannels;
  return ChannelSerial_[channel] == instance / kChannels && Mix_Playing(channel) != 0;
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
