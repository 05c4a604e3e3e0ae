/*
 * Implements the sound device and its wave list: TDXSound sends life-cycle codes to registered
 * listeners, and TDXWaveList answers by building or releasing the platform buffers of its wave
 * items. Each item holds a reference to its collection's Audio_ pointer, so the list moves all
 * items between a live device and none by setting that one field. Items are found through a
 * 256-bucket hash index that ignores case and is rebuilt at the next lookup after Add or Clear.
 * Play reuses an ended instance, grows the instance list, or recycles the oldest one once
 * MaxPlayingCount is reached.
 */
#include "framework/Sound.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/Archive.h"
#include "platform/Platform.h"

namespace selvira {

// ---------------------------------------------------------------- TDXSound

TDXSound::TDXSound(IAudio* audio) : Audio_(audio) {}

// Finalize sends snFinalizing only if the device is initialized; snDestroying then tells the lists
// to drop their pointer to this device.
TDXSound::~TDXSound() {
  Finalize();
  Notify(snDestroying);
}

// Because listeners are called on a copy, a listener added during the loop is not told this code.
void TDXSound::Notify(int code) {
  // Last registered first; a listener may unregister itself while told.
  std::vector<TListener> copy = Listeners_;
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) it->Fn(code);
}

// Calls Finalize first, so a repeated Initialize sends snFinalizing before the new sequence.
void TDXSound::Initialize() {
  Finalize();
  try {
    Notify(snInitializing);
    if (OnInitializing) OnInitializing(*this);
    // The device is checked only after snInitializing and OnInitializing have run, so both run
    // even when initialization fails.
    if (Audio_ == nullptr || !Audio_->Available()) throw EDXSoundError("DirectSound cannot be initialized");
    Initialized_ = true;
    Notify(snInitialized);
    if (OnInitialize) OnInitialize(*this);
    Notify(snRestored);
    if (OnRestore) OnRestore(*this);
  } catch (...) {
    Finalize();
    throw;
  }
}

// Only EDXSoundError is swallowed, and that includes an item's "Sound Buffer cannot be made"; any
// other exception still propagates.
void TDXSound::InitializeAtLoad() {
  if (!AutoInitialize) return;
  try {
    Initialize();
  } catch (const EDXSoundError&) {
    // No sound device: the game runs silently, without a message.
  }
}

// The early return means snFinalizing is never sent twice in a row.
void TDXSound::Finalize() {
  if (!Initialized_) return;
  Notify(snFinalizing);
  if (OnFinalize) OnFinalize(*this);
  Initialized_ = false;
}

// Unregistering first keeps one entry per key; a late listener is brought up to date with the same
// 2-then-4 order that Initialize uses.
void TDXSound::RegisterNotification(const void* listener, TNotify notify) {
  UnregisterNotification(listener);
  Listeners_.push_back({listener, notify});
  if (Initialized_) {
    notify(snInitialized);
    notify(snRestored);
  }
}

void TDXSound::UnregisterNotification(const void* listener) {
  std::erase_if(Listeners_, [&](const TListener& l) { return l.Key == listener; });
}

// ----------------------------------------------------- TWaveCollectionItem

void TWaveCollectionItem::Initialize() {
  // Without an audio pointer the item stays uninitialized. The wave is written out as RIFF bytes
  // for the platform, and a negative handle means the device refused it.
  Finalize();
  if (Audio_ == nullptr) return;
  std::vector<uint8_t> riff = WriteWaveFile(Wave);
  Handle_ = Audio_->LoadWave(riff.data(), riff.size());
  if (Handle_ < 0) throw EDXSoundError("Sound Buffer cannot be made");
  Initialized_ = true;
}

// Instances are stopped before the wave is freed; all ids are reset so a later Initialize starts
// clean.
void TWaveCollectionItem::Finalize() {
  if (!Initialized_) return;
  if (Audio_ != nullptr) {
    Stop();
    Audio_->FreeWave(Handle_);
  }
  Handle_ = -1;
  BaseInstance_ = -1;
  Playing_.clear();
  Initialized_ = false;
}

