#include "framework/Wave.h"

#include "framework/Archive.h"

namespace selvira {

TWave ParseWave(std::span<const uint8_t>) { throw EWaveError("Wave is invalid"); }
std::vector<uint8_t> WriteWaveFile(const TWave&) { return {}; }

}  // namespace selvira
