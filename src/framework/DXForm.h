#pragma once
// The framework's form base: keeps the window placement across a switch to
// full screen and back. The platform's full-screen mode is the desktop mode
// with the picture scaled, and the window system restores the window's place
// by itself, so the stored placement is only a marker of a pending restore.
namespace selvira {

enum class TFormBorderStyle { None, Single };

class TDXForm {
 public:
  virtual ~TDXForm() = default;

  void SaveWindowPlacement() { PlacementStored_ = true; }
  // Puts back the stored placement, if any, and forgets it.
  void RestoreWindowPlacement() { PlacementStored_ = false; }
  bool PlacementStored() const { return PlacementStored_; }

  TFormBorderStyle BorderStyle = TFormBorderStyle::Single;

 private:
  bool PlacementStored_ = false;
};

}  // namespace selvira