void TWaveCollectionItem::Play(bool wait) {
  if (!Initialized_ || Audio_ == nullptr) return;
  IAudio& audio = *Audio_;
  // Only one looped instance exists at a time: the previous one is stopped before a fresh looping
  // one starts.
  if (Looped) {
    audio.Stop(BaseInstance_);
    BaseInstance_ = audio.Play(Handle_, true);
    return;
  }
  // The first playing buffer that has ended, else a new one, else (at the
  // limit) the oldest, cut off and moved to the end.
  auto it = std::find_if(Playing_.begin(), Playing_.end(), [&](int id) { return !audio.IsPlaying(id); });
  size_t slot;
  if (it != Playing_.end()) {
    slot = static_cast<size_t>(it - Playing_.begin());
  } else if (MaxPlayingCount_ > 0 && Playing_.size() >= static_cast<size_t>(MaxPlayingCount_)) {
    int oldest = Playing_.front();
    Playing_.erase(Playing_.begin());
    Playing_.push_back(oldest);
    slot = Playing_.size() - 1;
  } else {
    Playing_.push_back(-1);
    slot = Playing_.size() - 1;
  }
  // Stops whatever instance held the chosen slot (an ended one, or the oldest) before its slot is
  // reused.
  audio.Stop(Playing_[slot]);
  int id = audio.Play(Handle_, false);
  Playing_[slot] = id;

  if (wait && id >= 0) {
    // Bounded by the sound's own length, so a stuck device cannot hang the caller.
    uint32_t rate = Wave.Format.AvgBytesPerSec ? Wave.Format.AvgBytesPerSec : 1;
    // Example: 88200 data bytes at 44100 bytes per second gives 1000 + 2000 = 3000 ms. A zero rate
    // is treated as 1 to avoid dividing by zero.
    auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000 + Wave.Data.size() * 1000 / rate);
    while (audio.IsPlaying(id) && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Covers both the looped instance and every one-shot instance.
void TWaveCollectionItem::Stop() {
  if (!Initialized_ || Audio_ == nullptr) return;
  Audio_->Stop(BaseInstance_);
  for (int id : Playing_) Audio_->Stop(id);
}

// --------------------------------------------------------- TWaveCollection

namespace {

// Folds only ASCII letters, so the result does not depend on the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Example: "ab" gives 97*31 + 98 = 3105 (0xC21); 0xC21 ^ 0xC = 0xC2D, so bucket 0x2D (45). Letters
// are lowered first, so case variants share a bucket.
uint8_t NameHash(const std::string& name) {
  uint32_t h = 0;
  for (char c : name) h = h * 31 + static_cast<uint8_t>(LowerAscii(c));
  return static_cast<uint8_t>(h ^ (h >> 8) ^ (h >> 16));
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace

// Each item gets a reference to this collection's Audio_, so later changes to that field reach
// every item.
TWaveCollectionItem& TWaveCollection::Add() {
  Items_.push_back(std::make_unique<TWaveCollectionItem>(Audio_));
  Dirty_ = true;  // the new item's name is set after Add
  return *Items_.back();
}

// Destroying the items runs their Finalize, which releases their buffers.
void TWaveCollection::Clear() {
  Items_.clear();
  Dirty_ = true;
}

// Indices go in ascending order, so searching a bucket from the back finds the later of two equal
// names first.
void TWaveCollection::Reindex() {
  for (auto& b : Buckets_) b.clear();
  for (size_t i = 0; i < Items_.size(); ++i) Buckets_[NameHash(Items_[i]->Name)].push_back(static_cast<int>(i));
  Dirty_ = false;
}

// The index is rebuilt only when Add or Clear has marked it dirty.
TWaveCollectionItem* TWaveCollection::Find(const std::string& name) {
  if (Dirty_) Reindex();
  const std::vector<int>& bucket = Buckets_[NameHash(name)];
  for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
    TWaveCollectionItem& item = *Items_[static_cast<size_t>(*it)];
    if (SameName(item.Name, name)) return &item;
  }
  return nullptr;
}

TWaveCollectionItem& TWaveCollection::Lookup(const std::string& name) {
  TWaveCollectionItem* item = Find(name);
  if (item == nullptr) throw EWaveCollectionError("Wave '" + name + "' not found");
  return *item;
}

// -------------------------------------------------------------- TDXWaveList

TDXWaveList::TDXWaveList(TDXSound* sound) { SetDXSound(sound); }

// Items are finalized while Audio_ is still set, then the list leaves the device unless
// snDestroying already cleared Sound_.
TDXWaveList::~TDXWaveList() {
  FinalizeItems();
  if (Sound_ != nullptr) Sound_->UnregisterNotification(this);
}

// The items are released while the old device is still bound; registering with an initialized
// device calls OnNotify(2) and then (4) at once.
void TDXWaveList::SetDXSound(TDXSound* sound) {
  if (Sound_ == sound) return;
  if (Sound_ != nullptr) {
    FinalizeItems();
    Sound_->UnregisterNotification(this);
  }
  Sound_ = sound;
  if (Sound_ != nullptr) Sound_->RegisterNotification(this, [this](int code) { OnNotify(code); });
}

void TDXWaveList::OnNotify(int code) {
  switch (code) {
    // Sound_ is cleared so the destructor or SetDXSound will not unregister from a device being
    // destroyed.
    case snDestroying:
      FinalizeItems();
      Sound_ = nullptr;
      break;
    case snInitialized:
      InitializeItems();
      break;
    case snFinalizing:
      FinalizeItems();
      break;
    case snRestored:
      for (int i = 0; i < Items_.Count(); ++i) Items_[i].Restore();
      break;
    default:
      break;
  }
}

// Audio_ is set only for an initialized device. If an item throws, the loop stops and the error
// reaches the device's Initialize.
void TDXWaveList::InitializeItems() {
  Items_.Audio_ = (Sound_ != nullptr && Sound_->Initialized()) ? Sound_->Audio() : nullptr;
  if (Items_.Audio_ == nullptr) return;
  for (int i = 0; i < Items_.Count(); ++i) Items_[i].Initialize();
}

// Audio_ is cleared only after the loop, because each item's Finalize needs it to stop and free
// its buffers.
void TDXWaveList::FinalizeItems() {
  for (int i = 0; i < Items_.Count(); ++i) Items_[i].Finalize();
  Items_.Audio_ = nullptr;
}

void TDXWaveList::LoadArchive(const std::string& path) {
  std::vector<TArchiveWave> read = LoadWaveArchive(path);
  // Decode every wave before touching the list, so a bad archive leaves it as it was.
  std::vector<TWave> waves;
  waves.reserve(read.size());
  for (const TArchiveWave& w : read) {
    try {
      waves.push_back(ParseWave(w.Riff));
    } catch (const EArchiveError& e) {
      // The rethrown error names the archive path and the wave that failed.
      throw e.WithContext(path, w.Name);
    }
  }
  // The old buffers are released before Clear destroys the old items.
  FinalizeItems();
  Items_.Clear();
  for (size_t i = 0; i < read.size(); ++i) {
    TWaveCollectionItem& item = Items_.Add();
    item.Name = read[i].Name;
    item.Looped = read[i].Looped;
    item.SetMaxPlayingCount(read[i].MaxPlayingCount);
    item.Wave = std::move(waves[i]);
  }
  // Reindexed explicitly, because the names were set after each Add had marked the index dirty.
  Items_.Reindex();
  if (Sound_ != nullptr && Sound_->Initialized()) InitializeItems();
}

}  // namespace selvira
