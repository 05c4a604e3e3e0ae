#pragma once
// A bounds-checked little-endian reader over a byte span. Every read checks the
// length against what is left and calls the owner's failure function instead
// of reading past the end, so hostile data can only raise, never overrun.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace selvira {

template <class Fail>
class TByteReader {
 public:
  TByteReader(std::span<const uint8_t> data, Fail fail) : Data_(data), Fail_(fail) {}

  size_t Pos() const { return Pos_; }
  size_t Left() const { return Data_.size() - Pos_; }
  bool AtEnd() const { return Pos_ >= Data_.size(); }
  std::span<const uint8_t> Data() const { return Data_; }

  void Need(uint64_t n) {
    if (n > Left()) Fail_();
  }
  void Seek(uint64_t pos) {
    if (pos > Data_.size()) Fail_();
    Pos_ = size_t(pos);
  }
  void Skip(uint64_t n) {
    Need(n);
    Pos_ += size_t(n);
  }
  uint8_t U8() {
    Need(1);
    return Data_[Pos_++];
  }
  uint8_t Peek() {
    Need(1);
    return Data_[Pos_];
  }
  uint16_t U16() {
    Need(2);
    uint16_t v = uint16_t(Data_[Pos_] | (Data_[Pos_ + 1] << 8));
    Pos_ += 2;
    return v;
  }
  uint32_t U32() {
    Need(4);
    uint32_t v = uint32_t(Data_[Pos_]) | (uint32_t(Data_[Pos_ + 1]) << 8) | (uint32_t(Data_[Pos_ + 2]) << 16) |
                 (uint32_t(Data_[Pos_ + 3]) << 24);
    Pos_ += 4;
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  std::span<const uint8_t> Bytes(uint64_t n) {
    Need(n);
    auto s = Data_.subspan(Pos_, size_t(n));
    Pos_ += size_t(n);
    return s;
  }
  std::string String(uint64_t n) {
    auto s = Bytes(n);
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
  }
  std::string ShortString() { return String(U8()); }
  bool Matches(const char* tag, size_t n) const { return Left() >= n && std::memcmp(&Data_[Pos_], tag, n) == 0; }

 private:
  std::span<const uint8_t> Data_;
  Fail Fail_;
  size_t Pos_ = 0;
};

}  // namespace selvira
