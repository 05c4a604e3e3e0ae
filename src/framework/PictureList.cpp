/*
 * Keeps named picture items in an owning vector plus a 256-bucket name index that ignores case,
 * cuts each item's picture into a row-major grid of patterns, and draws those patterns through the
 * blit routines. An item links itself into its collection's bucket on SetName and unlinks on a
 * rename or on destruction, so only items that exist and have a name are indexed. TDXImageList
 * ties the collection to a display: display notification codes initialize, finalize or restore
 * every item. LoadItems replaces the items and cuts them at once if the display is already up.
 */
#include "framework/PictureList.h"

#include <algorithm>
#include <cctype>

#include "framework/Blit.h"
#include "framework/Display.h"

namespace selvira {

namespace {
// The cast to unsigned char keeps std::tolower defined for negative char values.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Case-insensitive equality; a length mismatch rejects before any characters are compared.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}
}  // namespace

// ------------------------------------------------------ TPictureCollectionItem

TPictureCollectionItem::TPictureCollectionItem(TPictureCollection* collection) : Collection_(collection) {}

// Unlinking here keeps a destroyed item out of the buckets, so Find never returns a dangling
// pointer.
TPictureCollectionItem::~TPictureCollectionItem() {
  if (Collection_) Collection_->Unlink(this);
}

// Unlink must use the old name, because the bucket depends on it; relinking puts the item at the
// head of its new bucket.
void TPictureCollectionItem::SetName(std::string name) {
  if (Collection_) Collection_->Unlink(this);
  Name_ = std::move(name);
  if (Collection_) Collection_->Link(this);
}

// A linear search of the owning vector, so the cost grows with the list size.
int32_t TPictureCollectionItem::Index() const { return Collection_ ? Collection_->IndexOf(this) : -1; }

// Gives a count before Initialize. Example: width 100, pattern 30, skip 5 gives stride 35; 100/35
// = 2 and 100%35 = 30 equals the pattern width, so there are 3 columns.
int32_t TPictureCollectionItem::PatternTotal() const {
  if (Initialized_) return Count_;
  const int64_t pw = Picture.Width(), ph = Picture.Height();
  if (pw <= 0 || ph <= 0) return 0;
  const int64_t w = ItemWidth(), h = ItemHeight();
  const int64_t sw = w + SkipWidth, sh = h + SkipHeight;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  // A last column (row) counts only when what remains is exactly one pattern wide (high).
  const int64_t columns = pw / sw + (pw % sw == w ? 1 : 0);
  const int64_t rows = ph / sh + (ph % sh == h ? 1 : 0);
  // The product is taken in 64 bits and clamped so a huge grid cannot overflow the int32_t result.
  return int32_t(std::min<int64_t>(columns * rows, INT32_MAX));
}

// Before Initialize, Count_ is 0, so every index gives the empty rectangle. Example: pattern 7
// with 3 columns is column 1, row 2.
TRect TPictureCollectionItem::PatternRect(int32_t pattern) const {
  if (pattern < 0 || pattern >= Count_) return {};
  const int32_t x = (pattern % Columns_) * StrideX_, y = (pattern / Columns_) * StrideY_;
  return {x, y, x + ItemWidth(), y + ItemHeight()};
}

// Calls Finalize first, so a repeated Initialize starts from a clean grid and fresh key runs.
void TPictureCollectionItem::Initialize() {
  Finalize();
  if (!Picture.Exists()) {
    Initialized_ = true;  // an empty picture has no patterns
    return;
  }
  const int64_t pw = Picture.Width(), ph = Picture.Height();
  const int64_t w = ItemWidth(), h = ItemHeight();
  const int64_t sw = w + SkipWidth, sh = h + SkipHeight;
  // A zero pattern size, or a negative skip as large as the pattern, would give a zero or negative
  // stride.
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
    throw EPictureCollectionError("TPictureCollection cannot be initialized (item \"" + Name_ + "\")");
  // Adding the skip lets the last pattern fit without a trailing gap. Example: (100 + 5) / 35 = 3
  // columns, the same as PatternTotal gives.
  const int64_t columns = (pw + SkipWidth) / sw, rows = (ph + SkipHeight) / sh;
  // Patterns are row-major cells of the stride grid; their rectangles are
  // computed on demand rather than stored (a 1-pixel grid could be millions).
  Columns_ = int32_t(std::max<int64_t>(columns, 0));
  // Clamped at zero in case the skip-adjusted picture size is negative.
  Rows_ = int32_t(std::max<int64_t>(rows, 0));
  Count_ = int32_t(std::min<int64_t>(int64_t(Columns_) * Rows_, INT32_MAX));
  StrideX_ = int32_t(sw);
  StrideY_ = int32_t(sh);
  // The runs are noted before Initialized_ is set, so no draw sees a grid without its runs.
  NoteKeyRuns();
  Initialized_ = true;
}

void TPictureCollectionItem::Finalize() {
  Initialized_ = false;
  Columns_ = Rows_ = Count_ = 0;
  Runs_ = TKeyRuns();
}

void TPictureCollectionItem::Restore() {
  if (Initialized_) NoteKeyRuns();
}

// RunsKey_ records the 24-bit key the runs were built for, so Draw can tell when TransparentColor
// has changed since.
void TPictureCollectionItem::NoteKeyRuns() {
  RunsKey_ = TransparentColor & 0xFFFFFFu;
  Runs_ = Transparent ? TKeyRuns(Picture, RunsKey_) : TKeyRuns();
}

void TPictureCollectionItem::Draw(TSurface& dest, int32_t x, int32_t y, int32_t pattern) const {
  if (!Initialized_ || pattern < 0 || pattern >= Count_) return;
  // The noted runs are used only while they match the current key; otherwise the copy falls back
  // to keying pixel by pixel.
  if (Transparent && !Runs_.Empty() && RunsKey_ == (TransparentColor & 0xFFFFFFu))
    BlitCopyRuns(dest, x, y, Picture, PatternRect(pattern), Runs_);
  else
    BlitCopy(dest, x, y, Picture, PatternRect(pattern), {Transparent, TransparentColor});
}

// Same guard as Draw; alpha and the scaling are passed straight to BlitScaled.
void TPictureCollectionItem::DrawBlended(TSurface& dest, const TRect& destRect, int32_t pattern,
                                         int32_t alpha) const {
  if (!Initialized_ || pattern < 0 || pattern >= Count_) return;
  BlitScaled(dest, destRect, Picture, PatternRect(pattern), alpha, {Transparent, TransparentColor});
}

void TPictureCollectionItem::DrawRotatedScaled(TSurface& dest, int32_t x, int32_t y, int32_t width,
                                               int32_t height, int32_t pattern, double centerX, double centerY,
                                               int32_t angle) const {
  if (!Initialized_ || pattern < 0 || pattern >= Count_) return;
  BlitRotated(dest, x, y, width, height, Picture, PatternRect(pattern), centerX, centerY, angle,
              {Transparent, TransparentColor});
}

// ---------------------------------------------------------- TPictureCollection

TPictureCollection::TPictureCollection() = default;
// Clear destroys every item, and each one unlinks itself from the buckets on the way out.
TPictureCollection::~TPictureCollection() { Clear(); }

// Example: "UFO" gives 3*16 = 48, plus 'u' (117) and 'f' (102), 267, masked to bucket 11. Both
// letters are lowered, so case variants share a bucket. Names shorter than 2 hash by length only.
int TPictureCollection::BucketOf(std::string_view name) {
  uint32_t h = uint32_t(name.size()) * 16;
  if (name.size() >= 2)
    h += uint8_t(Lower(name[0])) + uint8_t(Lower(name[name.size() - 2]));
  return int(h & 0xFF);
}

// Unnamed items are never indexed; pushing to the back makes this item the chain's head.
void TPictureCollection::Link(TPictureCollectionItem* item) {
  if (item->Name_.empty()) return;
  Buckets_[size_t(BucketOf(item->Name_))].push_back(item);
}

void TPictureCollection::Unlink(TPictureCollectionItem* item) {
  if (item->Name_.empty()) return;
  auto& chain = Buckets_[size_t(BucketOf(item->Name_))];
  auto it = std::find(chain.begin(), chain.end(), item);
  if (it != chain.end()) chain.erase(it);
}

// Returns -1 when the item is not among Items_.
int32_t TPictureCollection::IndexOf(const TPictureCollectionItem* item) const {
  for (size_t i = 0; i < Items_.size(); ++i)
    if (Items_[i].get() == item) return int32_t(i);
  return -1;
}

// The new item is bound to this collection but stays out of the index until it is named.
TPictureCollectionItem& TPictureCollection::Add() {
  Items_.push_back(std::make_unique<TPictureCollectionItem>(this));
  return *Items_.back();
}

// Out-of-range indices are ignored; erasing destroys the item, whose destructor unlinks it.
void TPictureCollection::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return;
  Items_.erase(Items_.begin() + index);
}

