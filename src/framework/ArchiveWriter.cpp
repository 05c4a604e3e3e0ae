// Archive writer: the mirror image of the reader in Archive.cpp. Output is
// deterministic (same items, same bytes) and holds only what differs from the
// item defaults, so a written archive reads back to the same items.
#include "framework/ArchiveWriter.h"

#include <cerrno>
#include <cctype>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace selvira {
namespace {

// Value type bytes of the object stream.
enum : uint8_t {
  // Value type bytes: one goes before each value, and vaNull ends a list of properties, items or
  // children.
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaString = 6,
  vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaLString = 12, vaCollection = 14,
};

// Builds the stream in memory, writing every multi-byte integer low byte first.
class TStreamOut {
 public:
  std::vector<uint8_t> Bytes;

  void U8(uint8_t v) { Bytes.push_back(v); }
  // Low byte first: the header's 0x1030 is written as the bytes 30 10.
  void U16(uint16_t v) { U8(uint8_t(v)); U8(uint8_t(v >> 8)); }
  void U32(uint32_t v) { U16(uint16_t(v)); U16(uint16_t(v >> 16)); }
  void Raw(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    Bytes.insert(Bytes.end(), b, b + n);
  }
  void ShortString(const std::string& s) {
    // The length prefix is one byte, so a longer name throws rather than being cut short; the
    // message quotes the first 40 characters.
    if (s.size() > 255) throw std::runtime_error("Name too long for the archive: " + s.substr(0, 40));
    U8(uint8_t(s.size()));
    Raw(s.data(), s.size());
  }
  void PropName(const char* name) { ShortString(name); }

  // Integers take the smallest of the three encodings that holds them.
  void IntValue(int32_t v) {
    // The smallest encoding that fits: 100 becomes 02 64, 200 becomes 03 C8 00, and 40000 becomes
    // 04 40 9C 00 00.
    if (v >= -128 && v <= 127) { U8(vaInt8); U8(uint8_t(int8_t(v))); }
    else if (v >= -32768 && v <= 32767) { U8(vaInt16); U16(uint16_t(int16_t(v))); }
    else { U8(vaInt32); U32(uint32_t(v)); }
  }
  void StringValue(const std::string& s) {
    // Strings of up to 255 bytes get the one-byte length form; longer ones get vaLString with a
    // 32-bit length.
    if (s.size() <= 255) { U8(vaString); ShortString(s); }
    else { U8(vaLString); U32(uint32_t(s.size())); Raw(s.data(), s.size()); }
  }
  void BoolValue(bool v) { U8(v ? vaTrue : vaFalse); }
  void BinaryValue(const std::vector<uint8_t>& data) {
    U8(vaBinary);
    U32(uint32_t(data.size()));
    Raw(data.data(), data.size());
  }
};

// A whole 24-bit bottom-up Windows bitmap file of the surface.
std::vector<uint8_t> Bmp24(const TSurface& s) {
  // Each BMP row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, padded to 16.
  const uint32_t stride = (uint32_t(s.Width()) * 3 + 3) & ~3u;
  const uint32_t imageSize = stride * uint32_t(s.Height());
  TStreamOut o;
  o.U8('B'); o.U8('M');
  // File size: the 14-byte file header, the 40-byte info header, then the pixels, which therefore
  // start at offset 54.
  o.U32(14 + 40 + imageSize);
  o.U32(0);
  o.U32(14 + 40);
  o.U32(40);
  o.U32(uint32_t(s.Width()));
  // A positive height marks the bitmap as bottom-up, which is why rows are written from the last
  // one up.
  o.U32(uint32_t(s.Height()));
  o.U16(1);
  o.U16(24);
  o.U32(0);
  o.U32(imageSize);
  // Resolution of 2835 pixels per metre, about 72 dpi; the colour-count fields after it stay 0.
  o.U32(2835); o.U32(2835);
  o.U32(0); o.U32(0);
  for (int32_t y = s.Height() - 1; y >= 0; --y) {
    const uint32_t* row = s.Row(y);
    for (int32_t x = 0; x < s.Width(); ++x) {
      // Each 0x00RRGGBB pixel is stored in blue, green, red byte order.
      o.U8(uint8_t(row[x])); o.U8(uint8_t(row[x] >> 8)); o.U8(uint8_t(row[x] >> 16));
    }
    for (uint32_t p = uint32_t(s.Width()) * 3; p < stride; ++p) o.U8(0);
  }
  return std::move(o.Bytes);
}

// Resource header + "TPF0" stream around a collection property `List`.
template <class Items, class WriteItem>
std::vector<uint8_t> WriteArchive(const char* className, const Items& items, WriteItem writeItem) {
  TStreamOut stream;
  // Signature, root class name, empty object name, then the root's single property List.
  stream.Raw("TPF0", 4);
  stream.ShortString(className);
  stream.ShortString("");  // object name
  stream.PropName("List");
  stream.U8(vaCollection);
  for (const auto& item : items) {
    // vaList opens one collection item.
    stream.U8(vaList);
    writeItem(stream, item);
    stream.U8(vaNull);  // end of the item's properties
  }
  stream.U8(vaNull);  // end of the collection
  stream.U8(vaNull);  // end of the root's properties
  stream.U8(vaNull);  // end of the (empty) children list

  TStreamOut file;
  // Resource header: 0xFF followed by type 10, then the upper-cased class name ending in a zero
  // byte, a flags word, and the stream size.
  file.U8(0xFF);
  file.U16(10);
  std::string resName = className;
  for (char& c : resName) c = char(std::toupper(static_cast<unsigned char>(c)));
  file.Raw(resName.c_str(), resName.size() + 1);
  file.U16(0x1030);
  // The declared size lets ReadArchiveFile refuse a truncated file before it allocates anything.
  file.U32(uint32_t(stream.Bytes.size()));
  file.Raw(stream.Bytes.data(), stream.Bytes.size());
  return std::move(file.Bytes);
}

}  // namespace

