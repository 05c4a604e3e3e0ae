// selvira.conf reaching the machine: the mixer's volumes, the presentation
// and the keys of the game's actions.
#include "shell/MForm.h"

namespace selvira {

namespace {
// The input state each bindable action sets (fire is a held key instead).
constexpr std::pair<TAction, int> kActionStates[] = {
    {TAction::Up, isUp},           {TAction::Down, isDown},       {TAction::Left, isLeft},
    {TAction::Right, isRight},     {TAction::Pause, isButton(6)}, {TAction::Yes, isButton(7)},
    {TAction::No, isButton(8)},    {TAction::Escape, isButton(9)}};
}  // namespace

void TMForm::ApplySettings(const TSettings& settings) {
  if (Platform.Audio) Platform.Audio->SetVolumes(settings.MusicVolume, settings.EffectsVolume);
  if (Platform.Video)
    Platform.Video->SetPresentation({settings.IntegerScale ? TScaleMode::Integer : TScaleMode::Fit, settings.VSync});
  for (const auto& [action, state] : kActionStates) {
    const std::vector<int>& keys = settings.KeysOf(action);
    if (keys.empty()) continue;
    auto& slots = MDXInput.Keyboard.Assigns[size_t(state)];
    slots.fill(0);
    for (size_t i = 0; i < keys.size() && i < slots.size(); ++i) slots[i] = keys[i];
  }
  if (!settings.KeysOf(TAction::Fire).empty()) FireKeys = settings.KeysOf(TAction::Fire);
}

}  // namespace selvira