void TPictureCollection::Clear() {
  while (!Items_.empty()) Items_.pop_back();
}

TPictureCollectionItem* TPictureCollection::Find(std::string_view name) const {
  const auto& chain = Buckets_[size_t(BucketOf(name))];
  // The chain's head (the most recently named item) is at the back.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (SameText((*it)->Name_, name)) return *it;
  return nullptr;
}

// Like Find, but a missing name throws instead of returning null.
TPictureCollectionItem& TPictureCollection::Lookup(std::string_view name) const {
  if (TPictureCollectionItem* item = Find(name)) return *item;
  throw EPictureCollectionError("Image '" + std::string(name) + "' not found");
}

// If one item throws, the loop stops and later items stay uninitialized.
void TPictureCollection::InitializeAll() {
  for (auto& item : Items_) item->Initialize();
}
void TPictureCollection::FinalizeAll() {
  for (auto& item : Items_) item->Finalize();
}
void TPictureCollection::RestoreAll() {
  for (auto& item : Items_) item->Restore();
}

// ---------------------------------------------------------------- TDXImageList

TDXImageList::TDXImageList() = default;
// Unbinding unregisters from the display and finalizes every item.
TDXImageList::~TDXImageList() { SetDXDraw(nullptr); }

// Unregistering comes before FinalizeAll, so the old display cannot notify the list during the
// teardown.
void TDXImageList::SetDXDraw(TDXDraw* draw) {
  if (draw == DXDraw_) return;
  if (DXDraw_) {
    DXDraw_->UnregisterNotification(this);
    Items.FinalizeAll();
  }
  DXDraw_ = draw;
  if (DXDraw_) {
    // Registering tells the list at once when the display is already up (2).
    DXDraw_->RegisterNotification(this, [this](int code) { DisplayNotify(code); });
  }
}

