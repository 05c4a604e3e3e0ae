// The archive reader: header, object stream, every value encoding, item
// properties, errors naming file and item, and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/Archive.h"
#include "framework/ArchiveWriter.h"
#include "framework/Wave.h"
#include "support/FrameworkFixtures.h"

namespace selvira::test {
namespace {

// A 2×1 picture at three bytes per pixel: its 6 bytes of pixels are padded to 8, because each row
// is a multiple of 4 bytes long. Bytes 30 20 10 are stored blue first and read back as 0x102030.
std::vector<uint8_t> SmallBmp() {
  TDibSpec d;
  d.Width = 2;
  d.Height = 1;
  d.Pixels = {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0};  // BGR BGR + pad
  return MakeBmpFile(d);
}

// The message of the archive error `f` raises ("" when it raises none).
template <class F>
std::string ErrorOf(F f) {
  // Only archive errors are caught, so any other exception fails the calling test. Message() is
  // the bare text without the file and item that what() appends, as the two checks against the
  // same error further down show.
  try {
    f();
  } catch (const EArchiveError& e) {
    return e.Message();
  }
  return "";
}

// Item a leaves its skips, Transparent and TransparentColor unset, so the reads of items[0] show
// the defaults: 0, true and 0.
TEST(ArchiveReader, WrittenArchiveReadsBackWithEveryProperty) {
  TPictureItemDesc a;
  a.Name = "EngineFireR";
  a.Picture = Numbered(12, 5);
  a.PatternWidth = 3;
  a.PatternHeight = 5;
  TPictureItemDesc b;
  b.Name = "Panels";
  b.Picture = Numbered(7, 3);
  b.SkipWidth = 2;
  b.SkipHeight = 300;  // a 16-bit integer
  b.PatternWidth = -70000;  // a 32-bit integer
  b.SystemMemory = true;
  b.Transparent = false;
  b.TransparentColor = 0x12AB34;
  const auto items = ReadPictureArchive(WritePictureArchive({a, b}));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Name, "EngineFireR");
  EXPECT_EQ(items[0].PatternWidth, 3);
  EXPECT_EQ(items[0].PatternHeight, 5);
  EXPECT_EQ(items[0].SkipWidth, 0);
  EXPECT_TRUE(items[0].Transparent);
  EXPECT_EQ(items[0].TransparentColor, 0u);
  ASSERT_EQ(items[0].Picture.Width(), 12);
  // Every pixel is compared, so swapped rows or swapped channels are caught and not only a wrong
  // size.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(items[0].Picture.Pixel(x, y), NumberedPixel(x, y));
  EXPECT_EQ(items[1].Name, "Panels");
  EXPECT_EQ(items[1].SkipWidth, 2);
  EXPECT_EQ(items[1].SkipHeight, 300);
  EXPECT_EQ(items[1].PatternWidth, -70000);
  EXPECT_TRUE(items[1].SystemMemory);
  EXPECT_FALSE(items[1].Transparent);
  EXPECT_EQ(items[1].TransparentColor, 0x12AB34u);
  EXPECT_EQ(items[1].Picture.Pixel(6, 2), NumberedPixel(6, 2));
}

TEST(ArchiveReader, SoundArchiveReadsBack) {
  TWave w;
  // The byte rate equals the rate times the block size: 44100 × 4 = 176400. The block size of 4 is
  // 2 channels of 16 bits.
  w.Format = {1, 2, 44100, 176400, 4, 16, {}};
  w.Data = {1, 2, 3, 4, 5, 6, 7, 8};
  TWaveItemDesc plain{"Shot", WriteWaveFile(w), false, 0};
  TWaveItemDesc looped{"Engine", WriteWaveFile(w), true, 3};
  const auto items = ReadWaveArchive(WriteWaveArchive({plain, looped}), "Sounds.dxw");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Name, "Shot");
  EXPECT_FALSE(items[0].Looped);
  EXPECT_EQ(items[0].MaxPlayingCount, 0);
  // The wave bytes come back exactly as written; the looped item is also parsed to confirm that
  // its samples survive.
  EXPECT_EQ(items[0].Riff, plain.Riff);
  EXPECT_TRUE(items[1].Looped);
  EXPECT_EQ(items[1].MaxPlayingCount, 3);
  EXPECT_EQ(ParseWave(items[1].Riff).Data, w.Data);
}

