#pragma once
// Named picture lists. A picture item is one source image cut into equal
// patterns (animation frames or tiles), numbered row by row; the game finds
// items by name, ignoring case, and draws their patterns in three ways: a
// colour-keyed copy, a scaled constant-alpha blend, and a scaled rotation.
//
// Life cycle: items are created by LoadArchive; their patterns exist only
// while the list's display is initialized (notification 2 cuts them, 4
// releases them, 6 restores). Drawing an item that is not initialized, or a
// pattern index out of range, draws nothing. Items draw from their Picture
// itself: the decoded pixels are held once. Which of them are the key colour is
// noted when the item is cut (2) and again at a restore (6): after changing a
// transparent picture's pixels, restore it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Archive.h"
#include "framework/Blit.h"
#include "core/Surface.h"

namespace selvira {

class TDXDraw;
class TPictureCollection;

class TPictureCollectionItem {
 public:
  explicit TPictureCollectionItem(TPictureCollection* collection = nullptr);
  ~TPictureCollectionItem();
  TPictureCollectionItem(const TPictureCollectionItem&) = delete;
  TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

  // Lookup key, compared ignoring case. Renaming moves the item in its list's index.
  const std::string& Name() const { return Name_; }
  void SetName(std::string name);

  int32_t PatternHeight = 0;  // 0: the whole picture height
  int32_t PatternWidth = 0;   // 0: the whole picture width
  TSurface Picture;           // the source image
  int32_t SkipHeight = 0;     // gap between pattern rows in the source, pixels
  int32_t SkipWidth = 0;      // gap between pattern columns in the source, pixels
  bool SystemMemory = false;  // kept for the archive; all surfaces live in memory here
  bool Transparent = true;    // pixels equal to TransparentColor are not drawn
  uint32_t TransparentColor = 0;  // 0x00RRGGBB

  int32_t ItemWidth() const { return PatternWidth > 0 ? PatternWidth : Picture.Width(); }
  int32_t ItemHeight() const { return PatternHeight > 0 ? PatternHeight : Picture.Height(); }
  // Patterns built by Initialize; before that, counted from the same strides
  // (a last column or row only when the remaining size equals the pattern size).
  int32_t PatternTotal() const;
  // Source rectangle of a pattern; (0, 0, 0, 0) outside 0 .. PatternTotal-1 or before Initialize.
  TRect PatternRect(int32_t pattern) const;
  int32_t Index() const;  // position in the owning list, -1 when free
  bool Initialized() const { return Initialized_; }

  // Cuts the picture into patterns.
  // Raises EPictureCollectionError "<class> cannot be initialized" for impossible strides.
  void Initialize();
  void Finalize();  // releases the patterns
  void Restore();   // notes again which pixels of Picture are the key colour

  // Colour-keyed copy of a pattern with its top-left corner at (x, y), clipped.
  void Draw(TSurface& dest, int32_t x, int32_t y, int32_t pattern) const;
  // The pattern scaled into `destRect`, blended with opacity alpha/255 (>= 255: copied).
  void DrawBlended(TSurface& dest, const TRect& destRect, int32_t pattern, int32_t alpha) const;
  // The pattern scaled to width x height, the point (width*centerX, height*centerY) placed
  // at (x, y), turned clockwise about it by angle 256ths of a turn (low 8 bits count).
  void DrawRotatedScaled(TSurface& dest, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t pattern, double centerX, double centerY, int32_t angle) const;

 private:
  friend class TPictureCollection;
  void NoteKeyRuns();
  TPictureCollection* Collection_ = nullptr;
  std::string Name_;
  bool Initialized_ = false;
  int32_t Columns_ = 0, Rows_ = 0, Count_ = 0;  // the pattern grid while initialized
  int32_t StrideX_ = 0, StrideY_ = 0;           // pattern size plus skip
  TKeyRuns Runs_;        // the drawn spans of a transparent Picture, while initialized
  uint32_t RunsKey_ = 0;  // the key they were noted for
};

// The ordered items of a picture list with their 256-bucket name index.
class TPictureCollection {
 public:
  TPictureCollection();
  ~TPictureCollection();
  TPictureCollection(const TPictureCollection&) = delete;
  TPictureCollection& operator=(const TPictureCollection&) = delete;

  int32_t Count() const { return int32_t(Items_.size()); }
  TPictureCollectionItem& operator[](int32_t index) const { return *Items_[size_t(index)]; }
  TPictureCollectionItem& Add();  // a new unnamed item at the end
  void Delete(int32_t index);     // destroys one item; later items move down
  void Clear();

  // The item whose name equals `name` ignoring case (the one named last when
  // several are); nullptr / EPictureCollectionError "Image '%s' not found".
  TPictureCollectionItem* Find(std::string_view name) const;
  TPictureCollectionItem& Lookup(std::string_view name) const;

  void InitializeAll();
  void FinalizeAll();
  void RestoreAll();

  std::array<uint8_t, 1024> ColorTable{};  // kept for the format; unused by the game

  static int BucketOf(std::string_view name);

 private:
  friend class TPictureCollectionItem;
  void Link(TPictureCollectionItem* item);    // head of its name's bucket
  void Unlink(TPictureCollectionItem* item);
  int32_t IndexOf(const TPictureCollectionItem* item) const;

  std::vector<std::unique_ptr<TPictureCollectionItem>> Items_;
  std::array<std::vector<TPictureCollectionItem*>, 256> Buckets_;  // back = head of the chain
};

// The component the form holds: a picture collection bound to a display.
class TDXImageList {
 public:
  TDXImageList();
  ~TDXImageList();
  TDXImageList(const TDXImageList&) = delete;
  TDXImageList& operator=(const TDXImageList&) = delete;

  // Binds the list to a display and follows its notifications (nullptr unbinds).
  void SetDXDraw(TDXDraw* draw);
  TDXDraw* DXDraw() const { return DXDraw_; }

  // Replaces every item with those of the archive; when the display is already
  // initialized the items are cut at once. Raises the archive errors (Archive.h).
  void LoadArchive(const std::filesystem::path& path);
  // Same from items already read (the archive tool and tests use it).
  void LoadItems(std::vector<TArchivePicture> items);

  TPictureCollectionItem& Lookup(std::string_view name) const { return Items.Lookup(name); }

  // Display notification: 2 initialized, 4 finalizing, 6 restored; others ignored.
  void DisplayNotify(int code);

  TPictureCollection Items;

 private:
  TDXDraw* DXDraw_ = nullptr;
};

}  // namespace selvira
