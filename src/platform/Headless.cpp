/*
 * Implements the headless devices and the test's scripting helpers. Each helper pushes TEvent
 * values onto the FIFO in THeadlessEvents and updates the key or pad state in THeadlessInput to
 * match, so polled state and events agree; the program then drains the queue through PollEvent.
 * THeadlessVideo counts presents and, while KeepPresented is on, keeps the last frame in Presented
 * and builds Screen from whole frames or changed rectangles. WritePng and ReadPng move surfaces to
 * and from 8-bit RGB files through the simplified libpng API.
 */
#include "platform/Headless.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace selvira {

bool THeadlessVideo::Open(bool fullScreen, std::string_view captionUtf8) {
  // A failed Open leaves OpenNow, Caption and OpenCount untouched.
  if (FailOpen) {
    LastError = "the headless video was told to fail";
    return false;
  }
  OpenNow = true;
  FullScreen = fullScreen;
  Caption = std::string(captionUtf8);
  ++OpenCount;
  return true;
}

void THeadlessVideo::Present(const TSurface& surface) {
  // The count grows even when frames are not kept.
  if (KeepPresented) {
    Presented = surface;
    Screen = surface;
  }
  ++PresentCount;
}

void THeadlessVideo::PresentChanged(const TSurface& surface, std::span<const TRect> changed) {
  ++PresentCount;
  ++ChangedPresentCount;
  // The area is counted from each rectangle as given, before clipping, so a rectangle reaching
  // past the surface adds its full area here.
  for (const TRect& r : changed) ChangedPixels += int64_t(r.Width()) * r.Height();
  if (!KeepPresented) return;
  Presented = surface;
  // A screen that never had a whole frame holds black where nothing was told.
  if (Screen.Width() != surface.Width() || Screen.Height() != surface.Height())
    Screen.Resize(surface.Width(), surface.Height());
  const TRect bounds = surface.Bounds();
  for (const TRect& r : changed) {
    // Each rectangle is clipped to the surface so the row copies stay inside both surfaces; for
    // example, a Left of -10 becomes 0.
    const TRect c{std::max(r.Left, bounds.Left), std::max(r.Top, bounds.Top), std::min(r.Right, bounds.Right),
                  std::min(r.Bottom, bounds.Bottom)};
    if (c.Empty()) continue;
    // Copies c.Width() 32-bit pixels per row, starting at column c.Left.
    for (int32_t y = c.Top; y < c.Bottom; ++y)
      std::memcpy(Screen.Row(y) + c.Left, surface.Row(y) + c.Left, size_t(c.Width()) * sizeof(uint32_t));
  }
}

uint32_t* THeadlessVideo::LendPixels(int32_t width, int32_t height) {
  // Returns null when lending is off or the window is closed.
  if (!Lend || !OpenNow) return nullptr;
  if (Window.Width() != width || Window.Height() != height) Window.Resize(width, height);
  return Window.Data();
}

bool THeadlessEvents::PollEvent(TEvent& event) {
  if (Queue.empty()) return false;
  event = Queue.front();
  Queue.pop_front();
  return true;
}

THeadlessPlatform::THeadlessPlatform() {
  // Platform stores pointers to these members, so a copy of this object would still point at the
  // original's members.
  Platform.Clock = &Clock;
  Platform.Video = &Video;
  Platform.Events = &Events;
  Platform.Input = &Input;
}

void THeadlessPlatform::PressKey(int key, uint8_t shift) {
  // The key is read before it is marked down, so a second press without a release is sent as a
  // repeat.
  const bool repeat = key >= 0 && key < 256 && Input.Keys[size_t(key)];
  if (key >= 0 && key < 256) Input.Keys[size_t(key)] = true;
  Events.Push({.Kind = TEventKind::KeyDown, .Key = key, .Shift = shift, .Repeat = repeat});
  // While Alt is held, no Char event follows the KeyDown.
  if (shift & ssAlt) return;
  char typed = 0;
  switch (key) {
    case vk::Return: typed = 13; break;
    case vk::Back: typed = 8; break;
    case vk::Escape: typed = 27; break;
    case vk::Tab: typed = 9; break;
    default: break;
  }
  // Only these four keys type a character here; other text comes from TypeText.
  if (typed != 0) Events.Push({.Kind = TEventKind::Char, .Char = typed});
}