TEST(ArchiveReader, ItemsReadTheSameWithOrWithoutIndexAndPrefix) {
  TStream item;
  item.Prop("Name").Str("Player").Prop("PatternWidth").Int8(1).Prop("Picture.Data").Binary(BitmapData(SmallBmp()));
  // All five variants must yield the same two items. The last one uses a different class name, so
  // a picture archive is read whatever class name its root gives.
  const std::vector<std::vector<uint8_t>> variants = {
      ArchiveOf({item, item}),
      ArchiveOf({item, item}, "TPictureCollectionComponent", {}, /*withIndex=*/true),
      ArchiveOf({item, item}, "TPictureCollectionComponent", {0xF1}),
      // Flag bit 1 (value 2): an integer (the child position) follows the prefix.
      ArchiveOf({item, item}, "TPictureCollectionComponent", {0xF2, 3, 0x34, 0x12}),
      ArchiveOf({item, item}, "AnyClassName", {0xF6, 2, 7}, true),
  };
  // SCOPED_TRACE(v) names the variant that failed.
  for (size_t v = 0; v < variants.size(); ++v) {
    SCOPED_TRACE(v);
    const auto items = ReadPictureArchive(variants[v]);
    ASSERT_EQ(items.size(), 2u);
    for (const auto& it : items) {
      EXPECT_EQ(it.Name, "Player");
      EXPECT_EQ(it.PatternWidth, 1);
      ASSERT_EQ(it.Picture.Width(), 2);
      EXPECT_EQ(it.Picture.Pixel(0, 0), 0x102030u);
      EXPECT_EQ(it.Picture.Pixel(1, 0), 0x405060u);
    }
  }
}

// Each width is checked at both signs. The same encoded value goes to two properties, so the
// reader must decode it again for each property.
TEST(ArchiveReader, IntegerPropertiesTakeAllThreeEncodings) {
  struct TCase {
    TStream Value;
    int32_t Expected;
  };
  std::vector<TCase> cases;
  cases.push_back({TStream().Int8(-5), -5});
  cases.push_back({TStream().Int8(127), 127});
  cases.push_back({TStream().Int16(-300), -300});
  cases.push_back({TStream().Int16(30000), 30000});
  cases.push_back({TStream().Int32(-100000), -100000});
  cases.push_back({TStream().Int32(7), 7});
  for (const TCase& c : cases) {
    TStream item;
    // Raw copies the already encoded value bytes straight after the property name.
    item.Prop("SkipWidth").Raw(c.Value.B).Prop("SkipHeight").Raw(c.Value.B);
    const auto items = ReadPictureArchive(ArchiveOf({item}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].SkipWidth, c.Expected);
    EXPECT_EQ(items[0].SkipHeight, c.Expected);
  }
}

// 300 characters do not fit a one-byte length, so the long-string form is needed. The lower-case
// "name" and the upper-case "TRANSPARENT" check that property names are matched ignoring case.
TEST(ArchiveReader, NamesAsShortOrLongStringsAndPropertyNamesIgnoreCase) {
  TStream a, b;
  a.Prop("Name").Str("Short");
  const std::string longName(300, 'x');
  b.Prop("name").LStr(longName).Prop("TRANSPARENT").Bool(false);
  const auto items = ReadPictureArchive(ArchiveOf({a, b}));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Name, "Short");
  EXPECT_EQ(items[1].Name, longName);
  EXPECT_FALSE(items[1].Transparent);
}

TEST(ArchiveReader, TransparentColorAsColourReferenceOrIdentifier) {
  struct TCase {
    TStream Value;
    uint32_t Rgb;
  };
  std::vector<TCase> cases;
  // A colour reference keeps red in its low byte; the top byte is dropped.
  cases.push_back({TStream().Int32(0x00FF0000), 0x0000FF});
  cases.push_back({TStream().Int32(0x0000FF), 0xFF0000});
  // Bytes 56 34 12 run from red to blue: red 0x56, green 0x34, blue 0x12, giving 0x563412, and the
  // top byte 0x7F is dropped.
  cases.push_back({TStream().Int32(0x7F123456), 0x563412});
  cases.push_back({TStream().Int8(0), 0x000000});
  // Names match ignoring case ("clbtnface", "CLFUCHSIA"), and each maps to the fixed RGB value
  // listed with it.
  const std::pair<const char*, uint32_t> idents[] = {
      {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000},   {"clOlive", 0x808000},
      {"clNavy", 0x000080},  {"clPurple", 0x800080}, {"clTeal", 0x008080},    {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},   {"clLime", 0x00FF00},    {"clYellow", 0xFFFF00},
      {"clBlue", 0x0000FF},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},   {"clWhite", 0xFFFFFF},
      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
      {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080}, {"clbtnface", 0xD4D0C8}, {"CLFUCHSIA", 0xFF00FF},
  };
  for (const auto& [name, rgb] : idents) cases.push_back({TStream().Ident(name), rgb});
  for (const TCase& c : cases) {
    TStream item;
    item.Prop("TransparentColor").Raw(c.Value.B);
    const auto items = ReadPictureArchive(ArchiveOf({item}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].TransparentColor, c.Rgb);
  }
}

