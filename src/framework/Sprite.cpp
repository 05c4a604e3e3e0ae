#include "framework/Sprite.h"

#include <algorithm>
#include <cmath>

#include "framework/Display.h"

namespace selvira {

int32_t RoundHalfEven(double v) { return int32_t(std::nearbyint(v)); }

namespace {
// Lists of children are created with the first child and released with the last,
// so the many leaf sprites carry no list objects at all.
template <typename List>
void EraseOne(List& list, const TSprite* s) {
  auto it = std::find(list.begin(), list.end(), s);
  if (it != list.end()) list.erase(it);
}
}  // namespace

TSprite::TSprite(TSprite* parent) : Parent_(parent) {
  if (!parent) return;
  if (!parent->Children_) {
    parent->Children_ = std::make_unique<std::vector<TSprite*>>();
    parent->DrawOrder_ = std::make_unique<std::vector<TSprite*>>();
  }
  parent->Children_->push_back(this);
  parent->InsertIntoDrawOrder(this);
  auto* asEngine = dynamic_cast<TSpriteEngine*>(parent);
  Engine_ = asEngine ? asEngine : parent->Engine_;
  if (Engine_) ++Engine_->SpriteCount;
}

TSprite::~TSprite() {
  Clear();
  RemoveFromParentLists();
}

void TSprite::RemoveFromParentLists() {
  if (!Parent_) return;
  if (Engine_) {
    --Engine_->SpriteCount;
    EraseOne(Engine_->PendingDeaths_, this);
  }
  if (Parent_->Children_) {
    EraseOne(*Parent_->Children_, this);
    EraseOne(*Parent_->DrawOrder_, this);
    if (Parent_->Children_->empty()) {
      Parent_->Children_.reset();
      Parent_->DrawOrder_.reset();
    }
  }
  Parent_ = nullptr;
}

void TSprite::Collided(TSprite&, bool&) {}
void TSprite::Render() {}
void TSprite::Step(int32_t) {}
TRect TSprite::GetBounds() { return DefaultBounds(); }
bool TSprite::HitTest(TSprite&) { return true; }

TRect TSprite::DefaultBounds() const {
  const int32_t x = RoundHalfEven(AbsoluteX());
  const int32_t y = RoundHalfEven(AbsoluteY());
  return {x, y, x + Width, y + Height};
}

double TSprite::AbsoluteX() const { return Parent_ ? X + Parent_->AbsoluteX() : X; }
double TSprite::AbsoluteY() const { return Parent_ ? Y + Parent_->AbsoluteY() : Y; }

TSprite* TSprite::Child(int32_t index) const {
  if (!Children_)
    throw ESpriteError("Index of the list exceeds the range. (" + std::to_string(index) + ")");
  if (index < 0 || index >= int32_t(Children_->size()))
    throw ESpriteError("List index out of bounds (" + std::to_string(index) + ")");
  return (*Children_)[size_t(index)];
}

// Binary search for the first sibling whose Z is >= the new one's: a sprite
// joining siblings of equal Z goes in front of them, so it is drawn underneath.
void TSprite::InsertIntoDrawOrder(TSprite* child) {
  auto& list = *DrawOrder_;
  int32_t low = 0, high = int32_t(list.size()) - 1;
  while (low <= high) {
    const int32_t mid = (low + high) / 2;
    if (list[size_t(mid)]->Z_ < child->Z_)
      low = mid + 1;
    else
      high = mid - 1;
  }
  list.insert(list.begin() + low, child);
}

void TSprite::ChangeZ(int32_t z) {
  if (z == Z_) return;
  Z_ = z;
  if (Parent_ && Parent_->DrawOrder_) {
    EraseOne(*Parent_->DrawOrder_, this);
    Parent_->InsertIntoDrawOrder(this);
  }
}

void TSprite::Move(int32_t moveCount) {
  if (!MoveEnabled) return;
  Step(moveCount);
  // Read once: sprites created during this pass first move in the next one.
  const int32_t n = ChildCount();
  for (int32_t i = 0; i < n; ++i) (*Children_)[size_t(i)]->Move(moveCount);
}

void TSprite::Draw() {
  if (!Visible) return;
  if (Engine_) {
    if (OverlapRect(GetBounds(), Engine_->SurfaceBounds)) {
      Render();
      ++Engine_->DrawnCount;
    }
  }
  if (DrawOrder_) {
    const size_t n = DrawOrder_->size();
    for (size_t i = 0; i < n; ++i) (*DrawOrder_)[i]->Draw();
  }
}

int32_t TSprite::Collide() {
  if (!Engine_ || DeadMarked_ || !CollisionEnabled) return 0;
  TSpriteEngine& e = *Engine_;
  e.HitCount = 0;
  e.HitDone = false;
  e.HitRect = GetBounds();
  e.Collider = this;
  // The loop over the root's children always runs to the end; HitDone only
  // stops the descent into a target's own children.
  const int32_t n = e.ChildCount();
  for (int32_t i = 0; i < n && i < e.ChildCount(); ++i) e.Child(i)->CollideVisit(*this);
  return e.HitCount;
}

void TSprite::CollideVisit(TSprite& collider) {
  if (!CollisionEnabled) return;
  TSpriteEngine& e = *collider.Engine_;
  if (this != &collider && OverlapRect(GetBounds(), e.HitRect) && collider.HitTest(*this) &&
      HitTest(collider)) {
    ++e.HitCount;
    collider.Collided(*this, e.HitDone);
    if (!collider.CollisionEnabled || collider.DeadMarked_) e.HitDone = true;
  }
  if (e.HitDone || !Children_) return;
  const size_t n = Children_->size();
  for (size_t i = 0; i < n && i < Children_->size(); ++i) (*Children_)[i]->CollideVisit(collider);
}

void TSprite::MarkDead() {
  if (!Engine_ || DeadMarked_) return;
  DeadMarked_ = true;
  Engine_->PendingDeaths_.push_back(this);
}

void TSprite::Clear() {
  while (Children_ && !Children_->empty()) delete Children_->back();
}

TSpriteEngine::TSpriteEngine() : TSprite(nullptr) {}

TSpriteEngine::~TSpriteEngine() {
  // Children unregister from PendingDeaths_ while it still exists.
  Clear();
}

void TSpriteEngine::DrawAll() {
  DrawnCount = 0;
  Draw();
}

void TSpriteEngine::PurgeDead() {
  // Each destruction removes the sprite from the list, so this ends; the
  // order is the reverse of marking.
  while (!PendingDeaths_.empty()) delete PendingDeaths_.back();
}

void TSpriteEngine::AttachSurface(TSurface* surface) {
  Surface = surface;
  if (surface) {
    SurfaceBounds = surface->Bounds();
    Width = surface->Width();
    Height = surface->Height();
  }
}

TDXSpriteEngine::TDXSpriteEngine() : Engine_(std::make_unique<TSpriteEngine>()) {}

TDXSpriteEngine::~TDXSpriteEngine() {
  SetDXDraw(nullptr);
  Engine_.reset();
}

void TDXSpriteEngine::SetDXDraw(TDXDraw* draw) {
  if (draw == DXDraw_) return;
  if (DXDraw_) DXDraw_->UnregisterNotification(this);
  DXDraw_ = draw;
  if (DXDraw_) DXDraw_->RegisterNotification(this, [this](int code) { DisplayNotify(code); });
}

void TDXSpriteEngine::DisplayNotify(int code) {
  switch (code) {
    case 0:
      DXDraw_ = nullptr;
      break;
    case 2:
      if (DXDraw_) Engine_->AttachSurface(DXDraw_->Surface());
      break;
    case 4:
      Engine_->AttachSurface(nullptr);
      break;
    default:
      break;
  }
}

void TDXSpriteEngine::Draw() {
  if (DXDraw_ && DXDraw_->Initialized()) Engine_->DrawAll();
}

}  // namespace selvira
