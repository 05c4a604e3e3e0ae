/*
 * Converts between PNG files and TSurface through Cairo, and picks a decoder by file extension.
 * ReadPng gives Cairo bytes already read with ReadFileBytes through a stream callback. It then
 * turns each pixel into 0x00RRGGBB and sends low-alpha pixels to the colour key. WritePng copies
 * surface rows straight into an RGB24 image. ReadPicture sends .png to ReadPng and .bmp/.dib to
 * the framework decoders, and attaches the path to their errors.
 */
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "DxgTool.h"
#include "framework/Archive.h"
#include "framework/Dib.h"

namespace selvira::dxgtool {

namespace {
// Cairo reads the PNG from memory: the file itself goes through the checked
// reader (a regular file, never a blocking pipe).
struct TPngSource {
  // A reference to the caller's vector, so the source must not outlive it. ReadPng keeps both on
  // its own stack.
  const std::vector<uint8_t>& Bytes;
  size_t Pos = 0;
};
cairo_status_t ReadPngBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* src = static_cast<TPngSource*>(closure);
  // Comparing with the remaining byte count avoids overflow in Pos + length. A read past the end
  // returns an error, so a truncated PNG fails to load.
  if (length > src->Bytes.size() - src->Pos) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, src->Bytes.data() + src->Pos, length);
  src->Pos += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

TSurface ReadPng(const std::filesystem::path& path, uint32_t key) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  TPngSource source{bytes};
  cairo_surface_t* img = cairo_image_surface_create_from_png_stream(ReadPngBytes, &source);
  if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
    const std::string why = cairo_status_to_string(cairo_surface_status(img));
    cairo_surface_destroy(img);
    throw std::runtime_error("Cannot read PNG \"" + path.string() + "\". " + why);
  }
  cairo_surface_flush(img);
  const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
  const int stride = cairo_image_surface_get_stride(img);
  // Other formats, such as RGB24 for a PNG without alpha, have no alpha in the top byte. Their
  // pixels are treated as fully opaque.
  const bool alpha = cairo_image_surface_get_format(img) == CAIRO_FORMAT_ARGB32;
  const unsigned char* data = cairo_image_surface_get_data(img);
  TSurface s(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = alpha ? p >> 24 : 255;
      // An alpha of 127 becomes the key colour; an alpha of 128 keeps its colour.
      if (a < 128) {
        s.SetPixel(x, y, key & 0xFFFFFF);
        continue;
      }
      // Cairo keeps colour premultiplied by alpha: undo it.
      auto ch = [&](int shift) { return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
      s.SetPixel(x, y, (ch(16) << 16) | (ch(8) << 8) | ch(0));
    }
  }
  cairo_surface_destroy(img);
  return s;
}

void WritePng(const std::filesystem::path& path, const TSurface& surface) {
  // Cairo's RGB24 is the framework's pixel layout: 0x00RRGGBB in native order.
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface.Width(), surface.Height());
  // Flushing before writing to the pixel data and marking it dirty afterwards lets Cairo see the
  // direct writes.
  cairo_surface_flush(img);
  unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  for (int y = 0; y < surface.Height(); ++y)
    std::copy(surface.Row(y), surface.Row(y) + surface.Width(), reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)));
  cairo_surface_mark_dirty(img);
  // The status is kept so the surface is destroyed on both the success and the failure path.
  const cairo_status_t st = cairo_surface_write_to_png(img, path.c_str());
  cairo_surface_destroy(img);
  if (st != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("Cannot write PNG \"" + path.string() + "\". " + cairo_status_to_string(st));
}

TSurface ReadPicture(const std::filesystem::path& path, uint32_t key) {
  std::string ext = path.extension().string();
  // Lowercasing lets ".PNG" and ".Bmp" match.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return ReadPng(path, key);
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  try {
    if (ext == ".bmp") return DecodeBitmapFile(bytes);
    if (ext == ".dib") return DecodeDIB(bytes);
  } catch (const EArchiveError& e) {
    // The error is rethrown with this picture file's path, so the message names it.
    throw EArchiveError(e.Message(), path.string());
  }
  // Reached for any other extension, including none.
  throw std::runtime_error("Unknown picture file type \"" + path.string() + "\" (use .png, .bmp or .dib)");
}

}  // namespace selvira::dxgtool