// An empty Picture.Data gives a picture whose Exists() is false rather than an error.
TEST(ArchiveReader, MissingSkipsAreZeroAndEmptyDataIsAnEmptyPicture) {
  TStream item;
  item.Prop("Name").Str("Null").Prop("Picture.Data").Binary({});
  const auto items = ReadPictureArchive(ArchiveOf({item}));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].SkipWidth, 0);
  EXPECT_EQ(items[0].SkipHeight, 0);
  EXPECT_FALSE(items[0].Picture.Exists());
}

TEST(ArchiveReader, ErrorsCarryTheFrameworkMessage) {
  TStream good;
  good.Prop("Name").Str("A");
  std::vector<uint8_t> notFF = ArchiveOf({good});
  notFF[0] = 0xFE;
  std::vector<uint8_t> wrongType = ArchiveOf({good});
  wrongType[1] = 11;
  std::vector<uint8_t> wrongSignature = ArchiveOf({good});
  // The offset skips 3 leading bytes, the 27-letter class name and its terminator (28), six more
  // header bytes and the first three signature letters.
  wrongSignature[3 + 28 + 6 + 3] = '1';  // "TPF0" -> "TPF1"
  TStream unknown;
  // "Colour" is not one of the item's properties, so the item is refused.
  unknown.Prop("Colour").Int8(1);
  TStream badDib;
  badDib.Prop("Name").Str("Broken").Prop("Picture.Data").Binary(DibData({1, 2, 3}));
  TStream wrongValue;
  // Transparent accepts only a boolean value, so an integer is refused even when it is 1.
  wrongValue.Prop("Transparent").Int8(1);
  TStream unknownColour;
  unknownColour.Prop("TransparentColor").Ident("clChartreuse");

  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    std::string Message;
  } cases[] = {
      {"first byte not 0xFF", notFF, "Invalid stream format"},
      {"resource type not 10", wrongType, "Invalid stream format"},
      {"signature", wrongSignature, "Invalid stream format"},
      {"empty file", {}, "Invalid stream format"},
      {"unknown property", ArchiveOf({unknown}), "Property Colour does not exist"},
      {"undecodable bitmap", ArchiveOf({badDib}), "DIB is invalid"},
      {"bool property given an integer", ArchiveOf({wrongValue}), "Invalid property value"},
      {"unknown colour name", ArchiveOf({unknownColour}), "Invalid property value"},
  };
  // Only the bare message is compared. The file name passed in does not change it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ErrorOf([&] { ReadPictureArchive(c.Bytes, "x.dxg"); }), c.Message);
  }
  // The root knows only `List`.
  std::vector<uint8_t> otherRoot = ArchiveOf({});
  // A length byte of 4 precedes the name, so at[1] is the 'L', and replacing it spells "Mist".
  const std::string list = "\x04List";
  auto at = std::search(otherRoot.begin(), otherRoot.end(), list.begin(), list.end());
  at[1] = 'M';
  EXPECT_EQ(ErrorOf([&] { ReadPictureArchive(otherRoot); }), "Property Mist does not exist");
}