void TDXImageList::DisplayNotify(int code) {
  switch (code) {
    // Clearing DXDraw_ first means a later SetDXDraw or the destructor will not call back into the
    // departing display.
    case 0: DXDraw_ = nullptr; Items.FinalizeAll(); break;  // the display is going away
    case 2: Items.InitializeAll(); break;
    case 4: Items.FinalizeAll(); break;
    case 6: Items.RestoreAll(); break;
    default: break;
  }
}

// If reading the archive throws, LoadItems never runs and the current items stay as they were.
void TDXImageList::LoadArchive(const std::filesystem::path& path) {
  LoadItems(LoadPictureArchive(path));
}

// The name is set last, after the other fields are copied; SetName is what links the item into the
// index.
void TDXImageList::LoadItems(std::vector<TArchivePicture> items) {
  Items.Clear();
  for (TArchivePicture& a : items) {
    TPictureCollectionItem& item = Items.Add();
    item.PatternHeight = a.PatternHeight;
    item.PatternWidth = a.PatternWidth;
    item.Picture = std::move(a.Picture);
    item.SkipHeight = a.SkipHeight;
    item.SkipWidth = a.SkipWidth;
    item.SystemMemory = a.SystemMemory;
    item.Transparent = a.Transparent;
    item.TransparentColor = a.TransparentColor;
    item.SetName(std::move(a.Name));
  }
  // When the display is not yet initialized, notification 2 cuts the items later.
  if (DXDraw_ && DXDraw_->Initialized()) Items.InitializeAll();
}

}  // namespace selvira
