#include "platform/Headless.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace selvira {

bool THeadlessVideo::Open(bool fullScreen, std::string_view captionUtf8) {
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
  Presented = surface;
  ++PresentCount;
}

bool THeadlessEvents::PollEvent(TEvent& event) {
  if (Queue.empty()) return false;
  event = Queue.front();
  Queue.pop_front();
  return true;
}

THeadlessPlatform::THeadlessPlatform() {
  Platform.Clock = &Clock;
  Platform.Video = &Video;
  Platform.Events = &Events;
  Platform.Input = &Input;
}

void THeadlessPlatform::PressKey(int key, uint8_t shift) {
  const bool repeat = key >= 0 && key < 256 && Input.Keys[size_t(key)];
  if (key >= 0 && key < 256) Input.Keys[size_t(key)] = true;
  TEvent e;
  e.Kind = TEventKind::KeyDown;
  e.Key = key;
  e.Shift = shift;
  e.Repeat = repeat;
  Events.Push(e);
  if (shift & ssAlt) return;
  char typed = 0;
  switch (key) {
    case vk::Return: typed = 13; break;
    case vk::Back: typed = 8; break;
    case vk::Escape: typed = 27; break;
    case vk::Tab: typed = 9; break;
    default: break;
  }
  if (typed != 0) {
    TEvent c;
    c.Kind = TEventKind::Char;
    c.Char = typed;
    Events.Push(c);
  }
}

void THeadlessPlatform::ReleaseKey(int key, uint8_t shift) {
  if (key >= 0 && key < 256) Input.Keys[size_t(key)] = false;
  TEvent e;
  e.Kind = TEventKind::KeyUp;
  e.Key = key;
  e.Shift = shift;
  Events.Push(e);
}

void THeadlessPlatform::TypeText(std::string_view cp1251) {
  for (char ch : cp1251) {
    if (ch == 0) continue;
    TEvent e;
    e.Kind = TEventKind::Char;
    e.Char = ch;
    Events.Push(e);
  }
}

void THeadlessPlatform::MoveMouse(int x, int y, int relX, int relY) {
  TEvent e;
  e.Kind = TEventKind::MouseMove;
  e.X = x;
  e.Y = y;
  e.RelX = relX;
  e.RelY = relY;
  Events.Push(e);
}

void THeadlessPlatform::MouseDown(int x, int y, TMouseButton button) {
  TEvent e;
  e.Kind = TEventKind::MouseDown;
  e.Button = button;
  e.X = x;
  e.Y = y;
  Events.Push(e);
}

void THeadlessPlatform::MouseUp(int x, int y, TMouseButton button) {
  TEvent e;
  e.Kind = TEventKind::MouseUp;
  e.Button = button;
  e.X = x;
  e.Y = y;
  Events.Push(e);
}

void THeadlessPlatform::SetFocus(bool focused) {
  Video.Focused = focused;
  TEvent e;
  e.Kind = focused ? TEventKind::FocusGained : TEventKind::FocusLost;
  Events.Push(e);
}

void THeadlessPlatform::RequestClose() {
  TEvent e;
  e.Kind = TEventKind::CloseRequested;
  Events.Push(e);
}

void THeadlessPlatform::RequestTerminate() {
  TEvent e;
  e.Kind = TEventKind::Terminate;
  Events.Push(e);
}

bool WritePng(const TSurface& surface, const std::string& path) {
  if (!surface.Exists()) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(surface.Width());
  image.height = png_uint_32(surface.Height());
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(size_t(surface.Width()) * size_t(surface.Height()) * 3u);
  size_t i = 0;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    const uint32_t* row = surface.Row(y);
    for (int32_t x = 0; x < surface.Width(); ++x) {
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
  image.format = PNG_FORMAT_RGB;
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  surface.Resize(int32_t(image.width), int32_t(image.height));
  size_t i = 0;
  for (int32_t y = 0; y < surface.Height(); ++y) {
    uint32_t* row = surface.Row(y);
    for (int32_t x = 0; x < surface.Width(); ++x, i += 3) row[x] = RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
  return true;
}

}  // namespace selvira