// The damaged item is the second one, so the error must name "Player", not the first item "Fine".
TEST(ArchiveReader, ErrorsNameTheFileAndTheItem) {
  TStream good, bad;
  good.Prop("Name").Str("Fine");
  bad.Prop("Name").Str("Player").Prop("Picture.Data").Binary(DibData({40, 0, 0, 0}));
  try {
    ReadPictureArchive(ArchiveOf({good, bad}), "Data/Res/Res2.dxg");
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "DIB is invalid");
    EXPECT_EQ(e.File(), "Data/Res/Res2.dxg");
    EXPECT_EQ(e.Item(), "Player");
    EXPECT_STREQ(e.what(), "DIB is invalid (file \"Data/Res/Res2.dxg\", item \"Player\")");
  }
  // A bad wave is found while reading its archive, not later when played.
  TStream wave;
  // The chunk starts "RIFX" rather than "RIFF".
  wave.Prop("Name").Str("Boom").Prop("Wave.WAVE").Binary({'R', 'I', 'F', 'X', 0, 0, 0, 0});
  try {
    ReadWaveArchive(ArchiveOf({wave}, "TWaveCollectionComponent"), "Sounds.dxw");
    FAIL() << "no error";
  } catch (const EWaveError& e) {
    EXPECT_EQ(e.Message(), "Wave is invalid");
    EXPECT_EQ(e.Item(), "Boom");
    EXPECT_EQ(e.File(), "Sounds.dxw");
  }
}

TEST(ArchiveReader, MissingFileNamesPathAndReason) {
  const std::string path = "/nonexistent-dir/Res1.dxg";
  try {
    LoadPictureArchive(path);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    // The fixed prefix `Cannot open file "` plus `". ` is 21 characters. A message longer than
    // path + 21 therefore carries at least one character of reason.
    EXPECT_EQ(e.Message().rfind("Cannot open file \"" + path + "\". ", 0), 0u) << e.Message();
    EXPECT_GT(e.Message().size(), path.size() + 21);  // a reason follows
  }
  // A directory cannot be opened as a file either, and it raises the same error.
  EXPECT_THROW(LoadWaveArchive(std::filesystem::temp_directory_path()), EFOpenError);
}

TEST(ArchiveReader, LoadsFromFileWrittenBySaveBytes) {
  const auto dir = std::filesystem::temp_directory_path() / "selvira-archive-test" / "Data" / "Res";
  // Both the start and the end clear the whole selvira-archive-test folder, so files left by an
  // earlier run do not change the result.
  std::filesystem::remove_all(dir.parent_path().parent_path());
  TPictureItemDesc a;
  a.Name = "SkyTile";
  a.Picture = Numbered(3, 2);
  SaveBytes(dir / "Res2.dxg", WritePictureArchive({a}));  // creates the folders
  const auto items = LoadPictureArchive(dir / "Res2.dxg");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Picture.Pixel(2, 1), NumberedPixel(2, 1));
  std::filesystem::remove_all(dir.parent_path().parent_path());
}

// Every prefix of a valid archive is damaged somewhere; each must raise an
// archive error, never crash or read past its end (the sanitizer build checks).
TEST(ArchiveReader, EveryTruncationRaisesAnArchiveError) {
  TPictureItemDesc a;
  a.Name = "Player";
  a.Picture = Numbered(5, 3);
  a.PatternWidth = 5;
  a.TransparentColor = 0x102030;
  const std::vector<uint8_t> full = WritePictureArchive({a, a});
  // This runs from the empty prefix up to one byte short. The full archive is then read at the end
  // to show that only the cut made the difference.
  for (size_t n = 0; n < full.size(); ++n) {
    const std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
    EXPECT_THROW(ReadPictureArchive(cut), EArchiveError) << "length " << n;
  }
  EXPECT_EQ(ReadPictureArchive(full).size(), 2u);
}

TEST(ArchiveReader, OverlongLengthsAreRejected) {
  // A binary whose length claims more than the file holds.
  TStream item;
  // The length claims nearly 2 GiB while only one byte follows it.
  item.Prop("Picture.Data").U8(10).U32(0x7FFFFFF0).U8(1);
  EXPECT_EQ(ErrorOf([&] { ReadPictureArchive(ArchiveOf({item})); }), "Stream read error");
  // A resource name without its terminator inside the header.
  std::vector<uint8_t> noEnd(100, 'A');
  // The first two bytes pass the header checks, but the 'A's never reach a terminator within the
  // 100 bytes.
  noEnd[0] = 0xFF, noEnd[1] = 10, noEnd[2] = 0;
  EXPECT_EQ(ErrorOf([&] { ReadPictureArchive(noEnd); }), "Invalid stream format");
}

}  // namespace
}  // namespace selvira::test
