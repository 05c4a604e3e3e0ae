/*
 * Implements a test audio device over plain vectors. Wave handles and instance ids are indices
 * into Waves and Instances and are never reused; music handles are one-based indices into
 * MusicLoaded, with 0 meaning failure. Most calls append a line to Log, and while Device is false,
 * LoadWave, Play and MusicLoad all refuse.
 */
#include "platform/HeadlessAudio.h"

#include <sys/stat.h>

#include <algorithm>

namespace selvira {

int HeadlessAudio::LoadWave(const uint8_t* riff, size_t size) {
  // Inputs under 12 bytes are refused without being read.
  if (!Device || riff == nullptr || size < 12) return -1;
  Waves.emplace_back(riff, riff + size);
  WaveLoaded.push_back(true);
  // The handle is the index of the copy just stored: the third loaded wave gets 2.
  int handle = static_cast<int>(Waves.size()) - 1;
  Log.push_back("load " + std::to_string(handle));
  return handle;
}

void HeadlessAudio::FreeWave(int handle) {
  if (handle < 0 || handle >= static_cast<int>(Waves.size()) || !WaveLoaded[handle]) return;
  // Freeing stops every instance of the wave; the slot stays, emptied, so later handles keep their
  // numbers.
  for (TInstance& i : Instances)
    if (i.Handle == handle) i.Playing = false;
  WaveLoaded[handle] = false;
  Waves[handle].clear();
  Log.push_back("free " + std::to_string(handle));
}

int HeadlessAudio::Play(int handle, bool looped) {
  if (!Device || handle < 0 || handle >= static_cast<int>(Waves.size()) || !WaveLoaded[handle]) return -1;
  Instances.push_back({handle, looped, true});
  int id = static_cast<int>(Instances.size()) - 1;
  // Example log line: "play 0 loop -> 3".
  Log.push_back("play " + std::to_string(handle) + (looped ? " loop" : "") + " -> " + std::to_string(id));
  return id;
}

void HeadlessAudio::Stop(int instance) {
  if (instance < 0 || instance >= static_cast<int>(Instances.size())) return;
  // Logged only when the instance was sounding, so a repeated Stop adds nothing.
  if (Instances[instance].Playing) Log.push_back("stop " + std::to_string(instance));
  Instances[instance].Playing = false;
}

bool HeadlessAudio::IsPlaying(int instance) {
  return instance >= 0 && instance < static_cast<int>(Instances.size()) && Instances[instance].Playing;
}

int HeadlessAudio::MusicLoad(const std::string& path) {
  struct stat st {};
  // Apart from the MissingMusic list, the path must name an existing regular file on the real
  // disk.
  bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  bool refused = std::find(MissingMusic.begin(), MissingMusic.end(), path) != MissingMusic.end();
  if (!Device || !exists || refused) {
    Log.push_back("music load failed " + path);
    return 0;
  }
  MusicLoaded.push_back(path);
  Log.push_back("music load " + path);
  // After the push, the size equals the new path's index + 1, so the first module gets handle 1.
  return static_cast<int>(MusicLoaded.size());
}

void HeadlessAudio::MusicPlay(int handle) {
  if (handle <= 0 || handle > static_cast<int>(MusicLoaded.size())) return;
  MusicPlaying = MusicLoaded[handle - 1];
  MusicPlayingHandle = handle;
  Log.push_back("music play " + MusicPlaying);
}

void HeadlessAudio::MusicFree(int handle) {
  if (handle <= 0 || handle > static_cast<int>(MusicLoaded.size())) return;
  if (MusicPlayingHandle == handle) {
    MusicPlaying.clear();
    MusicPlayingHandle = 0;
  }
  // The entry stays in MusicLoaded, so later handles keep their numbers.
  Log.push_back("music free " + MusicLoaded[handle - 1]);
}

int HeadlessAudio::Sounding(int handle) const {
  return static_cast<int>(
      std::count_if(Instances.begin(), Instances.end(), [&](const TInstance& i) { return i.Playing && i.Handle == handle; }));
}

int HeadlessAudio::SoundingTotal() const {
  return static_cast<int>(std::count_if(Instances.begin(), Instances.end(), [](const TInstance& i) { return i.Playing; }));
}

void HeadlessAudio::FinishOneShots() {
  // Looped instances keep sounding.
  for (TInstance& i : Instances)
    if (!i.Looped) i.Playing = false;
}

}  // namespace selvira