std::vector<uint8_t> WritePictureArchive(const std::vector<TPictureItemDesc>& items) {
  return WriteArchive("TPictureCollectionComponent", items, [](TStreamOut& o, const TPictureItemDesc& it) {
    // Properties are written in a fixed order, and only when they differ from the TArchivePicture
    // defaults, so the same items always give the same bytes.
    if (!it.Name.empty()) { o.PropName("Name"); o.StringValue(it.Name); }
    if (it.PatternHeight != 0) { o.PropName("PatternHeight"); o.IntValue(it.PatternHeight); }
    if (it.PatternWidth != 0) { o.PropName("PatternWidth"); o.IntValue(it.PatternWidth); }
    // Picture.Data holds the class name "TBitmap", a 32-bit length, and then the whole BMP file.
    if (it.Picture.Exists()) {
      TStreamOut data;
      data.ShortString("TBitmap");
      std::vector<uint8_t> bmp = Bmp24(it.Picture);
      data.U32(uint32_t(bmp.size()));
      data.Raw(bmp.data(), bmp.size());
      o.PropName("Picture.Data");
      o.BinaryValue(data.Bytes);
    }
    if (it.SkipHeight != 0) { o.PropName("SkipHeight"); o.IntValue(it.SkipHeight); }
    if (it.SkipWidth != 0) { o.PropName("SkipWidth"); o.IntValue(it.SkipWidth); }
    if (it.SystemMemory) { o.PropName("SystemMemory"); o.BoolValue(true); }
    if (!it.Transparent) { o.PropName("Transparent"); o.BoolValue(false); }
    // Only the low 24 bits count; black (0) is the default and is left out.
    if ((it.TransparentColor & 0xFFFFFFu) != 0) {
      // Stored as a colour reference: 0x00BBGGRR.
      const uint32_t c = it.TransparentColor;
      // Red and blue are swapped: 0x00112233 is stored as 0x00332211.
      const uint32_t ref = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
      o.PropName("TransparentColor");
      o.IntValue(int32_t(ref));
    }
  });
}

std::vector<uint8_t> WriteWaveArchive(const std::vector<TWaveItemDesc>& items) {
  return WriteArchive("TWaveCollectionComponent", items, [](TStreamOut& o, const TWaveItemDesc& it) {
    if (it.Looped) { o.PropName("Looped"); o.BoolValue(true); }
    if (it.MaxPlayingCount != 0) { o.PropName("MaxPlayingCount"); o.IntValue(it.MaxPlayingCount); }
    if (!it.Name.empty()) { o.PropName("Name"); o.StringValue(it.Name); }
    // The wave data is written even when Riff is empty.
    o.PropName("Wave.WAVE");
    o.BinaryValue(it.Riff);
  });
}

void SaveBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // A failure to create the folder is ignored here; opening the file then fails with its own
  // message.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("Cannot create file \"" + path.string() + "\". " + std::strerror(errno));
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The stream is closed before the final check so that a failed flush is also reported.
  f.close();
  if (!f) throw std::runtime_error("Cannot write file \"" + path.string() + "\". " + std::strerror(errno));
}

}  // namespace selvira
