#include "framework/Archive.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "framework/ByteReader.h"
#include "framework/Dib.h"
#include "framework/Wave.h"
#include "platform/DataFile.h"

namespace selvira {

namespace {

std::string FullMessage(const std::string& message, const std::string& file, const std::string& item) {
  if (file.empty() && item.empty()) return message;
  std::string s = message + " (";
  if (!file.empty()) s += "file \"" + EscapeForMessage(file) + "\"";
  if (!item.empty()) s += std::string(file.empty() ? "" : ", ") + "item \"" + EscapeForMessage(item) + "\"";
  return s + ")";
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Value type bytes of the object stream.
enum : uint8_t {
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaString = 6,
  vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaLString = 12, vaCollection = 14,
};

[[noreturn]] void StreamReadError() { throw EReadError("Stream read error"); }
[[noreturn]] void InvalidFormat() { throw EReadError("Invalid stream format"); }
[[noreturn]] void InvalidValue() { throw EReadError("Invalid property value"); }

struct TFailRead {
  [[noreturn]] void operator()() const { StreamReadError(); }
};
using TReader = TByteReader<TFailRead>;

// One property value as read from the stream.
struct TValue {
  uint8_t Type = vaNull;
  int32_t Int = 0;
  std::string Text;                 // strings and identifiers
  std::span<const uint8_t> Binary;  // a view into the archive bytes
};

TValue ReadValue(TReader& r) {
  TValue v;
  v.Type = r.U8();
  switch (v.Type) {
    case vaInt8: v.Int = int8_t(r.U8()); break;
    case vaInt16: v.Int = int16_t(r.U16()); break;
    case vaInt32: v.Int = r.I32(); break;
    case vaString:
    case vaIdent: v.Text = r.ShortString(); break;
    case vaLString: v.Text = r.String(r.U32()); break;
    case vaFalse:
    case vaTrue: break;
    case vaBinary: v.Binary = r.Bytes(r.U32()); break;
    default: InvalidFormat();  // lists, collections or types these archives never hold
  }
  return v;
}

int32_t AsInt(const TValue& v) {
  if (v.Type != vaInt8 && v.Type != vaInt16 && v.Type != vaInt32) InvalidValue();
  return v.Int;
}
bool AsBool(const TValue& v) {
  if (v.Type != vaFalse && v.Type != vaTrue) InvalidValue();
  return v.Type == vaTrue;
}
const std::string& AsString(const TValue& v) {
  if (v.Type != vaString && v.Type != vaLString) InvalidValue();
  return v.Text;
}
std::span<const uint8_t> AsBinary(const TValue& v) {
  if (v.Type != vaBinary) InvalidValue();
  return v.Binary;
}

// A colour reference 0x00BBGGRR as the surface's 0x00RRGGBB.
uint32_t FromColorRef(uint32_t ref) {
  return ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
}

uint32_t AsColor(const TValue& v) {
  if (v.Type == vaIdent) {
    uint32_t rgb = 0;
    if (!ColorFromIdent(v.Text, rgb)) InvalidValue();
    return rgb;
  }
  return FromColorRef(uint32_t(AsInt(v)) & 0xFFFFFFu);
}

// The resource header: 0xFF, type 10 (16 bits), a zero-terminated name within
// the first 79 bytes, 16 bits of flags, then the stream's size (32 bits).
struct TResourceHeader {
  size_t Length = 0;        // bytes before the stream
  uint64_t StreamSize = 0;  // as declared
};

TResourceHeader ReadResourceHeader(std::span<const uint8_t> bytes) {
  const size_t headLen = std::min<size_t>(bytes.size(), 79);
  if (headLen < 3 || bytes[0] != 0xFF || bytes[1] != 10 || bytes[2] != 0) InvalidFormat();
  size_t n = 0;
  while (3 + n < headLen && bytes[3 + n] != 0) ++n;
  if (3 + n >= headLen) InvalidFormat();  // no terminator within the header
  TReader r(bytes, TFailRead{});
  r.Seek(n + 6);
  TResourceHeader h;
  h.StreamSize = r.U32();
  h.Length = n + 10;
  return h;
}

// The stream as the header declares it; an archive cut short is refused here
// rather than read up to wherever its list happens to break off.
std::span<const uint8_t> DeclaredStream(std::span<const uint8_t> bytes) {
  const TResourceHeader h = ReadResourceHeader(bytes);
  if (h.StreamSize > bytes.size() - h.Length)
    throw EReadError("Stream is shorter than its header declares (" + std::to_string(bytes.size() - h.Length) +
                     " of " + std::to_string(h.StreamSize) + " bytes)");
  return bytes.subspan(h.Length, size_t(h.StreamSize));
}

// Checks "TPF0" and the optional prefix; the reader is left at the root's class name.
void ReadStreamStart(TReader& r) {
  if (!r.Matches("TPF0", 4)) InvalidFormat();
  r.Skip(4);
  if ((r.Peek() & 0xF0) == 0xF0) {
    const uint8_t flags = r.U8() & 0x0F;
    if (flags & 2) AsInt(ReadValue(r));  // child position, unused
  }
}

// Reads the resource header and the stream up to the root's `List` collection,
// calls readItem(reader, props) for each item, then checks the ends.
// readItem gets each (name, value) of one item and returns when the item ends.
template <class OnItem>
void ReadArchive(std::span<const uint8_t> bytes, OnItem onItem) {
  TReader r(DeclaredStream(bytes), TFailRead{});
  ReadStreamStart(r);
  r.ShortString();  // class name, not checked against the receiving list
  r.ShortString();  // object name
  while (r.Peek() != vaNull) {
    const std::string prop = r.ShortString();
    if (!SameText(prop, "List")) throw EReadError("Property " + EscapeForMessage(prop) + " does not exist");
    if (r.U8() != vaCollection) InvalidValue();
    while (r.Peek() != vaNull) {
      const uint8_t t = r.Peek();
      if (t == vaInt8 || t == vaInt16 || t == vaInt32) ReadValue(r);  // optional item index
      if (r.U8() != vaList) InvalidFormat();
      onItem(r);
    }
    r.U8();  // end of the collection
  }
  r.U8();  // end of the root's properties
  if (r.U8() != vaNull) InvalidFormat();  // children: none in these archives
  // The stream ends with the root. Bytes left over mean a length inside was
  // damaged and the list ended early: refused, not half loaded.
  if (!r.AtEnd())
    throw EReadError("List ends " + std::to_string(r.Left()) + " bytes before the end of the stream");
}

// Reads one item's (name, value) pairs up to its closing 0 byte.
template <class OnProp>
void ReadItemProps(TReader& r, OnProp onProp) {
  while (r.Peek() != vaNull) {
    const std::string name = r.ShortString();
    onProp(name, ReadValue(r));
  }
  r.U8();
}

// Runs `body`, adding the file and item to any archive error it raises.
template <class Body>
auto WithContext(const std::string& file, const std::string& item, Body body) {
  try {
    return body();
  } catch (const EFOpenError&) {
    throw;
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(e.Message(), e.File().empty() ? file : e.File(), e.Item().empty() ? item : e.Item());
  } catch (const EWaveError& e) {
    throw EWaveError(e.Message(), e.File().empty() ? file : e.File(), e.Item().empty() ? item : e.Item());
  } catch (const EReadError& e) {
    throw EReadError(e.Message(), e.File().empty() ? file : e.File(), e.Item().empty() ? item : e.Item());
  }
}

}  // namespace

// Messages may quote bytes read from a file (a class or property name): they
// are escaped here, once for every error, so what() is never cut at a NUL and
// never drives the terminal.
EArchiveError::EArchiveError(std::string message, std::string file, std::string item)
    : std::runtime_error(FullMessage(EscapeForMessage(message), file, item)),
      Message_(EscapeForMessage(message)),
      File_(std::move(file)),
      Item_(std::move(item)) {}

EArchiveError EArchiveError::WithContext(const std::string& file, const std::string& item) const {
  return EArchiveError(Message_, File_.empty() ? file : File_, Item_.empty() ? item : Item_);
}

namespace {
[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
  throw EFOpenError("Cannot open file \"" + EscapeForMessage(path) + "\". " + reason);
}
}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  TDataFile file = ReadDataFile(path.string(), kMaxArchiveFileBytes);
  if (!file) CannotOpen(path.string(), file.Error);
  return std::move(file.Bytes);
}

std::vector<uint8_t> ReadArchiveFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  TDataFileReader file(name, kMaxArchiveFileBytes);
  if (!file.Ok()) CannotOpen(name, file.Error());
  // The header first: nothing larger than it declares is read or allocated.
  std::vector<uint8_t> bytes(size_t(std::min<uint64_t>(file.Size(), 79 + 10)));
  if (!file.ReadAt(0, bytes.data(), bytes.size())) CannotOpen(name, file.Error());
  const uint64_t total = WithContext(name, {}, [&] {
    const TResourceHeader h = ReadResourceHeader(bytes);
    const uint64_t declared = h.Length + h.StreamSize;
    if (declared > file.Size())
      throw EReadError("Stream is shorter than its header declares (file of " + std::to_string(file.Size()) +
                       " bytes, " + std::to_string(declared) + " declared)");
    return declared;
  });
  bytes.resize(size_t(total));
  if (!file.ReadAt(0, bytes.data(), bytes.size())) CannotOpen(name, file.Error());
  return bytes;
}

