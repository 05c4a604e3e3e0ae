#pragma once
// The sprite tree: every object on screen is a node under one root, the
// engine. The engine gives the frame loop four whole-tree passes: move, draw,
// a collision query that one sprite runs against the tree, and the purge of
// sprites marked dead. Sprites are never destroyed during a pass; they are
// marked dead and freed by PurgeDead at the end of the frame.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Surface.h"

namespace selvira {

class TSpriteEngine;
class TDXDraw;
class ISpriteHost;

class ESpriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Round to nearest, halves to even (the rounding of every sprite position).
int32_t RoundHalfEven(double v);

class TSprite {
 public:
  explicit TSprite(TSprite* parent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // Virtual slots, in the framework's order.
  virtual void Collided(TSprite& other, bool& done);
  virtual void Render();
  virtual void Step(int32_t moveCount);
  virtual TRect GetBounds();
  virtual bool HitTest(TSprite& other);

  // Whole-subtree passes.
  void Move(int32_t moveCount);
  void Draw();
  int32_t Collide();
  void MarkDead();
  void Clear();  // destroys every child, last first
  void ChangeZ(int32_t z);

  int32_t ChildCount() const { return Children_ ? int32_t(Children_->size()) : 0; }
  TSprite* Child(int32_t index) const;  // insertion order
  double AbsoluteX() const;
  double AbsoluteY() const;

  TSpriteEngine* Engine() const { return Engine_; }
  TSprite* Parent() const { return Parent_; }
  bool DeadMarked() const { return DeadMarked_; }
  int32_t Z() const { return Z_; }

  // Plain fields.
  bool CollisionEnabled = true;
  bool MoveEnabled = true;
  bool Visible = true;
  double X = 0, Y = 0;
  int32_t Width = 0, Height = 0;

  // True for TImageSprite and its descendants (collision's fine test asks).
  virtual bool IsImageSprite() const { return false; }

 protected:
  // The box at (round(AbsoluteX), round(AbsoluteY)) of size Width x Height.
  TRect DefaultBounds() const;

 private:
  friend class TSpriteEngine;
  void InsertIntoDrawOrder(TSprite* child);
  void RemoveFromParentLists();
  void CollideVisit(TSprite& collider);

  TSpriteEngine* Engine_ = nullptr;
  TSprite* Parent_ = nullptr;
  // Created on the first child, released when the last child leaves.
  std::unique_ptr<std::vector<TSprite*>> Children_;   // owned, insertion order
  std::unique_ptr<std::vector<TSprite*>> DrawOrder_;  // same sprites, sorted by Z
  bool DeadMarked_ = false;
  int32_t Z_ = 0;
};

class TSpriteEngine : public TSprite {
 public:
  TSpriteEngine();
  ~TSpriteEngine() override;

  // Engine-level draw: resets DrawnCount, then draws the tree.
  void DrawAll();
  void PurgeDead();
  void AttachSurface(TSurface* surface);

  int32_t SpriteCount = 0;
  int32_t HitCount = 0;
  bool HitDone = false;
  TRect HitRect;
  TSprite* Collider = nullptr;
  int32_t DrawnCount = 0;
  TSurface* Surface = nullptr;  // not owned; nil while the display is down
  TRect SurfaceBounds;
  ISpriteHost* Host = nullptr;  // the program that owns this engine (the main form)

  const std::vector<TSprite*>& PendingDeaths() const { return PendingDeaths_; }

 private:
  friend class TSprite;
  std::vector<TSprite*> PendingDeaths_;  // marking order; sprites stay owned by their parents
};

// The component the form holds: owns the root and follows its display.
class TDXSpriteEngine {
 public:
  TDXSpriteEngine();
  ~TDXSpriteEngine();

  void SetDXDraw(TDXDraw* draw);
  TDXDraw* DXDraw() const { return DXDraw_; }

  void Move(int32_t moveCount) { Engine_->Move(moveCount); }
  void Draw();
  void PurgeDead() { Engine_->PurgeDead(); }
  TSpriteEngine& Engine() { return *Engine_; }

  // Display notification (codes: 0 destroying, 2 initialized, 4 finalizing).
  void DisplayNotify(int code);

 private:
  std::unique_ptr<TSpriteEngine> Engine_;
  TDXDraw* DXDraw_ = nullptr;
};

}  // namespace selvira
