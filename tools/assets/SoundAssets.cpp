// Writes the game's sound archive and its two music modules.
#include "SoundAssets.h"

#include "Effects.h"
#include "Themes.h"
#include "XmWriter.h"
#include "framework/ArchiveWriter.h"

namespace selvira::assets {

// Each synthesized effect is converted to 16-bit samples and wrapped as a mono RIFF image at
// kEffectRate, keeping the order SynthesizeEffects returns; the archive and both modules are then
// written under gameDir.
void GenerateSoundsAndMusic(const std::filesystem::path& gameDir) {
  std::vector<TWaveItemDesc> items;
  for (const audio::TEffect& e : audio::SynthesizeEffects()) {
    TWaveItemDesc item;
    item.Name = e.Name;
    item.Riff = audio::RiffPcm16Mono(audio::ToPcm16(e.Samples), audio::kEffectRate);
    items.push_back(std::move(item));
  }
  SaveBytes(gameDir / "Data/Res/Sounds.dxw", WriteWaveArchive(items));
  SaveBytes(gameDir / "Data/Music/Menu.xm", xm::WriteXm(music::ComposeMenuTheme()));
  SaveBytes(gameDir / "Data/Music/Race.xm", xm::WriteXm(music::ComposeRaceTheme()));
}

}  // namespace selvira::assets