std::vector<TArchivePicture> ReadPictureArchive(std::span<const uint8_t> bytes, const std::string& fileName) {
  std::vector<TArchivePicture> items;
  std::string current;  // name of the item being read, for messages
  WithContext(fileName, {}, [&] {
    ReadArchive(bytes, [&](TReader& r) {
      TArchivePicture item;
      std::optional<std::span<const uint8_t>> data;
      current = "#" + std::to_string(items.size());
      WithContext({}, current, [&] {
        ReadItemProps(r, [&](const std::string& name, const TValue& v) {
          if (SameText(name, "Name")) item.Name = AsString(v), current = item.Name;
          else if (SameText(name, "PatternHeight")) item.PatternHeight = AsInt(v);
          else if (SameText(name, "PatternWidth")) item.PatternWidth = AsInt(v);
          else if (SameText(name, "SkipHeight")) item.SkipHeight = AsInt(v);
          else if (SameText(name, "SkipWidth")) item.SkipWidth = AsInt(v);
          else if (SameText(name, "SystemMemory")) item.SystemMemory = AsBool(v);
          else if (SameText(name, "Transparent")) item.Transparent = AsBool(v);
          else if (SameText(name, "TransparentColor")) item.TransparentColor = AsColor(v);
          else if (SameText(name, "Picture.Data")) data = AsBinary(v);
          else throw EReadError("Property " + EscapeForMessage(name) + " does not exist");
        });
      });
      // Decoded once the item is complete, so errors can name it.
      if (data) WithContext({}, current, [&] { item.Picture = DecodePictureData(*data); });
      items.push_back(std::move(item));
    });
  });
  return items;
}

