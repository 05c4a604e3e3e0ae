// The module writer behind the generated music, checked on tiny modules that
// libxmp reads back: header fields, every packing of a pattern cell, 16-bit
// samples stored as wrapping deltas, loops in frames, and refusal of modules
// some player would reject.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The writer is build-time tooling, not part of the game library.
#include "../../../tools/assets/XmWriter.cpp"

namespace selvira::assets::xm {
namespace {

TModule Tiny() {
  TModule m;
  m.Name = "tiny";
  m.Channels = 2;
  m.Speed = 5;
  m.Bpm = 133;
  m.Orders = {0, 0};
  m.RestartPosition = 1;
  TPattern p;
  p.Rows = 4;
  p.Cells.resize(8);
  m.Patterns.push_back(p);
  TInstrument ins;
  ins.Name = "beep";
  ins.Sample.Data = {0, 100, -100, 0};
  m.Instruments.push_back(ins);
  return m;
}

class TRead {
 public:
  explicit TRead(const std::vector<uint8_t>& bytes) : Ctx_(xmp_create_context()) {
    Result = xmp_load_module_from_memory(Ctx_, const_cast<uint8_t*>(bytes.data()), long(bytes.size()));
    if (Result == 0) xmp_get_module_info(Ctx_, &Info);
  }
  ~TRead() {
    if (Result == 0) xmp_release_module(Ctx_);
    xmp_free_context(Ctx_);
  }
  TRead(const TRead&) = delete;
  TRead& operator=(const TRead&) = delete;
  const xmp_event& Event(int pattern, int row, int channel) const {
    const xmp_module* mod = Info.mod;
    return mod->xxt[mod->xxp[pattern]->index[channel]]->event[row];
  }

  int Result = -1;
  xmp_module_info Info{};

