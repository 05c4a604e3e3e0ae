#pragma once
// Sound effects: the sound device `TDXSound` and the named sound list
// `TDXWaveList` filled from a .dxw archive.
//
// Each item holds its wave; while the device is initialized the item has a
// loaded wave on the platform's audio (the "base buffer") and a list of the
// instances it has started (the "playing buffers"). `Play` starts one more
// instance, reusing an ended one first; with `MaxPlayingCount` reached the
// oldest instance is cut off and restarted. A looped item plays from its base
// buffer, restarted from the beginning on every `Play`.
//
// Without a sound device the device stays finalized and every item stays
// uninitialized: `Play` and `Stop` do nothing and the game runs silently.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Wave.h"

namespace selvira {

class IAudio;

// "%s cannot be initialized", "%s cannot be made".
class EDXSoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Notification codes the device sends to its lists.
enum : int {
  snDestroying = 0,   // the device is going away: unbind
  snInitializing = 1,
  snInitialized = 2,  // create the items' buffers
  snFinalizing = 3,   // release them
  snRestored = 4,     // reload the wave data
};

class TDXSound {
 public:
  using TNotify = std::function<void(int code)>;
  using TEvent = std::function<void(TDXSound& sender)>;

  explicit TDXSound(IAudio* audio);
  ~TDXSound();
  TDXSound(const TDXSound&) = delete;
  TDXSound& operator=(const TDXSound&) = delete;

  // Opens the device: notification 1, OnInitializing, the device, then 2,
  // OnInitialize, then 4, OnRestore. Throws EDXSoundError
  // "DirectSound cannot be initialized" when there is no sound device
  // (finalized again first).
  void Initialize();
  // What the form does at load when AutoInitialize is on: Initialize, with a
  // missing sound device swallowed, so the game runs silently.
  void InitializeAtLoad();
  // Notification 3 and OnFinalize, then the device is released.
  void Finalize();
  bool Initialized() const { return Initialized_; }
  IAudio* Audio() const { return Audio_; }

  // Listeners are told last-registered first. Registering with an initialized
  // device sends 2 and then 4 to the new listener at once.
  void RegisterNotification(const void* listener, TNotify notify);
  void UnregisterNotification(const void* listener);

  bool AutoInitialize = true;
  TEvent OnInitializing, OnInitialize, OnFinalize, OnRestore;

 private:
  void Notify(int code);

  struct TListener {
    const void* Key;
    TNotify Fn;
  };
  IAudio* Audio_;
  bool Initialized_ = false;
  std::vector<TListener> Listeners_;
};

class TWaveCollectionItem {
 public:
  explicit TWaveCollectionItem(IAudio*& audio) : Audio_(audio) {}
  ~TWaveCollectionItem() { Finalize(); }
  TWaveCollectionItem(const TWaveCollectionItem&) = delete;
  TWaveCollectionItem& operator=(const TWaveCollectionItem&) = delete;

  std::string Name;
  bool Looped = false;
  TWave Wave;

  int32_t MaxPlayingCount() const { return MaxPlayingCount_; }
  void SetMaxPlayingCount(int32_t value) { MaxPlayingCount_ = value < 0 ? 0 : value; }

  // Start one instance; does nothing while uninitialized. With wait the call
  // returns once the sound has ended (the game never waits).
  void Play(bool wait = false);
  // Stops the base buffer and every playing buffer.
  void Stop();

  // Creates the base buffer on the device. Throws EDXSoundError
  // "Sound Buffer cannot be made" when the device refuses the wave.
  void Initialize();
  // Stops and releases the buffers.
  void Finalize();
  // Puts the wave data back into the base buffer (the platform keeps it).
  void Restore() {}
  bool Initialized() const { return Initialized_; }

  // Platform instance ids of the playing buffers, oldest first (for tests).
  const std::vector<int>& PlayingBuffers() const { return Playing_; }

 private:
  IAudio*& Audio_;  // the device's audio while bound and initialized, else null
  int32_t MaxPlayingCount_ = 0;
  bool Initialized_ = false;
  int Handle_ = -1;        // the base buffer
  int BaseInstance_ = -1;  // the looped instance sounding from the base buffer
  std::vector<int> Playing_;
};

// The items with a case-insensitive hashed name index (256 buckets).
class TWaveCollection {
 public:
  int Count() const { return static_cast<int>(Items_.size()); }
  TWaveCollectionItem& operator[](int index) { return *Items_.at(static_cast<size_t>(index)); }
  TWaveCollectionItem& Add();
  void Clear();
  // The item with this name, ignoring case; the later of two equal names wins.
  // Throws EWaveCollectionError "Wave '%s' not found". The index is built at
  // the first lookup after items were added: name items before looking up.
  TWaveCollectionItem& Lookup(const std::string& name);
  TWaveCollectionItem* Find(const std::string& name);

 private:
  friend class TDXWaveList;
  void Reindex();
  IAudio* Audio_ = nullptr;  // set while the bound device is initialized
  std::vector<std::unique_ptr<TWaveCollectionItem>> Items_;
  std::vector<int> Buckets_[256];  // item indices by name hash, in order of addition
  bool Dirty_ = false;
};

class TDXWaveList {
 public:
  explicit TDXWaveList(TDXSound* sound = nullptr);
  ~TDXWaveList();
  TDXWaveList(const TDXWaveList&) = delete;
  TDXWaveList& operator=(const TDXWaveList&) = delete;

  // Binds to a device (or none); the items follow its life cycle.
  void SetDXSound(TDXSound* sound);
  TDXSound* DXSound() const { return Sound_; }
  TWaveCollection& Items() { return Items_; }

  // Replaces all items by those of a .dxw archive; builds their buffers when
  // the device is initialized. Raises the archive's errors ("Cannot open
  // file ...", "Invalid stream format", "Wave is invalid").
  void LoadArchive(const std::string& path);

 private:
  void OnNotify(int code);
  void InitializeItems();
  void FinalizeItems();

  TDXSound* Sound_ = nullptr;
  TWaveCollection Items_;
};

}  // namespace selvira