std::vector<TArchiveWave> ReadWaveArchive(std::span<const uint8_t> bytes, const std::string& fileName) {
  std::vector<TArchiveWave> items;
  std::string current;
  WithContext(fileName, {}, [&] {
    ReadArchive(bytes, [&](TReader& r) {
      TArchiveWave item;
      current = "#" + std::to_string(items.size());
      WithContext({}, current, [&] {
        ReadItemProps(r, [&](const std::string& name, const TValue& v) {
          if (SameText(name, "Name")) item.Name = AsString(v), current = item.Name;
          else if (SameText(name, "Looped")) item.Looped = AsBool(v);
          else if (SameText(name, "MaxPlayingCount")) item.MaxPlayingCount = AsInt(v);
          else if (SameText(name, "Wave.WAVE")) {
            auto riff = AsBinary(v);
            item.Riff.assign(riff.begin(), riff.end());
          } else throw EReadError("Property " + EscapeForMessage(name) + " does not exist");
        });
      });
      // A sound must be playable: check its RIFF and format now, naming the item.
      if (!item.Riff.empty()) WithContext({}, current, [&] { CheckWaveFormat(ParseWave(item.Riff).Format); });
      items.push_back(std::move(item));
    });
  });
  return items;
}

std::string ArchiveClassName(std::span<const uint8_t> bytes) {
  TReader r(DeclaredStream(bytes), TFailRead{});
  ReadStreamStart(r);
  return r.ShortString();
}

std::vector<TArchivePicture> LoadPictureArchive(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadArchiveFile(path);
  return ReadPictureArchive(bytes, path.string());
}

std::vector<TArchiveWave> LoadWaveArchive(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadArchiveFile(path);
  return ReadWaveArchive(bytes, path.string());
}

bool ColorFromIdent(const std::string& ident, uint32_t& rgb) {
  struct TNamedColor {
    const char* Name;
    uint32_t Rgb;  // 0x00RRGGBB
  };
  // The standard colours, the extended four, and the system colours in the
  // classic Windows scheme (what GetSysColor gives on a default desktop).
  static constexpr TNamedColor kColors[] = {
      {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000}, {"clOlive", 0x808000},
      {"clNavy", 0x000080}, {"clPurple", 0x800080}, {"clTeal", 0x008080}, {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000}, {"clLime", 0x00FF00}, {"clYellow", 0xFFFF00},
      {"clBlue", 0x0000FF}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF}, {"clWhite", 0xFFFFFF},
      {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},
      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
      // clNone and clDefault are not colours; as a key they keep their low 24 bits.
      {"clNone", 0xFFFFFF}, {"clDefault", 0x000000},
      {"clScrollBar", 0xD4D0C8}, {"clBackground", 0x3A6EA5}, {"clActiveCaption", 0x0A246A},
      {"clInactiveCaption", 0x808080}, {"clMenu", 0xD4D0C8}, {"clWindow", 0xFFFFFF},
      {"clWindowFrame", 0x000000}, {"clMenuText", 0x000000}, {"clWindowText", 0x000000},
      {"clCaptionText", 0xFFFFFF}, {"clActiveBorder", 0xD4D0C8}, {"clInactiveBorder", 0xD4D0C8},
      {"clAppWorkSpace", 0x808080}, {"clHighlight", 0x0A246A}, {"clHighlightText", 0xFFFFFF},
      {"clBtnFace", 0xD4D0C8}, {"clBtnShadow", 0x808080}, {"clGrayText", 0x808080},
      {"clBtnText", 0x000000}, {"clInactiveCaptionText", 0xD4D0C8}, {"clBtnHighlight", 0xFFFFFF},
      {"cl3DDkShadow", 0x404040}, {"cl3DLight", 0xD4D0C8}, {"clInfoText", 0x000000},
      {"clInfoBk", 0xFFFFE1}, {"clHotLight", 0x000080}, {"clGradientActiveCaption", 0xA6CAF0},
      {"clGradientInactiveCaption", 0xC0C0C0}, {"clMenuHighlight", 0x316AC5}, {"clMenuBar", 0xD4D0C8},
  };
  for (const TNamedColor& c : kColors)
    if (SameText(ident, c.Name)) {
      rgb = c.Rgb;
      return true;
    }
  return false;
}

}  // namespace selvira