 private:
  xmp_context Ctx_;
};

TEST(XmWriter, HeaderFieldsReadBack) {
  TRead r(WriteXm(Tiny()));
  ASSERT_EQ(r.Result, 0);
  const xmp_module* mod = r.Info.mod;
  EXPECT_STREQ(mod->name, "tiny");
  EXPECT_EQ(mod->chn, 2);
  EXPECT_EQ(mod->spd, 5);
  EXPECT_EQ(mod->bpm, 133);
  EXPECT_EQ(mod->len, 2);
  EXPECT_EQ(mod->rst, 1);
  EXPECT_EQ(mod->ins, 1);
  EXPECT_STREQ(mod->xxi[0].name, "beep");
}

// Each combination of fields packs differently (all five are written unpacked).
TEST(XmWriter, EveryCellPackingReadsBack) {
  struct TCase {
    TCell Cell;
    uint8_t Note, Ins, Vol, Fxt, Fxp;  // as libxmp reports them
  };
  const TCase cases[] = {
      {{49, 1, 0x30, kFxSetVolume, 0x20}, 49 + 12, 1, 0x21, kFxSetVolume, 0x20},  // everything
      {{1, 0, 0, 0, 0}, 1 + 12, 0, 0, 0, 0},                                     // lowest note only
      {{96, 1, 0, 0, 0}, 96 + 12, 1, 0, 0, 0},                                   // highest note
      {{kKeyOff, 0, 0, 0, 0}, XMP_KEY_OFF, 0, 0, 0, 0},
      {{0, 0, 0x50, 0, 0}, 0, 0, 0x41, 0, 0},                                    // volume column only
      {{0, 0, 0, kFxSetVolume, 0}, 0, 0, 0, kFxSetVolume, 0},                    // C00: type without param
      {{0, 0, 0, kFxPositionJump, 3}, 0, 0, 0, kFxPositionJump, 3},
      {{0, 0, 0, 0, 0}, 0, 0, 0, 0, 0},                                          // empty
  };
  for (const TCase& c : cases) {
    TModule m = Tiny();
    m.Orders = {0};
    m.RestartPosition = 0;
    if (c.Cell.Effect == kFxPositionJump) m.Orders = {0, 0, 0, 0};
    m.Patterns[0].Cells[5] = c.Cell;  // row 2, channel 1, between empty cells
    TRead r(WriteXm(m));
    ASSERT_EQ(r.Result, 0);
    const xmp_event& e = r.Event(0, 2, 1);
    SCOPED_TRACE(testing::Message() << "note " << int(c.Cell.Note) << " fx " << int(c.Cell.Effect));
    EXPECT_EQ(e.note, c.Note);
    EXPECT_EQ(e.ins, c.Ins);
    EXPECT_EQ(e.vol, c.Vol);
    EXPECT_EQ(e.fxt, c.Fxt);
    EXPECT_EQ(e.fxp, c.Fxp);
    // The neighbours stay empty: the packed size and layout line up.
    for (int cell : {4, 6, 7}) {
      const xmp_event& n = r.Event(0, cell / 2, cell % 2);
      EXPECT_EQ(n.note | n.ins | n.vol | n.fxt | n.fxp, 0) << "cell " << cell;
    }
  }
}

// Full-scale swings make the stored deltas wrap; the decoded sample must be exact.
TEST(XmWriter, SixteenBitSamplesSurviveDeltaWrapAndKeepTheirLoop) {
  TModule m = Tiny();
  TSample& s = m.Instruments[0].Sample;
  s.Data = {0, 32767, -32768, 32767, -32768, 1, -1, 12345, -30000, 0, 7, -7};
  s.LoopStart = 4;
  s.LoopLength = 8;  // to the end: libxmp overwrites frames past a loop for interpolation
  s.Volume = 40;
  s.Panning = 200;
  s.RelativeNote = 24;
  TRead r(WriteXm(m));
  ASSERT_EQ(r.Result, 0);
  const xmp_sample& x = r.Info.mod->xxs[0];
  ASSERT_TRUE(x.flg & XMP_SAMPLE_16BIT);
  ASSERT_TRUE(x.flg & XMP_SAMPLE_LOOP);
  ASSERT_EQ(x.len, int(s.Data.size()));
  EXPECT_EQ(x.lps, 4);
  EXPECT_EQ(x.lpe, 12);
  const auto* d = reinterpret_cast<const int16_t*>(x.data);
  for (size_t i = 0; i < s.Data.size(); ++i) EXPECT_EQ(d[i], s.Data[i]) << "frame " << i;
  const xmp_subinstrument& sub = r.Info.mod->xxi[0].sub[0];
  EXPECT_EQ(sub.xpo, 24);
  EXPECT_EQ(sub.pan, 200);
  EXPECT_EQ(sub.vol, 40);
}

TEST(XmWriter, RefusesModulesAPlayerWouldReject) {
  const std::pair<const char*, std::function<void(TModule&)>> broken[] = {
      {"speed 0", [](TModule& m) { m.Speed = 0; }},
      {"speed 32", [](TModule& m) { m.Speed = 32; }},
      {"BPM 31", [](TModule& m) { m.Bpm = 31; }},
      {"BPM 256", [](TModule& m) { m.Bpm = 256; }},
      {"no orders", [](TModule& m) { m.Orders.clear(); }},
      {"restart past the end", [](TModule& m) { m.RestartPosition = 2; }},
      {"order of a missing pattern", [](TModule& m) { m.Orders[1] = 1; }},
      {"pattern of 0 rows", [](TModule& m) { m.Patterns[0].Rows = 0; m.Patterns[0].Cells.clear(); }},
      {"cells not rows x channels", [](TModule& m) { m.Patterns[0].Cells.pop_back(); }},
      {"note 98", [](TModule& m) { m.Patterns[0].Cells[0].Note = 98; }},
      {"missing instrument", [](TModule& m) { m.Patterns[0].Cells[0].Instrument = 2; }},
      {"F00", [](TModule& m) { m.Patterns[0].Cells[0].Effect = kFxSetSpeed; }},
      {"empty sample", [](TModule& m) { m.Instruments[0].Sample.Data.clear(); }},
      {"loop past the sample", [](TModule& m) { m.Instruments[0].Sample.LoopStart = 2, m.Instruments[0].Sample.LoopLength = 3; }},
      {"volume 65", [](TModule& m) { m.Instruments[0].Sample.Volume = 65; }},
      {"33 channels", [](TModule& m) { m.Channels = 33; }},
  };
  for (const auto& [what, breakIt] : broken) {
    TModule m = Tiny();
    breakIt(m);
    EXPECT_THROW(WriteXm(m), std::invalid_argument) << what;
  }
}

}  // namespace
}  // namespace selvira::assets::xm
