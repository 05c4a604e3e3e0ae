#include "framework/Archive.h"

namespace selvira {

namespace {
std::string FullMessage(const std::string& message, const std::string& file, const std::string& item) {
  if (file.empty() && item.empty()) return message;
  std::string s = message + " (";
  if (!file.empty()) s += "file \"" + file + "\"";
  if (!item.empty()) s += std::string(file.empty() ? "" : ", ") + "item \"" + item + "\"";
  return s + ")";
}
}  // namespace

EArchiveError::EArchiveError(std::string message, std::string file, std::string item)
    : std::runtime_error(FullMessage(message, file, item)), Message_(std::move(message)), File_(std::move(file)), Item_(std::move(item)) {}

EArchiveError EArchiveError::WithContext(const std::string& file, const std::string& item) const {
  return EArchiveError(Message_, File_.empty() ? file : File_, Item_.empty() ? item : Item_);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path&) { return {}; }
std::vector<TArchivePicture> ReadPictureArchive(std::span<const uint8_t>, const std::string&) { return {}; }
std::vector<TArchiveWave> ReadWaveArchive(std::span<const uint8_t>, const std::string&) { return {}; }
std::vector<TArchivePicture> LoadPictureArchive(const std::filesystem::path&) { return {}; }
std::vector<TArchiveWave> LoadWaveArchive(const std::filesystem::path&) { return {}; }
bool ColorFromIdent(const std::string&, uint32_t&) { return false; }

}  // namespace selvira
