#pragma once
// The two music modules, composed in code: a calm menu theme in A minor and a
// driving in-game theme in E minor. Each plays its sections once and then
// jumps back to its second pattern, looping by itself.
#include "XmWriter.h"

namespace selvira::assets::music {

xm::TModule ComposeMenuTheme();
xm::TModule ComposeRaceTheme();

}  // namespace selvira::assets::music