void THeadlessPlatform::ReleaseKey(int key, uint8_t shift) {
  if (key >= 0 && key < 256) Input.Keys[size_t(key)] = false;
  Events.Push({.Kind = TEventKind::KeyUp, .Key = key, .Shift = shift});
}

void THeadlessPlatform::HoldOnly(std::span<const std::pair<int, bool>> keys) {
  for (auto [key, want] : keys) {
    // Keys outside 0..255 and keys already in the wanted state are skipped, so no event is sent
    // for them.
    if (key < 0 || key >= 256 || want == Input.Keys[size_t(key)]) continue;
    if (want)
      PressKey(key);
    else
      ReleaseKey(key);
  }
}

void THeadlessPlatform::TypeText(std::string_view cp1251) {
  // A zero byte is dropped instead of being sent as a Char.
  for (char ch : cp1251)
    if (ch != 0) Events.Push({.Kind = TEventKind::Char, .Char = ch});
}

void THeadlessPlatform::MoveMouse(int x, int y, int relX, int relY) {
  Events.Push({.Kind = TEventKind::MouseMove, .X = x, .Y = y, .RelX = relX, .RelY = relY});
}

void THeadlessPlatform::MouseDown(int x, int y, TMouseButton button) {
  Events.Push({.Kind = TEventKind::MouseDown, .Button = button, .X = x, .Y = y});
}

void THeadlessPlatform::MouseUp(int x, int y, TMouseButton button) {
  Events.Push({.Kind = TEventKind::MouseUp, .Button = button, .X = x, .Y = y});
}

void THeadlessPlatform::PressPad(TPadButton button) {
  // Sets the button's bit in the polled state; ReleasePad clears it again.
  Input.PadState.Buttons |= PadBit(button);
  Events.Push({.Kind = TEventKind::PadButtonDown, .PadButton = button});
}

void THeadlessPlatform::ReleasePad(TPadButton button) {
  Input.PadState.Buttons &= ~PadBit(button);
  Events.Push({.Kind = TEventKind::PadButtonUp, .PadButton = button});
}

void THeadlessPlatform::SetFocus(bool focused) {
  // Focus is set before the event is queued, so HasFocus already agrees when the program polls the
  // event.
  Video.Focused = focused;
  Events.Push({.Kind = focused ? TEventKind::FocusGained : TEventKind::FocusLost});
}

void THeadlessPlatform::RequestClose() {
  Events.Push({.Kind = TEventKind::CloseRequested});
}

void THeadlessPlatform::RequestTerminate() {
  Events.Push({.Kind = TEventKind::Terminate});
}

bool WritePng(const TSurface& surface, const std::string& path) {
  // A surface that does not exist writes no file.
  if (!surface.Exists()) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(surface.Width());
  image.height = png_uint_32(surface.Height());
  image.format = PNG_FORMAT_RGB;
  // Rows are packed with no padding, which matches the row stride of 0 passed to the write call.
  std::vector<uint8_t> rgb(size_t(surface.Width()) * size_t(surface.Height()) * 3u);
  size_t i = 0;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    const uint32_t* row = surface.Row(y);
    for (int32_t x = 0; x < surface.Width(); ++x) {
      // Red comes from bits 16..23, green from 8..15 and blue from 0..7; the top byte is dropped.
      rgb[i++] = uint8_t(row[x] >> 16);
      rgb[i++] = uint8_t(row[x] >> 8);
      rgb[i++] = uint8_t(row[x]);
    }
  }
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  return ok != 0;
}

bool ReadPng(const std::string& path, TSurface& surface) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // This is set after the header is read, so libpng converts whatever the file holds to 8-bit RGB.
  image.format = PNG_FORMAT_RGB;
  // Refuses an empty image and caps each side at 16384, which bounds the buffer at 16384 × 16384 ×
  // 3 bytes.
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The surface is resized only after a successful decode, so a failed read leaves it unchanged.
  surface.Resize(int32_t(image.width), int32_t(image.height));
  size_t i = 0;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    uint32_t* row = surface.Row(y);
    for (int32_t x = 0; x < surface.Width(); ++x, i += 3) row[x] = RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
  return true;
}

}  // namespace selvira
